/*
 * Runs the main menu: it fills the labels and counters, keeps them current through the game
 * manager's events, and turns taps into frame switches, panels and settings. OnStart draws
 * everything once and subscribes; after that each event redraws its own group through one of the
 * Show or Refresh methods. OnButtonClick picks the action by the name of the tapped node, so
 * layout names and the strings here must agree. While the settings or a hosted panel is open, the
 * character's taps are masked: opening sets the mask at once, and Update lifts it once the panel
 * has closed itself.
 */
#include "ui/MainFrameWrapper.h"

#include <string>

#include "economy/AdsRewardPanel.h"
#include "economy/MissionPanel.h"
#include "economy/ShopFrameWrapper.h"
#include "economy/WelfarePanel.h"
#include "growth/GrowUpFrameWrapper.h"
#include "online/SDKManagerCopy.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/camera/CameraController.h"
#include "run/runner/PlayerController.h"
#include "ui/CommonTool.h"

using namespace engine;

namespace {
constexpr const char* kMissionPanel = "MissionPanel";
constexpr const char* kWelfarePanel = "WelfarePanel";

// Accepts null, so an element that a layout leaves out is skipped.
void SetShown(Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

void SetMainCamera(bool on) {
    if (Node* main = CameraController::Instance().MainCamera())
        if (auto* c = main->GetComponent<Camera>()) c->SetEnabled(on);
}
}  // namespace

bool MainFrameWrapper::IsWebAddress(std::string_view url) {
    auto startsWith = [url](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    size_t rest = 0;
    if (startsWith("https://"))
        rest = 8;
    else if (startsWith("http://"))
        rest = 7;
    else
        return false;
    // A host must follow: "http://" or "http:///x" open nothing useful.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    // Refuses spaces, control characters, DEL and every byte of a multi-byte UTF-8 character,
    // anywhere in the address. A host with accented letters therefore passes only in its ASCII
    // form.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    return true;
}

// The id is set before InitGui, so it is in place for whatever that call runs.
void MainFrameWrapper::Start() {
    GameManager* gm = GameManager::Instance();
    if (gm) gm->isInFunGround = false;
    id = GuiFrameID::MainFrameWrapper;
    InitGui();
}

void MainFrameWrapper::OnStart(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    // May be null: RestoreBtn then stays as the layout has it, and the time check at the end is
    // skipped.
    SDKManagerCopy* sdk = SDKManagerCopy::Instance();
    // Logging out is offered on the channels that have their own account switch.
    if (sdk)
        SetShown(Element("RestoreBtn"), static_cast<int>(sdk->channelType) < static_cast<int>(ChannelType::HW));
    ShowCounters();
    // Each of the three events redraws all the counters, so a new counter needs only a line in
    // ShowCounters if one of these events covers its value.
    Subscribe(&GameManager::onGoldChanged, [this] { ShowCounters(); });
    Subscribe(&GameManager::onDiamondChanged, [this] { ShowCounters(); });
    Subscribe(&GameManager::onCoefficientChanged, [this] { ShowCounters(); });
    Subscribe(&GameManager::onRedPointChanged, [this] { RefreshRedPoints(); });
    Subscribe(&GameManager::onAdsFinished, [this] { RefreshAdvEntry(); });
    // Besides hiding the settings, this writes the tap mask from what is really shown, so masked_
    // and the character start out in step.
    ShowSetUp(false);
    ShowSoundMarks();
    // The trailer entry only when the server offers one.
    SetShown(Element("AnimationImgBg"), gm && gm->IsVideo);
    RefreshAdvEntry();
    RefreshRedPoints();
    StartCoroutine(GrowUpLoop());
    if (sdk) sdk->CheckTime();
}

// Fixed captions come from the two tables of element name and resource key; the version, the user
// id and the portrait are filled in by hand. Portrait keys are 10712 plus the role id, so role 2
// shows Image_10714 and the images must be numbered in the order of the role ids.
void MainFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"CurrentVersion", "Text_00039"},    {"SetUpTitle", "Text_00040"},       {"MusicEffect_Text", "Text_00041"},
        {"MusicBg_Text", "Text_00042"},      {"MissionImgBg_Text", "Text_00043"}, {"WelfareImgBg_Text", "Text_00044"},
        {"ShopImgBg_Text", "Text_00045"},    {"AdvImgBg_Text", "Text_00046"},    {"ScoreCoefficient", "Text_00048"},
        {"GoldCoefficient", "Text_00049"},   {"HighScore_Text01", "Text_00050"}, {"AnimationImgBg_Text", "Text_00001"},
        {"RestoreBtn_Text", "Text_00159"},   {"UserID", "Text_00154"},           {"Cloth_Text", "Text_22219"},
        {"PetImgBg_Text", "Text_22217"}};
    for (auto [name, key] : kTexts)
        if (auto* t = ElementComponent<Text>(name)) gm->InitText(t, key);
    if (auto* t = ElementComponent<Text>("CurrentVersion_Text")) t->SetText(Application::Version());
    if (auto* t = ElementComponent<Text>("UserID_Text")) t->SetText(gm->UserID);
    static constexpr std::pair<const char*, const char*> kImages[] = {{"PlaygroundImg_Text", "Image_00053"},
                                                                      {"RacingImg_Text", "Image_00074"},
                                                                      {"EndlessImg_Text", "Image_00076"},
                                                                      {"GrowText", "growText"}};
    for (auto [name, key] : kImages)
        if (auto* img = ElementComponent<Image>(name)) gm->InitImage(img, key);
    // The current role's portrait on the grow-up entry.
    if (auto* img = ElementComponent<Image>("GrowUpImg"))
        gm->InitImage(img, "Image_" + std::to_string(10712 + gm->CurRoleID()));
}

