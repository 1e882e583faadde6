/*
 * Fills the park frame from the game manager and turns its button clicks into manager calls. The
 * start hook looks the elements up once and keeps references, fills the figures by direct calls,
 * then subscribes to the manager's signals, which repeat the same refresh methods when a value
 * changes. Clicks are told apart by the button node's name, and either open and close panels
 * inside the frame or ask the manager for another screen. Elements are checked before use, so one
 * missing from the layout is skipped.
 */
#include "park/PlaygroundFrameWrapper.h"

#include "core/GameManager.h"
#include "park/PlaygroundController.h"
#include "park/SwitchParkItem.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

// The plus sign is fixed, so the value is expected to be zero or more; 0 gives "+0%".
std::string PlaygroundFrameWrapper::CoefficientText(int coefficient) {
    return "+" + std::to_string(coefficient) + "%";
}

void PlaygroundFrameWrapper::OnStart(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    // Without a manager the frame stays unfilled and unsubscribed, and the flag set next is left
    // alone.
    if (!gm) return;
    // Holds for the frame's lifetime: OnDestroy lowers it again.
    gm->isInFunGround = true;
    id = GuiFrameID::PlaygroundFrameWrapper;
    auto text = [this](const char* name) { return Ref<Text>(ElementComponent<Text>(name)); };
    setUpContentBg = Element("SetUpContentBg");
    musicBgOn = Element("MusicBgOn");
    musicEffectOn = Element("MusicEffectOn");
    playgroundSelectItemBg = Element("PlaygroundSelectItemBg");
    instructionContentBg = Element("InstructionContentBg");
    growUpRedPoint = Element("GrowUpRedPoint");
    growUpImage = Element("GrowUpImg");
    goldCount_Text = text("GoldCount_Text");
    diamondCount_Text = text("DiamondCount_Text");
    brickCount_Text = text("BrickCount_Text");
    goldCoefficient_Text = text("GoldCoefficient_Text");
    scoreCoefficient_Text = text("ScoreCoefficient_Text");
    constructionProgressBar = ElementComponent<RectTransform>("ConstructionProgressBar");
    parkList.clear();
    // A park button missing from the layout is left out, so an index into parkList is not a park
    // number.
    for (const char* name : {"PlaygroundPark01", "PlaygroundPark02", "PlaygroundPark03"})
        if (auto* item = ElementComponent<SwitchParkItem>(name)) parkList.emplace_back(item);
    Log::Info("parklist count..............{}", parkList.size());

    // Opened straight (not through the park's building mode): the park goes into
    // building mode now, the camera to its building view.
    if (PlaygroundController* park = gm->PlaygroundCtrl(); park && !park->allowDrag) gm->SwitchToBuildingStatus();

    RefreshData();
    // Must come before the first RefreshParkProgress, which overwrites the bar's offset. Read
    // afterwards, the stored full width would be one already shortened by the progress.
    if (RectTransform* bar = constructionProgressBar.Get()) initOffsetMax = bar->OffsetMax();
    RefreshParkProgress(gm->CurPark());

    // The calls above supplied the first values; from here on the signals keep them current. Each
    // handler redraws only the figure that changed.
    Subscribe(&GameManager::onGoldChanged, [this] { RefreshGold(); });
    Subscribe(&GameManager::onDiamondChanged, [this] { RefreshDiamond(); });
    Subscribe(&GameManager::onBrickChanged, [this] { RefreshBrick(); });
    Subscribe(&GameManager::onCoefficientChanged, [this] { RefreshCoefficient(); });
    // Both kinds of building feed the same bar, so a level-up of either leads to the same
    // recalculation.
    Subscribe(&GameManager::onFunBuildingLevelUp, [this](int i) { RefreshConstructionProgress(i); });
    Subscribe(&GameManager::onFoodBuildingLevelUp, [this](int i) { RefreshConstructionProgress(i); });
    Subscribe(&GameManager::onRedPointChanged, [this] { RefreshRedPiont(); });
    // Uses the park number the signal carries instead of asking the manager for the current park.
    Subscribe(&GameManager::onParkChanged, [this](int park) { RefreshParkProgress(park); });

    // The two markers start from the stored settings; later the click handler alone updates them
    // here.
    if (Node* n = musicBgOn.Get()) n->SetActive(gm->MusicBackground());
    if (Node* n = musicEffectOn.Get()) n->SetActive(gm->MusicEffect());
    RefreshRedPiont();
    StartCoroutine(GrowUpAnimation());
    ChangeGrowUpImage();
}

