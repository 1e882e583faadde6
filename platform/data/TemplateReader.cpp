/*
 * Builds node trees from parsed template and scene documents in two passes. The first walks the
 * document, creates nodes and components, and queues the fields objects of the components; the
 * second reads the queued fields once the whole tree exists, so a reference may name a node that
 * comes later in the file. The current place is kept in one pointer string, such as
 * "/children/0/name", which scopes extend and cut back. A problem is added to the caller's list
 * under that pointer and reading mostly goes on, so one pass can report many. Success means that
 * the list has not grown.
 */
#include "platform/data/TemplateReader.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Template.h"

namespace engine {

namespace {

// Appends a key or an index to a pointer for the lifetime of the scope.
class PointerScope {
  public:
    PointerScope(std::string& pointer, std::string_view key) : pointer_(pointer), size_(pointer.size()) {
        AppendPointerToken(pointer, key);
    }
    // size_ is set before the body appends, so it holds the length to return to: "/children" has 9
    // characters, and "/children/2" is cut back to those 9.
    PointerScope(std::string& pointer, size_t index) : pointer_(pointer), size_(pointer.size()) {
        pointer += '/';
        pointer += std::to_string(index);
    }
    // Runs on return and continue as well, so an early exit cannot leave a stale token behind.
    // Cutting by length relies on inner scopes ending before outer ones, which nested blocks give.
    ~PointerScope() { pointer_.resize(size_); }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

  private:
    std::string& pointer_;
    size_t size_;
};

std::string JoinKnown(std::initializer_list<std::string_view> known) {
    std::string out;
    for (auto k : known) {
        if (!out.empty()) out += ", ";
        out += k;
    }
    return out;
}

// A node or component reference splits into the node part and an optional type:
// "#Body/Head:Collider" -> "#Body/Head", "Collider". The type follows the last ':'
// after the last '/', so folder names may hold colons.
void SplitTypedRef(std::string_view ref, std::string_view& nodePart, std::string_view& typePart) {
    // In "#A:B/Head" the last colon is at 2 and the last slash at 4, so the colon belongs to a
    // folder name and typePart stays empty.
    size_t slash = ref.rfind('/');
    size_t colon = ref.rfind(':');
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon > slash)) {
        nodePart = ref.substr(0, colon);
        typePart = ref.substr(colon + 1);
    } else {
        nodePart = ref;
        typePart = {};
    }
}

}  // namespace

// References of one file: "#Path" from the template root (or, in a scene, from the
// scene's roots, the first segment naming a root), "@Path" to another template.
class TemplateReader::Resolver : public FieldResolver {
  public:
    // One of root and scene is null: ReadTemplate passes a root, ReadScene a scene. FindNode
    // chooses its way of searching by whether root_ is set.
    Resolver(Resources& resources, ComponentRegistry& registry, Node* root, Scene* scene)
        : resources_(resources), registry_(registry), root_(root), scene_(scene) {}

    Node* ResolveNode(std::string_view ref, std::string& whyNot) override {
        std::string_view nodePart, typePart;
        SplitTypedRef(ref, nodePart, typePart);
        if (!typePart.empty()) {
            whyNot = "a node reference takes no component type ('" + std::string(ref) + "')";
            return nullptr;
        }
        // The whole ref is searched, not nodePart. The two differ for a trailing colon: "#Body:"
        // has an empty typePart, and is looked up here with its colon.
        return FindNode(ref, whyNot);
    }

