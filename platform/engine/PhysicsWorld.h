#pragma once
// PhysicsWorld: the trigger pass run after each physics step.
//
// Requirements: report each beginning overlap of two colliders once, on both sides, in an order
// that does not depend on memory layout; let a callback destroy or disable anything; never
// re-enter the sweep from a callback.
// Assumptions: a few hundred colliders, most of them spread along the road's forward axis (Z),
// moving a little each step.
// Algorithm: sort-and-sweep on Z. Each step refreshes every collider's world box, insertion-sorts
// the proxies by their low Z (nearly sorted from the last step: close to linear), and walks each
// proxy's Z interval to find candidates; a candidate pair with a mover is tested exactly
// (sphere, oriented box). The pairs found are sorted by creation ids and compared with the last
// step's pairs: the new ones are the contacts of this step.
// Data: the proxies (collider, world bounds); the sorted pairs that overlapped at the last step;
// the contacts, held as Refs, dispatched after the sweep in creation-id order. Before each call
// both colliders are checked: a collider destroyed, disabled or deactivated during the dispatch
// has its pending contacts dropped.

#include "platform/engine/Ref.h"

#include <cstddef>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace hr {

class Collider;

class PhysicsWorld {
public:
    // Called by colliders as they are enabled and disabled.
    void Add(Collider &collider);
    void Remove(Collider &collider);
    // The trigger pass of one physics step.
    void Step();

    size_t ColliderCount() const { return proxies_.size(); }
    // Pairs overlapping at the last step.
    size_t OverlapCount() const { return overlaps_.size(); }

private:
    struct Proxy {
        Collider *collider;
        uint64_t id;
        bool mover;
        glm::vec3 min, max; // world bounds
        // World shape: centre, axes (columns, unit length) and half extents; spheres use radius.
        glm::vec3 center;
        glm::mat3 axes;
        glm::vec3 half;
        float radius;
    };
    struct Pair {
        uint64_t a, b; // creation ids, a < b
        friend bool operator<(const Pair &x, const Pair &y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
        friend bool operator==(const Pair &x, const Pair &y) = default;
    };
    struct Contact {
        Pair key;
        Ref<Collider> a, b;
    };

    void Refresh(Proxy &p) const;
    static bool Overlap(const Proxy &p, const Proxy &q);
    // Is the collider still there and taking part (enabled, active, not dying, registered)?
    static bool Live(const Ref<Collider> &c);
    void Dispatch(const Ref<Collider> &self, const Ref<Collider> &other);

    std::vector<Proxy> proxies_;    // kept sorted by min.z between steps
    std::vector<Pair> overlaps_;    // sorted
    std::vector<Pair> found_;       // this step's pairs (kept for its capacity)
    std::vector<Contact> contacts_; // this step's new pairs
};

} // namespace hr
