#pragma once
// Engine: the one loop of the program. It owns the scenes and their nodes, the clocks, the input,
// the routines, the physics, the pools and the templates, and runs everything on one thread.
//
// The order of one Frame(frameSeconds):
//   0. frame hooks (services deliver what finished since the last frame)
//   1. input for the frame
//   2. fixed steps: while the accumulator holds 0.02 s of game time (a time scale of 0 stops
//      them): Start of new components, FixedUpdate, trigger contacts (OnTriggerEnter), routines
//      waiting for a step; interpolated nodes take their physics pose before the steps and their
//      drawn pose after them (PoseInterpolator.h)
//   3. Start of new components, Update, then routines waiting a frame, seconds or a condition
//   4. LateUpdate (after every Update of the frame)
//   5. end-of-frame routines, then end-of-frame hooks (screen capture)
//   6. deferred destruction (OnDisable, OnDestroy, free), then a requested scene change and a
//      requested quit (OnApplicationQuit)
//   7. render (the back end's RenderBackend; none headless)
//
// Lifecycle of a component:
//   Awake      once, when its node is first active in the scene (at once from AddComponent on an
//              active node; for a template, after the whole tree is built)
//   OnEnable   each time it becomes enabled on an active node
//   Start      once, before its first FixedUpdate or Update
//   OnDisable  each time it stops being enabled on an active node (routines stop here)
//   OnDestroy  once, at the end of the frame of Destroy(), if Awake ran
// Enter (Awake, OnEnable): parent before children. Leave (OnDisable, OnDestroy): children before
// parent. Components of one node go in the order they were added.
//
// The tree is never walked live while game code runs: each walk takes a snapshot first and skips
// what a callback made stale. Components enabled during a walk of an update list first run in the
// next walk; destruction waits for step 6; a scene change waits for the end of the frame.

#include "platform/engine/BehaviourRegistry.h"
#include "platform/engine/Clock.h"
#include "platform/engine/ComponentLists.h"
#include "platform/engine/HookList.h"
#include "platform/engine/Input.h"
#include "platform/engine/ObjectTable.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/PoseInterpolator.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/engine/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class Component;
class Node;
class RenderBackend;

struct EngineConfig {
    // Templates are read from assetsFolder + "/" + path + ".json".
    std::string assetsFolder = "assets";
    // Borrowed services; when null the engine owns a SystemClock / a Random seeded with `seed`.
    Clock *clock = nullptr;
    Random *random = nullptr;
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    // Longest frame counted as game time: a longer hitch is slowed down rather than run as a
    // burst of physics steps.
    float maxFrameSeconds = 0.1f;
    // Name of the scene that exists before the first LoadScene.
    std::string initialSceneName = "Untitled";
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // The running engine (one per program). Get() asserts that there is one.
    static Engine &Get();
    static Engine *TryGet() { return current_; }

    // --- the loop
    // Runs one frame of `frameSeconds` of real time (headless: 1/60).
    void Frame(float frameSeconds);
    void RunFrames(int count, float frameSeconds = 1.0f / 60.0f);
    bool InFrame() const { return inFrame_; }
    // The frame rate the game asks for (<= 0: as fast as the back end goes). Read by the desktop
    // back end; headless always steps 1/60 s.
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int TargetFrameRate() const { return targetFrameRate_; }
    // Asks the back end to stop after this frame; OnApplicationQuit reaches every active
    // component once, at the end of this frame (at once when called between frames).
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    // The application went to the background (true) or came back: OnApplicationPause to every
    // active component, once per change.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return paused_; }

    // Hooks run at step 0 of each frame (services marshalling work onto the engine thread) and
    // at the end of step 5 (screen capture).
    HookId AddFrameHook(std::function<void()> hook) { return frameHooks_.Add(std::move(hook)); }
    void RemoveFrameHook(HookId id) { frameHooks_.Remove(id); }
    HookId AddEndOfFrameHook(std::function<void()> hook) { return endOfFrameHooks_.Add(std::move(hook)); }
    void RemoveEndOfFrameHook(HookId id) { endOfFrameHooks_.Remove(id); }
    // Borrowed; null (headless) skips step 7.
    void SetRenderBackend(RenderBackend *backend) { renderer_ = backend; }

