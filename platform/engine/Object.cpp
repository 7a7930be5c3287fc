/*
 * Registers each object in the engine's table on construction and releases it on destruction, so
 * that a slot and generation pair can later be resolved to a live object or null.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"

namespace hr {

Object::Object() {
    if (Engine *engine = Engine::TryGet()) {
        ObjectTable::Ticket t = engine->Objects().Add(this);
        slot_ = t.slot;
        generation_ = t.generation;
        id_ = t.id;
    }
}

Object::~Object() {
    // Slot 0 marks an object made without an engine, which has nothing to release.
    if (slot_ != 0)
        if (Engine *engine = Engine::TryGet())
            engine->Objects().Release(slot_);
}

Object *ResolveObject(uint32_t slot, uint32_t generation) {
    Engine *engine = Engine::TryGet();
    return engine ? engine->Objects().Resolve(slot, generation) : nullptr;
}

} // namespace hr
