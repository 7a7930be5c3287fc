// The cost of one engine frame on a scene the size of a run: 2,000 active nodes, 300 of them with
// trigger colliders laid along the road (Z), a few movers (the ball and moving items) travelling
// through them, a quarter of the nodes with an Update, and a routine per mover.

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kNodes = 2000;
constexpr int kColliders = 300;
constexpr int kMovers = 8;
constexpr float kRoadLength = 3000.0f; // road units the colliders are spread over

// Moves its node forward along the road in the physics step, wrapping at the end.
class Runner : public hr::Component {
public:
    float speed = 40.0f; // road units per second

private:
    void FixedUpdate(float dt) override {
        glm::vec3 p = node().LocalPosition();
        p.z += speed * dt;
        if (p.z > kRoadLength)
            p.z -= kRoadLength;
        node().SetLocalPosition(p);
    }
    void OnEnable() override { StartRoutine(Blink()); }
    hr::Routine Blink() {
        for (;;) {
            auto w = hr::Seconds{0.25f};
            co_await w;
            ++blinks;
        }
    }
    int blinks = 0;
};

// Spins a little each frame: the per-frame work of decorations and UI.
class Spinner : public hr::Component {
    void Update(float dt) override {
        angle_ += 90.0f * dt;
        node().SetLocalEulerAngles({0, angle_, 0});
    }
    float angle_ = 0;
};

// Counts contacts, as the road items would react to the ball.
class Item : public hr::Component {
public:
    int hits = 0;

private:
    void OnTriggerEnter(hr::Collider &) override { ++hits; }
};

void BM_EngineFrame(benchmark::State &state) {
    hr::Log::SetConsoleLevel(hr::LogLevel::Error);
    hr::HeadlessRunner run;
    hr::Engine &engine = run.engine();
    hr::Node *road = engine.CreateNode("Road");
    hr::Node *decor = engine.CreateNode("Decor");
    int made = 2;
    for (int i = 0; i < kColliders; ++i, ++made) {
        hr::Node *n = engine.CreateNode("Item" + std::to_string(i), road);
        float z = kRoadLength * static_cast<float>(i) / kColliders;
        n->SetLocalPosition({static_cast<float>(i % 3 - 1) * 1.5f, 0.5f, z});
        bool mover = i < kMovers;
        if (i % 2 == 0) {
            auto *c = n->AddComponent<hr::SphereCollider>();
            c->radius = 0.5f;
            c->isMover = mover;
        } else {
            auto *c = n->AddComponent<hr::BoxCollider>();
            c->size = {1.0f, 1.0f, 0.5f};
            c->isMover = mover;
        }
        n->AddComponent<Item>();
        if (mover)
            n->AddComponent<Runner>()->speed = 40.0f + 5.0f * static_cast<float>(i);
    }
    // The rest: a shallow tree of decorations, one in four spinning.
    hr::Node *group = nullptr;
    for (int i = 0; made < kNodes; ++i, ++made) {
        if (i % 20 == 0) {
            group = engine.CreateNode("Group" + std::to_string(i), decor);
            continue;
        }
        hr::Node *n = engine.CreateNode("Deco" + std::to_string(i), group);
        n->SetLocalPosition({static_cast<float>(i % 7), 0.0f, static_cast<float>(i)});
        if (i % 4 == 0)
            n->AddComponent<Spinner>();
    }
    run.Step(60); // starts done, caches warm
    for (auto _ : state)
        engine.Frame(hr::HeadlessRunner::kFrameSeconds);
    state.counters["colliders"] = static_cast<double>(engine.Physics().ColliderCount());
    state.counters["nodes"] = static_cast<double>(made);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace

