/*
 * Keeps a scene's ordered root nodes, which it owns, and searches the trees below them. Ownership
 * moves in and out as unique_ptr, and SetLive passes the live state down to the roots. Name and
 * tag searches run depth first in root order, and unless inactive nodes are asked for, an inactive
 * node hides its whole subtree.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() = default;

void Scene::AddRoot(std::unique_ptr<Node> n, int index) {
    n->parent_ = nullptr;
    // An index outside the list appends: with 3 roots, -1 and 3 both put n last.
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(std::move(n));
    else
        roots_.insert(roots_.begin() + index, std::move(n));
}

// The caller receives ownership, so dropping the result destroys the node; null means n is not a
// root here.
std::unique_ptr<Node> Scene::RemoveRoot(Node* n) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [n](auto& p) { return p.get() == n; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

int Scene::RootIndex(const Node* n) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == n) return static_cast<int>(i);
    return -1;
}

void Scene::SetLive(bool live) {
    if (live_ == live) return;
    live_ = live;
    for (size_t i = 0; i < roots_.size(); ++i)
        roots_[i]->UpdateActiveInHierarchy(live);
}

Node* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->Name() == name) return r.get();
    return nullptr;
}

Node* Scene::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    // "Root/Body/Head" looks up "Root" here and passes "Body/Head" to Find; only the first root of
    // that name is tried.
    Node* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

namespace {
Node* FindIn(Node* n, std::string_view name, bool includeInactive) {
    if (!includeInactive && !n->ActiveInHierarchy()) return nullptr;
    if (n->Name() == name) return n;
    for (size_t i = 0; i < n->ChildCount(); ++i)
        if (Node* f = FindIn(n->Child(i), name, includeInactive)) return f;
    return nullptr;
}
void TagIn(Node* n, std::string_view tag, std::vector<Node*>& out, bool firstOnly) {
    if (!n->ActiveInHierarchy()) return;
    if (n->CompareTag(tag)) {
        out.push_back(n);
        if (firstOnly) return;
    }
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        TagIn(n->Child(i), tag, out, firstOnly);
        // A non-empty out serves as the found flag, so a firstOnly search must start with it
        // empty.
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

Node* Scene::FindByName(std::string_view name, bool includeInactive) const {
    for (auto& r : roots_)
        if (Node* f = FindIn(r.get(), name, includeInactive)) return f;
    return nullptr;
}

Node* Scene::FindWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    for (auto& r : roots_) {
        TagIn(r.get(), tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

// Appends to out without clearing it, so earlier entries stay.
void Scene::FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const {
    for (auto& r : roots_)
        TagIn(r.get(), tag, out, false);
}

}  // namespace engine
