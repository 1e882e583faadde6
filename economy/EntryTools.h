#pragma once
// Small lookups the shop's entries share: an element of an entry's index by
// name, its text, showing or hiding it, connecting its button once, and the
// countdown text. Stateless.
#include <string>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GuiItem.h"

namespace entry_tools {

inline engine::Node* Find(const GuiItem::ElementDict& dict, const std::string& name) {
    auto it = dict.find(name);
    return it == dict.end() ? nullptr : it->second;
}
inline engine::Text* TextOf(const GuiItem::ElementDict& dict, const std::string& name) {
    engine::Node* n = Find(dict, name);
    return n ? n->GetComponent<engine::Text>() : nullptr;
}
inline void SetShown(const GuiItem::ElementDict& dict, const std::string& name, bool shown) {
    if (engine::Node* n = Find(dict, name)) n->SetActive(shown);
}
// Connects the entry's button `name` to `tap`, which gets the entry while it lives.
template <class T, class F>
void Wire(T* self, const GuiItem::ElementDict& dict, const std::string& name, F tap) {
    engine::Node* n = Find(dict, name);
    engine::Button* b = n ? n->GetComponent<engine::Button>() : nullptr;
    if (!b) return;
    engine::Ref<T> ref(self);
    b->onClick.Add([ref, tap] {
        if (T* item = ref.Get()) tap(item);
    });
}
// Seconds as hours:minutes:seconds, two digits each ("05:59:59"); 0 below 0.
std::string FormatCountdown(long long seconds);

}  // namespace entry_tools
