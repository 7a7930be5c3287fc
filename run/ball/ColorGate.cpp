/*
 * Paints a gate and, for a troll gate, runs its chain of colour changes. Init shows the true
 * colour and starts the first decoy; _ChangeColor blends, waits and calls ChangeRandomColor, which
 * starts the next blend. FixedUpdate watches the distance left and breaks the chain with a last
 * blend to the true colour. The flag isLoadCorrectGate ends the chain, and Init clears it for
 * reuse.
 */
#include "run/ball/ColorGate.h"

#include "core/GSetting.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "run/ball/RoadItem.h"
#include "run/road/InfiniteRun.h"

#include <algorithm>
#include <glm/common.hpp>

void ColorGate::Init(bool isTroll, float currentPlayerDistance) {
    lbTimer = RoadItem::CommonStart(node(), point, timeAppear);
    gateCollider = node().GetComponent<hr::BoxCollider>();
    if (gateCollider)
        gateCollider->center = {0, 0, 4};
    isTrollGate = isTroll;
    hr::Node *body = node().Find("Body");
    gateRender = body ? body->GetComponent<hr::MeshRenderer>() : nullptr;
    // A blend left running would paint over the colour set below.
    StopAllRoutines();
    glm::vec4 trueColor = point.listColor.empty() ? glm::vec4(0.0f) : point.listColor[0];
    // A plain gate shows its colour with alpha 0 and no intensity factor.
    SetColor({trueColor.r, trueColor.g, trueColor.b, 0.0f});
    gateColor = trueColor;
    if (!isTrollGate)
        return;
    InfiniteRun *run = InfiniteRun::Instance;
    float speed = run ? run->RunnerSpeed() : 0.0f;
    // A runner standing still would never arrive: the decoys then cycle blend after blend.
    float arrival = speed > 0 ? (point.distance - currentPlayerDistance) / speed : 0.0f;
    // With 30 units to go at speed 10, arrival is 3 s and one cycle is (3 - 0.5) / 3, about 0.83
    // s: a 0.3 s blend and a wait of about 0.53 s.
    changeColorTimer = (arrival - 0.5f) / 3.0f;
    mainColor = trueColor;
    listColor.clear();
    bool skipped = false;
    for (const glm::vec4 &c : GSetting::Colors) {
        // Only the first exact match is dropped, so a second copy of the true colour in the list
        // would stay among the decoys.
        if (!skipped && c == mainColor) {
            skipped = true;
            continue;
        }
        listColor.push_back(c);
    }
    isLoadCorrectGate = false;
    ChangeRandomColor();
    hr::Log::Info("Troll Gate Timer: {}", arrival);
}

void ColorGate::SetColor(glm::vec4 color) {
    if (!gateRender)
        return;
    hr::Material &m = gateRender->material();
    m.SetColor(hr::Material::kColor, color);
    m.SetColor(hr::Material::kEmissionColor, color);
}

void ColorGate::ChangeRandomColor() {
    if (listColor.empty())
        return;
    int n = static_cast<int>(listColor.size());
    // [0, n x 100 - 1) as the decoy draw has always been made: the last decoy is a hair rarer.
    float r = hr::Engine::Get().GetRandom().Range(0.0f, static_cast<float>(n * 100 - 1));
    // With three decoys r lies between 0 and 299, so dividing by 100 and truncating gives 0, 1 or
    // 2. The clamp keeps the index inside the list at the edges.
    int index = std::clamp(static_cast<int>(r / 100.0f), 0, n - 1);
    StartRoutine(_ChangeColor(listColor[static_cast<size_t>(index)], kChangeSeconds));
}

void ColorGate::ChangeCorrectColor() { StartRoutine(_ChangeColor(mainColor, kChangeSeconds)); }

hr::Routine ColorGate::_ChangeColor(glm::vec4 newColor, float timer) {
    // The start colour is saved before gateColor moves on to the target; the blend needs both
    // ends.
    glm::vec4 oldColor = gateColor;
    gateColor = newColor;
    if (timer > 0) {
        float t = 0;
        while (t < 1) {
            t += hr::Time::deltaTime() / timer;
            SetColor(glm::mix(oldColor, newColor, std::min(t, 1.0f)) * GSetting::Intensity);
            co_await hr::NextFrame{};
        }
    }
    SetColor(newColor * GSetting::Intensity);
    // The reveal stops here, so no decoy follows the true colour.
    if (isLoadCorrectGate)
        co_return;
    co_await hr::Seconds{changeColorTimer - kChangeSeconds};
    ChangeRandomColor();
}

void ColorGate::FixedUpdate(float /*fixedDt*/) {
    if (!isTrollGate || isLoadCorrectGate)
        return;
    InfiniteRun *run = InfiniteRun::Instance;
    if (!run)
        return;
    // At speed 10 the reveal starts when less than 3 units remain. The flag is set before the
    // blend starts, so later physics steps don't restart it, and the pending decoy routine is
    // stopped so that two blends don't paint the gate at once.
    if (point.distance - run->currPosition < run->RunnerSpeed() * kChangeSeconds) {
        isLoadCorrectGate = true;
        StopAllRoutines();
        ChangeCorrectColor();
    }
}
