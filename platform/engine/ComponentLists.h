#pragma once
// The per-frame lists of the loop: which enabled components get Update, LateUpdate and
// FixedUpdate, in the order they were enabled, and the queue of components waiting for Start.
//
// A component joins a list only when its type overrides that method. Leaving a list while it is
// walked clears the entry (the walk skips it) and the list is compacted after the walk; a
// component that joins during a walk first runs in the next walk.

#include "platform/engine/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hr {

class Component;

class ComponentLists {
public:
    enum class List : uint8_t { Update = 0, LateUpdate = 1, FixedUpdate = 2 };
    static constexpr int kListCount = 3;

    // Enters the lists of the component's type (on OnEnable) and queues Start when it has not run.
    void Join(Component &component);
    void Leave(Component &component);
    // Runs Start for every queued component still enabled, including those queued meanwhile.
    void RunStarts();
    void Run(List list, float dt);
    size_t Size(List list) const { return lists_[static_cast<int>(list)].size(); }

private:
    void Compact(int list);

    std::vector<Component *> lists_[kListCount];
    bool dirty_[kListCount] = {};
    int walking_[kListCount] = {};
    std::vector<Ref<Component>> startQueue_;
    bool runningStarts_ = false;
};

} // namespace hr
