#pragma once
// TemplateWriter: the template file form of a node tree — a live subtree or a
// template's prototype — for tools, tests and debugging dumps. The inverse of the
// template reader: what it writes reads back to the same nodes, components and
// fields. Nested template instances are written out in full. Stateless.
#include <string>
#include <vector>

#include "platform/data/Resources.h"

namespace engine {

class Node;

class TemplateWriter {
  public:
    // The text of a template file whose root is root (indented). References into
    // the subtree become "#Path", references to cached templates of resources
    // "@Path"; a reference elsewhere, a component of an unregistered type or an
    // ambiguous path is a problem (appended) and is written as null or left out.
    static std::string Write(const Node& root, const Resources* resources,
                             std::vector<AssetProblem>& problems);
};

}  // namespace engine