void PlaygroundFrameWrapper::OnDestroy() {
    GuiFrameWrapper::OnDestroy();
    if (GameManager* gm = GameManager::Instance()) gm->isInFunGround = false;
}

void PlaygroundFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Pairs of element name and text key. A new fixed label needs only another row.
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"CurrentVersion", "Text_00039"},        {"SetUpTitle", "Text_00040"},
        {"MusicEffect_Text", "Text_00041"},      {"MusicBg_Text", "Text_00042"},
        {"ScoreCoefficient", "Text_00048"},      {"GoldCoefficient", "Text_00049"},
        {"InstructionTitle", "Text_00101"},      {"PlaygroundPark01_Text", "Text_00102"},
        {"PlaygroundPark02_Text", "Text_00103"}, {"PlaygroundPark03_Text", "Text_00104"},
        {"InstructionContent_Text", "Text_00137"}};
    for (const auto& [name, key] : kTexts)
        gm->InitText(ElementComponent<Text>(name), key);
    // The version number comes from the application itself, so it has no text key;
    // "CurrentVersion" in the table is a separate element.
    if (Text* version = ElementComponent<Text>("CurrentVersion_Text")) version->SetText(Application::Version());
    static constexpr std::pair<const char*, const char*> kImages[] = {
        {"EndlessImg_Text", "Image_00076"}, {"RacingImg_Text", "Image_00074"}, {"PlaygroundSelectImg", "Image_00135"},
        {"GrowText", "growText"}};
    for (const auto& [name, key] : kImages)
        gm->InitImage(ElementComponent<Image>(name), key);
}

// Shared by the figure refreshes, so that a label absent from the layout is passed over.
void PlaygroundFrameWrapper::SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

void PlaygroundFrameWrapper::RefreshData() {
    RefreshGold();
    RefreshDiamond();
    RefreshBrick();
    RefreshCoefficient();
}
void PlaygroundFrameWrapper::RefreshGold() {
    if (GameManager* gm = GameManager::Instance()) SetText(goldCount_Text, std::to_string(gm->TotalGold()));
}
void PlaygroundFrameWrapper::RefreshDiamond() {
    if (GameManager* gm = GameManager::Instance()) SetText(diamondCount_Text, std::to_string(gm->TotalDiamond()));
}
void PlaygroundFrameWrapper::RefreshBrick() {
    if (GameManager* gm = GameManager::Instance()) SetText(brickCount_Text, std::to_string(gm->TotalBrick()));
}
void PlaygroundFrameWrapper::RefreshCoefficient() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    SetText(goldCoefficient_Text, CoefficientText(gm->GoldCoefficient()));
    SetText(scoreCoefficient_Text, CoefficientText(gm->ScoreCoefficient()));
}

// Scales the bar's right edge from the stored design offset, never from its present one, so
// repeated calls do not shrink it further. With a design x of 300, progress 0.5 gives 150 and
// progress 1 gives 300 again; y stays as designed.
void PlaygroundFrameWrapper::RefreshParkProgress(int park) {
    GameManager* gm = GameManager::Instance();
    RectTransform* bar = constructionProgressBar.Get();
    if (!gm || !bar) return;
    const float progress = gm->GetParkProgress(park);
    bar->SetOffsetMax(glm::vec2(progress * initOffsetMax.x, initOffsetMax.y));
}

// The building's index is ignored because the bar stands for the whole current park.
void PlaygroundFrameWrapper::RefreshConstructionProgress(int) {
    if (GameManager* gm = GameManager::Instance()) RefreshParkProgress(gm->CurPark());
}

void PlaygroundFrameWrapper::RefreshRedPiont() {
    // The fitting-room button's dot: some equipment skill or some pet can be
    // levelled up with what the player holds.
    GameManager* gm = GameManager::Instance();
    // The pet check runs only when the equipment check says no; without a manager the dot is
    // hidden.
    const bool shown = gm && (gm->EquipRedPoint() || gm->PetRedPoint());
    // Touches the node only when its state really differs, so repeated signals cause no needless
    // switching.
    if (Node* n = growUpRedPoint.Get(); n && n->ActiveSelf() != shown) n->SetActive(shown);
}

