/*
 * Makes deep copies of node subtrees in two passes that share a CloneMap and a list of pending
 * components. The entry points that take a pointer return null for a null one and leave the work
 * to a fresh Cloner. Its Run creates the root, fills map and list through CopyNode, copies the
 * fields, and then sets parent, pose and active state in that order. A Cloner serves one copy, as
 * neither map nor list is cleared between runs.
 */
#include "platform/data/Instantiate.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

namespace {

// One deep copy. Nodes and components are made first, so that the map knows every
// copy before any field is copied and references inside the subtree can be pointed
// at their copies.
class Cloner {
  public:
    Cloner() : registry_(ComponentRegistry::Instance()) {}

    Node* Run(const Node& source, Node* parent, Scene* scene, const glm::vec3* position,
              const glm::quat* rotation) {
        // Copying a node into its own subtree would meet the copy while walking the
        // original: build it apart and move it in when done.
        const bool intoItself = parent && (parent == &source || parent->IsChildOf(&source));
        // With a scene given, parent plays no part in creating the root; InstantiateInScene, which
        // passes the scene, passes a null parent.
        Node* root = nullptr;
        if (scene)
            root = Node::CreateInScene(*scene, source.Name());
        else
            root = Node::Create(source.Name(), intoItself ? nullptr : parent);
        root->SetActive(false);  // nothing wakes until the copy is complete

        map_.Reserve(64);
        pending_.reserve(32);
        CopyNode(source, *root);
        map_.Seal();
        // CopyNode must have finished the whole tree by now: a field in the first component may
        // refer to a node or component copied last.
        for (const Pending& p : pending_)
            p.type->copyFields(*p.copy, *p.source, map_);

        if (intoItself) root->SetParent(parent, /*worldPositionStays=*/false);
        // The pose is applied after any reparenting, so that the move under the parent cannot
        // disturb it.
        if (position) root->SetPosition(*position);
        if (rotation) root->SetRotation(*rotation);
        if (source.ActiveSelf()) root->SetActive(true);
        return root;
    }

    Object* CopyOf(const Object* original) const { return map_.Find(original); }

  private:
    struct Pending {
        const Component* source;
        Component* copy;
        const ComponentRegistry::Type* type;
    };

    // Copies one node and recurses into its children, parents before children. Components get no
    // field values here, only an entry in pending_.
    void CopyNode(const Node& source, Node& copy) {
        map_.Add(&source, &copy);
        copy.SetTag(source.Tag());
        copy.SetLayer(source.Layer());
        copy.SetLocalPosition(source.LocalPosition());
        copy.SetLocalRotation(source.LocalRotation());
        copy.SetLocalScale(source.LocalScale());
        for (size_t i = 0; i < source.ComponentCount(); ++i) {
            const Component* c = source.ComponentAt(i);
            // Objects already marked for destruction are left out, here and among the children,
            // and get no entry in the map.
            if (c->IsDestroyPending()) continue;
            const ComponentRegistry::Type* type = registry_.TypeOf(*c);
            if (!type) {
                Log::Error("Instantiate: '{}' has a {} of a type that is not registered; it is not copied",
                           source.Path(), c->TypeName());
                continue;
            }
            std::unique_ptr<Component> made = type->create();
            made->SetEnabled(c->Enabled());
            // Ownership moves into the node here; the raw pointer is kept for the map and for the
            // field pass.
            Component* raw = copy.AddComponentInstance(std::move(made));
            map_.Add(c, raw);
            pending_.push_back({c, raw, type});
        }
        for (size_t i = 0; i < source.ChildCount(); ++i) {
            const Node& child = *source.Child(i);
            if (child.IsDestroyPending()) continue;
            Node* childCopy = Node::Create(child.Name(), &copy);
            if (!child.ActiveSelf()) childCopy->SetActive(false);
            CopyNode(child, *childCopy);
        }
    }

    ComponentRegistry& registry_;
    CloneMap map_;
    std::vector<Pending> pending_;
};

}  // namespace

Node* Instantiate(const Template* t, Node* parent) {
    if (!t || !t->Root()) return nullptr;
    return Cloner().Run(*t->Root(), parent, nullptr, nullptr, nullptr);
}

Node* Instantiate(const Template* t, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
    if (!t || !t->Root()) return nullptr;
    return Cloner().Run(*t->Root(), parent, nullptr, &position, &rotation);
}

Node* Instantiate(const Node* original, Node* parent) {
    if (!original) return nullptr;
    return Cloner().Run(*original, parent, nullptr, nullptr, nullptr);
}

Node* Instantiate(const Node* original, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
    if (!original) return nullptr;
    return Cloner().Run(*original, parent, nullptr, &position, &rotation);
}

Component* InstantiateComponent(const Component* original, Node* parent) {
    if (!original || !original->GetNode()) return nullptr;
    // A named Cloner, since its map is still needed after Run to find which copy belongs to
    // original.
    Cloner cloner;
    cloner.Run(*original->GetNode(), parent, nullptr, nullptr, nullptr);
    return static_cast<Component*>(cloner.CopyOf(original));
}

Node* InstantiateInScene(const Node& original, Scene& scene) {
    return Cloner().Run(original, nullptr, &scene, nullptr, nullptr);
}

}  // namespace engine
