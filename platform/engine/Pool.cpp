/*
 * Passes ownership of template copies between the pool and the node tree: Make builds and detaches
 * one, Spawn gives it to a parent or the current scene, and Recycle detaches it to take it back.
 * While a copy is in use the pool keeps no pointer to it, only the count in created.
 */
#include "platform/engine/Pool.h"

#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace hr {

// Defined here because destroying the waiting unique_ptrs needs the full Node type, which the
// header only declares.
Pool::~Pool() = default;

std::unique_ptr<Node> Pool::Make(std::string_view templatePath, Entry &entry) {
    Node *made = engine_.Instantiate(templatePath);
    if (!made)
        return nullptr;
    ++entry.created;
    made->SetActive(false);
    return made->Detach();
}

void Pool::Prewarm(std::string_view templatePath, int count) {
    auto it = entries_.try_emplace(std::string(templatePath)).first;
    Entry &entry = it->second;
    // Only waiting copies count, not those in use: with 3 waiting and a count of 5, two are made.
    // A failed Make ends the loop, which could otherwise never finish.
    while (static_cast<int>(entry.waiting.size()) < count) {
        std::unique_ptr<Node> node = Make(templatePath, entry);
        if (!node)
            return;
        entry.waiting.push_back(std::move(node));
    }
}

Node *Pool::Spawn(std::string_view templatePath, glm::vec3 position, glm::quat rotation, Node *parent) {
    auto it = entries_.try_emplace(std::string(templatePath)).first;
    Entry &entry = it->second;
    std::unique_ptr<Node> node;
    if (entry.waiting.empty()) {
        node = Make(templatePath, entry);
        if (!node)
            return nullptr;
        Log::Info("Pool::Spawn: pool '{}' was empty; grew to {} copies", templatePath, entry.created);
    } else {
        node = std::move(entry.waiting.back());
        entry.waiting.pop_back();
    }
    Node *borrowed = parent ? parent->AddChild(std::move(node)) : engine_.CurrentScene().AddRoot(std::move(node));
    if (!borrowed)
        return nullptr; // the parent refused it (being destroyed): logged there
    // The pose is in world space, so it is set once the parent is known.
    borrowed->SetPosition(position);
    borrowed->SetRotation(rotation);
    borrowed->SetActive(true);
    return borrowed;
}

void Pool::Recycle(Node *node) {
    HR_CHECK_VOID(node != nullptr, "Pool::Recycle: null node");
    HR_CHECK_VOID(node->IsTemplateRoot(), "Pool::Recycle: '{}' is not the root of a template copy", node->Path());
    HR_CHECK_VOID(!node->IsDying(), "Pool::Recycle: '{}' is being destroyed", node->Path());
    // Detached copies have neither a parent nor a scene, which is how a second Recycle of the same
    // node is caught.
    HR_CHECK_VOID(node->Parent() || node->OwnerScene(), "Pool::Recycle: '{}' is already waiting in the pool",
                  node->Path());
    node->SetActive(false);
    std::unique_ptr<Node> owned = node->Detach();
    // The path is read before push_back takes the node. After a Clear this starts a new entry, so
    // a returning copy can give 1 waiting and 0 created.
    if (owned)
        entries_[owned->TemplatePath()].waiting.push_back(std::move(owned));
}

int Pool::WaitingCount(std::string_view templatePath) const {
    auto it = entries_.find(templatePath);
    return it == entries_.end() ? 0 : static_cast<int>(it->second.waiting.size());
}

int Pool::CreatedCount(std::string_view templatePath) const {
    auto it = entries_.find(templatePath);
    return it == entries_.end() ? 0 : it->second.created;
}

void Pool::Clear() {
    std::map<std::string, Entry, std::less<>> entries;
    // Emptying entries_ first means that code run by the destruction meets an empty pool, not the
    // map being walked.
    entries.swap(entries_);
    for (auto &[path, entry] : entries)
        for (std::unique_ptr<Node> &node : entry.waiting)
            engine_.DestroyDetached(std::move(node));
}

} // namespace hr
