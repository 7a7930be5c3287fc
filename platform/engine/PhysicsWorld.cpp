/*
 * Turns collider transforms into OnTriggerEnter calls: Step refreshes and sorts the proxies,
 * sweeps them for overlapping pairs, and dispatches those that were not in overlaps_. Each
 * registered collider holds its own index into proxies_ in proxy_, and a negative value means
 * unregistered, so code that moves a proxy must write the index back. Callbacks run only once the
 * sweep is over and overlaps_ holds the new pairs, which lets them reach Add and Remove.
 */
#include "platform/engine/PhysicsWorld.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Node.h"
#include "platform/engine/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hr {
namespace {

float MaxAbs(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Separating-axis test of two oriented boxes: the 3 + 3 face axes and the 9 edge cross products.
// Touching boxes do not overlap.
bool BoxBox(glm::vec3 ca, const glm::mat3 &a, glm::vec3 ha, glm::vec3 cb, const glm::mat3 &b, glm::vec3 hb) {
    glm::vec3 t = cb - ca;
    auto separated = [&](glm::vec3 axis) {
        float ra = 0, rb = 0;
        for (int k = 0; k < 3; ++k) {
            ra += ha[k] * std::abs(glm::dot(a[k], axis));
            rb += hb[k] * std::abs(glm::dot(b[k], axis));
        }
        // Both sides grow with the axis length, so axes need no normalising. Two unit cubes 1
        // apart on X give 1 >= 0.5 + 0.5: separated.
        return std::abs(glm::dot(t, axis)) >= ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a[i]) || separated(b[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            glm::vec3 axis = glm::cross(a[i], b[j]);
            // Parallel edges have a cross product near zero, on which the test would read 0 >= 0
            // and wrongly report a gap; the face axes already cover that case.
            if (glm::dot(axis, axis) > 1e-10f && separated(axis))
                return false;
        }
    return true;
}

bool SphereBox(glm::vec3 cs, float r, glm::vec3 cb, const glm::mat3 &b, glm::vec3 hb) {
    glm::vec3 d = cs - cb;
    glm::vec3 closest = cb;
    // Clamping the centre's offset along each box axis gives the box point nearest the sphere. A
    // centre inside the box is its own nearest point, so the gap is zero.
    for (int k = 0; k < 3; ++k)
        closest += std::clamp(glm::dot(d, b[k]), -hb[k], hb[k]) * b[k];
    glm::vec3 gap = cs - closest;
    return glm::dot(gap, gap) < r * r;
}

} // namespace

void PhysicsWorld::Add(Collider &collider) {
    if (collider.proxy_ >= 0)
        return;
    // Bounds and shape stay zero until Refresh fills them in the next Step.
    Proxy p{};
    p.collider = &collider;
    p.id = collider.InstanceId();
    collider.proxy_ = static_cast<int>(proxies_.size());
    proxies_.push_back(p); // sorted into place at the next step
}

void PhysicsWorld::Remove(Collider &collider) {
    if (collider.proxy_ < 0)
        return;
    size_t index = static_cast<size_t>(collider.proxy_);
    proxies_.erase(proxies_.begin() + static_cast<std::ptrdiff_t>(index));
    // Erasing keeps the remaining order but moves each later proxy down one place, so their stored
    // indices must follow.
    for (size_t i = index; i < proxies_.size(); ++i)
        proxies_[i].collider->proxy_ = static_cast<int>(i);
    collider.proxy_ = -1;
    // Its overlaps end with it: enabled again while still inside, it reports a new contact.
    uint64_t id = collider.InstanceId();
    // Erasing in place leaves overlaps_ sorted, as the comparison in Step needs.
    std::erase_if(overlaps_, [id](const Pair &p) { return p.a == id || p.b == id; });
}

void PhysicsWorld::Refresh(Proxy &p) const {
    Collider &c = *p.collider;
    const Node &node = c.node();
    p.mover = c.isMover;
    p.center = node.TransformPoint(c.center);
    glm::vec3 scale = node.LossyScale();
    if (c.Shape() == ColliderShape::Sphere) {
        // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at
        // scale (1, -3, 2) becomes 1.5.
        p.radius = static_cast<const SphereCollider &>(c).radius * MaxAbs(scale);
        p.min = p.center - glm::vec3(p.radius);
        p.max = p.center + glm::vec3(p.radius);
    } else {
        p.axes = glm::mat3_cast(node.Rotation());
        // A mirrored node has negative scale; without abs its half extents would be negative and
        // the overlap tests would fail.
        p.half = 0.5f * static_cast<const BoxCollider &>(c).size * glm::abs(scale);
        glm::vec3 extent(0.0f);
        // Each turned axis adds its reach to the world box. With half extents of 1 and a 45 degree
        // turn about Y, X reaches 0.707 + 0.707 = 1.414.
        for (int j = 0; j < 3; ++j)
            extent += glm::abs(p.axes[j]) * p.half[j];
        p.min = p.center - extent;
        p.max = p.center + extent;
    }
}

bool PhysicsWorld::Overlap(const Proxy &p, const Proxy &q) {
    bool ps = p.collider->Shape() == ColliderShape::Sphere;
    bool qs = q.collider->Shape() == ColliderShape::Sphere;
    if (ps && qs) {
        glm::vec3 d = p.center - q.center;
        float r = p.radius + q.radius;
        return glm::dot(d, d) < r * r;
    }
    if (ps)
        return SphereBox(p.center, p.radius, q.center, q.axes, q.half);
    if (qs)
        return SphereBox(q.center, q.radius, p.center, p.axes, p.half);
    return BoxBox(p.center, p.axes, p.half, q.center, q.axes, q.half);
}

void PhysicsWorld::Step() {
    for (Proxy &p : proxies_)
        Refresh(p);
    // Insertion sort: the order barely changes between steps.
    for (size_t i = 1; i < proxies_.size(); ++i) {
        Proxy moving = proxies_[i];
        size_t j = i;
        // Proxies with equal low Z are not swapped. Each shifted proxy has its index rewritten at
        // once, and the moving one gets its own after the loop.
        for (; j > 0 && proxies_[j - 1].min.z > moving.min.z; --j) {
            proxies_[j] = proxies_[j - 1];
            proxies_[j].collider->proxy_ = static_cast<int>(j);
        }
        proxies_[j] = moving;
        moving.collider->proxy_ = static_cast<int>(j);
    }

    found_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy &p = proxies_[i];
        // Low Z ascends, so the first proxy starting beyond p's high Z ends the walk: for p
        // spanning 0 to 2, one starting at 2 is examined and one at 2.5 stops it.
        for (size_t j = i + 1; j < proxies_.size() && proxies_[j].min.z <= p.max.z; ++j) {
            const Proxy &q = proxies_[j];
            if (!p.mover && !q.mover)
                continue;
            if (p.max.x < q.min.x || q.max.x < p.min.x || p.max.y < q.min.y || q.max.y < p.min.y)
                continue;
            // Two colliders of the same node never trigger each other.
            if (&p.collider->node() == &q.collider->node())
                continue;
            // Putting the smaller id first gives a pair the same key whichever collider the sweep
            // meets first, so it matches the last step's entry.
            if (Overlap(p, q))
                found_.push_back(p.id < q.id ? Pair{p.id, q.id} : Pair{q.id, p.id});
        }
    }
    std::sort(found_.begin(), found_.end());

    contacts_.clear();
    {
        // New pairs, in creation-id order. Ids map back to colliders through the proxies.
        auto byId = [this](uint64_t id) -> Collider * {
            for (const Proxy &p : proxies_)
                if (p.id == id)
                    return p.collider;
            return nullptr;
        };
        // Both lists are sorted, so k only moves forward. With overlaps_ {1,2}, {3,4} and found_
        // {1,2}, {2,5}, the first pair is skipped and {2,5} becomes a contact; {3,4} has ended and
        // is dropped without a call.
        size_t k = 0;
        for (const Pair &pair : found_) {
            while (k < overlaps_.size() && overlaps_[k] < pair)
                ++k;
            if (k < overlaps_.size() && overlaps_[k] == pair)
                continue;
            contacts_.push_back(Contact{pair, byId(pair.a), byId(pair.b)});
        }
    }
    // Swapped before dispatch so that a Remove from a callback erases from this step's pairs.
    // found_ takes the old list, cleared at the next step.
    overlaps_.swap(found_);

    for (size_t i = 0; i < contacts_.size(); ++i) {
        Contact c = contacts_[i];
        Dispatch(c.a, c.b);
        Dispatch(c.b, c.a);
    }
    contacts_.clear();
}

bool PhysicsWorld::Live(const Ref<Collider> &ref) {
    Collider *c = ref.Get();
    return c && c->proxy_ >= 0 && c->IsActiveAndEnabled() && !c->node().IsDying();
}

void PhysicsWorld::Dispatch(const Ref<Collider> &self, const Ref<Collider> &other) {
    if (!Live(self) || !Live(other))
        return;
    Node &node = self->node();
    // The components are copied as Refs first, so a callback that adds or removes some cannot
    // disturb the loop: added ones are not called for this contact, and destroyed ones read null.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(static_cast<size_t>(node.ComponentCount()));
    for (int i = 0; i < node.ComponentCount(); ++i)
        receivers.emplace_back(node.ComponentAt(i));
    for (const Ref<Component> &r : receivers) {
        if (!Live(self) || !Live(other))
            return; // a callback disabled or destroyed one side: the rest is dropped
        Component *c = r.Get();
        if (c && c->IsActiveAndEnabled())
            c->OnTriggerEnter(*other.Get());
    }
}

} // namespace hr
