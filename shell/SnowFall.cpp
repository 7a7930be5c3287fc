/*
 * Creates a fixed set of flake images under its node and lets them fall with a sideways sway.
 * Awake makes and scatters them; Update moves them and hands one that has left the bottom to
 * Respawn, which draws new values and puts it back at the top, so no nodes are made while it
 * snows.
 */
#include "shell/SnowFall.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "shell/UISupport.h"

#include <cmath>

float SnowFall::HalfWidth() const {
    const hr::Screen &screen = hr::Screen::Current();
    // At least 1, so a screen without height cannot cause a division by zero.
    const float h = static_cast<float>(std::max(screen.Height(), 1));
    return kHalfHeight * static_cast<float>(screen.Width()) / h;
}

float SnowFall::Draw(float min, float max) {
    hr::Random *random = hr::Services::Get().random;
    // Without a random source the midpoint serves: a speed between 1.2 and 3.2 becomes 2.2.
    return random ? random->Range(min, max) : (min + max) * 0.5f;
}

void SnowFall::Respawn(Flake &flake, bool anywhere) {
    const float w = HalfWidth();
    flake.baseX = Draw(-w, w);
    flake.speed = Draw(1.2f, 3.2f);
    flake.sway = Draw(0.1f, 0.5f);
    flake.phase = Draw(0.0f, 6.28f);
    // The first flakes spread over the whole height; later ones enter half a unit above the top
    // edge.
    const float y = anywhere ? Draw(-kHalfHeight, kHalfHeight) : kHalfHeight + 0.5f;
    flake.node->SetLocalPosition({flake.baseX, y, 0.0f});
}

void SnowFall::Awake() {
    auto sprite = UISupport::GetUISprite("circle");
    hr::Engine &engine = hr::Engine::Get();
    for (int i = 0; i < kFlakes; ++i) {
        hr::Node *n = engine.CreateNode("Flake", &node());
        hr::RectTransform &rect = hr::RectTransform::Of(*n);
        const float size = Draw(0.12f, 0.34f);
        rect.SetSizeDelta({size, size});
        hr::Image *image = n->AddComponent<hr::Image>();
        image->sprite = sprite;
        image->color = {1.0f, 1.0f, 1.0f, Draw(0.55f, 0.95f)};
        image->raycastTarget = false;
        Flake flake;
        flake.node = n;
        flakes_.push_back(flake);
        Respawn(flakes_.back(), true);
    }
}

void SnowFall::Update(float deltaTime) {
    time_ += deltaTime;
    for (Flake &flake : flakes_) {
        glm::vec3 at = flake.node->LocalPosition();
        at.y -= flake.speed * deltaTime;
        // Worked out from baseX each frame instead of added to the last x, so the sway cannot
        // drift.
        at.x = flake.baseX + flake.sway * std::sin(flake.phase + time_ * 1.3f);
        if (at.y < -kHalfHeight - 0.5f) {
            Respawn(flake, false);
            // Skips the write below, which would undo the new position.
            continue;
        }
        flake.node->SetLocalPosition(at);
    }
}
