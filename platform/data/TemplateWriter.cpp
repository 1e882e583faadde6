/*
 * Builds the JSON text of a node tree by recursion: a node's own properties come first, then its
 * components, then its children. Tag, layer, active flag and transform parts appear only when they
 * differ from the default a reader would assume. One FieldWriteContext goes through the whole
 * walk, carrying the problem list and a JSON pointer to the value being written. Each step extends
 * that pointer and later cuts it back, so a problem met deep in the tree is reported with its
 * place in the output.
 */
#include "platform/data/TemplateWriter.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace engine {

namespace {

FieldValue Vec3(const glm::vec3& v) {
    FieldValue out = FieldValue::MakeArray();
    for (int i = 0; i < 3; ++i)
        out.Push(FieldValue::MakeFloat(v[i]));
    return out;
}

FieldValue WriteNode(const Node& node, FieldWriteContext& ctx, const ComponentRegistry& registry,
                     bool isRoot) {
    FieldValue out = FieldValue::MakeObject();
    if (isRoot) out.Add("kind", FieldValue::MakeString("template"));
    out.Add("name", FieldValue::MakeString(node.Name()));
    if (node.Tag() != "Untagged") out.Add("tag", FieldValue::MakeString(node.Tag()));
    if (node.Layer() != 0) {
        const std::string& layerName = Engine::Current().Layers().NameOf(node.Layer());
        // A layer that has no name is written as its number, so the setting is not lost.
        out.Add("layer", layerName.empty() ? FieldValue::MakeInteger(node.Layer())
                                           : FieldValue::MakeString(layerName));
    }
    if (!node.ActiveSelf()) out.Add("active", FieldValue::MakeBool(false));

    FieldValue transform = FieldValue::MakeObject();
    if (node.LocalPosition() != glm::vec3(0.0f)) transform.Add("position", Vec3(node.LocalPosition()));
    // This quaternion is the identity, w first. The compare is exact, so (-1, 0, 0, 0), the same
    // rotation, still counts as different and is written.
    if (node.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        transform.Add("rotation", Vec3(node.LocalEulerAngles()));
    if (node.LocalScale() != glm::vec3(1.0f)) transform.Add("scale", Vec3(node.LocalScale()));
    if (!transform.Members().empty()) out.Add("transform", std::move(transform));

    // Length of this node's own pointer; resizing to it drops the suffix that the previous
    // component or child left behind.
    const size_t nodePointer = ctx.pointer.size();
    if (node.ComponentCount() > 0) {
        FieldValue components = FieldValue::MakeArray();
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            const Component& c = *node.ComponentAt(i);
            ctx.pointer.resize(nodePointer);
            // The index counts the entries already written, not i: when component 1 of three is
            // left out, component 2 is reported as /components/1, its place in the output.
            ctx.pointer += "/components/" + std::to_string(components.Items().size());
            const ComponentRegistry::Type* type = registry.TypeOf(c);
            if (!type) {
                ctx.Problem(std::string("a ") + c.TypeName() +
                            " of a type that is not registered is left out");
                continue;
            }
            FieldValue entry = FieldValue::MakeObject();
            entry.Add("type", FieldValue::MakeString(type->name));
            if (!c.Enabled()) entry.Add("enabled", FieldValue::MakeBool(false));
            ctx.pointer += "/fields";
            FieldValue fields = type->writeFields(c, ctx);
            if (!fields.Members().empty()) entry.Add("fields", std::move(fields));
            components.Push(std::move(entry));
        }
        out.Add("components", std::move(components));
    }
    if (node.ChildCount() > 0) {
        FieldValue children = FieldValue::MakeArray();
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            ctx.pointer.resize(nodePointer);
            ctx.pointer += "/children/" + std::to_string(i);
            children.Push(WriteNode(*node.Child(i), ctx, registry, false));
        }
        out.Add("children", std::move(children));
    }
    ctx.pointer.resize(nodePointer);
    return out;
}

}  // namespace

std::string TemplateWriter::Write(const Node& root, const Resources* resources,
                                  std::vector<AssetProblem>& problems) {
    FieldWriteContext ctx(&root, resources, problems);
    return WriteNode(root, ctx, ComponentRegistry::Instance(), true).ToJson(true) + "\n";
}

}  // namespace engine