    Component* ResolveComponent(std::string_view ref, bool (*accepts)(const Component&),
                                std::type_index wanted, std::string& whyNot) override {
        std::string_view nodePart, typePart;
        SplitTypedRef(ref, nodePart, typePart);
        Node* node = FindNode(nodePart, whyNot);
        if (!node) return nullptr;
        std::string where = "'";
        where.append(nodePart).append("'");
        // A named type picks the component and accepts then checks it against the type the field
        // wants. The first component of the named type decides: when the field cannot hold it, the
        // search ends with that reason and later components are not tried.
        if (!typePart.empty()) {
            const ComponentRegistry::Type* type = registry_.Find(typePart);
            if (!type) {
                whyNot = "unknown component type '" + std::string(typePart) +
                         "' (known: " + registry_.KnownNames() + ")";
                return nullptr;
            }
            for (size_t i = 0; i < node->ComponentCount(); ++i) {
                Component* c = node->ComponentAt(i);
                if (!type->isInstance(*c)) continue;
                if (accepts(*c)) return c;
                whyNot = "the " + type->name + " on " + where + " is not a " +
                         field_detail::ComponentTypeLabel(wanted);
                return nullptr;
            }
            whyNot = "no " + type->name + " on " + where;
            return nullptr;
        }
        // With no type in the reference, the field's own type does the picking. Where two
        // components would fit, the one with the lower index is taken.
        for (size_t i = 0; i < node->ComponentCount(); ++i)
            if (accepts(*node->ComponentAt(i))) return node->ComponentAt(i);
        whyNot = "no " + field_detail::ComponentTypeLabel(wanted) + " on " + where;
        return nullptr;
    }

    std::shared_ptr<const void> ResolveAsset(AssetKind kind, std::string_view path,
                                             std::string& whyNot) override {
        auto asset = resources_.LoadKind(kind, path, &whyNot);
        // The loader's reason is read on the right before the assignment, so the message keeps it
        // behind the path that was asked for.
        if (!asset) whyNot = "asset '" + std::string(path) + "': " + whyNot;
        return asset;
    }

  private:
    // Shared by node and component references. The first character is the marker and is cut off
    // before the lookup: "#Body/Head" searches for "Body/Head", while '@' sends the rest to the
    // loader as a template path.
    Node* FindNode(std::string_view ref, std::string& whyNot) {
        if (ref.empty()) {
            whyNot = "empty reference";
            return nullptr;
        }
        std::string_view path = ref.substr(1);
        if (ref[0] == '@') {
            auto asset = resources_.LoadKind(AssetKind::Template, path, &whyNot);
            if (!asset) {
                whyNot = "template '" + std::string(path) + "': " + whyNot;
                return nullptr;
            }
            // Only a raw pointer leaves this function, and asset is released here. The prototype
            // stays alive because the loader keeps its cached templates for its own life.
            return static_cast<const Template*>(asset.get())->PrototypeRoot();
        }
        if (root_) {
            Node* n = root_->Find(path);
            if (!n) whyNot = "no node '" + std::string(path) + "' in this template";
            return n;
        }
        if (path.empty()) {
            whyNot = "'#' alone names no node in a scene; start the path with a root's name";
            return nullptr;
        }
        Node* n = scene_->FindPath(path);
        if (!n) whyNot = "no node '" + std::string(path) + "' in this scene";
        return n;
    }

    Resources& resources_;
    ComponentRegistry& registry_;
    Node* root_;
    Scene* scene_;
};

TemplateReader::TemplateReader(std::string file, Resources& resources, std::vector<AssetProblem>& problems)
    : file_(std::move(file)),
      resources_(resources),
      registry_(ComponentRegistry::Instance()),
      problems_(problems) {}

// Returns false so that a caller can write "return Fail(...)". It stops nothing by itself: each
// caller decides whether to give up on the value or to carry on with the next one.
bool TemplateReader::Fail(std::string reason) {
    problems_.push_back({file_, pointer_, std::move(reason)});
    return false;
}

// Reports every unknown key under that key's own pointer rather than stopping at the first. The
// callers here ignore the result, because the grown problem list already makes the read fail.
bool TemplateReader::CheckKeys(const FieldValue& obj, std::initializer_list<std::string_view> known) {
    bool ok = true;
    for (const auto& member : obj.Members()) {
        bool found = false;
        for (auto k : known)
            found = found || k == member.first;
        if (found) continue;
        PointerScope scope(pointer_, member.first);
        ok = Fail("unknown key '" + member.first + "' (known: " + JoinKnown(known) + ")");
    }
    return ok;
}

