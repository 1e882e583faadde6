/*
 * Shows the main-menu advert's prizes with their odds, the adverts left today and the prize just
 * paid. Show keeps at most one panel per engine context in a slot and wires a new one at once; the
 * prize rows are built during that wiring, from the table AdsController holds. A click only passes
 * the request to the GameManager. The figures change later, when the controller's events arrive,
 * so Refresh and ShowPaidReward read the current state afresh instead of being handed a result.
 */
#include "economy/AdsRewardPanel.h"

#include <cmath>

#include "economy/AdsController.h"
#include "online/SDKManagerCopy.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/GuiController.h"

using namespace engine;

namespace {

// The prize rows: two columns of rows under "AdsPrizeList" (860 x 620).
constexpr int kColumns = 2;
constexpr float kRowWidth = 420.0f;
constexpr float kRowHeight = 92.0f;
// A row takes 92 + 10 = 102 units, so six rows need 602 of the 620 available: twelve prizes fit,
// and a thirteenth would start a row below the list's edge.
constexpr float kRowGap = 10.0f;

struct PanelSlot {
    Ref<AdsRewardPanel> open;
};

Text* AddText(Node* parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
              glm::vec2 size, int fontSize, glm::vec4 color, TextAnchor alignment) {
    Node* n = Node::Create(name, parent);
    auto* rt = n->AddComponent<RectTransform>();
    // Both anchors are the same point, so the size is fixed and does not stretch with the parent.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    auto* t = n->AddComponent<Text>();
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(alignment);
    t->SetRaycastTarget(false);
    return t;
}

}  // namespace

AdsRewardPanel* AdsRewardPanel::Current() {
    return Engine::Current().Singleton<PanelSlot>().open.Get();
}

AdsRewardPanel* AdsRewardPanel::Show() {
    // A second request reuses the open panel, so its rows and subscriptions are not doubled.
    if (AdsRewardPanel* open = Current()) {
        open->Refresh();
        return open;
    }
    GuiController& gui = GuiController::Instance();
    if (!gui.root) {
        Log::Warning("the advert reward panel needs the interface root");
        return nullptr;
    }
    auto layout = Resources::Instance().LoadTemplate(kLayoutPath);
    Node* node = layout ? Instantiate(layout, gui.root.Get()) : nullptr;
    AdsRewardPanel* panel = node ? node->GetComponent<AdsRewardPanel>() : nullptr;
    if (!panel) {
        Log::Error("Load File Error!");
        // The node already hangs under the interface root here, so a layout without the panel
        // component has to be removed again.
        if (node) Engine::Current().Destroy(node);
        return nullptr;
    }
    // The slot is filled before the wiring, so a call to Current or Show made during InitGui
    // already finds this panel.
    Engine::Current().Singleton<PanelSlot>().open = panel;
    // Wired at once, so the panel shows its figures from the frame it opens on.
    panel->InitGui();
    return panel;
}

void AdsRewardPanel::Start() {
    // Show has wired its panel before this runs; the check keeps that from happening twice and
    // still covers a panel created another way.
    if (!IsWired()) InitGui();
}

void AdsRewardPanel::OnStart(ElementDict&) {
    Subscribe(&GameManager::onAdsFinished, [this] {
        Refresh();
        ShowPaidReward();
    });
    // A paid advert raises this right after onAdsFinished, so Refresh runs twice in a row and must
    // stay repeatable.
    Subscribe(&GameManager::onRedPointChanged, [this] { Refresh(); });
    BuildPrizeRows();
    // The controller remembers the last prize for the whole session; hiding the line keeps a newly
    // opened panel from showing it before another advert has paid.
    SetShown("AdsRewardResult", false);
    Refresh();
}

