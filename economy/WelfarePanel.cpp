/*
 * Drives a two-page panel from its toggles and buttons. A toggle's position in toggles_ is its
 * page number; SelectPage records that number, shows the matching content node and refreshes it.
 * The refresh methods read the current state from GameManager each time and keep none of it here.
 */
#include "economy/WelfarePanel.h"

#include "economy/WelfareItem.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/CommonTool.h"

using namespace engine;

void WelfarePanel::Start() {
    InitGui();
}

void WelfarePanel::OnStart(ElementDict&) {
    // The claim buttons only ask GameManager for the reward. The redraw comes through these
    // events, so OnButtonClick has no refresh of its own.
    Subscribe(&GameManager::onWelfareRewardReceived, [this] { RefreshSignIn(); });
    Subscribe(&GameManager::onMonthCardRewardReceived, [this] { RefreshMonthCard(); });
    // The order matters: SelectPage takes index 0 as the sign-in page and 1 as the month card.
    for (const char* name : {"WelfareToggle_SignIn", "WelfareToggle_Month"})
        if (Toggle* t = ElementComponent<Toggle>(name)) toggles_.push_back(t);
    // Everything is switched off silently first, so that SetIsOn(true) below is a real change from
    // off to on. With no toggles at all, the first page is selected directly.
    for (Toggle* t : toggles_)
        t->SetIsOnWithoutNotify(false);
    if (!toggles_.empty())
        toggles_.front()->SetIsOn(true);
    else
        SelectPage(0);
}

void WelfarePanel::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"WelfareTitle", "Text_00070"},
        {"WelfareToggle_SignIn_Text", "Text_00071"},
        {"WelfareToggle_Month_Text", "Text_00072"},
        {"MonthCardRemainTimeTip", "Text_00076"}};
    for (auto [name, key] : kTexts)
        if (auto* t = ElementComponent<Text>(name)) gm->InitText(t, key);
}

void WelfarePanel::OnToggleClick(Toggle* tgl) {
    // The toggle being switched off must not select its page, so only one that is now on goes
    // further.
    if (!tgl || !tgl->IsOn()) return;
    for (size_t i = 0; i < toggles_.size(); ++i)
        if (toggles_[i] == tgl && static_cast<int>(i) != curWelfareToggleIndex) SelectPage(static_cast<int>(i));
}

void WelfarePanel::SelectPage(int index) {
    curWelfareToggleIndex = index;
    if (Node* n = Element("WelfareContent_SignIn")) n->SetActive(index == 0);
    if (Node* n = Element("WelfareContent_MonthCard")) n->SetActive(index == 1);
    // The refresh follows the visibility change, so a page is brought up to date each time it is
    // selected, not just after a claim.
    if (index == 0)
        RefreshSignIn();
    else
        RefreshMonthCard();
}

void WelfarePanel::RefreshSignIn() {
    GameManager* gm = GameManager::Instance();
    Node* page = Element("WelfareContent_SignIn");
    if (!gm || !page) return;
    const std::vector<Welfare> days = gm->GetWelfare();
    const bool can = gm->CanSignIn();
    if (auto* b = ElementComponent<Button>("SignInBtn")) b->SetInteractable(!days.empty() && can);
    if (auto* t = ElementComponent<Text>("SignInBtn_Text")) gm->InitText(t, can ? "Text_00068" : "Text_00073");
    const std::vector<WelfareItem*> items = CommonTool::GetComponentsContainName<WelfareItem>(page, "WelfareItem");
    // The cells already exist in the page and are matched to entries by position. With seven cells
    // and five entries, cells 0 to 4 are filled and 5 and 6 are hidden; entries beyond the last
    // cell are not shown.
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->GetNode()->SetActive(i < days.size());
        if (i < days.size()) items[i]->InitPrefabItem(days[i]);
    }
}

void WelfarePanel::RefreshMonthCard() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Node* n = Element("WelfareMask")) n->SetActive(false);
    if (auto* t = ElementComponent<Text>("MonthCard_Text")) gm->InitText(t, "Text_00077");
    const int remaining = gm->MonthCardRemainTime();
    // Zero still counts as a running card: 0 shows the remaining-time background, while -1 hides
    // it and shows MonthCard_Text instead.
    if (Node* n = Element("MonthCardRemainBg")) n->SetActive(remaining >= 0);
    if (Node* n = Element("MonthCard_Text")) n->SetActive(remaining < 0);
    const bool can = gm->CanGetMonthCardReward();
    if (auto* b = ElementComponent<Button>("MonthCardReceiveBtn")) b->SetInteractable(can);
    if (auto* t = ElementComponent<Text>("MonthCardReceiveBtn_Text")) gm->InitText(t, can ? "Text_00068" : "Text_00073");
    if (auto* t = ElementComponent<Text>("MonthCardRemainTime_Text")) {
        std::string text = gm->GetLanguage("Text_00012");
        // The number is wrapped in rich-text colour tags, so 12 becomes "<color=red>12</color>" in
        // place of the marker.
        if (size_t at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, "<color=red>" + std::to_string(remaining) + "</color>");
        if (gm->GetFont()) t->SetFont(gm->GetFont());
        t->SetText(text);
    }
}

void WelfarePanel::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    const std::string& name = btn->GetNode()->Name();
    gm->PlaySound(name == "CloseWelfare" ? AudioID::Back : AudioID::ClickButton);
    if (name == "CloseWelfare") {
        GetNode()->SetActive(false);
    } else if (name == "SignInBtn") {
        gm->GetSignInReward();
    } else if (name == "MonthCardReceiveBtn") {
        gm->ReceiveMonthCardReward();
    } else {
        LogUnknownButton(btn);
    }
}
