#include "platform/engine/HookList.h"

#include <algorithm>

namespace hr {

HookId HookList::Add(std::function<void()> hook) {
    HookId id{nextId_++};
    hooks_.push_back(Entry{id.value, std::move(hook)});
    return id;
}

void HookList::Remove(HookId id) {
    for (Entry &e : hooks_)
        if (e.id == id.value)
            e.id = 0; // dropped after the run, or now when not running
    if (running_ == 0)
        std::erase_if(hooks_, [](const Entry &e) { return e.id == 0; });
}

void HookList::Run() {
    ++running_;
    size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (hooks_[i].id == 0)
            continue;
        // Copy: the hook may add hooks, which can move the vector.
        std::function<void()> hook = hooks_[i].hook;
        hook();
    }
    --running_;
    if (running_ == 0)
        std::erase_if(hooks_, [](const Entry &e) { return e.id == 0; });
}

} // namespace hr