void AdsRewardPanel::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"AdsRewardTitle", "Text_00046"}, {"AdsRewardTip", "Text_26120"},   {"AdsPrizeTitle", "Text_26122"},
        {"AdvImgBg_Text", "Text_00018"},  {"AdsRewardUsedUp", "Text_26123"},
    };
    for (const auto& [name, key] : kTexts)
        if (auto* t = ElementComponent<Text>(name)) gm->InitText(t, key);
}

// Rows are only added, never removed, so a second call on the same panel would duplicate them.
void AdsRewardPanel::BuildPrizeRows() {
    Node* list = Element("AdsPrizeList");
    GameManager* gm = GameManager::Instance();
    if (!list || !gm) return;
    const AdsController& ads = AdsController::Instance();
    const auto& prizes = ads.Rewards();
    const glm::vec4 ink(0.29f, 0.24f, 0.36f, 1.0f);
    const glm::vec4 accent(0.85f, 0.45f, 0.10f, 1.0f);
    for (size_t i = 0; i < prizes.size(); ++i) {
        const AdsReward& prize = prizes[i];
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        // Named by the prize's own id, not its reward id, since two prizes may pay the same
        // reward.
        const std::string name = "AdsPrizeRow_" + std::to_string(prize.id);
        Node* n = Node::Create(name, list);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
        rt->SetPivot(glm::vec2(0.0f, 1.0f));
        // Positions run from the list's top left corner, with y going down as negative: index 3 is
        // column 1, row 1, placed at (440, -102).
        rt->SetAnchoredPosition(
            glm::vec2(static_cast<float>(column) * (kRowWidth + 20.0f), -static_cast<float>(row) * (kRowHeight + kRowGap)));
        rt->SetSizeDelta(glm::vec2(kRowWidth, kRowHeight));
        auto* bg = n->AddComponent<Image>();
        bg->SetStyle("ListRow");
        bg->ApplyStyleNow();
        bg->SetRaycastTarget(false);
        // The reward's name (reward ids name themselves as "Text_1" followed by the id in four digits).
        char key[16];
        // Reward id 3 gives "Text_10003". The buffer has room for ids of up to nine digits;
        // snprintf cuts longer ones.
        std::snprintf(key, sizeof key, "Text_1%04d", prize.rewardID);
        const std::string id = std::to_string(prize.id);
        Text* label = AddText(n, ("AdsPrizeName_" + id).c_str(), glm::vec2(0.0f, 0.5f), glm::vec2(0.0f, 0.5f), glm::vec2(22.0f, 0.0f),
                              glm::vec2(176.0f, 84.0f), 28, ink, TextAnchor::MiddleLeft);
        gm->InitText(label, key);
        Text* count = AddText(n, ("AdsPrizeCount_" + id).c_str(), glm::vec2(1.0f, 0.5f), glm::vec2(1.0f, 0.5f), glm::vec2(-92.0f, 0.0f),
                              glm::vec2(130.0f, 80.0f), 30, ink, TextAnchor::MiddleRight);
        count->SetText(CountText(prize.rewardMinCount, prize.rewardMaxCount));
        Text* chance = AddText(n, ("AdsPrizeChance_" + id).c_str(), glm::vec2(1.0f, 0.5f), glm::vec2(1.0f, 0.5f), glm::vec2(-18.0f, 0.0f),
                               glm::vec2(74.0f, 80.0f), 28, accent, TextAnchor::MiddleRight);
        // The total already counts bad weights as 0, so the chance shown matches the draw.
        chance->SetText(ChanceText(prize.weight, ads.TotalWeight()));
    }
}

