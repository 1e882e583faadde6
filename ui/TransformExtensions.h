#pragma once
// TransformExtensions: clearing a node's children, last to first — deferred to
// the end of the frame during play, or at once for tools and tests. Stateless.
namespace engine {
class Node;
}

class TransformExtensions {
  public:
    static void DestroyAllChildren(engine::Node* node);
    static void DestroyAllChildrenImmediate(engine::Node* node);
};