Node* TemplateReader::ReadTemplate(const FieldValue& doc, Scene& scene, std::string_view defaultName) {
    // The list belongs to the caller and may hold earlier problems, so its growth is tested, not
    // whether it is empty: 2 before and 2 after is a success, 2 before and 3 after is a failure.
    const size_t before = problems_.size();
    pointer_.clear();
    jobs_.clear();
    Node* root = BuildNode(doc, nullptr, &scene, defaultName, /*allowKind=*/true);
    // BuildNode gives no root when doc is not an object. After other problems there is still a
    // root, and the queued fields are read too, so that their problems join the same report.
    if (root) {
        Resolver resolver(resources_, registry_, root, nullptr);
        ReadQueuedFields(resolver);
    }
    jobs_.clear();
    // On failure the nodes built so far stay in scene. Disposing of them is up to its owner, as
    // Template::Parse does by dropping its storage.
    return problems_.size() == before ? root : nullptr;
}

// A false result undoes nothing: settings and roots read before or after the problem have already
// been put into scene.
bool TemplateReader::ReadScene(const FieldValue& doc, Scene& scene) {
    const size_t before = problems_.size();
    pointer_.clear();
    jobs_.clear();
    if (!doc.IsObject()) return Fail("expected an object, found " + doc.Describe());
    CheckKeys(doc, {"kind", "settings", "roots"});
    if (const FieldValue* settings = doc.Find("settings")) {
        PointerScope scope(pointer_, "settings");
        if (!settings->IsObject()) {
            Fail("expected an object, found " + settings->Describe());
        } else {
            SceneSettings& s = scene.Settings();
            CheckKeys(*settings, {"ambientColor", "fog", "fogColor", "fogStart", "fogEnd"});
            // The context gets no resolver, so a setting has no means of looking up a node or an
            // asset.
            FieldReadContext ctx(file_, nullptr, problems_);
            // The lambda is generic so that the type of each target selects the matching Read. A
            // key that is absent leaves the scene's present value alone.
            auto read = [&](std::string_view key, auto& target) {
                if (const FieldValue* v = settings->Find(key)) {
                    // The context keeps its own copy of the pointer. It is set afresh for each
                    // key, or the tokens would pile up, as in "/settings/fog/fogColor".
                    ctx.pointer = pointer_;
                    AppendPointerToken(ctx.pointer, key);
                    field_detail::Read(*v, target, ctx);
                }
            };
            read("ambientColor", s.ambientColor);
            read("fog", s.fog);
            read("fogColor", s.fogColor);
            read("fogStart", s.fogStart);
            read("fogEnd", s.fogEnd);
        }
    }
    if (const FieldValue* roots = doc.Find("roots")) {
        PointerScope scope(pointer_, "roots");
        if (!roots->IsArray()) {
            Fail("expected an array of nodes, found " + roots->Describe());
        } else {
            for (size_t i = 0; i < roots->Items().size(); ++i) {
                PointerScope item(pointer_, i);
                BuildNode(roots->Items()[i], nullptr, &scene, "Node", false);
            }
        }
    }
    // Made after the loop over the roots, so a field in the first root can refer to a node in the
    // last one. The null root makes FindNode search the scene.
    Resolver resolver(resources_, registry_, nullptr, &scene);
    ReadQueuedFields(resolver);
    jobs_.clear();
    return problems_.size() == before;
}

