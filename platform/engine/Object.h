#pragma once
// Object: the base of everything a Ref<T> can point at (nodes and components). Each object takes a
// slot in the engine's object table when it is made and gives it back when it dies; the slot's
// generation is bumped on release, so every Ref to a dead object reads empty in O(1) without a
// scan. Objects also carry a creation id that only grows: the physics and other deterministic
// orders sort by it.
//
// An object made while no Engine exists gets no slot: it works, but Refs to it always read empty.

#include <cstdint>

namespace hr {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    // Creation order over the life of the engine: a later object has a larger id.
    uint64_t InstanceId() const { return id_; }

private:
    template <class T> friend class Ref;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    uint64_t id_ = 0;
};

// Looks a slot up in the running engine's table: the object, or null when the slot's generation
// moved on (the object died) or there is no engine.
Object *ResolveObject(uint32_t slot, uint32_t generation);

} // namespace hr
