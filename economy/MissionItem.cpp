/*
 * Binds one mission to a list entry and draws it, then lets a tap act on it once. InitPrefabItem
 * copies the mission and clears the lock before InitGui, so drawing and tapping both read the
 * entry's current data. The tap handler either claims the rewards or goes to the mission,
 * depending on whether it is complete at that moment.
 */
#include "economy/MissionItem.h"

#include "core/GameManager.h"
#include "economy/RewardItem.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

void MissionItem::InitPrefabItem(const std::any& data) {
    if (const Mission* m = std::any_cast<Mission>(&data)) mission = *m;
    // A recycled entry shows another mission: its tap is free again.
    isLock = false;
    InitGui();
}

void MissionItem::OnStart(ElementDict& dict) {
    // Guards against a second listener on the same button, which would run OnTap twice for one
    // tap. The flag is set before the lookup, so a missing button is not looked for again.
    if (wired_) return;
    wired_ = true;
    auto it = dict.find("MissionItemBtn");
    Button* b = it == dict.end() ? nullptr : it->second->GetComponent<Button>();
    if (!b) return;
    Ref<MissionItem> ref(this);
    b->onClick.Add([ref] {
        if (MissionItem* item = ref.Get()) item->OnTap();
    });
}

void MissionItem::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    auto find = [&dict](const char* name) -> Node* {
        auto it = dict.find(name);
        return it == dict.end() ? nullptr : it->second;
    };
    Node* btn = find("MissionItemBtn");
    if (btn) btn->SetActive(!mission.isRewardReceived);
    if (Node* n = find("MissionItemReceived")) {
        n->SetActive(mission.isRewardReceived);
        if (auto* img = n->GetComponent<Image>()) gm->InitImage(img, "Image_00072");
    }
    if (btn && !mission.isRewardReceived) {
        const bool complete = mission.IsComplete();
        if (auto* img = btn->GetComponent<Image>()) gm->InitImage(img, complete ? "Image_00020" : "Image_00078");
        // Missions 8 and 9 lose their button only while incomplete. This has to come after the
        // SetActive above, which would show it again; once complete, the button stays for the
        // claim.
        if (Node* t = find("MissionItemBtn_Text"))
            gm->InitText(t->GetComponent<Text>(), complete ? "Text_00068" : "Text_00067");
        // Spending gold has no place to go.
        if (!complete && (mission.id == 8 || mission.id == 9)) btn->SetActive(false);
    }
    // The first rewards go to the reward children; the others are hidden.
    std::vector<RewardItem*> items;
    GetNode()->GetComponentsInChildren(items, true);
    // With two rewards and three children, children 0 and 1 are filled and child 2 is hidden.
    // Rewards beyond the last child are not drawn, but OnTap still passes the whole list.
    for (size_t i = 0; i < items.size(); ++i) {
        const bool shown = i < mission.rewardList.size();
        items[i]->GetNode()->SetActive(shown);
        if (shown) items[i]->InitPrefabItem(mission.rewardList[i]);
    }
    if (Node* n = find("MissionItemDescription")) gm->InitText(n->GetComponent<Text>(), mission.description);
    if (Node* n = find("MissionItemTargetCount"))
        if (auto* t = n->GetComponent<Text>())
            t->SetText(std::to_string(mission.curCount) + "/" + std::to_string(mission.targetCount));
}

void MissionItem::OnTap() {
    GameManager* gm = GameManager::Instance();
    if (!gm || isLock) return;
    // Locks before the calls below: if one of them rebinds this entry, InitPrefabItem frees it,
    // and locking afterwards would undo that.
    isLock = true;
    gm->PlaySound(AudioID::ClickButton);
    if (mission.IsComplete())
        gm->GetMissionReward(mission.rewardList, mission.id);
    else
        gm->GoToMission(mission.id);
}
