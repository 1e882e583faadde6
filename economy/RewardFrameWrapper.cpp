/*
 * Lays out a list of rewards in the frame's fixed entries and reveals them one at a time in a
 * coroutine. InitReward is the way in: it waits for Start if needed, collects the entries on the
 * first call, hides them all, then starts one of two reveals. Buying another brick box calls it
 * again without the setup. The reveal and the buy button share isLock, which the button sets and
 * the reveal clears.
 */
#include "economy/RewardFrameWrapper.h"

#include <algorithm>

#include "economy/RewardItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/runner/PlayerController.h"
#include "ui/CommonTool.h"

using namespace engine;

namespace {
constexpr float kFirstDelay = 0.2f;  // seconds before the first prize flies
constexpr float kFlyTime = 0.25f;    // each prize's flight and each pop-in
}  // namespace

void RewardFrameWrapper::Start() {
    id = GuiFrameID::RewardFrameWrapper;
    InitGui();
    started_ = true;
    // Replays a call that came before the start. Only the latest one is kept, and it runs with
    // init true whatever was passed, because the entries have not been collected yet.
    if (pending_) {
        pending_ = false;
        InitReward(rewards_, type_, true);
    }
}

void RewardFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* t = ElementComponent<Text>("BrickBoxRebuyBtn_Tip")) gm->InitText(t, "Text_00152");
    if (auto* t = ElementComponent<Text>("CloseReward_Text")) gm->InitText(t, "Text_00017");
    if (auto* t = ElementComponent<Text>("RewardTitle")) gm->InitText(t, "Text_50011");
    if (auto* t = ElementComponent<Text>("RewardEndlessBox_Text")) gm->InitText(t, "Text_10300");
    if (auto* t = ElementComponent<Text>("RewardFreeBox_Text")) gm->InitText(t, "Text_10301");
    if (auto* t = ElementComponent<Text>("RewardBrickBox_Text")) gm->InitText(t, "Text_10302");
}

// Does nothing without a player controller. The mask is set on an init call and lifted by the
// close button, so a new way of closing the frame must lift it too, or the runner would go on
// ignoring taps.
void RewardFrameWrapper::SetRunnerMask(bool masked) {
    GameManager* gm = GameManager::Instance();
    if (PlayerController* p = gm ? gm->playerCtrl.Get() : nullptr) p->IsMouseButtonMask = masked;
}

void RewardFrameWrapper::InitReward(const std::vector<Reward>& rewards, BoxType type, bool init) {
    rewards_ = rewards;
    type_ = type;
    if (!started_) {
        // The frame starts at the end of this frame's pass; the call waits for it.
        pending_ = true;
        return;
    }
    if (init) {
        SetRunnerMask(true);
        entries_.clear();
        for (RewardItem* item : CommonTool::GetComponentsContainName<RewardItem>(GetNode(), "RewardItem")) {
            // FlyReward is the moving copy used by FlyIn, not a slot in the grid.
            if (item->GetNode()->Name() == "FlyReward") continue;
            entries_.emplace_back(item);
        }
        if (Node* n = Element("RewardEndlessBox")) n->SetActive(type == BoxType::EndlessBox);
        if (Node* n = Element("RewardFreeBox")) n->SetActive(type == BoxType::FreeBox);
        if (Node* n = Element("RewardBrickBox")) n->SetActive(type == BoxType::BrickBox);
        if (Node* n = Element("BrickBoxRebuyBtn")) n->SetActive(type == BoxType::BrickBox);
    }
    // A reveal may still be running, since the buy button is freed after the first landing. It
    // indexes entries_ and rewards_ between frames, so it must stop before they are rearranged, or
    // two reveals would both show entries and count landings.
    if (revealing_) StopCoroutine(reveal_);
    revealing_ = false;
    landed_ = 0;
    // Entry i shows reward i; entries past the rewards leave the layout, so the
    // others centre themselves.
    std::vector<Ref<RewardItem>> kept;
    for (size_t i = 0; i < entries_.size(); ++i) {
        RewardItem* item = entries_[i].Get();
        if (!item) continue;
        if (i < rewards_.size()) {
            item->InitPrefabItem(rewards_[i]);
            kept.push_back(entries_[i]);
        }
        // Hides every entry, used or not, so the reveal can bring them back in turn. ShowEntry
        // looks the entry up in entries_, so this has to happen before kept replaces that list.
        ShowEntry(i, false);
    }
    if (rewards_.size() > entries_.size())
        Log::Warning("the reward frame shows {} of {} rewards", entries_.size(), rewards_.size());
    // Entries dropped here are gone for later calls without init. A repeat purchase shows a single
    // reward, so the one entry kept from a one-reward box is enough.
    entries_ = std::move(kept);
    // Up to four a row, so a row of fewer stays centred.
    if (auto* grid = ElementComponent<GridLayoutGroup>("RewardGrid"))
        grid->SetConstraintCount(std::clamp(static_cast<int>(entries_.size()), 1, 4));
    // A reveal stopped in mid-flight leaves the flying copy active, so it is hidden here before
    // the next one begins.
    if (Node* fly = Element("FlyReward")) fly->SetActive(false);
    // Set before the start, so that a routine finishing inside StartCoroutine would still leave
    // the flag false. Plain rewards pop in at their places; box rewards fly in from the centre.
    revealing_ = true;
    reveal_ = StartCoroutine(type_ == BoxType::None ? RevealInOrder() : FlyIn());
}