// Reads every value afresh from the manager and keeps no copy, so it can be called at any time. A
// coefficient of 15 is written as "+15%".
void MainFrameWrapper::ShowCounters() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* t = ElementComponent<Text>("GoldCount_Text")) t->SetText(std::to_string(gm->TotalGold()));
    if (auto* t = ElementComponent<Text>("DiamondCount_Text")) t->SetText(std::to_string(gm->TotalDiamond()));
    if (auto* t = ElementComponent<Text>("HighScore_Text02")) t->SetText(std::to_string(gm->HighestScore()));
    if (auto* t = ElementComponent<Text>("GoldCoefficient_Text"))
        t->SetText("+" + std::to_string(gm->GoldCoefficient()) + "%");
    if (auto* t = ElementComponent<Text>("ScoreCoefficient_Text"))
        t->SetText("+" + std::to_string(gm->ScoreCoefficient()) + "%");
}

void MainFrameWrapper::RefreshAdvEntry() {
    GameManager* gm = GameManager::Instance();
    SDKManagerCopy* sdk = SDKManagerCopy::Instance();
    // Both conditions need their singleton: without the bridge or the manager the entry is hidden.
    // With the limit at 8, a count of 7 still shows it and 8 hides it.
    const bool offered = sdk && sdk->OpenAD;
    const bool left = gm && gm->MainAdsRewardCount() < kMaxMainAds;
    SetShown(Element("AdvImgBg"), offered && left);
    if (auto* b = ElementComponent<Button>("AdvImgBg")) b->SetInteractable(offered && left);
}

void MainFrameWrapper::RefreshRedPoints() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    SetShown(Element("MissionRedPoint"), gm->MissionRedPoint());
    SetShown(Element("WelfareRedPoint"), gm->CanSignIn() || gm->CanGetMonthCardReward());
    SetShown(Element("PlaygroundRedPoint"), gm->PlaygroundRedPoint());
    SetShown(Element("ClothRedPoint"), gm->EquipRedPoint());
    SetShown(Element("PetRedPoint"), gm->PetRedPoint());
    // The grow-up entry leads to both equipment and pets, so it repeats either one's mark.
    SetShown(Element("GrowUpRedPoint"), gm->EquipRedPoint() || gm->PetRedPoint());
    // The two that depend on an advert being ready wait for the bridge's answer;
    // the frame may be gone by then.
    SetShown(Element("ShopRedPoint"), false);
    // The callbacks hold this Ref instead of a raw this, and each asks it for the frame again
    // before touching an element.
    Ref<MainFrameWrapper> self(this);
    gm->IsAdsReady([self](bool ready) {
        MainFrameWrapper* f = self.Get();
        // The manager is looked up again when the answer comes instead of capturing gm, which
        // could be stale by then.
        GameManager* m = GameManager::Instance();
        if (f && m) SetShown(f->Element("ShopRedPoint"), m->ShopRedPoint(ready));
    });
    // This mark is not hidden beforehand, so it keeps its last state until the answer arrives.
    gm->AdsRedPoint([self](bool shown) {
        if (MainFrameWrapper* f = self.Get()) SetShown(f->Element("AdvRedPoint"), shown);
    });
}

