/*
 * Converts colours from text, and nodes and components into the reference strings that files hold.
 * ComponentRef builds on NodeRef, which uses PathFromRoot for targets inside the written tree and
 * a template path for those outside. A target that cannot be named exactly is reported through
 * Problem.
 */
#include "platform/data/FieldCodec.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/data/ComponentRegistry.h"

namespace engine {

namespace field_detail {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Takes "#RRGGBB" or "#RRGGBBAA"; without the last pair alpha stays 1. "#FF8000" gives 1, 128/255
// (about 0.502), 0 and 1. out is written only once all digits have parsed, so a failure leaves it
// unchanged.
bool ParseHexColor(std::string_view text, glm::vec4& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

bool FailNotReference(FieldReadContext& ctx, const FieldValue& v) {
    return ctx.Fail(
        "expected a reference (\"#Child/Path\", \"#Child/Path:Type\" or \"@Path/To/Asset\"), found " +
        (v.IsString() ? "\"" + v.AsString() + "\"" : v.Describe()));
}

std::string ComponentTypeLabel(std::type_index type) {
    if (const auto* t = ComponentRegistry::Instance().Find(type)) return t->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The name is copied before the buffer is freed, since __cxa_demangle allocates with malloc
    // and the caller must release it. If demangling fails the raw type name is used.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace field_detail

std::string FieldWriteContext::PathFromRoot(const Node* target) {
    std::string path;
    // Walks up from the target and puts each name in front, so Button under Panel under the root
    // gives "Button", then "Panel/Button". The root's own name is left out.
    for (const Node* n = target; n && n != root_; n = n->Parent())
        path = n->Name() + (path.empty() ? "" : "/") + path;
    // Looks the path up again to prove that it leads back to the target; with repeated sibling
    // names it may reach another node. The path is still returned after a problem is reported.
    if (root_->Find(path) != target)
        Problem("the path '" + path + "' names another node first (sibling names repeat)");
    else if (target != root_ && target->Name().find(':') != std::string::npos)
        Problem("the name '" + target->Name() + "' holds a ':', which a reference reads as a component type");
    return "#" + path;
}

FieldValue FieldWriteContext::NodeRef(const Node* target) {
    if (!target) return FieldValue();
    // The written tree is tried first, so a target inside it gets a "#" path relative to the root
    // and not a template's "@" path.
    if (root_ && target->IsChildOf(root_)) return FieldValue::MakeString(PathFromRoot(target));
    if (resources_) {
        std::string path = resources_->TemplatePathOf(target);
        if (!path.empty()) return FieldValue::MakeString("@" + path);
    }
    Problem("refers to '" + target->Path() + "', outside the written tree");
    return FieldValue();
}

FieldValue FieldWriteContext::ComponentRef(const Component* target) {
    if (!target || !target->GetNode()) return FieldValue();
    const auto* type = ComponentRegistry::Instance().TypeOf(*target);
    if (!type) {
        Problem(std::string("refers to a component of the unregistered type ") + target->TypeName());
        return FieldValue();
    }
    const Node* node = target->GetNode();
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        const Component* c = node->ComponentAt(i);
        // The reference holds only the type name, so the target must be the first match on its
        // node. isInstance also accepts derived types, so an earlier component of a derived class
        // counts as that first match.
        if (type->isInstance(*c)) {
            if (c != target)
                Problem("refers to a " + type->name + " that is not the first of its type on its node");
            break;
        }
    }
    FieldValue nodeRef = NodeRef(node);
    // A result that is not a string means NodeRef found no way to name the node and has already
    // reported it, so no type is appended.
    if (!nodeRef.IsString()) return nodeRef;
    return FieldValue::MakeString(nodeRef.AsString() + ":" + type->name);
}

}  // namespace engine
