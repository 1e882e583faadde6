#include "run/frames/PrepareFrameWrapper.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;

void PrepareFrameWrapper::Start() {
    id = GuiFrameID::PrepareFrameWrapper;
    InitGui();
    Subscribe(&GameManager::onGoldChanged, [this] { ShowCurrencies(); });
    Subscribe(&GameManager::onDiamondChanged, [this] { ShowCurrencies(); });
    ShowCurrencies();
}

void PrepareFrameWrapper::OnStart(ElementDict&) {
    goldText_ = ElementComponent<Text>("GoldCount_Text");
    diamondText_ = ElementComponent<Text>("DiamondCount_Text");
    props_.Collect(GetNode());
}

void PrepareFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr std::pair<const char*, const char*> kTexts[] = {{"StartRunBtn_Text", "Text_00092"},
                                                                     {"PrepareContentTitle", "Text_00093"},
                                                                     {"EndlessBoxTip", "Text_00095"}};
    for (const auto& [element, key] : kTexts)
        if (Text* t = ElementComponent<Text>(element)) gm->InitText(t, key);
    props_.ShowNames();
}

void PrepareFrameWrapper::ShowCurrencies() {
    // The toggles' gold and masks follow the gold, and the gold line shows what
    // the reservations leave.
    props_.Refresh(goldText_.Get());
    GameManager* gm = GameManager::Instance();
    if (Text* t = diamondText_.Get(); t && gm) t->SetText(std::to_string(gm->TotalDiamond()));
}

void PrepareFrameWrapper::OnToggleClick(Toggle* tgl) {
    GuiFrameWrapper::OnToggleClick(tgl);
    const int index = props_.IndexOf(tgl);
    if (index < 0) return;
    props_.OnToggle(index);
    ShowCurrencies();
}

void PrepareFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    const std::string& name = btn->GetNode()->Name();
    if (name == "StartRunBtn") {
        gm->PropIndexList = props_.propIndexList;
        gm->PlaySound(AudioID::ClickButton);
        gm->GoToParkour();
    } else if (name == "Back2Main") {
        gm->PlaySound(AudioID::Back);
        gm->SwitchWrapper(GuiFrameID::Null);
    } else if (name == PropToggles::MaskName(0) || name == PropToggles::MaskName(1) ||
               name == PropToggles::MaskName(2) || name == PropToggles::MaskName(3)) {
        gm->ShowCommonTip("Text_00033");
        gm->PlaySound(AudioID::ClickButton);
    } else {
        LogUnknownButton(btn);
        gm->PlaySound(AudioID::ClickButton);
    }
}
