/*
 * Turns the text of a template file into a prototype tree. The text is parsed into a FieldValue,
 * the kind of its top object is checked, and a TemplateReader then builds the nodes in a scene
 * that the template owns. Nodes and components are counted once the whole read has succeeded.
 */
#include "platform/data/Template.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/data/TemplateReader.h"

namespace engine {

namespace {
void Count(const Node& n, size_t& nodes, size_t& components) {
    ++nodes;
    components += n.ComponentCount();
    for (size_t i = 0; i < n.ChildCount(); ++i)
        Count(*n.Child(i), nodes, components);
}
}  // namespace

// The storage scene goes with its nodes; none of them ever woke, so there is no
// lifecycle to run.
Template::~Template() = default;

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string path, std::string file,
                                          Resources& resources, std::vector<AssetProblem>& problems,
                                          ParseStatus* status) {
    auto setStatus = [&](ParseStatus s) {
        if (status) *status = s;
    };
    FieldValue doc;
    std::string error;
    if (!FieldValue::Parse(text, doc, error)) {
        problems.push_back({file, "", error});
        setStatus(ParseStatus::Broken);
        return nullptr;
    }
    // Find is reached only when doc is an object, so an array or a number at the top is reported
    // as NotATemplate, not as Broken.
    const FieldValue* kind = doc.IsObject() ? doc.Find("kind") : nullptr;
    if (!kind || !kind->IsString() || kind->AsString() != "template") {
        problems.push_back(
            {file, kind ? "/kind" : "", "not a template: its top object needs \"kind\": \"template\""});
        setStatus(ParseStatus::NotATemplate);
        return nullptr;
    }

    std::shared_ptr<Template> t(new Template());
    t->path_ = std::move(path);
    size_t slash = t->path_.rfind('/');
    t->name_ = slash == std::string::npos ? t->path_ : t->path_.substr(slash + 1);
    t->storage_ = std::make_unique<Scene>(t->path_);
    TemplateReader reader(std::move(file), resources, problems);
    t->root_ = reader.ReadTemplate(doc, *t->storage_, t->name_);
    // Null also covers a tree that was built but had problems. Its nodes go with t, which owns the
    // scene they sit in.
    if (!t->root_) {
        setStatus(ParseStatus::Broken);
        return nullptr;
    }
    Count(*t->root_, t->nodeCount_, t->componentCount_);
    setStatus(ParseStatus::Ok);
    return t;
}

}  // namespace engine
