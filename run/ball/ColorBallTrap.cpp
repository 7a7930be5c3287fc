/*
 * Builds and colours a row of road balls, one per lane. The spawner's point must be in place
 * before Init, which places the row, and Init must run before SetLineColor, which needs the balls
 * and the arrow. Colouring goes through SetColor to BallLook, so these balls can be compared with
 * the player's. The arrow follows the ball that takes the first colour.
 */
#include "run/ball/ColorBallTrap.h"

#include "core/GSetting.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Node.h"
#include "platform/render/SpriteRenderer.h"
#include "run/ball/BallLook.h"
#include "run/ball/RoadItem.h"
#include "run/road/InfiniteRun.h"

#include <array>
#include <string>

hr::Node *ColorBallTrap::BallAt(int lane) const {
    switch (lane) {
    case 0:
        return ballOne;
    case 1:
        return ballTwo;
    case 2:
        return ballThree;
    case 3:
        return ballFour;
    default:
        return nullptr;
    }
}

void ColorBallTrap::Init() {
    lbTimer = RoadItem::CommonStart(node(), point, timeAppear);
    hr::Node *body = node().Find("Body");
    if (!body)
        return;
    InfiniteRun *run = InfiniteRun::Instance;
    // Balls are built on the first Init only; later calls find currBall at 1 and reuse them, so
    // every property that depends on the zone has to be set again below.
    if (!isLoaded || currBall != 1) {
        for (hr::Node *old : {ballOne, ballTwo, ballThree, ballFour})
            if (old)
                old->Destroy();
        currBall = 1;
        isLoaded = true;
        std::array<hr::Node *, 4> made{};
        for (hr::Node *&ball : made) {
            ball = run ? run->CreateBall(1, body) : nullptr;
            if (ball && run)
                run->CreateShadow(ball);
        }
        ballOne = made[0];
        ballTwo = made[1];
        ballThree = made[2];
        ballFour = made[3];
    }
    for (int i = 0; i < 4; ++i)
        if (hr::Node *ball = BallAt(i)) {
            ball->SetName("Ball_" + std::to_string(i));
            ball->SetLocalRotation(hr::QuatFromEuler({0, 90, 0}));
            ball->SetActive(i < 3);
        }
    arrow = body->Find("Arrow");
    if (arrow)
        arrow->SetActive(false);
    isFourBall = point.isFourBall;
    int lanes = isFourBall ? 4 : 3;
    // The quarter turn about y lays the collider's local z across the road. At unit scale, four
    // lanes 2.5 apart with boxes 1.4 wide leave gaps of 1.1; three lanes 3.5 apart with boxes 1.8
    // wide leave 1.7.
    glm::vec3 size = isFourBall ? glm::vec3(2.5f, 1.4f, 1.4f) : glm::vec3(2.5f, 1.8f, 1.8f);
    if (ballFour)
        ballFour->SetActive(isFourBall);
    for (int i = 0; i < lanes; ++i)
        if (hr::Node *ball = BallAt(i)) {
            ball->SetLocalPosition({*RoadItem::LaneOffset(i, isFourBall), 0, 0});
            if (auto *collider = ball->GetComponent<hr::BoxCollider>())
                collider->size = size;
        }
}

void ColorBallTrap::SetLineColor(int line) {
    static constexpr std::array<std::array<int, 4>, 4> kOrders = {
        {{0, 1, 2, 3}, {1, 0, 2, 3}, {2, 0, 1, 3}, {3, 0, 1, 2}}};
    const std::array<int, 4> &order = (line >= 0 && line < 4) ? kOrders[static_cast<size_t>(line)] : kOrders[0];
    for (size_t k = 0; k < 4; ++k) {
        hr::Node *ball = BallAt(order[k]);
        if (ball && k < point.listColor.size())
            SetColor(*ball, point.listColor[k]);
    }
    // The bob later replaces the height but keeps x and z, so this is what puts the arrow over the
    // right lane.
    if (hr::Node *first = BallAt(order[0]); first && arrow)
        arrow->SetLocalPosition(first->LocalPosition());
}

void ColorBallTrap::SetColor(hr::Node &renderer, glm::vec4 color) {
    if (hr::Node *shadow = renderer.Find("Shadow"))
        if (auto *sprite = shadow->GetComponent<hr::SpriteRenderer>())
            sprite->color = {color.r, color.g, color.b, GSetting::ShadownAlpha + 0.2f};
    BallLook::Apply(renderer, BallLook::ColorIndex(color), BallSpriteSet::F);
}

void ColorBallTrap::EnableArrow() {
    // A bob that is still running would write the same arrow's height, so it is stopped before a
    // new one starts.
    StopAllRoutines();
    if (!arrow)
        return;
    arrow->SetActive(true);
    StartRoutine(RoadItem::Bob(arrow, minArrowHeight, maxArrowHeight, 0.5f, nullptr));
}

void ColorBallTrap::DisableArrow() {
    if (arrow)
        arrow->SetActive(false);
}