// Needs a parent or a scene: scene is used only when parent is null, which is why the recursion
// for children passes null for it. The order of the steps matters: the node is made first, then
// come its own properties, added components, overrides and last its children.
Node* TemplateReader::BuildNode(const FieldValue& obj, Node* parent, Scene* scene,
                                std::string_view defaultName, bool allowKind) {
    if (!obj.IsObject()) {
        Fail("expected a node object, found " + obj.Describe());
        return nullptr;
    }
    if (allowKind)
        CheckKeys(obj, {"kind", "name", "tag", "layer", "active", "transform", "components", "children",
                        "template", "overrides"});
    else
        CheckKeys(obj, {"name", "tag", "layer", "active", "transform", "components", "children", "template",
                        "overrides"});

    Node* node = nullptr;
    bool instanceFailed = false;  // its overrides would only add noise to the report
    const FieldValue* templateRef = obj.Find("template");
    if (templateRef) {
        PointerScope scope(pointer_, "template");
        // The size is tested before [0] is read, and a minimum of 2 also refuses a lone "@", which
        // names no template.
        if (!templateRef->IsString() || templateRef->AsString().size() < 2 ||
            templateRef->AsString()[0] != '@') {
            Fail("expected a template reference \"@Path/To/Template\", found " + templateRef->Describe());
            instanceFailed = true;
        } else {
            const std::string path = templateRef->AsString().substr(1);
            std::string whyNot;
            auto asset = resources_.LoadKind(AssetKind::Template, path, &whyNot);
            if (!asset) {
                Fail("template '" + path + "': " + whyNot);
                instanceFailed = true;
            } else {
                // asset stays in scope until the copy is done, so the prototype cannot go away
                // while Instantiate reads it.
                const Node& prototype = *static_cast<const Template*>(asset.get())->Root();
                node = parent ? Instantiate(&prototype, parent) : InstantiateInScene(prototype, *scene);
            }
        }
    }
    // Also reached when the template reference failed. A plain node then stands in, so that the
    // properties, components and children written here are still checked and reported in the same
    // pass.
    if (!node) {
        std::string name(defaultName.empty() ? "Node" : defaultName);
        node = parent ? Node::Create(std::move(name), parent) : Node::CreateInScene(*scene, std::move(name));
    }

    // Follows the instantiation, so that keys written on the instance replace what was copied from
    // the prototype. Applied earlier, they would have no node to go to.
    ApplyNodeProperties(obj, *node);

    if (const FieldValue* components = obj.Find("components")) {
        PointerScope scope(pointer_, "components");
        AddComponents(*components, *node);
    }
    // Runs between components and children on purpose to keep in mind when editing: an override
    // can reach a component added just above, but not a node listed under this object's own
    // "children", which does not exist yet.
    if (const FieldValue* overrides = obj.Find("overrides")) {
        PointerScope scope(pointer_, "overrides");
        if (!templateRef)
            Fail("overrides apply to a template instance; this node has no \"template\"");
        else if (!instanceFailed)
            ApplyOverrides(*overrides, *node);
    }
    if (const FieldValue* children = obj.Find("children")) {
        PointerScope scope(pointer_, "children");
        if (!children->IsArray()) {
            Fail("expected an array of nodes, found " + children->Describe());
        } else {
            for (size_t i = 0; i < children->Items().size(); ++i) {
                PointerScope item(pointer_, i);
                BuildNode(children->Items()[i], node, nullptr, "Node", false);
            }
        }
    }
    return node;
}

// Used for node objects and for override entries alike. Only keys that are present have an effect,
// and a value of the wrong type is reported and leaves that property as it was.
void TemplateReader::ApplyNodeProperties(const FieldValue& obj, Node& node) {
    if (const FieldValue* name = obj.Find("name")) {
        PointerScope scope(pointer_, "name");
        if (name->IsString())
            node.SetName(name->AsString());
        else
            Fail("expected a string, found " + name->Describe());
    }
    if (const FieldValue* tag = obj.Find("tag")) {
        PointerScope scope(pointer_, "tag");
        if (tag->IsString())
            node.SetTag(tag->AsString());
        else
            Fail("expected a string, found " + tag->Describe());
    }
    if (const FieldValue* layer = obj.Find("layer")) {
        PointerScope scope(pointer_, "layer");
        ReadLayer(*layer, node);
    }
    if (const FieldValue* active = obj.Find("active")) {
        PointerScope scope(pointer_, "active");
        // The node is not live while it is built, so this wakes nothing.
        if (active->IsBool())
            node.SetActive(active->AsBool());
        else
            Fail("expected true or false, found " + active->Describe());
    }
    if (const FieldValue* transform = obj.Find("transform")) {
        PointerScope scope(pointer_, "transform");
        ReadTransform(*transform, node);
    }
}