void MainFrameWrapper::ShowSoundMarks() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    SetShown(Element("MusicBgOn"), gm->MusicBackground());
    SetShown(Element("MusicEffectOn"), gm->MusicEffect());
}

void MainFrameWrapper::MaskPlayer(bool masked) {
    // masked_ records what this frame last asked for, even when there is no character to tell.
    // Update compares against it and not against the character's own flag, which other overlays
    // may also write.
    masked_ = masked;
    GameManager* gm = GameManager::Instance();
    if (PlayerController* p = gm ? gm->playerCtrl.Get() : nullptr) p->IsMouseButtonMask = masked;
}

void MainFrameWrapper::ShowSetUp(bool shown) {
    SetShown(Element("SetUpContentBg"), shown);
    // Closing the settings does not free the character while one of the hosted panels is still
    // open.
    MaskPlayer(shown || IsPanelShown(kMissionPanel) || IsPanelShown(kWelfarePanel));
}

// False both for a panel that was never made and for one that is hidden. It relies on OpenPanel
// naming the node after its layout.
bool MainFrameWrapper::IsPanelShown(const char* layout) const {
    Node* n = GetNode()->FindChild(layout);
    return n && n->ActiveSelf();
}

void MainFrameWrapper::OpenPanel(const char* layout) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    Node* panel = GetNode()->FindChild(layout);
    if (!panel) {
        // Made once, on first use; the panel wires its own buttons when it starts.
        panel = gm->GetGuiItem(layout);
        if (!panel) {
            Log::Error("no layout {}", layout);
            return;
        }
        // The name is how later calls find this panel; without it each opening would make another
        // one, and IsPanelShown would not see it.
        panel->SetName(layout);
        panel->SetParent(GetNode(), false);
        panel->SetActive(true);
    } else {
        panel->SetActive(true);
        // Shown again: the day may have changed while it was hidden.
        if (auto* m = panel->GetComponent<MissionPanel>(); m && m->IsWired()) m->RefreshMission();
        if (auto* w = panel->GetComponent<WelfarePanel>(); w && w->IsWired()) w->SelectPage(0);
    }
    // Set at once, so the character does not react to taps in the time before the next Update.
    MaskPlayer(true);
}

void MainFrameWrapper::Update() {
    // The hosted panels close themselves; the character gets its taps back then.
    // Only a change of this frame's own view is written, so an overlay's mask
    // (the reward frame's) is left as it set it.
    Node* setUp = Element("SetUpContentBg");
    const bool masked = (setUp && setUp->ActiveSelf()) || IsPanelShown(kMissionPanel) || IsPanelShown(kWelfarePanel);
    // When the mission panel closes itself, masked is false while masked_ is still true, so the
    // mask is lifted once; on the next frame the two agree and nothing is written.
    if (masked != masked_) MaskPlayer(masked);
}

void MainFrameWrapper::OpenVideo() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Checked ahead of both openers, so a replaced openUrl also gets only addresses that pass.
    if (!IsWebAddress(gm->VideoURL)) {
        Log::Warning("the trailer's address is not a web address; not opened: {}", gm->VideoURL);
        return;
    }
    if (openUrl)
        openUrl(gm->VideoURL);
    else
        Application::OpenURL(gm->VideoURL);
}

