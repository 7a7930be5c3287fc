/*
 * Moves a component between active and inactive and keeps its callbacks paired. SetEnabled and the
 * node both go through EnterActive and LeaveActive, where the enableCalled flag makes OnEnable and
 * OnDisable alternate. Routine calls are passed on to the engine's scheduler, and failed Bind
 * lookups are logged with the template they came from.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace hr {

Component::Component() = default;
Component::~Component() = default;

Node &Component::node() const {
    HR_ASSERT(state_.node != nullptr);
    return *state_.node;
}

void Component::SetEnabled(bool value) {
    if (state_.enabled == value)
        return;
    state_.enabled = value;
    // The new flag is kept even without a node or during destruction, but no callback runs then.
    if (!state_.node || state_.node->state_.destroying)
        return;
    if (value) {
        if (state_.node->ActiveInHierarchy())
            EnterActive();
    } else {
        LeaveActive();
    }
}

bool Component::IsActiveAndEnabled() const { return state_.enabled && state_.node && state_.node->ActiveInHierarchy(); }

void Component::EnterActive() {
    if (!state_.awakened) {
        state_.awakened = true;
        Awake();
    }
    // Tested after Awake, which may itself have disabled the component or deactivated its node.
    if (state_.enabled && !state_.enableCalled && state_.node->ActiveInHierarchy() && !state_.node->state_.destroying) {
        // Set before OnEnable, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        state_.enableCalled = true;
        Engine::Get().Lists().Join(*this);
        OnEnable();
    }
}

void Component::LeaveActive() {
    // Routines stop even when OnEnable never ran (one started in Awake, then disabled).
    if (Engine *engine = Engine::TryGet())
        engine->Routines().StopAll(*this);
    if (!state_.enableCalled)
        return;
    // Cleared before the callback, so disabling again from inside OnDisable does not run it twice.
    state_.enableCalled = false;
    Engine::Get().Lists().Leave(*this);
    OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // IsActiveAndEnabled is false without a node, so the destroying test after it does not read a
    // null pointer.
    HR_CHECK(IsActiveAndEnabled() && !state_.node->state_.destroying, RoutineHandle{},
             "Component::StartRoutine: refused on {} of '{}': the component is {}", DemangledName(typeid(*this)),
             state_.node ? state_.node->Path() : std::string("(no node)"),
             !state_.node                     ? "not attached"
             : state_.node->state_.destroying ? "being destroyed"
             : !state_.enabled                ? "disabled"
                                              : "on an inactive node");
    return Engine::Get().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine *engine = Engine::TryGet())
        engine->Routines().Stop(*this, handle);
}

void Component::StopAllRoutines() {
    if (Engine *engine = Engine::TryGet())
        engine->Routines().StopAll(*this);
}

Node *Component::BindNode(std::string_view childPath) const {
    Node *found = node().Find(childPath);
    if (!found) {
        const std::string &from = node().TemplatePath();
        Log::Error("Component::Bind: template '{}': '{}' has no child '{}'", from.empty() ? "(none)" : from,
                   node().Path(), childPath);
    }
    return found;
}

void Component::ReportMissingComponent(std::string_view childPath, std::string_view typeName) const {
    const std::string &from = node().TemplatePath();
    Log::Error("Component::Bind: template '{}': child '{}' of '{}' has no {}", from.empty() ? "(none)" : from,
               childPath, node().Path(), typeName);
}

} // namespace hr
