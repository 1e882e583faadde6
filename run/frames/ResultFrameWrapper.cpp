/*
 * Settles a finished run and presents it. Start first lets ProcessResult apply the bonuses and
 * credit the gold, then builds the character copy and fills the texts from the stored results, so
 * the settlement has to stay ahead of the display. The advert path adds the same gold once more
 * when its callback reports success. Callbacks hold Refs and look the frame and button up again,
 * since an answer may come after the frame has closed. The character and its camera are made apart
 * from the frame's elements and are removed in OnDestroy.
 */
#include "run/frames/ResultFrameWrapper.h"

#include <string>

#include "core/GameManager.h"
#include "online/SDKManagerCopy.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void ResultFrameWrapper::Start() {
    id = GuiFrameID::ResultFrameWrapper;
    InitGui();
    // Must run once per run: it raises the manager's own score and gold in place, so a second call
    // would apply the bonuses again and credit the gold again.
    ProcessResult();
    ShowRole();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Text* t = ElementComponent<Text>("ResultScore")) t->SetText(std::to_string(resultScore));
    if (Text* t = ElementComponent<Text>("ResultScoreCoefficient_Text"))
        t->SetText("+" + std::to_string(totalScoreCoefficient) + "%");
    if (Text* t = ElementComponent<Text>("ResultGold")) t->SetText(std::to_string(resultGold));
    if (Text* t = ElementComponent<Text>("ResultGoldCoefficient_Text"))
        t->SetText("+" + std::to_string(totalGoldCoefficient) + "%");
    // Shows the offer before it is taken: a result of 120 reads "120 x 2".
    if (Text* t = ElementComponent<Text>("AdvResultText")) t->SetText(std::to_string(resultGold) + " x 2");
    if (Node* best = Element("NewBestBadge")) best->SetActive(isNewBest);

    if (Node* box = treasureBoxBg_.Get()) box->SetActive(gm->IsTreasureBox);
    if (Text* title = ElementComponent<Text>("ResultTreasureBoxTitle")) {
        // The flag picks both the wording and the colour: white when the box was received, grey
        // when it was not.
        gm->InitText(title, gm->IsTreasureBoxReceived ? "Text_00090" : "Text_00091");
        title->SetColor(gm->IsTreasureBoxReceived ? glm::vec4(1.0f)
                                                  : glm::vec4(0.80784315f, 0.80784315f, 0.80784315f, 1.0f));
    }
    gm->PlaySound(AudioID::ResultMusicEffect);
    if (Button* confirm = ElementComponent<Button>("AdvConfirmBtn")) {
        // Locked until the readiness answer arrives, so the player cannot ask for an advert that
        // is not loaded.
        confirm->SetInteractable(false);
        Ref<Button> ref(confirm);
        gm->IsAdsReady([ref](bool ready) {
            if (Button* b = ref.Get()) b->SetInteractable(ready);
        });
    }
}

void ResultFrameWrapper::OnStart(ElementDict&) {
    advContentBg_ = Element("AdvContentBg");
    treasureBoxBg_ = Element("ResultTreasureBoxBg");
    const SDKManagerCopy* bridge = SDKManagerCopy::Instance();
    // With no bridge present the panel is shown; its confirm button still depends on the readiness
    // answer requested in Start.
    if (Node* adv = advContentBg_.Get()) adv->SetActive(!bridge || bridge->OpenAD);
}

void ResultFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"AdvTitle", "Text_00086"},          {"AdvCancelBtn_Text", "Text_00085"},
        {"AdvConfirmBtn_Text", "Text_00084"}, {"RestartBtn_Text", "Text_00087"},
        {"Back2MainBtn_Text", "Text_00088"},  {"ResultContentTitle", "Text_00089"},
        {"ResultScoreCoefficient", "Text_00048"}, {"ResultGoldCoefficient", "Text_00049"},
        {"AdvTip", "Text_00094"},             {"NewBestBadge_Text", "Text_00121"},
        {"ScoreCaption", "Text_40001"}};
    for (const auto& [element, key] : kTexts)
        if (Text* t = ElementComponent<Text>(element)) gm->InitText(t, key);
}

