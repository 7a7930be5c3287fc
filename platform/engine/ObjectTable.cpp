/*
 * Hands out slots for live objects, taking the most recently freed one before growing the table;
 * the generation in each ticket tells successive tenants of a slot apart.
 */
#include "platform/engine/ObjectTable.h"

#include "platform/engine/Check.h"

namespace hr {

ObjectTable::ObjectTable() { entries_.resize(1); }

ObjectTable::Ticket ObjectTable::Add(Object *object) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    entries_[slot].object = object;
    ++live_;
    // Slots are reused but ids only count up, so ids keep creation order.
    return Ticket{slot, entries_[slot].generation, nextId_++};
}

void ObjectTable::Release(uint32_t slot) {
    HR_ASSERT(slot != 0 && slot < entries_.size() && entries_[slot].object != nullptr);
    Entry &e = entries_[slot];
    e.object = nullptr;
    // Generation 0 is what a default Ref holds; skip it when the counter wraps.
    if (++e.generation == 0)
        e.generation = 1;
    free_.push_back(slot);
    --live_;
}

} // namespace hr
