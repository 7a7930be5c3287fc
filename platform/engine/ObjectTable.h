#pragma once
// The engine's slot table of live objects: {object, generation} per slot, a free list, and the
// next creation id. Slot 0 is never handed out, so a default Ref (slot 0) is null.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hr {

class Object;

class ObjectTable {
public:
    struct Ticket {
        uint32_t slot;
        uint32_t generation;
        uint64_t id;
    };

    ObjectTable();
    Ticket Add(Object *object);
    // Frees the slot and bumps its generation: every Ref to it now reads empty.
    void Release(uint32_t slot);
    Object *Resolve(uint32_t slot, uint32_t generation) const {
        if (slot == 0 || slot >= entries_.size())
            return nullptr;
        const Entry &e = entries_[slot];
        return e.generation == generation ? e.object : nullptr;
    }
    // Live objects (tests, diagnostics).
    size_t LiveCount() const { return live_; }

private:
    struct Entry {
        Object *object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    uint64_t nextId_ = 1;
    size_t live_ = 0;
};

} // namespace hr