void TemplateReader::ReadLayer(const FieldValue& value, Node& node) {
    const LayerTable& layers = Engine::Current().Layers();
    if (value.IsNumber()) {
        // IsInteger comes first, so 3.5 is refused before AsInteger is called. 0 and 31 pass, -1
        // and 32 do not, which also keeps the cast to int below within range.
        if (!value.IsInteger() || value.AsInteger() < 0 || value.AsInteger() > 31) {
            Fail("a layer index is 0 to 31, found " + value.Describe());
            return;
        }
        node.SetLayer(static_cast<int>(value.AsInteger()));
        return;
    }
    if (!value.IsString()) {
        Fail("expected a layer name or index, found " + value.Describe());
        return;
    }
    int index = layers.IndexOf(value.AsString());
    if (index < 0) {
        std::string known;
        // Builds the list of choices for the message from the same 32 slots that an index may
        // name, leaving out those without a name.
        for (int i = 0; i < 32; ++i) {
            if (layers.NameOf(i).empty()) continue;
            if (!known.empty()) known += ", ";
            known += layers.NameOf(i);
        }
        Fail("unknown layer '" + value.AsString() + "' (known: " + known + ")");
        return;
    }
    node.SetLayer(index);
}

void TemplateReader::ReadTransform(const FieldValue& value, Node& node) {
    if (!value.IsObject()) {
        Fail("expected an object, found " + value.Describe());
        return;
    }
    CheckKeys(value, {"position", "rotation", "scale"});
    FieldReadContext ctx(file_, nullptr, problems_);
    // Returns true only when the key is present and was read. The setters below depend on it: an
    // absent or badly written key leaves the node's own value, which for an instance is the
    // prototype's.
    auto read = [&](std::string_view key, glm::vec3& target) {
        const FieldValue* v = value.Find(key);
        if (!v) return false;
        ctx.pointer = pointer_;
        AppendPointerToken(ctx.pointer, key);
        return field_detail::Read(*v, target, ctx);
    };
    glm::vec3 position = node.LocalPosition();
    if (read("position", position)) node.SetLocalPosition(position);
    glm::vec3 euler{0.0f};
    if (read("rotation", euler)) node.SetLocalEulerAngles(euler);
    glm::vec3 scale = node.LocalScale();
    if (read("scale", scale)) node.SetLocalScale(scale);
}

void TemplateReader::AddComponents(const FieldValue& list, Node& node) {
    if (!list.IsArray()) {
        Fail("expected an array of components, found " + list.Describe());
        return;
    }
    for (size_t i = 0; i < list.Items().size(); ++i) {
        // A continue below ends this scope too, so pointer_ is back at the list before the next
        // index is appended.
        PointerScope item(pointer_, i);
        const FieldValue& entry = list.Items()[i];
        if (!entry.IsObject()) {
            Fail("expected a component object, found " + entry.Describe());
            continue;
        }
        CheckKeys(entry, {"type", "enabled", "fields"});
        const FieldValue* typeName = entry.Find("type");
        if (!typeName || !typeName->IsString()) {
            // The pointer names "type" even when the key is missing, so that the report shows
            // where it belongs.
            PointerScope scope(pointer_, "type");
            Fail(typeName ? "expected a type name, found " + typeName->Describe()
                          : "missing the component's \"type\"");
            continue;
        }
        const ComponentRegistry::Type* type = registry_.Find(typeName->AsString());
        if (!type) {
            PointerScope scope(pointer_, "type");
            Fail("unknown component type '" + typeName->AsString() + "' (known: " + registry_.KnownNames() +
                 ")");
            continue;
        }
        // The component is attached at once, although its fields are read only in the second pass.
        // Other components' references can therefore find it by then, whatever the order in the
        // file.
        Component* c = node.AddComponentInstance(type->create());
        if (const FieldValue* enabled = entry.Find("enabled")) {
            PointerScope scope(pointer_, "enabled");
            if (enabled->IsBool())
                c->SetEnabled(enabled->AsBool());
            else
                Fail("expected true or false, found " + enabled->Describe());
        }
        if (const FieldValue* fields = entry.Find("fields")) {
            PointerScope scope(pointer_, "fields");
            QueueFields(*c, *type, *fields);
        }
    }
}

