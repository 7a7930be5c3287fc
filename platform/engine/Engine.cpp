/*
 * Runs the game loop and owns the scenes and the destruction of nodes. Frame drives it: hooks and
 * input come first, then fixed steps, starts, updates, routines and late updates, and at the end
 * queued destruction, a requested scene change, quit and rendering. Queued destruction and
 * LoadScene only leave a request that the end of the frame acts on, so the update walks are over
 * by then. Queued nodes, old scenes and detached trees are all taken down by DestroyNow.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Check.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/RenderBackend.h"
#include "platform/engine/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace hr {
namespace {

// Frame times are sums of floats: a step that is short of 0.02 s only by their rounding is run,
// so 1/60 s frames give exactly five steps in six frames.
constexpr double kStepSlackSeconds = 1e-6;
// Destroy calls made by OnDisable/OnDestroy are flushed in further rounds of the same frame;
// past this many rounds the rest waits for the next frame (a cycle of callbacks re-queueing).
constexpr int kMaxDestroyRounds = 16;
// Scenes are templates in this folder of the assets.
constexpr std::string_view kSceneFolder = "Scenes/";

void ReadCollider(Collider &c, PropertyReader &p) {
    c.center = p.Vec3("center", c.center);
    c.isMover = p.Bool("isMover", c.isMover);
}

void RegisterEngineComponents(BehaviourRegistry &registry) {
    registry.Register<BoxCollider>("BoxCollider", [](BoxCollider &c, PropertyReader &p) {
        ReadCollider(c, p);
        c.size = p.Vec3("size", c.size);
    });
    registry.Register<SphereCollider>("SphereCollider", [](SphereCollider &c, PropertyReader &p) {
        ReadCollider(c, p);
        c.radius = p.Float("radius", c.radius);
    });
}

} // namespace

Engine *Engine::current_ = nullptr;

Engine::Engine(EngineConfig config) : config_(std::move(config)), templates_(config_.assetsFolder, registry_) {
    if (current_)
        Log::Error("Engine: a second engine was made while one runs; the new one takes over Engine::Get()");
    current_ = this;
    // A clock from the config is borrowed and must outlive its use here; without one the engine
    // makes and owns a SystemClock. The random source below follows the same rule.
    if (config_.clock) {
        clock_ = config_.clock;
    } else {
        ownedClock_ = std::make_unique<SystemClock>();
        clock_ = ownedClock_.get();
    }
    if (config_.random) {
        random_ = config_.random;
    } else {
        ownedRandom_ = std::make_unique<Random>(config_.seed);
        random_ = ownedRandom_.get();
    }
    // Frame uses this value as the cap on a frame's time, so zero would stop game time and NaN
    // would spoil the sums.
    if (!std::isfinite(config_.maxFrameSeconds) || config_.maxFrameSeconds <= 0) {
        Log::Warning("Engine: maxFrameSeconds {} is not a positive number; using 0.1", config_.maxFrameSeconds);
        config_.maxFrameSeconds = 0.1f;
    }
    scene_ = std::make_unique<Scene>(config_.initialSceneName);
    RegisterEngineComponents(registry_);
}

Engine::~Engine() {
    routines_.StopEverything();
    pool_.Clear();
    // Every node goes with its callbacks, so OnDestroy runs and class-wide Instance pointers clear
    // while the engine can still answer.
    for (Scene *scene : {scene_.get(), &kept_})
        while (!scene->roots_.empty())
            DestroyNow(*scene->roots_.back());
    // Callbacks run by the loop above may have started routines or queued nodes, so both are
    // cleared once more.
    routines_.StopEverything();
    destroyQueue_.clear();
    // A later engine may have taken over Get(), and its pointer must stay.
    if (current_ == this)
        current_ = nullptr;
}

Engine &Engine::Get() {
    HR_ASSERT(current_ != nullptr);
    return *current_;
}

// ---------------------------------------------------------------------------- the loop

void Engine::Frame(float frameSeconds) {
    HR_CHECK_VOID(!inFrame_, "Engine::Frame: called from inside a frame; run work in the next frame instead");
    HR_CHECK_VOID(std::isfinite(frameSeconds) && frameSeconds >= 0,
                  "Engine::Frame: refused frame time {}: must be finite and >= 0", frameSeconds);
    inFrame_ = true;
    TimeState &t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = frameSeconds;
    // The cap applies before timeScale: a 0.5 s frame with a cap of 0.1 and timeScale 2 gives a
    // deltaTime of 0.2, while unscaledDeltaTime stays 0.5.
    t.deltaTime = std::min(frameSeconds, config_.maxFrameSeconds) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += frameSeconds;

    frameHooks_.Run();            // 0
    input_.BeginFrame();          // 1
    t.accumulator += t.deltaTime; // 2
    interpolation_.BeforeSteps();
    RunFixedSteps();
    // The time left over is passed on as a fraction of a step: 0.005 s of a 0.02 s step gives
    // 0.25. It can fall slightly below zero, because the slack lets a step run a little early.
    interpolation_.AfterSteps(static_cast<float>(t.accumulator / static_cast<double>(kFixedStepSeconds)));
    lists_.RunStarts(); // 3
    lists_.Run(ComponentLists::List::Update, t.deltaTime);
    routines_.RunFrame();
    lists_.Run(ComponentLists::List::LateUpdate, t.deltaTime); // 4
    routines_.RunEndOfFrame();                                 // 5
    endOfFrameHooks_.Run();
    FlushDestroyed(); // 6
    if (sceneRequested_)
        ChangeScene();
    if (quitRequested_ && !quitDispatched_)
        DispatchQuit();
    // Cleared before rendering, so a Quit made while rendering is dispatched at once.
    inFrame_ = false;
    if (renderer_) // 7
        renderer_->Render(*this);
}

void Engine::RunFrames(int count, float frameSeconds) {
    for (int i = 0; i < count; ++i)
        Frame(frameSeconds);
}

void Engine::RunFixedSteps() {
    TimeState &t = time_;
    // At timeScale 1 a first frame of 1/60 s leaves 0.0167 s and runs no step; the second brings
    // 0.0333 s, runs one step and leaves 0.0133 s.
    while (t.accumulator + kStepSlackSeconds >= static_cast<double>(kFixedStepSeconds)) {
        t.accumulator -= static_cast<double>(kFixedStepSeconds);
        ++t.fixedStepCount;
        t.fixedTime += static_cast<double>(kFixedStepSeconds);
        t.inFixedStep = true;
        interpolation_.BeforeStep();
        input_.BeginFixedStep(true);
        // Run skips components that have not started, so starts are served in each step: one
        // enabled during an earlier step gets its Start before its first FixedUpdate.
        lists_.RunStarts();
        lists_.Run(ComponentLists::List::FixedUpdate, kFixedStepSeconds);
        physics_.Step();
        routines_.RunFixedStep();
        input_.EndFixedStep();
        t.inFixedStep = false;
    }
}

// Inside a frame the request is only noted and Frame dispatches it near its end.
void Engine::Quit() {
    quitRequested_ = true;
    if (!inFrame_)
        DispatchQuit();
}

void Engine::DispatchQuit() {
    if (quitDispatched_)
        return;
    // Set before the callbacks, so a Quit called from OnApplicationQuit does not send it again.
    quitDispatched_ = true;
    // The list is a snapshot, and each entry is tested again just before its call, since an
    // earlier callback may have destroyed or disabled it.
    for (const Ref<Component> &c : ActiveComponents())
        if (c && c->IsActiveAndEnabled())
            c->OnApplicationQuit();
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    for (const Ref<Component> &c : ActiveComponents())
        if (c && c->IsActiveAndEnabled())
            c->OnApplicationPause(paused);
}

// Collects the current scene first and the kept nodes after it. No lifecycle callback is called
// here, so the raw node pointers hold while the list is built.
std::vector<Ref<Component>> Engine::ActiveComponents() const {
    std::vector<Ref<Component>> out;
    std::vector<Node *> nodes;
    for (const Scene *scene : {static_cast<const Scene *>(scene_.get()), static_cast<const Scene *>(&kept_)})
        for (const auto &root : scene->roots_)
            root->CollectSubtree(nodes);
    for (Node *n : nodes)
        if (n->ActiveInHierarchy())
            for (const auto &c : n->state_.components)
                if (c->IsActiveAndEnabled())
                    out.emplace_back(c.get());
    return out;
}

// ---------------------------------------------------------------------------- nodes and scenes

Node *Engine::CreateNode(std::string name, Node *parent) {
    auto node = std::make_unique<Node>(std::move(name));
    return parent ? parent->AddChild(std::move(node)) : scene_->AddRoot(std::move(node));
}

Node *Engine::Instantiate(std::string_view templatePath, Node *parent) {
    // The tree is built detached; the parent, or the current scene when there is none, then takes
    // ownership.
    std::unique_ptr<Node> root = templates_.Build(templatePath);
    if (!root)
        return nullptr;
    return parent ? parent->AddChild(std::move(root)) : scene_->AddRoot(std::move(root));
}

Node *Engine::InstantiatePart(std::string_view templatePath, std::string_view partPath, Node *parent) {
    std::unique_ptr<Node> part = templates_.BuildPart(templatePath, partPath);
    if (!part)
        return nullptr;
    return parent ? parent->AddChild(std::move(part)) : scene_->AddRoot(std::move(part));
}

void Engine::QueueDestroy(Node &node) { destroyQueue_.emplace_back(&node); }

void Engine::DestroyDetached(std::unique_ptr<Node> node) {
    if (!node)
        return;
    // DestroyNow frees only what it can take from an owner, so a detached tree stays with `node`
    // and is freed with it after the callbacks.
    HR_ASSERT(node->Parent() == nullptr && node->OwnerScene() == nullptr);
    DestroyNow(*node);
}

void Engine::FlushDestroyed() {
    for (int round = 0; round < kMaxDestroyRounds && !destroyQueue_.empty(); ++round) {
        std::vector<Ref<Node>> queue;
        // Swapped out first, so nodes queued by callbacks go into a fresh vector for the next
        // round and do not disturb this walk.
        queue.swap(destroyQueue_);
        for (const Ref<Node> &ref : queue) {
            Node *n = ref.Get();
            // A node queued twice, or already freed with another one, is skipped here.
            if (!n || n->state_.destroying)
                continue;
            bool ancestorQueued = false;
            for (Node *p = n->Parent(); p && !ancestorQueued; p = p->Parent())
                ancestorQueued = p->state_.destroyQueued;
            if (!ancestorQueued) // else it goes with its ancestor, children first
                DestroyNow(*n);
        }
    }
}

// Takes down a subtree in two passes, children first: all components leave the active state, and
// only then do OnDestroy calls begin. OnDestroy can therefore still reach other nodes of the
// subtree, which are freed at the end.
void Engine::DestroyNow(Node &node) {
    // On a marked node SetEnabled runs no callbacks and StartRoutine is refused.
    node.MarkDestroying();
    std::vector<Node *> nodes;
    node.CollectSubtree(nodes);
    std::vector<Component *> components;
    auto eachComponentChildrenFirst = [&](auto &&call) {
        // The backward walk relies on CollectSubtree listing a parent before its children.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            components.clear();
            // The pointers are copied first, so a callback that adds a component does not
            // invalidate this loop.
            for (const auto &c : (*it)->state_.components)
                components.push_back(c.get());
            for (Component *c : components)
                call(*c);
        }
    };
    eachComponentChildrenFirst([](Component &c) { c.LeaveActive(); });
    eachComponentChildrenFirst([](Component &c) {
        // A component that never woke gets no OnDestroy, and the flag keeps it to one call.
        if (c.state_.awakened && !c.state_.destroyed) {
            c.state_.destroyed = true;
            c.OnDestroy();
        }
    });
    // A detached node has no owner here: whoever holds it frees it.
    std::unique_ptr<Node> owned = node.TakeFromOwner();
}

// A second request before the change replaces the first.
void Engine::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
    sceneRequested_ = true;
}

void Engine::ChangeScene() {
    // Cleared first, so a LoadScene made by a callback during the change stays pending for the
    // next frame.
    sceneRequested_ = false;
    std::string name = std::move(pendingScene_);
    std::string path = std::string(kSceneFolder) + name;
    // Built before the old scene is touched, so a failure leaves the current scene as it was.
    std::unique_ptr<Node> scene = templates_.Build(path);
    if (!scene) {
        Log::Error("Engine::LoadScene: scene '{}' cannot be loaded; staying in '{}'", name, scene_->Name());
        return;
    }
    if (scene->ComponentCount() > 0)
        Log::Warning("Engine::LoadScene: scene '{}': components on the scene's own node are ignored; put them "
                     "on a root node",
                     name);
    while (!scene_->roots_.empty())
        DestroyNow(*scene_->roots_.back());
    pool_.Clear();
    // Flushes nodes that the callbacks above queued, before the new roots wake.
    FlushDestroyed();
    scene_->name_ = std::move(name);
    // The template's children become the roots; each enters the scene (Awake, OnEnable) in turn.
    while (scene->ChildCount() > 0) {
        // Taking child 0 each time keeps the template's order.
        std::unique_ptr<Node> root = scene->Child(0)->Detach();
        // Set before AddRoot, because a Bind in Awake names this path in its errors.
        root->SetTemplatePath(path);
        scene_->AddRoot(std::move(root));
    }
    DestroyDetached(std::move(scene));
}

void Engine::KeepAcrossScenes(Node *root) {
    HR_CHECK_VOID(root != nullptr, "Engine::KeepAcrossScenes: null node");
    HR_CHECK_VOID(root->Parent() == nullptr && root->state_.scene != nullptr,
                  "Engine::KeepAcrossScenes: '{}' is not a root node; keep its root instead", root->Path());
    if (root->state_.scene == &kept_)
        return;
    // Ownership moves from the scene to kept_, which ChangeScene does not empty, so the root
    // outlives scene changes.
    std::unique_ptr<Node> owned = root->TakeFromOwner();
    owned->state_.scene = &kept_;
    kept_.roots_.push_back(std::move(owned));
}

Node *Engine::FindNode(std::string_view path) const {
    // The current scene wins when both hold a node at the path.
    if (Node *n = scene_->Find(path))
        return n;
    return kept_.Find(path);
}

} // namespace hr
