#pragma once
// UIStyles: named styles for interface components, so that a layout file says
// "style": "TitleText" instead of repeating fonts, colours, sprites and button
// looks on every element (see STYLES.md for the file form). Style sheets are
// the JSON files of the folder "GUI/Styles" (file-name order), read on first
// use; a style may build on another ("base").
//
// When a component with a style wakes, each of its fields that still holds its
// default value takes the style's value of the same name, if the style has one:
// a field set in the layout (to anything but the default) wins over the style.
// A key "Type.field" ("Text.color") applies only to components of that type and
// beats a plain "field" key, so one style can dress an image and its button.
// One per engine (Instance()).
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldValue.h"

namespace engine {

class UIStyles {
  public:
    static constexpr std::string_view kDefaultFolder = "GUI/Styles";

    static UIStyles& Instance();

    // Reads sheets from another folder (before first use, or drops what was read).
    void SetFolder(std::string folder);
    // Adds the styles of one sheet's text; `file` names it in messages. False,
    // with the problem logged, when the text is not a style sheet.
    bool AddSheet(std::string_view json, std::string_view file);
    // The style's values with its bases folded in, or null when there is none.
    const FieldValue* Find(std::string_view name);
    size_t StyleCount();

    // Gives `component` the values of style `name` for its unset fields (above).
    template <class T>
    static void Apply(T& component, std::string_view name);

  private:
    void LoadFolder();
    const FieldValue* Resolve(const std::string& name, int depth);
    // The value for field `field` of a component of type `type`.
    static const FieldValue* Lookup(const FieldValue& style, std::string_view type, std::string_view field);
    static FieldResolver& AssetResolver();

    std::string folder_{kDefaultFolder};
    bool loaded_ = false;
    std::map<std::string, FieldValue, std::less<>> raw_;       // as written
    std::map<std::string, FieldValue, std::less<>> resolved_;  // bases folded in
};

template <class T>
void UIStyles::Apply(T& component, std::string_view name) {
    if (name.empty()) return;
    const FieldValue* style = Instance().Find(name);
    const std::string nodeName = component.GetNode() ? component.GetNode()->Name() : std::string();
    if (!style) {
        Log::Warning("'{}': no style named '{}'", nodeName, name);
        return;
    }
    // The defaults, to tell the fields the layout left alone. Pair members by
    // position, as the field copy does.
    const T defaults;
    std::vector<const void*> slots;
    ForEachField(defaults, [&](std::string_view, const auto& member) { slots.push_back(&member); });
    std::vector<AssetProblem> problems;
    FieldReadContext ctx(nodeName + " (style " + std::string(name) + ")", &AssetResolver(), problems);
    size_t i = 0;
    ForEachField(component, [&](std::string_view field, auto& member) {
        using M = std::remove_reference_t<decltype(member)>;
        const M& fallback = *static_cast<const M*>(slots[i++]);
        if (field == "style") return;
        const FieldValue* value = Lookup(*style, component.TypeName(), field);
        if (!value || !(member == fallback)) return;
        FieldReadContext::Scope scope(ctx, field);
        field_detail::Read(*value, member, ctx);
    });
    for (const AssetProblem& p : problems)
        Log::Error("{}", p.ToString());
}

}  // namespace engine
