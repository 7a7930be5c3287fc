/*
 * Builds a single road ball once, then resets it on each reuse: pose, lane, colour, shadow and
 * flags. The derived class passes its differences in a Shape and calls InitBall before touching
 * the ball. The arrow is found there and stays hidden until EnableArrow starts its bob.
 */
#include "run/ball/RoadBall.h"

#include "core/GSetting.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Euler.h"
#include "platform/render/SpriteRenderer.h"
#include "run/ball/RoadItem.h"
#include "run/ball/RotateObject.h"
#include "shell/PrefabSupport.h"

#include <algorithm>

bool RoadBall::InitBall(int line, bool fakeBall, const Shape &shape) {
    lbTimer = RoadItem::CommonStart(node(), point, timeAppear);
    if (isLoaded && currBall != 1 && ball) {
        ball->Destroy();
        ball = nullptr;
        isLoaded = false;
    }
    if (!isLoaded) {
        currBall = 1;
        isLoaded = true;
        PrefabSupport *registry = PrefabSupport::Instance;
        ball = registry ? hr::Engine::Get().Instantiate(registry->ballPrefab, &node()) : nullptr;
        collider = ball ? ball->GetComponent<hr::BoxCollider>() : nullptr;
        // The spinner is added only when the ball is built, so reuse does not stack a second one.
        // Ball kinds listed in SpecialBalls get none.
        if (ball && shape.spins &&
            std::find(GSetting::SpecialBalls.begin(), GSetting::SpecialBalls.end(), currBall) ==
                GSetting::SpecialBalls.end()) {
            auto *spinner = ball->AddComponent<RotateObject>();
            spinner->rotateSpeed = 200;
        }
    }
    if (!ball)
        return false;
    ball->SetTag("ColorBall");
    ball->SetName("Ball");
    ball->SetLocalRotation(hr::QuatFromEuler(shape.rotation));
    if (collider)
        collider->size = shape.colliderSize;
    isEarn = false;
    isFakeBall = fakeBall;
    ball->SetActive(true);
    arrow = node().Find("Arrow");
    if (arrow)
        arrow->SetActive(false);
    shadow = node().Find("Shadow");
    if (shadow)
        shadow->SetActive(true);
    isFourBall = point.isFourBall;

    glm::vec3 at = ball->LocalPosition();
    // A known lane replaces the whole position, with z at 0. Otherwise only the height is reset,
    // and a reused ball keeps the x and z it had.
    if (std::optional<float> x = RoadItem::LaneOffset(line, isFourBall))
        at = {*x, 1, 0};
    else
        at.y = 1;
    ball->SetLocalPosition(at);

    glm::vec4 zone = point.listColor.empty() ? glm::vec4(0.0f) : point.listColor[0];
    glm::vec4 color = zone;
    // A fake ball takes the first run colour that differs from the zone's: if the zone has
    // Colors[0], the fake gets the next different entry. If none differs, it keeps the zone's
    // colour.
    if (isFakeBall)
        for (const glm::vec4 &c : GSetting::Colors)
            if (c != zone) {
                color = c;
                break;
            }
    BallLook::Apply(*ball, BallLook::ColorIndex(color), shape.sprites);
    currColor = color;
    if (shadow)
        if (auto *sprite = shadow->GetComponent<hr::SpriteRenderer>())
            sprite->color = {color.r, color.g, color.b, GSetting::ShadownAlpha};
    return true;
}

void RoadBall::EnableArrow() {
    StopAllRoutines();
    if (!arrow)
        return;
    arrow->SetActive(true);
    // The source node is asked for through the virtual call, so an arrow can follow a ball that
    // moves sideways; a null source leaves the arrow on its own x.
    StartRoutine(RoadItem::Bob(arrow, minArrowHeight, maxArrowHeight, 0.5f, ArrowXSource()));
}

void RoadBall::DisableArrow() {
    if (arrow)
        arrow->SetActive(false);
}
