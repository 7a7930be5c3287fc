#pragma once
// Pool: ready-made copies of templates, keyed by template path, so road items are switched on
// and off instead of built and destroyed while the game runs.
//
// Rules:
// - A pooled copy waiting in the pool is detached and inactive; its components woke when it was
//   made (Awake, OnEnable, then OnDisable as it went in), as a copy made and hidden would.
// - Spawn puts a copy under a parent (or at the scene's roots) at a world pose, then activates
//   it: OnEnable sees the pose. An empty pool grows by one and logs it.
// - Recycle deactivates the copy (OnDisable; its routines end) and takes it back.
// - The waiting copies belong to the scene: a scene change destroys them (Clear). Copies in use
//   go with whatever owns them.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class Engine;
class Node;

class Pool {
public:
    explicit Pool(Engine &engine) : engine_(engine) {}
    ~Pool();
    Pool(const Pool &) = delete;
    Pool &operator=(const Pool &) = delete;

    // Makes copies until `count` are waiting. A missing template makes none (logged once).
    void Prewarm(std::string_view templatePath, int count);
    // A waiting copy (or a new one), active at `position`/`rotation` (world) under `parent`.
    // Null when the template cannot be built.
    Node *Spawn(std::string_view templatePath, glm::vec3 position, glm::quat rotation, Node *parent = nullptr);
    // Takes back a copy made by Spawn (any node that is the root of a template copy). Refused,
    // and logged, for other nodes and for a node already waiting or being destroyed.
    void Recycle(Node *node);

    int WaitingCount(std::string_view templatePath) const;
    // Copies made for this template so far (waiting or in use).
    int CreatedCount(std::string_view templatePath) const;
    // Destroys every waiting copy (OnDestroy runs) and forgets the counts.
    void Clear();

private:
    struct Entry {
        std::vector<std::unique_ptr<Node>> waiting;
        int created = 0;
    };
    std::unique_ptr<Node> Make(std::string_view templatePath, Entry &entry);

    Engine &engine_;
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace hr