    // --- nodes and scenes
    // A new node under `parent`, or a new root of the current scene.
    Node *CreateNode(std::string name, Node *parent = nullptr);
    // A copy of the template at `templatePath` (TemplateLibrary.h) under `parent`, or a new root
    // of the current scene; its local transform is the template's. Borrowed: the parent or the
    // scene owns it. Null when the template cannot be read (logged once).
    Node *Instantiate(std::string_view templatePath, Node *parent = nullptr);
    // A copy of the part `partPath` of a template (TemplateLibrary::BuildPart) under `parent`.
    Node *InstantiatePart(std::string_view templatePath, std::string_view partPath, Node *parent);
    // Queues the scene template "Scenes/<name>" to replace the current scene at the end of the
    // frame: the template's children become the scene's roots, and every root except those kept
    // across scenes is destroyed first, with the pools' waiting copies. A later call in the same
    // frame wins. A scene that cannot be read is logged and the current one stays.
    void LoadScene(std::string name);
    const std::string &CurrentSceneName() const { return scene_->Name(); }
    Scene &CurrentScene() { return *scene_; }
    // The roots that survive scene changes.
    Scene &KeptScene() { return kept_; }
    // Moves a root node (with its subtree) to the kept set. Refused for a non-root.
    void KeepAcrossScenes(Node *root);
    // "root/child/..." in the current scene, then in the kept set; null when missing.
    Node *FindNode(std::string_view path) const;

    // --- the parts
    Clock &GetClock() { return *clock_; }
    Random &GetRandom() { return *random_; }
    Input &GetInput() { return input_; }
    const TimeState &TimeValues() const { return time_; }
    ObjectTable &Objects() { return objects_; }
    RoutineScheduler &Routines() { return routines_; }
    ComponentLists &Lists() { return lists_; }
    BehaviourRegistry &Behaviours() { return registry_; }
    TemplateLibrary &Templates() { return templates_; }
    PhysicsWorld &Physics() { return physics_; }
    // The nodes drawn between their physics steps (PoseInterpolator.h).
    PoseInterpolator &Interpolation() { return interpolation_; }
    Pool &Pools() { return pool_; }
    const EngineConfig &Config() const { return config_; }

    // --- used by Node and Pool
    void QueueDestroy(Node &node);
    // Runs OnDisable/OnDestroy on a detached tree now (children first) and frees it.
    void DestroyDetached(std::unique_ptr<Node> node);

private:
    friend class Time;

    void RunFixedSteps();
    void FlushDestroyed();
    void DestroyNow(Node &node);
    void ChangeScene();
    void DispatchQuit();
    // Every component of an active node, in tree order (a snapshot for broadcasts).
    std::vector<Ref<Component>> ActiveComponents() const;

    static Engine *current_;

    EngineConfig config_;
    std::unique_ptr<Clock> ownedClock_;
    std::unique_ptr<Random> ownedRandom_;
    Clock *clock_ = nullptr;
    Random *random_ = nullptr;

    // Declared first among the engine's parts, so it is destroyed last: every object gives its
    // slot back on the way out.
    ObjectTable objects_;
    TimeState time_;
    Input input_;
    ComponentLists lists_;
    RoutineScheduler routines_;
    BehaviourRegistry registry_;
    TemplateLibrary templates_;
    PhysicsWorld physics_;
    PoseInterpolator interpolation_;
    HookList frameHooks_;
    HookList endOfFrameHooks_;
    RenderBackend *renderer_ = nullptr;

    std::unique_ptr<Scene> scene_;
    Scene kept_{"KeepAcrossScenes"};
    std::vector<Ref<Node>> destroyQueue_;
    Pool pool_{*this}; // after the scenes: its waiting copies are freed first
    std::string pendingScene_;
    bool sceneRequested_ = false;

    int targetFrameRate_ = 60;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool quitDispatched_ = false;
    bool paused_ = false;
};

} // namespace hr