void RewardFrameWrapper::ShowEntry(size_t i, bool shown) {
    if (i >= entries_.size()) return;
    RewardItem* item = entries_[i].Get();
    if (!item) return;
    Node* node = item->GetNode();
    node->SetActive(shown);
    // An entry's effects are looked up by name under its parent rather than inside the entry, so
    // hiding the entry alone could leave them visible.
    if (Node* parent = node->Parent())
        for (Node* fx : CommonTool::GetNodesContainName(parent, node->Name() + "_Effect"))
            fx->SetActive(shown);
}

// Pops each entry in at its own place, starting the next when the previous one has reached full
// size.
Routine RewardFrameWrapper::RevealInOrder() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        RewardItem* item = entries_[i].Get();
        if (!item) continue;
        ShowEntry(i, true);
        Node* node = item->GetNode();
        // Starts at scale 0 in the same step that shows the entry, so it does not flash at full
        // size. With frames of 0.1 s the scales are 0, 0.4 and 0.8; the loop ends short of 1,
        // which is why the exact scale is set after it.
        for (float t = 0.0f; t < kFlyTime; t += Time::DeltaTime()) {
            const float s = std::clamp(t / kFlyTime, 0.0f, 1.0f);
            node->SetLocalScale(glm::vec3(s, s, 1.0f));
            co_await NextFrame();
        }
        node->SetLocalScale(glm::vec3(1.0f));
        ++landed_;
    }
    isLock = false;
    revealing_ = false;
}

Routine RewardFrameWrapper::FlyIn() {
    co_await WaitSeconds(kFirstDelay);
    Node* mask = Element("RewardMask");
    if (mask) mask->SetActive(true);
    Node* flyNode = Element("FlyReward");
    auto* fly = flyNode ? flyNode->GetComponent<RewardItem>() : nullptr;
    RectTransform* frameRect = RectTransform::Of(GetNode());
    for (size_t i = 0; i < entries_.size(); ++i) {
        RewardItem* item = entries_[i].Get();
        if (!item) continue;
        // Without the flying copy or the frame's rectangle the flight is skipped, and the
        // remaining entries appear without any wait between them.
        if (fly && frameRect) {
            // From the frame's centre to the entry, growing from 0 to 1: the
            // speed is four times the distance a second, so 0.25 s.
            glm::vec2 centre{0.0f}, target{0.0f};
            frameRect->ScreenToLocal(frameRect->ScreenCenter(), centre);
            if (RectTransform* er = RectTransform::Of(item->GetNode())) frameRect->ScreenToLocal(er->ScreenCenter(), target);
            RectTransform* fr = RectTransform::Of(flyNode);
            flyNode->SetActive(true);
            fly->InitPrefabItem(rewards_[i]);
            for (float t = 0.0f; t < kFlyTime; t += Time::DeltaTime()) {
                const float k = std::clamp(t / kFlyTime, 0.0f, 1.0f);
                flyNode->SetLocalScale(glm::vec3(k, k, 1.0f));
                // Both points are in the frame's local space, and the position is the offset
                // between them times k. With the centre at (0, 0) and a target of (200, -100), k =
                // 0.4 places the copy at (80, -40).
                if (fr) fr->SetAnchoredPosition(target * k - centre * k);
                co_await NextFrame();
            }
            flyNode->SetActive(false);
        }
        // The real entry appears only after the copy is hidden, so the prize is not seen twice.
        ShowEntry(i, true);
        ++landed_;
        // Another brick box may be bought once the first prize has landed.
        if (i == 0) isLock = false;
    }
    // Also frees the button when there were no entries or the first one was gone, cases in which
    // the release inside the loop is not reached.
    isLock = false;
    if (mask) mask->SetActive(false);
    revealing_ = false;
}

void RewardFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    if (!btn) return;
    GameManager* gm = GameManager::Instance();
    const std::string& name = btn->GetNode()->Name();
    if (name == "CloseReward") {
        SetRunnerMask(false);
        Engine::Current().Destroy(GetNode());
        if (gm) gm->PlaySound(AudioID::Back);
    } else if (name == "BrickBoxRebuyBtn") {
        if (gm) gm->PlaySound(AudioID::ClickButton);
        if (isLock || !gm) return;
        // Taken before the purchase so that another tap cannot buy a second box meanwhile. After a
        // successful purchase it stays set until FlyIn lands the first prize.
        isLock = true;
        const std::optional<Reward> bought = gm->BuyBrickBox(false);
        if (!bought) {
            // Nothing bought: the button is free again at once.
            isLock = false;
            return;
        }
        // Passing init as false keeps the mask, the box artwork and the collected entries as they
        // are, and only restarts the reveal with the new prize.
        InitReward({*bought}, BoxType::BrickBox, false);
    } else {
        LogUnknownButton(btn);
    }
}
