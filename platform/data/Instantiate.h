#pragma once
// Instantiate: live copies of templates and of live nodes.
//
// A copy is deep: the node, its children, their components and every field
// declared for those components (through the component registry, the same field
// declarations that loading uses). References that point into the copied subtree
// are pointed at the copies; references to anything outside stay as they are.
//
// The copy is built while inactive and activated once, when the whole tree and all
// its fields are in place: Awake and OnEnable run during the call, in hierarchy
// order, each component seeing its finished copy; Start comes later, from the
// engine, before the copy's first Update. A copy of an inactive root stays inactive.
//
// Without a parent the copy becomes a root of the scene being built (during a scene
// load) or of the active scene. With a parent it keeps the original's local
// transform under the parent; the position/rotation forms set its world pose.
// Components of types that are not registered cannot be copied: they are left out
// and an error is logged.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/data/Template.h"

namespace engine {

class Node;
class Scene;

// A copy of the template's prototype; null when t is null.
Node* Instantiate(const Template* t, Node* parent = nullptr);
Node* Instantiate(const Template* t, const glm::vec3& position, const glm::quat& rotation,
                  Node* parent = nullptr);
inline Node* Instantiate(const std::shared_ptr<const Template>& t, Node* parent = nullptr) {
    return Instantiate(t.get(), parent);
}
inline Node* Instantiate(const std::shared_ptr<const Template>& t, const glm::vec3& position,
                         const glm::quat& rotation, Node* parent = nullptr) {
    return Instantiate(t.get(), position, rotation, parent);
}

// A copy of a live node and its subtree; null when original is null.
Node* Instantiate(const Node* original, Node* parent = nullptr);
Node* Instantiate(const Node* original, const glm::vec3& position, const glm::quat& rotation,
                  Node* parent = nullptr);

// A copy of a component's node and subtree; returns the copy of the component.
Component* InstantiateComponent(const Component* original, Node* parent);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Node* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent));
}

// A copy as a root of scene, which the loaders are building and is not live.
Node* InstantiateInScene(const Node& original, Scene& scene);

}  // namespace engine