void ResultFrameWrapper::ProcessResult() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Both sums are percentages: a permanent 20 and a prop bonus of 5 make 25, shown as "+25%".
    totalScoreCoefficient = gm->ScoreCoefficient() + gm->PropScoreCoefficient;
    totalGoldCoefficient = gm->GoldCoefficient() + gm->PropGoldCoefficient;
    // A score of 999 with 25 percent becomes 1248.75, and the cast to int below keeps 1248.
    gm->score += gm->score * static_cast<float>(totalScoreCoefficient) / 100.0f;
    // Multiplied before dividing, so small amounts keep their bonus: 7 gold at 50 percent gives
    // 350 / 100 = 3, for 10 in all. Dividing first would give 0.
    gm->gold += gm->gold * totalGoldCoefficient / 100;
    Log::Debug("GameManager.Instance.score ====>{}", gm->score);
    resultScore = static_cast<int>(gm->score);
    resultGold = gm->gold;
    // Compared before SetHighestScore is called; afterwards the stored best could already be this
    // score and the badge would not show. A score of 0 is not a new best, even on an empty record.
    isNewBest = gm->HighestScore() < resultScore && resultScore > 0;
    // Each write saves the record at once: the best score, then the gold.
    gm->SetHighestScore(resultScore);
    gm->SetTotalGold(gm->TotalGold() + gm->gold);
}

void ResultFrameWrapper::ShowRole() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The current role as the run shows it (dressed in its worn parts), in a
    // pose of its own; it is only looked at here.
    if (auto model = gm->GetCurRoleModel()) {
        Node* role = Instantiate(model, kResultRolePos, QuatFromEuler({0.0f, 180.0f, 0.0f}));
        // The copy drops its tag so that searches by tag do not take it for the running character.
        role->SetTag("Untagged");
        // The parts go on before the colliders are gathered, so that colliders on parts attached
        // below the role are switched off as well.
        gm->EquipAll(role);
        // The copy comes with the run's controller, which would otherwise go on driving it while
        // it stands on display.
        if (auto* runner = role->GetComponent<PlayerController>()) runner->SetEnabled(false);
        std::vector<Collider*> colliders;
        // Inactive children are included, so a part that is shown later does not bring a live
        // collider with it.
        role->GetComponentsInChildren(colliders, true);
        for (Collider* c : colliders)
            c->SetEnabled(false);
        if (auto* animator = role->GetComponent<Animator>())
            animator->SetInteger("AniStatus", static_cast<int>(AniStatus::Idle));
        curRole = role;
    }
    // Requested even when there is no role model. The result may be null, which OnDestroy checks
    // for.
    roleCamera = gm->InitResultRoleCamera();
}

void ResultFrameWrapper::OnDestroy() {
    // Neither object was given a parent in this frame, so destroying the frame alone would leave
    // them in the scene.
    if (Node* role = curRole.Get()) Engine::Current().Destroy(role);
    if (Node* camera = roleCamera.Get()) Engine::Current().Destroy(camera);
    GuiFrameWrapper::OnDestroy();
}

void ResultFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    const std::string& name = btn->GetNode()->Name();
    if (name == "RestartBtn") {
        // A new run in the same scene, without props.
        gm->PropIndexList.clear();
        gm->SwitchWrapper(GuiFrameID::RunFrameWrapper);
        gm->PlaySound(AudioID::ClickButton);
    } else if (name == "Back2MainBtn") {
        gm->PlaySound(AudioID::Back);
        gm->GoToPlayground(false);
    } else if (name == "AdvCancelBtn") {
        // Declining only hides the offer; the run's own gold was credited in ProcessResult and
        // stays.
        if (Node* adv = advContentBg_.Get()) adv->SetActive(false);
        gm->PlaySound(AudioID::Back);
    } else if (name == "AdvConfirmBtn") {
        gm->PlaySound(AudioID::ClickButton);
        // One advert at a time: a second tap while it plays would pay twice.
        btn->SetInteractable(false);
        Ref<ResultFrameWrapper> self(this);
        Ref<Button> again(btn);
        // The frame may be closed while the advert plays. In that case the callback returns early
        // and credits nothing.
        gm->ShowAd([self, again](PlayResult result) {
            ResultFrameWrapper* f = self.Get();
            GameManager* m = GameManager::Instance();
            if (!f || !m) return;
            if (result != PlayResult::OK) {
                // A failed or broken-off advert pays nothing and unlocks the button for another
                // try.
                if (Button* b = again.Get()) b->SetInteractable(true);
                return;
            }
            // Adds one more share to the total as it stands now. With resultGold 120, settlement
            // gave 120 and this gives another 120, so the text shows 240. resultGold itself stays
            // 120, and hiding the panel ends the offer.
            m->SetTotalGold(m->TotalGold() + f->resultGold);
            if (Text* t = f->ElementComponent<Text>("ResultGold")) t->SetText(std::to_string(2 * f->resultGold));
            if (Node* adv = f->advContentBg_.Get()) adv->SetActive(false);
        });
    } else {
        LogUnknownButton(btn);
        gm->PlaySound(AudioID::ClickButton);
    }
}