// Each entry selects one node by path, changes its properties and, if a component is named, that
// component as well. Entries run in list order and their fields are queued in that order, so the
// later one wins: layer 3 followed by layer 5 on the same node leaves 5.
void TemplateReader::ApplyOverrides(const FieldValue& list, Node& instance) {
    if (!list.IsArray()) {
        Fail("expected an array of overrides, found " + list.Describe());
        return;
    }
    for (size_t i = 0; i < list.Items().size(); ++i) {
        PointerScope item(pointer_, i);
        const FieldValue& entry = list.Items()[i];
        if (!entry.IsObject()) {
            Fail("expected an override object, found " + entry.Describe());
            continue;
        }
        CheckKeys(entry,
                  {"path", "name", "tag", "layer", "active", "transform", "component", "enabled", "fields"});
        std::string path;
        if (const FieldValue* p = entry.Find("path")) {
            PointerScope scope(pointer_, "path");
            if (!p->IsString()) {
                Fail("expected a child path, found " + p->Describe());
                continue;
            }
            path = p->AsString();
        }
        Node* target = instance.Find(path);
        if (!target) {
            PointerScope scope(pointer_, "path");
            Fail("no node '" + path + "' in the template instance");
            continue;
        }
        // Comes before the component is looked at, so an entry may change the node alone, and a
        // wrong component name does not hold back the node's properties.
        ApplyNodeProperties(entry, *target);
        const FieldValue* componentName = entry.Find("component");
        const FieldValue* fields = entry.Find("fields");
        const FieldValue* enabled = entry.Find("enabled");
        if (!componentName) {
            if (fields || enabled) Fail("\"fields\" and \"enabled\" need the \"component\" they apply to");
            continue;
        }
        const ComponentRegistry::Type* type = nullptr;
        {
            // The inner block ends this scope before those for "enabled" and "fields" open.
            // Without it their problems would be reported under "/component/enabled" and
            // "/component/fields".
            PointerScope scope(pointer_, "component");
            if (!componentName->IsString()) {
                Fail("expected a component type, found " + componentName->Describe());
                continue;
            }
            type = registry_.Find(componentName->AsString());
            if (!type) {
                Fail("unknown component type '" + componentName->AsString() +
                     "' (known: " + registry_.KnownNames() + ")");
                continue;
            }
        }
        Component* c = nullptr;
        // The loop stops at the first match, so with two components of the named type on a node
        // the override goes to the one with the lower index.
        for (size_t k = 0; k < target->ComponentCount() && !c; ++k)
            if (type->isInstance(*target->ComponentAt(k))) c = target->ComponentAt(k);
        if (!c) {
            PointerScope scope(pointer_, "component");
            Fail("no " + type->name + " on '" + path + "' in the template instance");
            continue;
        }
        if (enabled) {
            PointerScope scope(pointer_, "enabled");
            if (enabled->IsBool())
                c->SetEnabled(enabled->AsBool());
            else
                Fail("expected true or false, found " + enabled->Describe());
        }
        if (fields) {
            // The component's own type reads the fields: a derived class may add some.
            const ComponentRegistry::Type* actual = registry_.TypeOf(*c);
            PointerScope scope(pointer_, "fields");
            // If the registry has no entry for the component's exact type, the type named in the
            // override reads the fields instead.
            QueueFields(*c, actual ? *actual : *type, *fields);
        }
    }
}

void TemplateReader::QueueFields(Component& component, const ComponentRegistry::Type& type,
                                 const FieldValue& fields) {
    if (!fields.IsObject()) {
        Fail("expected an object of fields, found " + fields.Describe());
        return;
    }
    // The pointer is copied, since pointer_ will have moved on when the job runs. The component,
    // the type and the fields are held by address, so the document and the nodes must stay in
    // place until ReadQueuedFields is done; the callers clear the queue straight after it.
    jobs_.push_back({&component, &type, &fields, pointer_});
}

// Must run after the building is finished, as the resolver searches the tree as it stands. One
// context serves all jobs; only its pointer changes, to the place where the job's fields were
// written.
void TemplateReader::ReadQueuedFields(Resolver& resolver) {
    FieldReadContext ctx(file_, &resolver, problems_);
    for (const FieldJob& job : jobs_) {
        ctx.pointer = job.pointer;
        job.type->readFields(*job.component, *job.fields, ctx);
    }
}

}  // namespace engine
