/*
 * Turns a parsed JSON document into a checked list of states, and answers lookups by name. Loading
 * stops at the first bad entry with an error that names the file, so a caller gets a complete
 * controller or none. States go in through AddState, which keeps names unique, and only then can
 * the default state be checked against them.
 */
#include "platform/render/AnimatorController.h"

#include "platform/engine/JsonShapes.h"

namespace hr {

Result<AnimatorController> AnimatorController::FromJson(const Json &document, std::string_view what) {
    if (!document.is_object())
        return MakeError("AnimatorController: '{}': the file must hold a JSON object", what);
    auto list = document.find("states");
    if (list == document.end() || !list->is_array())
        return MakeError("AnimatorController: '{}': 'states' must be a list", what);

    AnimatorController controller;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json &entry = (*list)[i];
        // For an entry that is not an object, end() is only a placeholder: the next test checks
        // is_object() first, so the iterator is not read.
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string() || name->get<std::string>().empty())
            return MakeError("AnimatorController: '{}': state {} has no name", what, i);
        // Keys the entry leaves out keep the struct's defaults: 1 second, no loop, speed 1.
        AnimatorState state;
        state.name = name->get<std::string>();
        if (auto it = entry.find("length"); it != entry.end()) {
            Result<float> length = ReadJsonFloat(*it, "length");
            if (!length || *length < 0)
                return MakeError("AnimatorController: '{}': state '{}': 'length' must be seconds, 0 or more ({})", what,
                                 state.name, it->dump());
            state.lengthSeconds = *length;
        }
        if (auto it = entry.find("speed"); it != entry.end()) {
            Result<float> speed = ReadJsonFloat(*it, "speed");
            if (!speed)
                return MakeError("AnimatorController: '{}': state '{}': {}", what, state.name, speed.ErrorMessage());
            state.speed = *speed;
        }
        if (auto it = entry.find("loop"); it != entry.end()) {
            if (!it->is_boolean())
                return MakeError("AnimatorController: '{}': state '{}': 'loop' must be true or false ({})", what,
                                 state.name, it->dump());
            state.loop = it->get<bool>();
        }
        // A name listed twice is not an error: the later entry replaces the earlier one.
        controller.AddState(std::move(state));
    }
    if (auto it = document.find("defaultState"); it != document.end()) {
        if (!it->is_string() || !controller.FindState(it->get<std::string>()))
            return MakeError("AnimatorController: '{}': 'defaultState' must name one of its states ({})", what,
                             it->dump());
        controller.defaultState_ = it->get<std::string>();
    }
    return controller;
}

void AnimatorController::AddState(AnimatorState state) {
    for (AnimatorState &s : states_)
        if (s.name == state.name) {
            // Replacing in place keeps the state's position in the list.
            s = std::move(state);
            return;
        }
    states_.push_back(std::move(state));
}

// The pointer leads into states_, so a later AddState may leave it dangling or showing other data;
// look the state up again instead of keeping it.
const AnimatorState *AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState &s : states_)
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace hr
