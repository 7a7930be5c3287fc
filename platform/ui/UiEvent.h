#pragma once
// UiEvent<Args...>: the listener list of an interface control: a button's onClick, a scroll
// view's onValueChanged.
//
//     btnOk->onClick.AddListener(this, [this] { BtnOk_Click(); });
//     levelScroll->onValueChanged.AddListener(this, [this](glm::vec2 delta) { ScrollMoved(delta); });
//
// Rules:
// - A listener added with an owner component is skipped, and dropped, once that component is
//   destroyed, so a control that outlives the screen that wired it never calls into a dead
//   object. Bind a component's handlers with its `this` as the owner; a listener without an
//   owner lives as long as the event.
// - Invoke calls the listeners in the order they were added, over a snapshot: a listener may
//   add listeners (they first run on the next call), destroy the control (destruction waits for
//   the end of the frame) or call RemoveAllListeners (the listeners not yet called are skipped).
// - Listeners run on the engine thread, inside the frame step that raised the event.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hr {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { entries_.push_back({std::move(listener), Ref<Component>(), false}); }
    // Refused (the listener is dropped) for a null owner: it would be skipped from the start.
    void AddListener(Component *owner, Listener listener) {
        if (owner)
            entries_.push_back({std::move(listener), Ref<Component>(owner), true});
    }
    void RemoveAllListeners() {
        entries_.clear();
        ++generation_;
    }
    // Listeners that can still be called (owned ones whose owner is alive, and unowned ones).
    int ListenerCount() const {
        int count = 0;
        for (const Entry &e : entries_)
            count += Callable(e) ? 1 : 0;
        return count;
    }

    void Invoke(Args... args) {
        std::erase_if(entries_, [](const Entry &e) { return !Callable(e); });
        const std::vector<Entry> snapshot = entries_;
        const uint64_t generation = generation_;
        for (const Entry &e : snapshot) {
            if (generation_ != generation)
                return;
            if (Callable(e) && e.listener)
                e.listener(args...);
        }
    }

private:
    struct Entry {
        Listener listener;
        Ref<Component> owner;
        bool owned = false;
    };
    static bool Callable(const Entry &e) { return !e.owned || static_cast<bool>(e.owner); }

    std::vector<Entry> entries_;
    uint64_t generation_ = 0;
};

} // namespace hr
