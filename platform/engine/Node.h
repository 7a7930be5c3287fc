#pragma once
// Node: a named point of the scene tree with a transform, an ordered list of children it owns,
// and the components attached to it.
//
// Rules:
// - A parent owns its children; a scene owns its root nodes. A node that is neither (made with
//   make_unique and not yet added) is detached: it is inactive in the hierarchy and its
//   components wait for their Awake until it enters the scene active.
// - The world is left-handed, Y up, Z forward; Euler angles are degrees applied Z, X, then Y
//   (Euler.h). World values are derived from the local ones and cached until a local value of
//   the node or of an ancestor changes.
// - Destroy() is deferred to the end of the frame; code after it may still read the node.
// - Walks that call game code (activation, destruction) go over a snapshot taken before the
//   first call, and skip what a callback has made stale; a node being destroyed refuses to be
//   moved or to take children, and the message says so.

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeName.h"

#include <concepts>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace hr {

class Component;
class Scene;

// Which per-frame lists a component type belongs to: the ones whose method it overrides.
namespace detail {
// A method that T redeclares with narrower access is not reachable here, and that can only be an
// override of Component's public one.
#define HR_OVERRIDES(T, Method)                                                                                        \
    [] {                                                                                                               \
        if constexpr (requires { &T::Method; })                                                                        \
            return !std::is_same_v<decltype(&T::Method), decltype(&Base::Method)>;                                     \
        else                                                                                                           \
            return true;                                                                                               \
    }()
template <class T, class Base = Component> constexpr uint8_t UpdateCallbacks() {
    return static_cast<uint8_t>((HR_OVERRIDES(T, Update) ? 1u : 0u) | (HR_OVERRIDES(T, LateUpdate) ? 2u : 0u) |
                                (HR_OVERRIDES(T, FixedUpdate) ? 4u : 0u));
}
#undef HR_OVERRIDES
} // namespace detail

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // --- identity
    const std::string &Name() const { return state_.name; }
    void SetName(std::string name) { state_.name = std::move(name); }
    const std::string &Tag() const { return state_.tag; }
    void SetTag(std::string tag) { state_.tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return state_.tag == tag; }
    // The template the tree holding this node was made from ("Prefabs/Popup/PopupNotice"): the
    // nearest template root at or above this node; empty for nodes made in code.
    const std::string &TemplatePath() const;
    void SetTemplatePath(std::string path) { state_.templatePath = std::move(path); }
    // This node is the root of a copy of a template (scenes' roots included).
    bool IsTemplateRoot() const { return !state_.templatePath.empty(); }

    // --- activity
    void SetActive(bool active);
    bool ActiveSelf() const { return state_.activeSelf; }
    // Active itself, every ancestor active, and in a scene.
    bool ActiveInHierarchy() const { return state_.activeInHierarchy; }

    // --- transform (positions in world units, angles in degrees)
    glm::vec3 LocalPosition() const { return state_.localPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 worldPosition);
    glm::quat LocalRotation() const { return state_.localRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::quat Rotation() const;
    void SetRotation(glm::quat worldRotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return state_.localScale; }
    void SetLocalScale(glm::vec3 scale);
    // The world scale, exact without rotation under a scaled parent, approximate (skew dropped)
    // with it.
    glm::vec3 LossyScale() const;
    glm::vec3 Forward() const; // world +Z of this node
    glm::vec3 Right() const;   // world +X
    glm::vec3 Up() const;      // world +Y
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    glm::vec3 TransformDirection(glm::vec3 localDirection) const; // rotation only
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;
    const glm::mat4 &LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

    // --- hierarchy
    Node *Parent() const { return state_.parent; }
    int ChildCount() const { return static_cast<int>(state_.children.size()); }
    // Null (logged) when `index` is out of range.
    Node *Child(int index) const;
    // Takes ownership and appends `child`; hands back a borrow. The child's local transform is
    // kept (it is new to the tree).
    Node *AddChild(std::unique_ptr<Node> child);
    // Moves this node under `parent` (null: to the roots of its scene). With worldPositionStays
    // the world position, rotation and (approximately) scale are kept.
    void SetParent(Node *parent, bool worldPositionStays = true);
    // Takes this node out of its parent or scene and hands over ownership (pools). The node is
    // detached: inactive in the hierarchy until added again.
    [[nodiscard]] std::unique_ptr<Node> Detach();
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Node &ancestor) const; // true for the node itself
    // The descendant at a relative path of child names ("Buttons/btnPlay"), inactive ones
    // included; null when a part is missing. An empty path is this node.
    Node *Find(std::string_view path) const;
    // Names from the root down: "Canvas/Popup/btnOk".
    std::string Path() const;
    // The scene that owns this node's root; null while detached.
    Scene *OwnerScene() const;

    // --- lifetime
    // Queues this node and its subtree for destruction at the end of the frame (OnDisable, then
    // OnDestroy, children first). A second call is a no-op.
    void Destroy();
    bool IsDestroyQueued() const { return state_.destroyQueued; }
    // Destroy() was called on this node or an ancestor.
    bool IsDying() const;

    // --- components
    template <class T, class... Args>
    requires std::derived_from<T, Component> T *AddComponent(Args &&...args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T *borrowed = component.get();
        AttachComponent(std::move(component), detail::UpdateCallbacks<T>());
        return borrowed;
    }
    template <class T> T *GetComponent() const {
        for (const auto &c : state_.components)
            if (T *t = dynamic_cast<T *>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T *> GetComponents() const {
        std::vector<T *> found;
        for (const auto &c : state_.components)
            if (T *t = dynamic_cast<T *>(c.get()))
                found.push_back(t);
        return found;
    }
    // This node first, then the descendants depth first; only active nodes unless asked.
    template <class T> T *GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T *t = GetComponent<T>())
            return t;
        for (const auto &child : state_.children)
            if (T *t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T *> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T *> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This node first, then its ancestors; only active nodes unless asked.
    template <class T> T *GetComponentInParent(bool includeInactive = false) const {
        for (const Node *n = this; n; n = n->state_.parent)
            if (includeInactive || n->ActiveInHierarchy())
                if (T *t = n->GetComponent<T>())
                    return t;
        return nullptr;
    }
    int ComponentCount() const { return static_cast<int>(state_.components.size()); }
    Component *ComponentAt(int index) const;

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    template <class T> void CollectInChildren(std::vector<T *> &out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (const auto &c : state_.components)
            if (T *t = dynamic_cast<T *>(c.get()))
                out.push_back(t);
        for (const auto &child : state_.children)
            child->CollectInChildren(out, includeInactive);
    }

    void AttachComponent(std::unique_ptr<Component> component, uint8_t callbacks);
    // Recomputes active-in-hierarchy for this subtree and runs the enter or leave callbacks.
    void RefreshActive();
    // Sets active-in-hierarchy below a change and lists, in pre-order, the nodes whose value moved.
    void PropagateActive(bool parentActive, std::vector<Ref<Node>> &changed);
    void SnapshotComponents(std::vector<Ref<Component>> &out) const;
    void MarkWorldDirty();
    void UpdateWorld() const;
    std::unique_ptr<Node> TakeFromOwner();
    void AdoptAt(std::unique_ptr<Node> child, size_t index);
    void CollectSubtree(std::vector<Node *> &out);
    // Engine side of destruction (called by the end-of-frame flush).
    void MarkDestroying();

    struct State {
        Node *parent = nullptr;
        Scene *scene = nullptr; // set on root nodes only
        std::vector<std::unique_ptr<Node>> children;
        std::vector<std::unique_ptr<Component>> components;
        std::string name;
        std::string tag = "Untagged";
        std::string templatePath;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        mutable glm::mat4 localToWorld{1.0f};
        mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
        mutable bool worldDirty = true;
        bool activeSelf = true;
        bool activeInHierarchy = false;
        bool destroyQueued = false; // Destroy() was called on this node
        bool destroying = false;    // inside the end-of-frame flush
    } state_;
};

} // namespace hr