Routine MainFrameWrapper::GrowUpLoop() {
    for (;;) {
        co_await WaitSeconds(static_cast<float>(Random::Range(3, 5)));  // 3 or 4 whole seconds
        // Waiting for the bounce to end keeps two from overlapping; a second one would take the
        // swollen scale as its base.
        co_await GrowUpBounce();
    }
}

Routine MainFrameWrapper::GrowUpBounce() {
    // The "GrowUp" beat: the entry swells and settles over half a second.
    Node* n = Element("GrowUpImg");
    if (!n) co_return;
    Ref<Node> ref(n);
    const glm::vec3 base = n->LocalScale();
    // One step per frame, so the length depends on the frame rate: 15 frames are half a second at
    // 30 frames per second.
    constexpr int kSteps = 15;
    for (int i = 1; i <= kSteps; ++i) {
        co_await NextFrame();
        // The node may have been destroyed during the wait, so it is fetched again after each
        // frame.
        Node* img = ref.Get();
        if (!img) co_return;
        const float t = static_cast<float>(i) / kSteps;
        // Rises and falls in a straight line towards a peak of 1.18. Steps 7 and 8 both give about
        // 1.168, and step 15 gives exactly 1, so the entry ends at its base scale.
        const float swell = 1.0f + 0.18f * (t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f);
        img->SetLocalScale(base * swell);
    }
}

void MainFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    const std::string& name = btn->GetNode()->Name();
    // Played before the name is matched, so a tap that then does nothing still clicks.
    gm->PlaySound(name == "CloseSetUp" ? AudioID::Back : AudioID::ClickButton);
    if (name == "EndlessImgBg") {
        gm->SwitchWrapper(GuiFrameID::PrepareFrameWrapper);
    } else if (name == "RacingImgBg") {
        // A second tap while the race loads is ignored by the manager.
        gm->GoToRace();
    } else if (name == "PlaygroundImgBg") {
        // Set on the first tap and not cleared in this class, so further taps during this frame's
        // life do not start the switch again.
        if (isLock) return;
        isLock = true;
        SetShown(Element("MainMask"), true);
        gm->SwitchToBuildingStatus();
    } else if (name == "GrowUpImg") {
        SetMainCamera(false);
        // GrowUpImg and Pets lead to the same frame; the Init call made before the switch is what
        // tells them apart.
        GrowUpFrameWrapper::InitEquip();
        gm->SwitchWrapper(GuiFrameID::GrowUpFrameWrapper);
    } else if (name == "Pets") {
        GrowUpFrameWrapper::InitPet();
        gm->SwitchWrapper(GuiFrameID::GrowUpFrameWrapper);
    } else if (name == "Cloth") {
        gm->SwitchWrapper(GuiFrameID::FittingRoomFrameWrapper);
    } else if (name == "GoldDetailBg") {
        gm->OpenShop(1);
    } else if (name == "ShopImgBg") {
        gm->OpenShop(3);
    } else if (name == "AdvImgBg") {
        // The advert reward's own panel lists the prizes and plays the advert.
        if (!AdsRewardPanel::Show()) gm->GetMainAdsReward();
    } else if (name == "AnimationImgBg") {
        OpenVideo();
    } else if (name == "SetupImg") {
        ShowSetUp(true);
    } else if (name == "CloseSetUp") {
        ShowSetUp(false);
    } else if (name == "MusicBgOff") {
        // The one button works both ways: it flips the current setting, and the mark is then
        // redrawn from the manager.
        gm->SetMusicBackground(!gm->MusicBackground());
        ShowSoundMarks();
    } else if (name == "MusicEffectOff") {
        gm->SetMusicEffect(!gm->MusicEffect());
        ShowSoundMarks();
    } else if (name == "RestoreBtn") {
        // Logging out happens only in the first callback; the second leaves everything as it is.
        gm->ShowCommonTip(
            "Text_00158", false,
            [] {
                if (SDKManagerCopy* sdk = SDKManagerCopy::Instance()) sdk->Logout();
            },
            [] {});
    } else if (name == "MissionImgBg") {
        OpenPanel(kMissionPanel);
    } else if (name == "WelfareImgBg") {
        OpenPanel(kWelfarePanel);
    } else {
        LogUnknownButton(btn);
    }
}
