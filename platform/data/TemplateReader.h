#pragma once
// TemplateReader: builds nodes from the node objects of a template or scene file
// (FORMAT.md). Two passes: first every node and component, with nested templates
// copied in; then every field, so that a reference may name any node of the file,
// whichever comes first in it. One reader per file read; Template and SceneFile use
// it. The target scene must not be live: nothing wakes while it is built.
//
// Problems go to the list given, each with the JSON pointer of the faulty value;
// the read goes on after one, so that the asset check sees them all. A read that
// found any problem is broken and its caller throws away what was built.
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldValue.h"
#include "platform/data/Resources.h"

namespace engine {

class Node;
class Scene;

class TemplateReader {
  public:
    TemplateReader(std::string file, Resources& resources, std::vector<AssetProblem>& problems);

    // The template whose top object is doc, built as a root of scene; null when broken.
    // The root is named defaultName unless the file names it.
    Node* ReadTemplate(const FieldValue& doc, Scene& scene, std::string_view defaultName);
    // The roots and settings of the scene file doc, into scene; false when broken.
    bool ReadScene(const FieldValue& doc, Scene& scene);

  private:
    struct FieldJob {
        Component* component;
        const ComponentRegistry::Type* type;
        const FieldValue* fields;
        std::string pointer;
    };
    class Resolver;

    Node* BuildNode(const FieldValue& obj, Node* parent, Scene* scene, std::string_view defaultName,
                    bool allowKind);
    void ApplyNodeProperties(const FieldValue& obj, Node& node);
    void ReadTransform(const FieldValue& value, Node& node);
    void ReadLayer(const FieldValue& value, Node& node);
    void AddComponents(const FieldValue& list, Node& node);
    void ApplyOverrides(const FieldValue& list, Node& instance);
    void QueueFields(Component& component, const ComponentRegistry::Type& type, const FieldValue& fields);
    void ReadQueuedFields(Resolver& resolver);
    bool CheckKeys(const FieldValue& obj, std::initializer_list<std::string_view> known);
    bool Fail(std::string reason);

    std::string file_;
    Resources& resources_;
    ComponentRegistry& registry_;
    std::vector<AssetProblem>& problems_;
    std::string pointer_;
    std::vector<FieldJob> jobs_;
};

}  // namespace engine
