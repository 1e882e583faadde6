/*
 * Turns style sheets into value objects ready to apply, in two stages. AddSheet parses a sheet's
 * text and stores each style as written in raw_; Find reads the folder if that is still to be
 * done, then Resolve merges the style with its chain of bases and keeps the result in resolved_.
 * Whatever changes raw_ also clears resolved_, so a pointer from Find holds only until the next
 * successful AddSheet or SetFolder. Lookup picks one field's value out of a merged style.
 */
#include "platform/ui/UIStyles.h"

#include "platform/core/Engine.h"
#include "platform/data/Resources.h"

namespace engine {

namespace {

// Styles name assets ("@GUI/Common/Button") but no nodes: they belong to no template.
class StyleAssetResolver final : public FieldResolver {
  public:
    Node* ResolveNode(std::string_view, std::string& whyNot) override {
        whyNot = "a style cannot refer to a node";
        return nullptr;
    }
    Component* ResolveComponent(std::string_view, bool (*)(const Component&), std::type_index,
                                std::string& whyNot) override {
        whyNot = "a style cannot refer to a component";
        return nullptr;
    }
    std::shared_ptr<const void> ResolveAsset(AssetKind kind, std::string_view path,
                                             std::string& whyNot) override {
        auto asset = Resources::Instance().LoadKind(kind, path, &whyNot);
        // A null asset comes back with a reason: the loader's own if it wrote one, else this
        // general one.
        if (!asset && whyNot.empty()) whyNot = "no such resource";
        return asset;
    }
};

}  // namespace

UIStyles& UIStyles::Instance() {
    return Engine::Current().Singleton<UIStyles>();
}

FieldResolver& UIStyles::AssetResolver() {
    static StyleAssetResolver resolver;
    return resolver;
}

void UIStyles::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    loaded_ = false;
    raw_.clear();
    resolved_.clear();
}

void UIStyles::LoadFolder() {
    if (loaded_) return;
    // Set before reading, so a sheet that does not parse is logged once and not tried again until
    // SetFolder resets the flag.
    loaded_ = true;
    Resources& resources = Resources::Instance();
    for (const std::string& file : resources.List(folder_, {".json"})) {
        // The 5 is the length of ".json", the one extension asked of List.
        const std::string path = file.substr(0, file.size() - 5);  // the resource path has no extension
        if (auto text = resources.LoadTextAsset(path)) AddSheet(text->text, file);
    }
}

bool UIStyles::AddSheet(std::string_view json, std::string_view file) {
    FieldValue doc;
    std::string error;
    if (!FieldValue::Parse(json, doc, error)) {
        Log::Error("style sheet '{}': {}", file, error);
        return false;
    }
    const FieldValue* kind = doc.Find("kind");
    const FieldValue* styles = doc.Find("styles");
    if (!kind || !kind->IsString() || kind->AsString() != "styles" || !styles || !styles->IsObject()) {
        Log::Error("style sheet '{}': expected {{\"kind\": \"styles\", \"styles\": {{...}}}}", file);
        return false;
    }
    for (const auto& [name, values] : styles->Members()) {
        if (!values.IsObject()) {
            Log::Error("style sheet '{}': style '{}' is not an object", file, name);
            continue;
        }
        // Styles passed to AddSheet before the folder is read therefore win over the folder's
        // styles of the same name.
        if (raw_.count(name)) {
            Log::Warning("style sheet '{}': style '{}' is already defined; the first one stays", file, name);
            continue;
        }
        raw_.emplace(name, values);
    }
    // A merged style may rest on a base that this sheet has just supplied, so merges are dropped
    // and redone on demand.
    resolved_.clear();
    return true;
}

const FieldValue* UIStyles::Resolve(const std::string& name, int depth) {
    if (auto it = resolved_.find(name); it != resolved_.end()) return &it->second;
    auto raw = raw_.find(name);
    if (raw == raw_.end()) return nullptr;
    // A base chain longer than this is a cycle.
    if (depth > 16) {
        Log::Error("style '{}': its bases go round in a circle", name);
        return nullptr;
    }
    FieldValue merged = FieldValue::MakeObject();
    const FieldValue* own = &raw->second;
    // A missing or circular base costs only its own values: the style is still built from what it
    // sets itself.
    if (const FieldValue* base = own->Find("base"); base && base->IsString()) {
        if (const FieldValue* b = Resolve(base->AsString(), depth + 1)) {
            // With base {a: 1, b: 2} and own {b: 3}, only a is copied here; b comes from the loop
            // below.
            for (const auto& [key, value] : b->Members())
                if (!own->Find(key)) merged.Add(key, value);
        } else {
            Log::Warning("style '{}': no base style '{}'", name, base->AsString());
        }
    }
    for (const auto& [key, value] : own->Members())
        if (key != "base") merged.Add(key, value);
    // Map entries stay put when others are added, so pointers from deeper calls remain good. In a
    // circle a deeper call may already have stored this name; emplace then keeps that entry.
    return &resolved_.emplace(name, std::move(merged)).first->second;
}

const FieldValue* UIStyles::Find(std::string_view name) {
    LoadFolder();
    return Resolve(std::string(name), 0);
}

size_t UIStyles::StyleCount() {
    LoadFolder();
    return raw_.size();
}

const FieldValue* UIStyles::Lookup(const FieldValue& style, std::string_view type, std::string_view field) {
    // For type "Text" and field "color" a key must have 4 + 1 + 5 = 10 characters and read
    // "Text.color". The plain key is tried only after the whole loop, so the order of keys in the
    // sheet does not matter.
    for (const auto& [key, value] : style.Members()) {
        if (key.size() == type.size() + 1 + field.size() && key.compare(0, type.size(), type) == 0 &&
            key[type.size()] == '.' && key.compare(type.size() + 1, field.size(), field) == 0)
            return &value;
    }
    return style.Find(field);
}

}  // namespace engine
