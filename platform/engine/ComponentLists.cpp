/*
 * Calls Start and the per-frame methods of components in the order they joined. A component stores
 * its index in each list, so leaving needs no search: its entry is set to null, and Compact closes
 * the gaps once no walk of that list is running. Starts wait in a queue that RunStarts empties.
 */
#include "platform/engine/ComponentLists.h"

#include "platform/engine/Component.h"

#include <algorithm>

namespace hr {

void ComponentLists::Join(Component &component) {
    for (int l = 0; l < kListCount; ++l) {
        // An index of 0 or more means the component is already listed, so a second Join adds no
        // duplicate.
        if (!(component.state_.callbacks & (1u << l)) || component.state_.listIndex[l] >= 0)
            continue;
        component.state_.listIndex[l] = static_cast<int>(lists_[l].size());
        lists_[l].push_back(&component);
    }
    if (!component.state_.started && !component.state_.startQueued) {
        component.state_.startQueued = true;
        startQueue_.emplace_back(&component);
    }
}

void ComponentLists::Leave(Component &component) {
    for (int l = 0; l < kListCount; ++l) {
        int &index = component.state_.listIndex[l];
        if (index < 0)
            continue;
        lists_[l][static_cast<size_t>(index)] = nullptr;
        index = -1;
        dirty_[l] = true;
        // Compacting during a walk would shift entries under the loop's index and make it skip
        // some.
        if (walking_[l] == 0)
            Compact(l);
    }
}

void ComponentLists::Compact(int l) {
    std::vector<Component *> &list = lists_[l];
    size_t out = 0;
    // [A, null, B] becomes [A, B], and B's stored index changes from 2 to 1.
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i])
            continue;
        list[i]->state_.listIndex[l] = static_cast<int>(out);
        list[out++] = list[i];
    }
    list.resize(out);
    dirty_[l] = false;
}

void ComponentLists::RunStarts() {
    if (runningStarts_)
        return; // a Start that enables more components: the running pass picks them up
    runningStarts_ = true;
    // The size is read on each turn and entries are reached by index, because a Start may append
    // to the queue and reallocate it.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component *c = startQueue_[i].Get();
        if (!c)
            continue;
        c->state_.startQueued = false;
        if (c->state_.started || !c->state_.enableCalled)
            continue; // disabled before its turn: queued again on the next OnEnable
        c->state_.started = true;
        c->Start();
    }
    startQueue_.clear();
    runningStarts_ = false;
}

void ComponentLists::Run(List which, float dt) {
    int l = static_cast<int>(which);
    ++walking_[l];
    // The count is fixed here, so entries added during the walk are left for the next one.
    size_t count = lists_[l].size();
    for (size_t i = 0; i < count; ++i) {
        Component *c = lists_[l][i];
        if (!c || !c->state_.started)
            continue;
        switch (which) {
        case List::Update:
            c->Update(dt);
            break;
        case List::LateUpdate:
            c->LateUpdate(dt);
            break;
        case List::FixedUpdate:
            c->FixedUpdate(dt);
            break;
        }
    }
    --walking_[l];
    if (walking_[l] == 0 && dirty_[l])
        Compact(l);
}

} // namespace hr
