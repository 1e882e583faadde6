/*
 * Rebuilds the whole daily-missions view from GameManager's state in RefreshMission, which runs
 * once at start and again on each reward or red-point event. Button clicks are told apart by node
 * name and mostly hand the work to GameManager, so the view changes through those events and not
 * in the click handler. The refresh also stores the claimable missions, which the claim-all button
 * passes on later.
 */
#include "economy/MissionPanel.h"

#include <cmath>

#include "economy/RewardItem.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CommonTool.h"
#include "ui/InfiniteList.h"

using namespace engine;

void MissionPanel::Start() {
    InitGui();
}

void MissionPanel::OnStart(ElementDict&) {
    // The bar's laid-out width counts as 100% and must be read before the first refresh, which
    // overwrites it; read afterwards, a partly filled bar would become the new full width. Without
    // a bar the default of 640 stays.
    if (RectTransform* bar = RectTransform::Of(Element("MissionCompleteBar"))) initOffsetMax_ = bar->SizeDelta().x;
    Subscribe(&GameManager::onMissionRewardReceived, [this] { RefreshMission(); });
    Subscribe(&GameManager::onRedPointChanged, [this] { RefreshMission(); });
    RefreshMission();
}

void MissionPanel::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"MissionTitle", "Text_00062"},
        {"MissionInstruction", "Text_00066"},
        {"MissionGetAll_Text", "Text_00065"},
        {"MissionCompleteRewardTitle", "Text_00142"},
        {"MissionCompleteRewardConfirmBtn_Text", "Text_00017"},
        {"MissionCompleteReward_Text", "Text_00055"}};
    for (auto [name, key] : kTexts)
        if (auto* t = ElementComponent<Text>(name)) gm->InitText(t, key);
    if (auto* img = ElementComponent<Image>("MissionCompleteRewardReceivedText"))
        gm->InitImage(img, "Image_00072");
}

void MissionPanel::RefreshMission() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const std::vector<Mission> missions = gm->GetMission();
    auto* list = ElementComponent<InfiniteList>("MissionGrid");
    // An empty list is taken as a failed fetch: the grid's children are hidden and the rest is
    // skipped, so the rate, the reward marks and missionCompleteList keep their values from the
    // previous refresh.
    if (missions.empty()) {
        Log::Info("Get Mission Fail!");
        if (Node* grid = Element("MissionGrid"))
            for (size_t i = 0; i < grid->ChildCount(); ++i)
                grid->Child(i)->SetActive(false);
        return;
    }
    const float rate = gm->GetTodayMissionCompleteRate();
    // Rounds to the nearest whole percent: two of three missions, a rate of 0.667, reads "67%".
    if (auto* t = ElementComponent<Text>("MissionCompleteCount"))
        t->SetText(std::to_string(static_cast<int>(std::lround(rate * 100.0f))) + "%");
    // Only the width changes; the height is written back as it was. A rate of 0.5 on a full width
    // of 640 gives 320, and the cap at 1 keeps the bar from growing past its full width.
    if (RectTransform* bar = RectTransform::Of(Element("MissionCompleteBar")))
        bar->SetSizeDelta(glm::vec2(std::min(rate, 1.0f) * initOffsetMax_, bar->SizeDelta().y));
    const bool claimed = gm->TodayMissionCompleteReward();
    // The final reward's marks follow the rate and the claimed flag. Below 100% and unclaimed,
    // only the preview button shows. At 100% the claim node shows, with the red point while
    // unclaimed or the received text once claimed.
    if (Node* n = Element("MissionCompleteReward")) n->SetActive(rate < 1.0f && !claimed);
    if (Node* n = Element("MissionCompleteRewardReceived")) n->SetActive(rate >= 1.0f);
    if (Node* n = Element("MissionCompleteRedPoint")) n->SetActive(rate >= 1.0f && !claimed);
    if (Node* n = Element("MissionCompleteRewardReceivedText")) n->SetActive(rate >= 1.0f && claimed);
    missionCompleteList = gm->GetAllMissionComplete();
    if (auto* b = ElementComponent<Button>("MissionGetAll")) b->SetInteractable(!missionCompleteList.empty());
    if (list) {
        // Each element holds a Mission by value, the exact type MissionItem::InitPrefabItem casts
        // back to. Any other type would fail that cast and leave the entry with its old mission.
        std::vector<std::any> data(missions.begin(), missions.end());
        // lock true: the list leaves the entries' buttons clickable.
        list->InitList(std::move(data), "MissionItem", nullptr, nullptr, true, false, true);
    }
}

void MissionPanel::ShowFinalRewardPanel() {
    GameManager* gm = GameManager::Instance();
    Node* panel = Element("MissionCompleteRewardContentBg");
    if (!panel || !gm) return;
    panel->SetActive(true);
    const std::vector<Reward> rewards = gm->GetFinialMissionRewards();
    const std::vector<RewardItem*> items = CommonTool::GetComponentsContainName<RewardItem>(panel, "RewardItem");
    // Slots without a reward are hidden, since an earlier opening may have left them showing one.
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->GetNode()->SetActive(i < rewards.size());
        if (i < rewards.size()) items[i]->InitPrefabItem(rewards[i]);
    }
}

void MissionPanel::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    const std::string& name = btn->GetNode()->Name();
    // Returns before the sound is played, because MissionItem::OnTap plays its own click; without
    // this a tap would sound twice and then be logged as an unknown button.
    if (name == "MissionItemBtn") return;  // the entries' own
    gm->PlaySound(name == "CloseMission" ? AudioID::Back : AudioID::ClickButton);
    if (name == "CloseMission") {
        GetNode()->SetActive(false);
    } else if (name == "MissionGetAll") {
        gm->GetAllMissionReward(missionCompleteList);
    } else if (name == "MissionCompleteReward") {
        ShowFinalRewardPanel();
    } else if (name == "MissionCompleteRewardReceived") {
        gm->GetMissionCompleteReward();
    } else if (name == "MissionCompleteRewardConfirmBtn") {
        if (Node* n = Element("MissionCompleteRewardContentBg")) n->SetActive(false);
    } else {
        LogUnknownButton(btn);
    }
}