void AdsRewardPanel::Refresh() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int used = gm->MainAdsRewardCount();
    // A count above the allowance shows 0 left, not a negative number.
    const int left = std::max(0, AdsController::kMaxDailyRewards - used);
    if (auto* t = ElementComponent<Text>("AdsRewardCount")) {
        std::string line = gm->GetLanguage("Text_26121");
        if (const size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(left));
        t->SetText(line);
    }
    // As the main menu's advert entry: hidden when the channel offers no adverts
    // and from the eighth reward of the day on.
    const SDKManagerCopy* bridge = SDKManagerCopy::Instance();
    // Without a bridge the advert counts as offered, so the button stays visible although
    // AdsController::IsReady then answers false.
    const bool offered = !bridge || bridge->OpenAD;
    const bool canPlay = offered && used < AdsController::kMaxDailyRewards;
    SetShown("AdvImgBg", canPlay);
    // With adverts offered, 3 rewards used shows the button and 8 shows the used-up text; with
    // none offered both are hidden.
    SetShown("AdsRewardUsedUp", offered && !canPlay);
    if (!canPlay) return;
    // The red point hears whether an advert is ready, possibly later.
    Ref<AdsRewardPanel> self(this);
    // The panel may be closed before the answer comes, so the callback checks a Ref instead of
    // holding this.
    gm->AdsRedPoint([self](bool on) {
        if (AdsRewardPanel* panel = self.Get()) panel->SetShown("AdvRedPoint", on);
    });
}

void AdsRewardPanel::ShowPaidReward() {
    GameManager* gm = GameManager::Instance();
    const std::optional<Reward>& reward = AdsController::Instance().LastMainAdsReward();
    auto* t = ElementComponent<Text>("AdsRewardResult");
    if (!gm || !reward || !t) return;
    char key[16];
    std::snprintf(key, sizeof key, "Text_1%04d", reward->id);
    std::string line = gm->GetLanguage("Text_26124");
    // Each placeholder is searched for separately, so a translation may order them freely or leave
    // one out.
    if (const size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, gm->GetLanguage(key));
    if (const size_t at = line.find("{1}"); at != std::string::npos)
        line.replace(at, 3, std::to_string(reward->count));
    t->SetText(line);
    SetShown("AdsRewardResult", true);
}

void AdsRewardPanel::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    if (!btn) return;
    GameManager* gm = GameManager::Instance();
    const std::string& name = btn->GetNode()->Name();
    if (name == "AdvImgBg") {
        if (gm) {
            gm->PlaySound(AudioID::ClickButton);
            // Nothing is refreshed here: the advert may still be running, and onAdsFinished brings
            // the update once it has paid.
            gm->GetMainAdsReward();
        }
    } else if (name == "CloseAdsReward") {
        if (gm) gm->PlaySound(AudioID::Back);
        // Comes last in its branch, because it destroys the node this panel sits on.
        Close();
    } else {
        LogUnknownButton(btn);
    }
}

void AdsRewardPanel::Close() {
    auto& slot = Engine::Current().Singleton<PanelSlot>();
    // The slot is emptied only if it still holds this panel, so closing an older one does not
    // forget a newer one.
    if (slot.open.Get() == this) slot.open.Reset();
    Engine::Current().Destroy(GetNode());
}

void AdsRewardPanel::SetShown(const char* name, bool shown) {
    if (Node* n = Element(name)) n->SetActive(shown);
}

std::string AdsRewardPanel::CountText(int minCount, int maxCount) {
    // Orders the bounds as the draw does: 5 and 2 show "2-5", while 3 and 3 show just "3".
    const int low = std::min(minCount, maxCount);
    const int high = std::max(minCount, maxCount);
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

std::string AdsRewardPanel::ChanceText(float weight, float totalWeight) {
    // Written as negated comparisons so that NaN also ends here, and a total of 0 is never divided
    // by.
    if (!(totalWeight > 0.0f) || !(weight > 0.0f)) return "0%";
    const double percent = 100.0 * weight / totalWeight;
    // Weight 1 of 300 is 0.33 percent and would round to "0%", which reads as impossible; 2 of 300
    // is 0.67 and shows "1%". Rounded chances need not add up to 100: three equal weights show
    // "33%" each.
    if (percent < 0.5) return "<1%";
    return std::to_string(static_cast<int>(std::lround(percent))) + "%";
}
