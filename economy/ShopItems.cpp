/*
 * Fills the shop's entries from catalogue rows and stored box state, and turns taps into
 * GameManager calls. A pack entry copies its row, builds its elements through InitGui, and checks
 * the balance at the tap before asking for the purchase by row id. A box entry holds just a
 * remaining time or a status, which Refresh reads from ShopController; Update then asks for the
 * time about once a second. When the time runs out the free box refreshes itself, while an endless
 * box reports to the GameManager.
 */
#include "economy/ShopItems.h"

#include <cstdio>

#include "core/GameManager.h"
#include "data/UserController.h"
#include "economy/Goods.h"
#include "economy/ShopController.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// Gives null for a name the entry lacks; the helpers below pass that on, so a layout without some
// element skips it.
Node* Find(const GuiItem::ElementDict& dict, const std::string& name) {
    auto it = dict.find(name);
    return it == dict.end() ? nullptr : it->second;
}
Text* TextOf(const GuiItem::ElementDict& dict, const std::string& name) {
    Node* n = Find(dict, name);
    return n ? n->GetComponent<Text>() : nullptr;
}
void SetShown(const GuiItem::ElementDict& dict, const std::string& name, bool shown) {
    if (Node* n = Find(dict, name)) n->SetActive(shown);
}
// Connects the entry's button `name` to `tap` (once).
template <class T, class F>
void Wire(T* self, const GuiItem::ElementDict& dict, const std::string& name, F tap) {
    Node* n = Find(dict, name);
    Button* b = n ? n->GetComponent<Button>() : nullptr;
    if (!b) return;
    Ref<T> ref(self);
    // The handler asks the Ref at each tap and does nothing once Get() yields null, so it holds no
    // raw pointer to the entry.
    b->onClick.Add([ref, tap] {
        if (T* item = ref.Get()) tap(item);
    });
}

}  // namespace

// Negative input shows as zero. 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so
// "01:02:05". Hours do not wrap into days: 360000 gives "100:00:00".
std::string FormatCountdown(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// --- GoldItem ---------------------------------------------------------------------

void GoldItem::InitPrefabItem(const std::any& data) {
    // The pointer form of any_cast yields null for another type instead of throwing, and the
    // present row then stays. The copy comes before InitGui so that anything drawn by that call
    // finds the new row.
    if (const Gold* g = std::any_cast<Gold>(&data)) gold = *g;
    InitGui();
}

void GoldItem::OnStart(ElementDict& dict) {
    // A second handler on the same button would make one tap buy twice.
    if (wired_) return;
    wired_ = true;
    Wire(this, dict, "GoldItemBtn", [](GoldItem* item) {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        // The row is read at the tap, not captured when wired, so a row replaced later counts. A
        // balance equal to the cost is enough.
        if (gm->TotalDiamond() < item->gold.cost) {
            gm->ShowCommonTip("Text_00034");
            return;
        }
        gm->PlaySound(AudioID::ClickButton);
        gm->BuyGold(item->gold.id);
    });
}

void GoldItem::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Node* n = Find(dict, "GoldItemIcon"))
        if (auto* img = n->GetComponent<Image>()) gm->InitImage(img, gold.icon);
    if (Text* t = TextOf(dict, "GoldItemTitle")) gm->InitText(t, gold.title);
    if (Text* t = TextOf(dict, "GoldItemDescription")) {
        std::string text = gm->GetLanguage("Text_00109");
        // Replaces the first placeholder; a text without one is shown as it is.
        if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(gold.rewardCount));
        t->SetText(text);
    }
    if (Text* t = TextOf(dict, "GoldItemBtn_Text")) t->SetText(std::to_string(gold.cost));
}

// --- PropItem ---------------------------------------------------------------------

void PropItem::InitPrefabItem(const std::any& data) {
    if (const Prop* p = std::any_cast<Prop>(&data)) prop = *p;
    InitGui();
}

// Takes the row's id, not its reward id. An unlisted index gives an empty string rather than null.
const char* PropItem::IconLabel(int propId) {
    switch (propId) {
        case 0: return "400m";
        case 3: return "30s";
        case 1:
        case 2: return "+5%";
        default: return "";
    }
}

