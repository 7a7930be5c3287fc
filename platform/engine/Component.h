#pragma once
// Component: a piece of behaviour or data attached to a Node. Engine components (colliders, and
// the UI and render types) and the game's behaviours all derive from it and override the
// lifecycle methods they need; the engine calls them in the order written at the top of Engine.h.
//
// Rules:
// - node() is valid from Awake on (the constructor runs before the component is attached).
// - A component that does not override Update, LateUpdate or FixedUpdate is not put in that
//   update list at all, so an idle component costs nothing per frame.
// - Routines started by a component belong to it: they stop when it is disabled or destroyed.
// - Class-wide Instance pointers of game classes are plain static pointers, set by the first
//   instance and cleared in the destructor, so they read null once the scene that held the
//   instance is gone:
//       GameController* GameController::Instance = nullptr;
//       GameController::GameController()  { if (!Instance) Instance = this; }
//       GameController::~GameController() { if (Instance == this) Instance = nullptr; }

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hr {

class Collider;
class Node;

class Component : public Object {
public:
    Component();
    ~Component() override;

    // The node this component is attached to.
    Node &node() const;

    // A disabled component gets no updates, no OnTriggerEnter and runs no routines.
    bool enabled() const { return state_.enabled; }
    void SetEnabled(bool value);
    // Enabled, and its node active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Lifecycle (see Engine.h for the order). Override in any section, public or not.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*dt seconds*/) {}
    virtual void LateUpdate(float /*dt seconds*/) {}
    virtual void FixedUpdate(float /*fixedDt seconds*/) {}
    virtual void OnTriggerEnter(Collider & /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Runs `routine` at once up to its first wait. Refused (logged, empty handle) while the
    // component is disabled or its node inactive.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine of this component (a finished or foreign handle is ignored).
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // The node at `childPath` below this component's node ("Buttons/btnPlay"), or its component
    // T. A missing child or component is logged as an error naming the template the node came
    // from and the path, and gives null. Bind<Node> gives the node itself.
    template <class T> T *Bind(std::string_view childPath) const;
    Node *BindNode(std::string_view childPath) const;

private:
    friend class Node;
    friend class Engine;
    friend class ComponentLists;
    friend class RoutineScheduler;

    // Entering / leaving an active node (Awake, OnEnable / OnDisable), run by Node.
    void EnterActive();
    void LeaveActive();
    // Which update lists the concrete type belongs to (bits of ComponentLists::List).
    void SetCallbacks(uint8_t callbacks) { state_.callbacks = callbacks; }
    void ReportMissingComponent(std::string_view childPath, std::string_view typeName) const;

    struct State {
        Node *node = nullptr;
        bool enabled = true;
        bool awakened = false;     // Awake has run
        bool enableCalled = false; // OnEnable has run and OnDisable not since
        bool started = false;      // Start has run
        bool startQueued = false;
        bool destroyed = false; // OnDestroy has run
        uint8_t callbacks = 0;
        int listIndex[3] = {-1, -1, -1};
        int routineCount = 0;
    } state_;
};

} // namespace hr

#include "platform/engine/Node.h" // Bind<T> needs the whole Node

namespace hr {

template <class T> T *Component::Bind(std::string_view childPath) const {
    Node *found = BindNode(childPath);
    if constexpr (std::is_same_v<T, Node>) {
        return found;
    } else {
        if (!found)
            return nullptr;
        T *component = found->template GetComponent<T>();
        if (!component)
            ReportMissingComponent(childPath, TypeName<T>());
        return component;
    }
}

} // namespace hr