void PlaygroundFrameWrapper::ChangeGrowUpImage() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The image key is derived from the role's ID: role 1 gives "Image_10713". A new role needs an
    // image under the key this sum yields.
    gm->InitImage(ElementComponent<Image>("GrowUpImg"), "Image_" + std::to_string(gm->CurRoleID() + 10712));
}

Routine PlaygroundFrameWrapper::GrowUpAnimation() {
    // The fitting-room button beckons every 3 or 4 s with a short bounce.
    for (;;) {
        // The integer range leaves out its upper end, hence 3 or 4.
        co_await WaitSeconds(static_cast<float>(Random::Range(3, 5)));
        // Looked up again after each wait, since the node may have gone meanwhile; the loop then
        // ends for good.
        Node* n = growUpImage.Get();
        if (!n) co_return;
        // Two yoyo loops are one way out and one way back, 0.3 s together. That is far below the
        // shortest wait, so one bounce finishes before the next begins and the scale returns to
        // where it started.
        Tween::Scale(n, 1.12f, 0.15f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
    }
}

void PlaygroundFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    const std::string& name = btn->GetNode()->Name();
    // The default sound; closing branches replace it. It is played once at the end, also for an
    // unknown name or a click that changes nothing.
    AudioID sound = AudioID::ClickButton;
    auto show = [](const Ref<Node>& n, bool on) {
        if (Node* node = n.Get()) node->SetActive(on);
    };
    if (name == "GoldDetailBg") {
        gm->OpenShop(1);
    } else if (name == "BrickDetailBg" || name == "ShopImg") {
        gm->OpenShop(3);
    } else if (name == "BuildingImgBg") {
        gm->ShowCommonTip("Text_00058");
    } else if (name == "RacingImgBg") {
        gm->GoToRace();
    } else if (name == "EndlessImgBg") {
        gm->SwitchWrapper(GuiFrameID::PrepareFrameWrapper);
    } else if (name == "GrowUpImg") {
        gm->SwitchWrapper(GuiFrameID::FittingRoomFrameWrapper);
    } else if (name == "SetupImg") {
        show(setUpContentBg, true);
    } else if (name == "CloseSetUp") {
        show(setUpContentBg, false);
        sound = AudioID::Back;
    } else if (name == "InstructionImg") {
        show(instructionContentBg, true);
    } else if (name == "CloseInstruction") {
        show(instructionContentBg, false);
        sound = AudioID::Back;
    } else if (name == "MusicBgOff") {
        // Despite its name this button switches both ways: it flips the stored setting, then reads
        // it back so that the marker shows what the manager holds.
        gm->SetMusicBackground(!gm->MusicBackground());
        show(musicBgOn, gm->MusicBackground());
    } else if (name == "MusicEffectOff") {
        gm->SetMusicEffect(!gm->MusicEffect());
        show(musicEffectOn, gm->MusicEffect());
    } else if (name == "PlaygroundSelectImgBg") {
        show(playgroundSelectItemBg, true);
        // The items do not listen for changes themselves, so locks and the current mark are
        // brought up to date at each opening.
        for (auto& item : parkList)
            if (SwitchParkItem* p = item.Get()) p->Refresh();
    } else if (name == "PlaygroundSelectItemBg") {
        // The list's own background is the button that closes it.
        show(playgroundSelectItemBg, false);
    } else if (name == "ClosePlayground") {
        sound = AudioID::Back;
        // A second click during the way back must not start the switch again. Nothing in this
        // class clears the flag, so it holds until the frame is destroyed.
        if (!isLock) {
            isLock = true;
            // The mask catches every touch while the view glides back.
            if (Node* mask = Element("Mask")) mask->SetActive(true);
            gm->SwitchToStartStatus();
        }
    } else if (name.rfind("PlaygroundPark0", 0) == 0) {
        // The park buttons act through their own SwitchParkItem.
    } else {
        LogUnknownButton(btn);
    }
    gm->PlaySound(sound);
}
