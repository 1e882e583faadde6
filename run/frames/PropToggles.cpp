/*
 * Keeps a provisional account of the ticked props: each one reserves either an owned copy in
 * tempCount or its price in tempGold, without touching the player's real stock or gold. Collect
 * comes first and fixes the prop indexes by toggle position; OnToggle then books or releases one
 * prop, and Refresh draws what is left after the reservations. OnToggle does not redraw, so its
 * caller follows it with Refresh. Child elements are found by part of their name, which lets each
 * toggle's copy carry its own suffix.
 */
#include "run/frames/PropToggles.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/GameManager.h"
#include "economy/ShopInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Resources.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;

namespace {

// The first node below `root` whose name contains `part`.
Node* FindByNamePart(Node* root, std::string_view part) {
    // Depth first: a child's own name is tested before its descendants, and a whole branch is
    // searched before the next sibling. With several matches the hierarchy order decides, and the
    // root itself is never tested.
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        Node* child = root->Child(i);
        if (child->Name().find(part) != std::string::npos) return child;
        if (Node* deeper = FindByNamePart(child, part)) return deeper;
    }
    return nullptr;
}

}  // namespace

int PropToggles::Cost(int index) {
    GameManager* gm = GameManager::Instance();
    const Prop* prop = gm ? gm->GetPropInfo(index) : nullptr;
    return prop ? prop->cost : 0;
}

std::string_view PropToggles::MaskName(int index) {
    static constexpr std::string_view kNames[kPropCount] = {"InvincibleToggleMask", "GoldToggleMask",
                                                            "ScoreToggleMask", "SprintToggleMask"};
    // An index out of range gives an empty view instead of reading past the table.
    return index >= 0 && index < kPropCount ? kNames[index] : std::string_view();
}

void PropToggles::Collect(Node* panel) {
    propToggleList.clear();
    if (!panel) return;
    std::vector<Toggle*> toggles;
    panel->GetComponentsInChildren(toggles, true);
    // The cap keeps each toggle's index inside tempCount, which has kPropCount entries; further
    // toggles are ignored.
    for (Toggle* t : toggles)
        if (static_cast<int>(propToggleList.size()) < kPropCount) propToggleList.emplace_back(t);
    Clear();
}

int PropToggles::IndexOf(const Toggle* toggle) const {
    for (size_t i = 0; i < propToggleList.size(); ++i)
        if (propToggleList[i].Get() == toggle) return static_cast<int>(i);
    return -1;
}

void PropToggles::Clear() {
    // Set without notifying, so the unticking does not come back as toggle events while the
    // reservations are being reset.
    for (const Ref<Toggle>& t : propToggleList)
        if (Toggle* tgl = t.Get()) tgl->SetIsOnWithoutNotify(false);
    tempGold = 0;
    tempCount.fill(0);
    propIndexList.clear();
}

int PropToggles::FreeGold() const {
    GameManager* gm = GameManager::Instance();
    // With 500 gold and one prop reserved at 300, this gives 200.
    return (gm ? gm->TotalGold() : 0) - tempGold;
}

void PropToggles::OnToggle(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm || index < 0 || index >= static_cast<int>(propToggleList.size())) return;
    Toggle* toggle = propToggleList[static_cast<size_t>(index)].Get();
    if (!toggle) return;
    // Membership in propIndexList tells whether the prop is already booked, so a repeated event
    // with the same state reserves or releases nothing twice.
    const auto listed = std::find(propIndexList.begin(), propIndexList.end(), index);
    if (toggle->IsOn() && listed == propIndexList.end()) {
        propIndexList.push_back(index);
        // Stock is used before gold. With one copy owned, ticking raises tempCount to 1 and
        // tempGold stays; with none owned, tempGold grows by the price.
        if (gm->GetTotalPropCount(index) - tempCount[static_cast<size_t>(index)] > 0)
            ++tempCount[static_cast<size_t>(index)];
        else
            tempGold += Cost(index);
    } else if (!toggle->IsOn() && listed != propIndexList.end()) {
        // The release follows how the prop was booked, read from tempCount, and not the present
        // stock: a copy gained after a gold reservation does not turn the release into a stock
        // one. The price is looked up again, so it has to be the same as at booking for tempGold
        // to return to its old value.
        propIndexList.erase(listed);
        // A copy reserved from stock goes back to stock; else the gold does.
        if (tempCount[static_cast<size_t>(index)] > 0)
            --tempCount[static_cast<size_t>(index)];
        else
            tempGold -= Cost(index);
    }
}

void PropToggles::Refresh(Text* goldText) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int freeGold = FreeGold();
    if (goldText) {
        char buf[16];
        // Sixteen characters hold any 32-bit int with its sign, so the conversion cannot run out
        // of room.
        auto end = std::to_chars(buf, buf + sizeof buf, freeGold).ptr;
        goldText->SetText(std::string_view(buf, static_cast<size_t>(end - buf)));
    }
    const std::string countFormat = gm->GetLanguage("Text_00013");
    for (size_t i = 0; i < propToggleList.size(); ++i) {
        Toggle* toggle = propToggleList[i].Get();
        if (!toggle) continue;
        const int index = static_cast<int>(i);
        const int owned = gm->GetTotalPropCount(index);
        const int cost = Cost(index);
        Node* node = toggle->GetNode();
        if (Node* n = FindByNamePart(node, "Count_Text"))
            if (Text* t = n->GetComponent<Text>()) {
                // A fresh copy for each toggle, because the replacement consumes the placeholder.
                // A format without "{0}" is shown as it stands.
                std::string s = countFormat;
                if (const size_t at = s.find("{0}"); at != std::string::npos)
                    s.replace(at, 3, std::to_string(owned - tempCount[i]));
                t->SetText(s);
            }
        if (Node* n = FindByNamePart(node, "Price_Text"))
            if (Text* t = n->GetComponent<Text>()) {
                t->SetText(std::to_string(cost));
                // Compared with the gold left after reservations, so ticking one prop can turn
                // another's price white with a red outline.
                const bool short_ = freeGold < cost;
                t->SetColor(short_ ? glm::vec4(1.0f) : glm::vec4(kPriceColor[0], kPriceColor[1], kPriceColor[2], 1.0f));
                if (Outline* o = n->GetComponent<Outline>()) {
                    o->SetEnabled(short_);
                    o->SetEffectColor({0.9f, 0.12f, 0.12f, 1.0f});
                }
            }
        // The mask needs all three: no unreserved copy, too little free gold, and an unticked
        // toggle. With 500 gold and two unowned props at 300, ticking the first leaves 200 and
        // masks the second; the first stays uncovered so that it can still be unticked.
        if (Node* mask = FindByNamePart(node, "Mask"))
            mask->SetActive(owned <= tempCount[i] && freeGold < cost && !toggle->IsOn());
    }
}

void PropToggles::ShowNames() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    for (size_t i = 0; i < propToggleList.size(); ++i) {
        Toggle* toggle = propToggleList[i].Get();
        const Prop* prop = gm->GetPropInfo(static_cast<int>(i));
        // A prop missing from the table keeps the texts its toggle already has.
        if (!toggle || !prop) continue;
        if (Node* n = FindByNamePart(toggle->GetNode(), "PropName_Text"))
            gm->InitText(n->GetComponent<Text>(), prop->title);
        if (Node* n = FindByNamePart(toggle->GetNode(), "PropSummary_Text"))
            gm->InitText(n->GetComponent<Text>(), prop->summary);
    }
}
