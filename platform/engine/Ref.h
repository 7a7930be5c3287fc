#pragma once
// Ref<T>: a borrowed pointer that may outlive its target. It stores the target's slot and
// generation in the engine's object table, so once the target is destroyed Get() returns null in
// O(1). Copy it freely; test it before each use, across frames and after any call that may have
// destroyed something (a callback, a routine's wait).

#include "platform/engine/Object.h"

#include <concepts>
#include <cstdint>

namespace hr {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T *target) {
        if (target) {
            const Object *o = target;
            slot_ = o->slot_;
            generation_ = o->generation_;
        }
    }
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U> &other) : Ref(other.Get()) {}

    // The target, or null once it has been destroyed (or was never set).
    T *Get() const { return slot_ ? static_cast<T *>(ResolveObject(slot_, generation_)) : nullptr; }
    T *operator->() const { return Get(); }
    T &operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { slot_ = generation_ = 0; }

    // Two Refs are equal when they were made from the same object (dead or alive).
    friend bool operator==(const Ref &a, const Ref &b) { return a.slot_ == b.slot_ && a.generation_ == b.generation_; }

private:
    template <class U> friend class Ref;
    uint32_t slot_ = 0; // slot 0 is null
    uint32_t generation_ = 0;
};

} // namespace hr