void PropItem::OnStart(ElementDict& dict) {
    if (wired_) return;
    wired_ = true;
    Wire(this, dict, "PropItemBtn", [](PropItem* item) {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        if (gm->TotalGold() < item->prop.cost) {
            gm->ShowCommonTip("Text_00033");
            return;
        }
        gm->PlaySound(AudioID::ClickButton);
        gm->BuyProp(item->prop.id);
    });
}

void PropItem::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Node* n = Find(dict, "PropItemIcon")) {
        // A prop row carries no icon, so it comes from the goods entry of the reward; without that
        // entry the image is left alone.
        const Goods* goods = gm->GetGoods(prop.rewardID);
        if (auto* img = n->GetComponent<Image>(); img && goods) gm->InitImage(img, goods->icon);
    }
    if (Text* t = TextOf(dict, "PropItemTitle")) gm->InitText(t, prop.title);
    if (Text* t = TextOf(dict, "PropItemDescription01")) {
        // Reward ids 8 to 11 stand for prop indexes 0 to 3, so id 10 reads the count of prop 2.
        // The range check keeps other ids from becoming a bad index; they show 0.
        const int owned = prop.rewardID >= 8 && prop.rewardID <= 11
                              ? UserController::Instance().GetTotalPropCount(prop.rewardID - 8)
                              : 0;
        std::string text = gm->GetLanguage("Text_00006");
        const std::string n = "<color=red>" + std::to_string(owned) + "</color>";
        if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, n);
        t->SetText(text);
    }
    if (Text* t = TextOf(dict, "PropItemDescription02")) gm->InitText(t, prop.summary);
    if (Text* t = TextOf(dict, "PropItemBtn_Text")) t->SetText(std::to_string(prop.cost));
    if (Text* t = TextOf(dict, "PropItemIcon_Text")) t->SetText(IconLabel(prop.id));
}

// --- FreeBoxItem ------------------------------------------------------------------

void FreeBoxItem::OnShowTextAndImage(ElementDict&) {
    Refresh();
}

void FreeBoxItem::Refresh() {
    const ElementDict& dict = Elements();
    const ShopController& shop = ShopController::Instance();
    const FreeBox box = shop.PlayerFreeBox();
    remaining_ = shop.FreeBoxRemainTime();
    const bool available = remaining_ <= 0;
    // Exactly one of these three is shown: the countdown while waiting, then the advert button, or
    // the collect button once the advert has been seen.
    SetShown(dict, "FreeBoxAdvBtn", available && !box.hasSeenAdv);
    SetShown(dict, "FreeBoxGetBtn", available && box.hasSeenAdv);
    SetShown(dict, "FreeBoxTime", !available);
    // Hidden first because the answer about adverts arrives through a callback, and without a
    // GameManager it does not arrive at all.
    SetShown(dict, "FreeBoxRedPoint", false);
    ShowTime();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    Ref<FreeBoxItem> ref(this);
    gm->IsAdsReady([ref, available](bool ready) {
        FreeBoxItem* item = ref.Get();
        if (!item) return;
        SetShown(item->Elements(), "FreeBoxRedPoint", ready && available);
        SetShown(item->Elements(), "FreeBoxAdvBtnMask", !ready);
    });
}

void FreeBoxItem::ShowTime() {
    if (Text* t = TextOf(Elements(), "FreeBoxTime")) t->SetText(FormatCountdown(remaining_));
}

void FreeBoxItem::Update() {
    if (remaining_ <= 0) return;
    // Once a second, from the server clock.
    tick_ += Time::UnscaledDeltaTime();
    if (tick_ < 1.0f) return;
    tick_ = 0.0f;
    // Asking again instead of subtracting one keeps the countdown right after a stall: a
    // five-second frame is one tick, yet the new value is five seconds lower.
    remaining_ = ShopController::Instance().FreeBoxRemainTime();
    if (remaining_ <= 0)
        Refresh();
    else
        ShowTime();
}

// --- EndlessBoxItem ---------------------------------------------------------------

void EndlessBoxItem::OnStart(ElementDict& dict) {
    if (wired_) return;
    wired_ = true;
    // The button sits on the entry's own node, so the whole slot takes the tap and the element
    // dictionary is not needed.
    Node* self = GetNode();
    if (Button* b = self->GetComponent<Button>()) {
        Ref<EndlessBoxItem> ref(this);
        b->onClick.Add([ref] {
            if (EndlessBoxItem* item = ref.Get()) item->OnTap();
        });
    }
    (void)dict;
}

void EndlessBoxItem::Refresh() {
    // The lookups below need the elements, so the first Refresh builds them if nobody has yet.
    if (Elements().empty()) InitGui();
    const EndlessBoxList boxes = ShopController::Instance().PlayerEndlessBoxList();
    // An index outside the stored list is drawn as an empty slot.
    status_ = index >= 0 && static_cast<size_t>(index) < boxes.list.size()
                  ? boxes.list[static_cast<size_t>(index)].Status()
                  : EndlessBoxStatus::Unavailable;
    const ElementDict& dict = Elements();
    // A Normal box shows its body with neither open, get nor time.
    SetShown(dict, "EndlessBoxBody", status_ != EndlessBoxStatus::Unavailable);
    SetShown(dict, "EndlessBoxEmpty", status_ == EndlessBoxStatus::Unavailable);
    SetShown(dict, "EndlessBox_Open", status_ == EndlessBoxStatus::CanOpen);
    SetShown(dict, "EndlessBox_Get", status_ == EndlessBoxStatus::CanReceive);
    SetShown(dict, "EndlessBox_Time", status_ == EndlessBoxStatus::Opening);
    if (GameManager* gm = GameManager::Instance()) {
        if (Text* t = TextOf(dict, "EndlessBox_Open_Text")) gm->InitText(t, "Text_00020");
        if (Text* t = TextOf(dict, "EndlessBox_Get_Text")) gm->InitText(t, "Text_00021");
    }
    if (status_ == EndlessBoxStatus::Opening) {
        // A missing remaining time is treated as zero, that is, as run out.
        const long long remaining = ShopController::Instance().EndlessBoxRemainTime().value_or(0);
        if (remaining <= 0) {
            // Its time ran out while nobody looked: it is ready at once.
            if (GameManager* gm = GameManager::Instance()) gm->OnEndlessBoxCoroutineOver();
            return;
        }
        ShowTime(remaining);
    }
}

void EndlessBoxItem::ShowTime(long long remaining) {
    if (Text* t = TextOf(Elements(), "EndlessBox_Time")) t->SetText(FormatCountdown(remaining));
}

void EndlessBoxItem::Update() {
    if (status_ != EndlessBoxStatus::Opening) return;
    // Unscaled time keeps the countdown going while game time is slowed or stopped.
    tick_ += Time::UnscaledDeltaTime();
    if (tick_ < 1.0f) return;
    tick_ = 0.0f;
    const long long remaining = ShopController::Instance().EndlessBoxRemainTime().value_or(0);
    if (remaining <= 0) {
        // status_ changes only in Refresh, so until one follows this call, the next full second
        // makes it again.
        if (GameManager* gm = GameManager::Instance()) gm->OnEndlessBoxCoroutineOver();
        return;
    }
    ShowTime(remaining);
}

void EndlessBoxItem::OnTap() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->PlaySound(AudioID::ClickButton);
    switch (status_) {
        case EndlessBoxStatus::CanOpen: gm->OpenEndlessBox(index); break;
        case EndlessBoxStatus::Opening: {
            const long long remaining = ShopController::Instance().EndlessBoxRemainTime().value_or(0);
            // The time is asked for anew, since the displayed one may be up to a second old; the
            // price follows from this fresh value.
            if (remaining <= 0) {
                gm->OnEndlessBoxCoroutineOver();
            } else if (showFastOpenTip) {
                // The prompt is optional: if the hosting frame set none, the tap just plays its
                // sound.
                showFastOpenTip(ShopController::FastOpenPrice(remaining));
            }
            break;
        }
        case EndlessBoxStatus::Normal: gm->ShowCommonTip("Text_00140"); break;
        case EndlessBoxStatus::CanReceive: gm->GetEndlessBoxRewards(); break;
        default: break;
    }
}
