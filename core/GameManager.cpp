/*
 * Ties the game together: one component that outlives scene loads gathers the context's
 * controllers, passes calls on to them, and adds the steps that span several, such as paying,
 * saving and then raising a change event. Awake claims the context's slot and fetches the
 * controllers, then Start keeps the node across scenes. Scene changes go through GoToScene, whose
 * completion sets up camera and music, and for the park and the run also the role, once loading is
 * finished. Calls on the player's record can fall back on the controllers' singletons, while the
 * scene steps rely on the pointers set in Awake.
 */
#include "core/GameManager.h"

#include <filesystem>

#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/GameBoot.h"
#include "core/ImageController.h"
#include "core/LanguageController.h"
#include "data/UserController.h"
#include "growth/EquipController.h"
#include "growth/PetController.h"
#include "growth/RoleController.h"
#include "economy/AdsController.h"
#include "economy/GoodsController.h"
#include "economy/MissionController.h"
#include "economy/RewardFrameWrapper.h"
#include "economy/ShopController.h"
#include "economy/ShopFrameWrapper.h"
#include "economy/WelfareController.h"
#include "online/CloudSave.h"
#include "park/ParkController.h"
#include "park/PlaygroundController.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/camera/CameraController.h"
#include "run/runner/PlayerController.h"
#include "ui/GuiController.h"
#include "ui/GuiFrameWrapper.h"

using namespace engine;

namespace {
// The manager of this engine context; a Ref, so it reads as null once destroyed.
struct ManagerSlot {
    Ref<GameManager> manager;
};
}  // namespace

// Null before a manager has woken in this engine context and again after it is gone, so callers
// check the result.
GameManager* GameManager::Instance() {
    return Engine::Current().Singleton<ManagerSlot>().manager.Get();
}

void GameManager::Awake() {
    auto& slot = Engine::Current().Singleton<ManagerSlot>();
    if (slot.manager && slot.manager.Get() != this) {
        // The login scene was loaded again: the first manager stays in charge.
        Engine::Current().Destroy(GetNode());
        SetEnabled(false);
        // The duplicate leaves before it fetches a controller or installs a callback, and before
        // isInstance_ is set, the flag that Start and OnDestroy test. The first manager's wiring
        // therefore stays as it was.
        return;
    }
    // The slot is filled before the controllers are fetched, so Instance() already answers if one
    // of them asks for the manager while it is being created.
    slot.manager = this;
    isInstance_ = true;
    Application::SetScreenSleep(false);
    Application::SetTargetFrameRate(30);
    // Set ahead of any text or picture lookup, because GetLanguage and InitImage pass this value
    // on.
    CurLanguageID = CheckLanguage();
    // The controllers that exist, in their fixed order. Creating the language
    // controller loads the text table.
    languageCtrl = &LanguageController::Instance();
    imageCtrl = &ImageController::Instance();
    cameraCtrl = &CameraController::Instance();
    audioCtrl = &AudioController::Instance();
    userCtrl = &UserController::Instance();
    // Every record text stored locally also goes to the game server, under the
    // player's id as the manager holds it when the save happens.
    userCtrl->SetNetDataSink([](const std::string& text) {
        // The manager is looked up at each save instead of being captured. A save made after the
        // manager is destroyed skips the server copy and does not follow a dead pointer.
        if (GameManager* gm = GameManager::Instance()) CloudSave::Instance().Save(gm->UserID, text);
    });
    timeCtrl = &TimeController::Instance();
    adsCtrl = &AdsController::Instance();
    // Advert prizes are shown in the reward frame.
    adsCtrl->showReward = [this](const Reward& r, BoxType type) { ShowRewardTip(r, type); };
    parkCtrl = &ParkController::Instance();
    guiCtrl = &GuiController::Instance();
    effectCtrl = &EffectController::Instance();
}

void GameManager::Start() {
    if (!isInstance_) return;
    // Scene changes run as coroutines on this component and their callbacks capture it, so the
    // node has to outlive the login scene it was loaded with.
    Engine::Current().Scenes().DontDestroyOnLoad(GetNode());
    isPlaying = false;
    // The interface camera is the manager's first child.
    guiCtrl->OnStart(GetNode()->Child(0));
}

void GameManager::OnDestroy() {
    if (!isInstance_) return;
    auto& slot = Engine::Current().Singleton<ManagerSlot>();
    // The slot is emptied only while it still points here, so a manager on its way out cannot
    // unseat another one.
    if (slot.manager.Get() == this) slot.manager.Reset();
}

LanguageID GameManager::SystemLanguageID() {
    // Any system language other than Chinese counts as English.
    return Application::GetSystemLanguage() == SystemLanguage::Chinese ? LanguageID::Chinese
                                                                       : LanguageID::English;
}

// --- texts and pictures -----------------------------------------------------

std::string GameManager::GetLanguage(std::string_view index) const {
    // A manager that never woke (a test's bare component) still reads the table.
    const LanguageController& table = languageCtrl ? *languageCtrl : LanguageController::Instance();
    return table.GetLanguage(index, CurLanguageID);
}

void GameManager::InitText(Text* text, std::string_view index) const {
    // A missing text component is skipped, so a frame can pass on the result of a failed lookup.
    // The font is replaced only when a default font is set; otherwise the text keeps its own.
    if (!text) return;
    if (defaultFont) text->SetFont(defaultFont);
    text->SetText(GetLanguage(index));
}

void GameManager::InitImage(Image* image, std::string_view index) const {
    const ImageController& images = imageCtrl ? *imageCtrl : ImageController::Instance();
    images.InitImage(image, index, CurLanguageID);
}

void GameManager::Update() {
    if (timeCtrl) timeCtrl->UpdateClock();
    if (Input::GetKeyDown(KeyCode::Escape)) onBackPressed.Raise();
    if (Input::GetKeyDown(KeyCode::P)) {
        // Debugging screenshots go into the data folder as 1.png, 2.png, ...,
        // after those earlier runs left there: none is overwritten.
        std::string path;
        std::error_code ec;
        // The index is kept between presses, so the search goes on from the last number used. With
        // 1.png and 2.png in the folder and the index at 0, it tries 1 and 2 and stops at 3. The
        // error_code form of exists does not throw: a check that fails returns false, which ends
        // the loop at that number.
        do {
            ++index;
            path = Application::DataPath() + "/" + std::to_string(index);
        } while (std::filesystem::exists(path + ".png", ec));
        RenderSystem::Instance().Renderer().RequestScreenshot(path + ".png");
        Log::Info("截图成功： path = {}", path);
    }
}

void GameManager::LateUpdate() {
    if (cameraCtrl) cameraCtrl->OnLateUpdate(isPlaying);
}

void GameManager::OnApplicationPause(bool paused) {
    onApplicationPause.Raise(paused);
}

// --- settings ---------------------------------------------------------------

int GameManager::CurRoleID() const {
    // The chosen role, track pattern and pet are kept in PlayerPrefs and do not go through
    // UserController as gold or building levels do. Each falls back on 0 when nothing has been
    // stored.
    return PlayerPrefs::GetInt("CurRoleID", 0);
}
void GameManager::SetCurRoleID(int v) {
    PlayerPrefs::SetInt("CurRoleID", v);
}
int GameManager::CurPatternID() const {
    return PlayerPrefs::GetInt("CurPatternID", 0);
}
void GameManager::SetCurPatternID(int v) {
    PlayerPrefs::SetInt("CurPatternID", v);
}
int GameManager::CurPetID() const {
    return PlayerPrefs::GetInt("CurPetID", 0);
}
void GameManager::SetCurPetID(int v) {
    PlayerPrefs::SetInt("CurPetID", v);
}
int GameManager::CurPark() const {
    // An override of 0 or more wins over the stored park. With the option at 2 and a stored park
    // of 0 this returns 2 and the stored value stays 0; at -1 the stored value is read.
    if (const int park = GameBoot::ParkOverride(); park >= 0) return park;
    return PlayerPrefs::GetInt("CurPark", 0);
}
void GameManager::SetCurPark(int v) {
    // CurPark() asks the override first, so without this the stored choice would stay hidden
    // behind the option for the rest of the session.
    GameBoot::SetParkOverride(-1);  // the player's own choice from here on
    PlayerPrefs::SetInt("CurPark", v);
}

// --- the player's record ---------------------------------------------------
//
// A manager that never woke (a test's bare component) reaches the controllers
// through their instances.

namespace {
UserController& Users(UserController* ctrl) {
    return ctrl ? *ctrl : UserController::Instance();
}
}  // namespace

int GameManager::TotalGold() const {
    return Users(userCtrl).TotalGold();
}
void GameManager::SetTotalGold(int value) {
    UserController& users = Users(userCtrl);
    const int old = users.TotalGold();
    Log::Info("  userCtrl.TotalGold  {}value ====={}", old, value);
    // From 500, a value of 420 adds 80 to the day's spent-gold counter, is stored and raises the
    // event. A value of 500 or -1 ends here, with nothing counted, stored or raised. PurchaseEquip
    // depends on this for items that cost nothing.
    if (value < 0 || value == old) return;
    // Gold spent counts towards the day's spent-gold mission counter.
    if (value < old)
        TimeController::Instance().AddDailyInt("TodayCostGold", "TodayCostGold" + UserID, old - value);
    users.SetTotalGold(value);
    // Raised after the new balance is in the record, so that a listener reading TotalGold() gets
    // the new amount.
    onGoldChanged.Raise();
}
int GameManager::TotalDiamond() const {
    return Users(userCtrl).TotalDiamond();
}
void GameManager::SetTotalDiamond(int value) {
    UserController& users = Users(userCtrl);
    // The same gate as for gold: a negative or unchanged amount is dropped without an event. Spent
    // diamonds are not counted for the day.
    if (value < 0 || value == users.TotalDiamond()) return;
    users.SetTotalDiamond(value);
    onDiamondChanged.Raise();
}
int GameManager::TotalBrick() const {
    return Users(userCtrl).TotalBrick();
}
void GameManager::SetTotalBrick(int value) {
    UserController& users = Users(userCtrl);
    // Negative or unchanged amounts are dropped here as well. BuildingLevelUp does not come
    // through this setter; it writes bricks to the record itself.
    if (value < 0 || value == users.TotalBrick()) return;
    users.SetTotalBrick(value);
    onBrickChanged.Raise();
}
int GameManager::HighestScore() const {
    return Users(userCtrl).HighestScore();
}
void GameManager::SetHighestScore(int value) {
    Users(userCtrl).SetHighestScore(value);
}
bool GameManager::IsHighestScore() const {
    const int best = HighestScore();
    // Compares the running score with the stored best. A best of 0 means there is nothing to beat
    // yet, so a first run is no record. The score loses its fraction: against a best of 100, a
    // score of 100.9 is no record and 101.0 is one. Ask before the new best is stored, because
    // once the two are equal the answer is false.
    return best >= 1 && best < static_cast<int>(score);
}
int GameManager::ScoreCoefficient() const {
    return Users(userCtrl).ScoreCoefficient();
}
void GameManager::SetScoreCoefficient(int value) {
    Users(userCtrl).SetScoreCoefficient(value);
}
int GameManager::GoldCoefficient() const {
    return Users(userCtrl).GoldCoefficient();
}
void GameManager::SetGoldCoefficient(int value) {
    Users(userCtrl).SetGoldCoefficient(value);
}
bool GameManager::InitUserData(const std::string& data) {
    return Users(userCtrl).InitUserData(data);
}
void GameManager::InitRoleData() {
    UserController& users = Users(userCtrl);
    // Belongs after InitUserData: the equipment and pet lists are set up from the lists that the
    // record holds at this moment, which are handed over by address.
    EquipController::Instance().InitEquipData(&users.GetAllCurEquipInfo());
    PetController::Instance().InitPetData(&users.GetAllCurPetInfo());
}
void GameManager::SaveRecord(const std::function<void()>& result) {
    Users(userCtrl).SaveUserRecord(result);
}

// --- sound switches, clock, effects -----------------------------------------

bool GameManager::MusicEffect() const {
    return AudioController::Instance().MusicEffect();
}
void GameManager::SetMusicEffect(bool on) {
    AudioController::Instance().SetMusicEffect(on);
}
bool GameManager::MusicBackground() const {
    return AudioController::Instance().MusicBackground();
}
void GameManager::SetMusicBackground(bool on) {
    AudioController::Instance().SetMusicBackground(on);
}

DateTime GameManager::GetTime(bool isShort) const {
    return TimeController::Instance().GetTime(isShort);
}
bool GameManager::InitTime(const std::vector<std::string>& time) {
    return TimeController::Instance().InitTime(time);
}
void GameManager::InitTime(DateTime time) {
    TimeController::Instance().InitTime(time);
}

std::shared_ptr<const Template> GameManager::GetEffect(EffectID id, std::string_view index) {
    return EffectController::Instance().GetEffectResource(id, index);
}

// --- scene changes ----------------------------------------------------------

void GameManager::GoToScene(const char* scene, std::function<void()> completion,
                            std::function<void()> onLoaded) {
    // One scene change at a time. The flag goes up below and comes down in onLoadingCompleted, so
    // a request made in between is dropped, not queued, and neither of its callbacks runs.
    if (sceneChanging_) {
        Log::Info("{} ignored: a scene change is running", scene);
        return;
    }
    sceneChanging_ = true;
    // Kept until the loading frame reports the end. The completion is called without a check, so
    // callers must pass a real function; an empty std::function would throw.
    onLoadingCompleted = [this, completion = std::move(completion)] {
        // Lowered before the completion runs. OnPlaygroundStart starts DelayedShowPlayer, which
        // reads this flag later and would give up if it were still set.
        sceneChanging_ = false;
        completion();
    };
    auto op = Engine::Current().Scenes().LoadSceneAsync(scene);
    op->allowSceneActivation = true;
    // The done step runs as the scene becomes active, before its controllers
    // start raising the loading percentage.
    op->completed = std::move(onLoaded);
    StartCoroutine(WaitForScene(op));
}

// Takes the shared pointer by value, so the coroutine itself keeps the load operation alive until
// it is done. It triggers nothing at the end: the completion comes through onLoadingCompleted.
Routine GameManager::WaitForScene(std::shared_ptr<AsyncOperation> op) {
    // The scene's controller raises LoadingPercent as it builds; the frame that
    // shows the progress completes the change the first time it is exactly 100.
    while (!op->isDone)
        co_await NextFrame();
}

// The two callbacks run at different times. The second one passed runs as the scene becomes
// active, and resets the progress and builds the park; the first runs once loading is complete and
// places role, camera and music in that park.
void GameManager::GoToPlayground(bool isLogin) {
    Log::Info("GoToPlayground");
    GoToScene(
        "ScenePlayground", [this] { OnPlaygroundStart(); },
        [this, isLogin] {
            // Progress left over from an earlier change must not count for this one, so it is
            // cleared before a frame is opened to show it.
            LoadingPercent = 0;
            // At login the login frame shows the progress.
            if (!isLogin) SwitchWrapper(GuiFrameID::LoadingFrameWrapper);
            // The park is built while the progress is still on screen, and playgroundCtrl is then
            // set before OnPlaygroundStart runs.
            SwithPlaygroundModel();
        });
}

void GameManager::GoToParkour() {
    GoToScene(
        "SceneParkour", [this] { OnParkourInit(); },
        [this] {
            LoadingPercent = 0;
            SwitchWrapper(GuiFrameID::LoadingFrameWrapper);
            // Drops the previous run's track. The track calls further down test this pointer and
            // do nothing while it is null.
            patternCtrl = nullptr;
        });
}

void GameManager::GoToRace() {
    GoToScene(
        "SceneRace", [this] { OnRaceInit(); },
        [this] {
            SwitchWrapper(GuiFrameID::LoadingFrameWrapper);
            LoadingPercent = 0;
        });
}

void GameManager::OnParkourInit() {
    // The run scene's character is the current role, dressed, with its pet; a
    // scene that holds its own character (no role models) keeps it.
    if (!SwitchRole()) {
        if (Node* player = Engine::Current().Scenes().FindWithTag("Player")) {
            // SwitchRole returned before it could set the runner and the camera target, so both
            // are taken from the scene's own character here.
            playerCtrl = player->GetComponent<PlayerController>();
            cameraCtrl->target = player;
        }
    }
    cameraCtrl->InitMainCamera();
    audioCtrl->InitBackgroundMusic();
    guiCtrl->ClearIDStack();
    // The run frame starts the run (speed, resets, the props chosen before).
    SwitchWrapper(GuiFrameID::RunFrameWrapper);
}

void GameManager::OnPlaygroundStart() {
    // SwitchRole has to come first, because it sets the playerCtrl tested after it. Without a role
    // model the idle status is skipped and the rest of the setup goes on.
    if (SwitchRole() && playerCtrl) playerCtrl->ChangePlayerStatus(AniStatus::Idle, false);
    cameraCtrl->InitMainCamera();
    cameraCtrl->ToPlaygroundStart();
    // The role stays out of the picture until DelayedShowPlayer brings it back half a second
    // later. This works on the main camera, so it follows InitMainCamera.
    SetRoleLayersShown(false);
    audioCtrl->InitBackgroundMusic();
    guiCtrl->ClearIDStack();
    StartCoroutine(DelayedShowPlayer());
}

// Unlike the park and the run, the race gets no role and no frame from the manager: just camera,
// music and an emptied interface.
void GameManager::OnRaceInit() {
    cameraCtrl->InitMainCamera();
    audioCtrl->InitBackgroundMusic();
    guiCtrl->ClearUI();
}

// --- frames -----------------------------------------------------------------

void GameManager::SwitchWrapper(GuiFrameID id) {
    guiCtrl->SwitchWrapper(id);
}
void GameManager::AddWrapper(GuiFrameID id) {
    guiCtrl->AddWrapper(id);
}
bool GameManager::IsWrapperActive(GuiFrameID id) const {
    return guiCtrl->IsWrapperActive(id);
}
GuiFrameID GameManager::GetTargetGuiFrameID() const {
    return guiCtrl->GetTargetGuiFrameID();
}
GuiFrameWrapper* GameManager::GetFrameWrapper() const {
    return guiCtrl->CurFrame();
}
Node* GameManager::GetGuiItem(const std::string& name) {
    // Each call makes a new copy of the named template and gives it no parent, so the caller
    // places it.
    return Instantiate(guiCtrl->GetGuiItem(name));
}
void GameManager::ShowCommonTip(const std::string& message) {
    guiCtrl->ShowCommonTip(message);
}
void GameManager::ShowCommonTip(const std::string& message, bool isSingle,
                                std::function<void()> actionConfirm, std::function<void()> actionCancel) {
    guiCtrl->ShowCommonTip(message, isSingle, std::move(actionConfirm), std::move(actionCancel));
}
void GameManager::ShowSaveFailWrapper(bool isFail) {
    guiCtrl->ShowSaveFailWrapper(isFail);
}
void GameManager::StartCountDown(float total, ItemClipID id) {
    guiCtrl->StartCountDown(total, id);
}

// --- the run ----------------------------------------------------------------

void GameManager::OnReset() {
    distance = 0;
    gold = 0;
    score = 0;
    isPlaying = true;
    PropScoreCoefficient = PropGoldCoefficient = 0;
    life = starterLife;
    // A time scale changed during the last run, for a pause or a slow-down, would otherwise carry
    // over into this one.
    Time::SetTimeScale(1.0f);
    if (playerCtrl) playerCtrl->TimeDoor = 60.0f;
    if (patternCtrl) patternCtrl->OnReset();
    if (playerCtrl) playerCtrl->OnReset();
    cameraCtrl->OnReset();
}

// --- track operations -------------------------------------------------------

int GameManager::CurItemIndex() {
    // Outside a run there is no track and the index reads 0. The calls below are skipped in that
    // case, so callers need not know which scene is active.
    return patternCtrl ? patternCtrl->GetCurItemIndex() : 0;
}
void GameManager::SwitchGoldStatus(bool isDouble) {
    if (patternCtrl) patternCtrl->SwitchGoldStatus(isDouble);
}
void GameManager::SwitchScoreStatus(bool isDouble) {
    if (patternCtrl) patternCtrl->SwitchScoreStatus(isDouble);
}
void GameManager::ShowHighGold(bool isShow) {
    if (patternCtrl) patternCtrl->ShowHighGold(isShow);
}
void GameManager::ClearObstacle(float playerZ, float range) {
    if (patternCtrl) patternCtrl->ClearObstacle(playerZ, range);
}
void GameManager::StopItemCoroutine() {
    if (patternCtrl) patternCtrl->StopItemCoroutine();
}
void GameManager::SwitchTrackTheme(int themeId) {
    if (patternCtrl) patternCtrl->SwitchTrackTheme(themeId);
}

void GameManager::ActiveShakeCamera() {
    cameraCtrl->ShakeCamera();
}
void GameManager::AdjustCamera() {
    cameraCtrl->AdjustCamera();
}
Node* GameManager::InitResultRoleCamera() {
    return cameraCtrl->InitResultRoleCamera();
}

// --- power-ups --------------------------------------------------------------

float GameManager::GetSkillDuration(ItemClipID id) {
    EquipController& equips = EquipController::Instance();
    // Adds up two sources, worn equipment and the current pet. If the equipment gives 5 seconds
    // and the pet 3, the power-up lasts 8; with neither it is 0.
    float seconds = 0.0f;
    if (const EquipInfo* worn = equips.GetEquipInfo(id)) seconds += equips.SkillSeconds(worn->CombinedLevel(), id);
    // The current pet adds its skill of this kind whether or not it is owned. A
    // pet id of -1 ("no pet"), one the table does not have (a stale id, a missing
    // table) or a level without a row adds nothing: a pickup must never fail.
    if (PetInfo* pet = PetController::Instance().GetPetInfo(CurPetID()))
        if (const PetSkillInfo* skill = pet->Skill(id))
            seconds += PetController::Instance().SkillSeconds(skill->curLevel, id);
    return seconds;
}

void GameManager::RaisePlayerDead() {
    if (!onPlayerDead.Empty()) onPlayerDead.Raise();
}

// --- sound ------------------------------------------------------------------

void GameManager::PlaySound(AudioID id) {
    // The effects switch is read at the moment of the request. A sound asked for just before the
    // switch goes off is still played one frame later. Without an audio controller the request is
    // dropped.
    if (!audioCtrl || !audioCtrl->MusicEffect()) return;
    StartCoroutine(DelayedSound(id));
}

Routine GameManager::DelayedSound(AudioID id) {
    co_await NextFrame();
    const AudioClip& clip = audioCtrl->GetAudio(id);
    Node* camera = cameraCtrl ? cameraCtrl->MainCamera() : nullptr;
    if (clip.IsValid() && camera) {
        // Played at the main camera's position, not at the place in the world where the sound was
        // caused.
        AudioSystem::Current().Backend().PlayOneShot(clip, camera->Position());
    } else if (!clip.IsValid()) {
        Log::Debug("audio is null");
        if (camera)
            Log::Debug("MainCamera is not null");
        else
            Log::Debug("MainCamera is null");
    } else {
        // Reached with a valid clip but no main camera: nothing is played, because there is no
        // position to play it at.
        Log::Debug("audio is not null");
    }
}

void GameManager::IsAdsReady(std::function<void(bool)> cb) {
    AdsController::Instance().IsReady(std::move(cb));
}

void GameManager::ShowAd(std::function<void(PlayResult)> HandleShowResult) {
    AdsController::Instance().ShowAd(std::move(HandleShowResult));
}

int GameManager::MainAdsRewardCount() const {
    return AdsController::Instance().MainAdsRewardCount();
}

void GameManager::GetMainAdsReward() {
    AdsController::Instance().PlayMainAdsReward();
}

void GameManager::AdsRedPoint(std::function<void(bool)> cb) {
    AdsController::Instance().AdsRedPoint(std::move(cb));
}

// --- the end of a run and the props of the next ------------------------------

void GameManager::OnParkourOver(bool isGiveUp) {
    // Cleared first, so that from here on LateUpdate tells the camera controller that no run is
    // being played.
    isPlaying = false;
    if (PlayerController* runner = playerCtrl.Get()) runner->ShowModel(false);
    // Every run, finished or given up, counts for the day's missions.
    RecordEndlessData(distance, gold);
    // Drawn before the branch, so a run given up uses up a random value just as a finished one
    // does, and a seeded sequence stays in step.
    const float r = Random::Value();
    if (isGiveUp) {
        IsTreasureBox = IsTreasureBoxReceived = false;
    } else {
        // Both conditions must hold. At distance 450 a draw of 0.7 wins a box and a draw of 0.5
        // does not; at distance 380 no draw wins one.
        IsTreasureBox = r > 0.5f && distance >= 400.0f;
        // A won box goes into a free endless-box slot; with all four taken it is lost.
        IsTreasureBoxReceived = IsTreasureBox && AddEndlessBox();
    }
    // Opened last, when the day's record and both box flags are already settled, so the result
    // frame can read them as it opens.
    SwitchWrapper(GuiFrameID::ResultFrameWrapper);
}

int GameManager::GetTotalPropCount(int id) {
    return Users(userCtrl).GetTotalPropCount(id);
}
void GameManager::SetTotalPropCount(int id, int delta) {
    Users(userCtrl).SetTotalPropCount(id, delta);
}
// --- the economy: goods, shop and boxes, daily missions, sign-in and month card ---

const Goods* GameManager::GetGoods(int id) const {
    return GoodsController::Instance().GetGoods(id);
}
std::vector<std::any> GameManager::GetShopData(int index) const {
    return ShopController::Instance().GetShopData(index);
}
const Prop* GameManager::GetPropInfo(int id) const {
    return ShopController::Instance().GetPropInfo(id);
}
bool GameManager::BuyGold(int id) {
    return ShopController::Instance().BuyGold(id);
}
bool GameManager::BuyProp(int id) {
    return ShopController::Instance().BuyProp(id);
}
void GameManager::SeeFreeBoxAdv() {
    ShopController::Instance().SeeFreeBoxAdv();
}
std::vector<Reward> GameManager::GetFreeBoxRewards() {
    return ShopController::Instance().GetFreeBoxRewards();
}
std::optional<Reward> GameManager::BuyBrickBox(bool showTip) {
    return ShopController::Instance().BuyBrickBox(showTip);
}
bool GameManager::AddEndlessBox() {
    const bool stored = ShopController::Instance().AddEndlessBox();
    // Listeners hear of it only when a box really went into a slot. The returned false lets
    // OnParkourOver mark the box as won but not received.
    if (stored) onShopInfoChanged.Raise();
    return stored;
}
bool GameManager::OpenEndlessBox(int index) {
    return ShopController::Instance().StartEndlessBox(index);
}
bool GameManager::OnEndlessBoxCoroutineOver() {
    return ShopController::Instance().EndlessBoxTimerOver();
}
std::vector<Reward> GameManager::GetEndlessBoxRewards() {
    return ShopController::Instance().GetEndlessBoxRewards();
}
bool GameManager::FastOpenBoxWithDiamond(int diamond) {
    return ShopController::Instance().FastOpenBoxWithDiamond(diamond);
}
void GameManager::FastOpenBoxWithAdv() {
    ShopController::Instance().FastOpenBoxWithAdv();
}
FreeBox GameManager::PlayerFreeBox() const {
    return ShopController::Instance().PlayerFreeBox();
}
EndlessBoxList GameManager::PlayerEndlessBoxList() const {
    return ShopController::Instance().PlayerEndlessBoxList();
}
int GameManager::FastEndlessBoxCount() const {
    return ShopController::Instance().FastEndlessBoxCount();
}
void GameManager::SetFastEndlessBoxCount(int value) {
    ShopController::Instance().SetFastEndlessBoxCount(value);
}
bool GameManager::ShopRedPoint(bool isAdsReady) const {
    return ShopController::Instance().ShopRedPoint(isAdsReady);
}

void GameManager::ShowRewardTip(const std::vector<Reward>& rewards, BoxType type) {
    // Shows rewards but does not credit them; as the warning below says, that has already
    // happened. A missing interface controller, a frame that does not open and a frame without the
    // component all end in that warning, so the player misses the display and not the prize.
    Node* frame = guiCtrl ? guiCtrl->AddWrapper(GuiFrameID::RewardFrameWrapper) : nullptr;
    auto* wrapper = frame ? frame->GetComponent<RewardFrameWrapper>() : nullptr;
    if (!wrapper) {
        Log::Warning("the reward frame could not be opened; {} rewards were credited", rewards.size());
        return;
    }
    wrapper->InitReward(rewards, type, true);
}
void GameManager::ShowRewardTip(const Reward& reward, BoxType type) {
    ShowRewardTip(std::vector<Reward>{reward}, type);
}

std::vector<Mission> GameManager::GetMission() {
    return MissionController::Instance().GetMission();
}
void GameManager::GoToMission(int id) {
    // Maps a mission to the place where it can be done: 0 to 4 and 7 go to the preparation frame,
    // 5 to the shop, 6 to the park's building mode. Any other id does nothing, and neither does 6
    // when no park is loaded.
    if ((id >= 0 && id <= 4) || id == 7) {
        SwitchWrapper(GuiFrameID::PrepareFrameWrapper);
    } else if (id == 5) {
        // The page is a static of the shop frame and is chosen before the switch, so it is in
        // place when the frame opens.
        ShopFrameWrapper::shopType = 3;
        SwitchWrapper(GuiFrameID::ShopFrameWrapper);
    } else if (id == 6) {
        // The building missions lead to the park's building mode (the park frame).
        if (PlaygroundCtrl()) SwitchToBuildingStatus();
    }
}
std::vector<Reward> GameManager::GetMissionReward(const std::vector<Reward>& rewards, int id) {
    return MissionController::Instance().GetMissionReward(rewards, id);
}
std::vector<Reward> GameManager::GetAllMissionReward(const std::vector<Mission>& missions) {
    return MissionController::Instance().GetAllMissionReward(missions);
}
float GameManager::GetTodayMissionCompleteRate() {
    return MissionController::Instance().GetTodayMissionCompleteRate();
}
std::vector<Mission> GameManager::GetAllMissionComplete() {
    return MissionController::Instance().GetAllMissionComplete();
}
std::vector<Reward> GameManager::GetMissionCompleteReward() {
    return MissionController::Instance().GetMissionCompleteReward();
}
std::vector<Reward> GameManager::GetFinialMissionRewards() const {
    return MissionController::Instance().GetFinialMissionRewards();
}
bool GameManager::MissionRedPoint() {
    return MissionController::Instance().MissionRedPoint();
}
bool GameManager::TodayMissionCompleteReward() const {
    return MissionController::Instance().TodayMissionCompleteReward();
}
void GameManager::SetTodayMissionCompleteReward(bool value) {
    MissionController::Instance().SetTodayMissionCompleteReward(value);
}
void GameManager::SetTodayUsePropCount(int value) {
    MissionController::Instance().SetTodayUsePropCount(value);
}
void GameManager::SetTodayBuildingLevelUpCount(int value) {
    MissionController::Instance().SetTodayBuildingLevelUpCount(value);
}
// The parameters hide the members of the same names, so what is recorded is what the caller
// passes; OnParkourOver passes the members themselves.
void GameManager::RecordEndlessData(float distance, int gold) {
    MissionController::Instance().RecordEndlessData(distance, gold);
}
std::vector<Welfare> GameManager::GetWelfare() const {
    return WelfareController::Instance().GetWelfare();
}
bool GameManager::IsSignIn(int id) const {
    return WelfareController::Instance().IsSignIn(id);
}
int GameManager::SignInDay(int id) const {
    return WelfareController::Instance().SignInDay(id);
}
bool GameManager::CanSignIn() const {
    return WelfareController::Instance().CanSignIn(WelfareController::Today());
}
std::optional<Reward> GameManager::GetSignInReward() {
    return WelfareController::Instance().GetSignInReward();
}
int GameManager::MonthCardRemainTime() const {
    return WelfareController::Instance().MonthCardRemainTime();
}
bool GameManager::CanGetMonthCardReward() const {
    return WelfareController::Instance().CanGetMonthCardReward();
}
bool GameManager::ReceiveMonthCardReward() {
    return WelfareController::Instance().ReceiveMonthCardReward();
}

// --- the park ---------------------------------------------------------------

PlayerController* GameManager::PlayerCtrl() const {
    return playerCtrl.Get();
}
PlaygroundController* GameManager::PlaygroundCtrl() const {
    return playgroundCtrl.Get();
}

namespace {
ParkController& Parks(ParkController* ctrl) {
    return ctrl ? *ctrl : ParkController::Instance();
}
int LevelIn(const std::vector<int>& levels, int id) {
    // An id that is negative or past the end reads as level 0, so a record with fewer entries than
    // there are buildings still works. With levels {2, 1}, id 1 gives 1 and id 5 gives 0.
    return id >= 0 && id < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(id)] : 0;
}
}  // namespace

void GameManager::SwithPlaygroundModel() {
    // The character walks inside the park's content: it leaves the old park
    // before that goes, so that it is not destroyed with it.
    if (PlayerController* pc = PlayerCtrl())
        if (PlaygroundController* old = PlaygroundCtrl(); old && pc->GetNode()->IsChildOf(old->GetNode())) {
            // A tween still running on the character would go on moving it after it has been taken
            // out of the park.
            TweenManager::Instance().Kill(pc->GetNode());
            pc->GetNode()->SetParent(nullptr, true);
        }
    Node* model = Parks(parkCtrl).SwithPlaygroundModel(static_cast<Park>(CurPark()));
    // Null when no model came back or the model has no such component. PlaygroundCtrl() passes
    // that null on, and the callers in this code test for it.
    playgroundCtrl = model ? model->GetComponent<PlaygroundController>() : nullptr;
}

// The new park must be stored with SetCurPark beforehand, because the model is chosen by
// CurPark(). The runner is fetched after SwitchRole, which may have replaced it, and the event
// comes last, when park and role are both in place.
void GameManager::SwitchPark() {
    SwithPlaygroundModel();
    SwitchRole();
    if (PlayerController* pc = PlayerCtrl()) pc->ChangePlayerStatus(AniStatus::Run, false);
    if (PlaygroundController* park = PlaygroundCtrl()) park->StartMovingRole();
    onParkChanged.Raise(CurPark());
}

bool GameManager::IsUnlockPark(int parkId) {
    return ParkController::IsUnlockPark(parkId, GetFunBuildingAllLevel(), GetFoodBuildingAllLevel());
}
float GameManager::GetParkProgress(int park) {
    return ParkController::GetParkProgress(park, GetFunBuildingAllLevel(), GetFoodBuildingAllLevel());
}
int GameManager::getCurBuildingCount(int parkId) {
    return ParkController::getCurBuildingCount(parkId);
}
int GameManager::GetFunBuildingCurLevel(int id) {
    return Users(userCtrl).GetFunBuildingCurLevel(id);
}
int GameManager::GetFoodBuildingCurLevel(int id) {
    return Users(userCtrl).GetFoodBuildingCurLevel(id);
}
int GameManager::GetFunBuildingLevel(int id) const {
    // Reads the whole list through LevelIn, so an id the record does not hold gives level 0.
    // BuildingLevelUp uses this reading and not GetFunBuildingCurLevel.
    return LevelIn(Users(userCtrl).GetFunBuildingAllLevel(), id);
}
int GameManager::GetFoodBuildingLevel(int id) const {
    return LevelIn(Users(userCtrl).GetFoodBuildingAllLevel(), id);
}
void GameManager::SetFunBuildingCurLevel(int id) {
    Users(userCtrl).SetFunBuildingCurLevel(id, true);
}
void GameManager::SetFoodBuildingCurLevel(int id) {
    Users(userCtrl).SetFoodBuildingCurLevel(id);
}
std::vector<int>& GameManager::GetFunBuildingAllLevel() {
    return Users(userCtrl).GetFunBuildingAllLevel();
}
std::vector<int>& GameManager::GetFoodBuildingAllLevel() {
    return Users(userCtrl).GetFoodBuildingAllLevel();
}
const ParkBuildingInfo* GameManager::GetFunBuildingInfo(int level) {
    return Parks(parkCtrl).GetFunBuildingInfo(level);
}
const ParkBuildingInfo* GameManager::GetFoodBuildingInfo(int level) {
    return Parks(parkCtrl).GetFoodBuildingInfo(level);
}
std::shared_ptr<const Template> GameManager::GetFunBuildingModel(int buildingIndex, int level) {
    return Parks(parkCtrl).GetFunBuildingModel(static_cast<Park>(CurPark()), buildingIndex, level);
}
std::shared_ptr<const Template> GameManager::GetFoodBuildingModel(int buildingIndex, int level) {
    return Parks(parkCtrl).GetFoodBuildingModel(static_cast<Park>(CurPark()), buildingIndex, level);
}

bool GameManager::FunBuildingLevelUp(int index) {
    return BuildingLevelUp(true, index);
}
bool GameManager::FoodBuildingLevelUp(int index) {
    return BuildingLevelUp(false, index);
}

// Makes its checks first, then changes the record, saves once and raises the events. A false
// result means that nothing was changed, saved or raised.
bool GameManager::BuildingLevelUp(bool fun, int index) {
    UserController& users = Users(userCtrl);
    const int level = fun ? GetFunBuildingLevel(index) : GetFoodBuildingLevel(index);
    // No row for this level (level 5, a short or missing table): nothing to do.
    const ParkBuildingInfo* row = fun ? GetFunBuildingInfo(level) : GetFoodBuildingInfo(level);
    // A negative index has to be refused here: LevelIn reads it as level 0, which could find a
    // valid row, and the index is used for the level list further down.
    if (!row || index < 0 || level >= ParkController::kMaxLevel) return false;
    // A copy, so that price and gain stay the same through the save and the events, whatever
    // happens to the table row.
    const ParkBuildingInfo info = *row;
    const int gold = users.TotalGold(), bricks = users.TotalBrick();
    // Both prices have to be covered. With 1000 gold and 5 bricks, a row asking 800 gold and 6
    // bricks is refused, while having exactly the price is enough.
    if (gold < info.goldCost || bricks < info.brickCost) return false;
    // Currencies, level and coefficient change in memory and are saved as one
    // record: a save cut short leaves the old record or the new one, never the
    // price paid without the level.
    UserInfo& record = users.userInfo;
    // Written straight into the record. SetTotalGold would save by itself, with the price paid and
    // the level not yet raised.
    record.totalGold = gold - info.goldCost;
    record.totalBrick = bricks - info.brickCost;
    // Fun buildings raise the score coefficient and food buildings the gold coefficient, each by
    // the row's gain.
    std::vector<int>& levels = fun ? record.funBuildingCurLevel : record.foodBuildingCurLevel;
    // The stored list may end before this building. With 3 entries and index 5 it grows to 6, and
    // the new entries start at level 0.
    if (static_cast<int>(levels.size()) <= index) levels.resize(static_cast<size_t>(index) + 1, 0);
    levels[static_cast<size_t>(index)] = level + 1;
    (fun ? record.scoreCoefficient : record.goldCoefficient) += info.gain;
    users.SaveUserRecord();
    if (info.goldCost > 0) {
        // The direct write above bypasses SetTotalGold, so its spent-gold count and its event are
        // made up for here. A building that costs no gold triggers neither.
        TimeController::Instance().AddDailyInt("TodayCostGold", "TodayCostGold" + UserID, info.goldCost);
        onGoldChanged.Raise();
    }
    if (info.brickCost > 0) onBrickChanged.Raise();
    SetTodayBuildingLevelUpCount(1);
    // Raised after the save, so that listeners read the new level and coefficient. The event after
    // it carries the building's index and differs for fun and food.
    onCoefficientChanged.Raise();
    (fun ? onFunBuildingLevelUp : onFoodBuildingLevelUp).Raise(index);
    return true;
}

bool GameManager::PlaygroundRedPoint() {
    return Parks(parkCtrl).PlaygroundRedPoint(GetFunBuildingAllLevel(), GetFoodBuildingAllLevel(), TotalGold(),
                                              TotalBrick());
}

void GameManager::SwitchToBuildingStatus() {
    isInFunGround = true;
    PlaygroundController* park = PlaygroundCtrl();
    if (park) park->ChangeIsAllowDrag(true);
    // The role changes status at once, but it starts walking only in the callback handed to the
    // camera below.
    if (PlayerController* pc = PlayerCtrl()) pc->ChangePlayerStatus(AniStatus::Run, false);
    if (park) park->RefreshBuildingPrice();
    cameraCtrl->StartToBuildingCamera([this] {
        // The park frame may be open already (opened straight, as the way to
        // the missions does): it is not opened twice.
        if (!IsWrapperActive(GuiFrameID::PlaygroundFrameWrapper)) SwitchWrapper(GuiFrameID::PlaygroundFrameWrapper);
        // The park is looked up again and not captured, because it may have been replaced or
        // removed while the camera was moving.
        if (PlaygroundController* p = PlaygroundCtrl()) p->StartMovingRole();
    });
}

// The way back from building mode: dragging and walking stop and the park returns to its position
// before the camera starts. The role is rebuilt and flies in from the camera's callback.
void GameManager::SwitchToStartStatus() {
    PlaygroundController* park = PlaygroundCtrl();
    if (!park) {
        // Without a park there is no camera move to wait for, so the open frame is simply left.
        SwitchWrapper(GuiFrameID::Null);
        return;
    }
    park->ChangeIsAllowDrag(false);
    park->StopMovingRole();
    park->RefreshPosition();
    cameraCtrl->BuildingToStartCamera(park->GetNode(), park->initScale, [this] {
        SetRoleLayersShown(true);
        // SwitchRole can put a new runner into playerCtrl, so the fly-in status is set on the one
        // looked up afterwards.
        SwitchRole();
        if (PlayerController* pc = PlayerCtrl()) pc->ChangePlayerStatus(AniStatus::FlyIn, false);
        SwitchWrapper(GuiFrameID::Null);
    });
}

void GameManager::ShowPlayer() {
    SetRoleLayersShown(true);
    Log::Info("ShowPlayer");
    SwitchWrapper(GuiFrameID::MainFrameWrapper);
}

Routine GameManager::DelayedShowPlayer() {
    // Much can happen during this wait. The test that follows covers a scene change still under
    // way through the flag, and a finished one through the scene's name.
    co_await WaitSeconds(0.5f);
    // Left for another scene meanwhile: that scene's frame stays.
    if (sceneChanging_ || Engine::Current().Scenes().ActiveSceneName() != "ScenePlayground") co_return;
    ShowPlayer();
}

// Hides the role for one frame. Only the camera's layers change, so the role's node stays active
// and its components keep running.
Routine GameManager::ShowPlayerCoroutine() {
    SetRoleLayersShown(false);
    co_await NextFrame();
    SetRoleLayersShown(true);
}

// Shows or hides the role and what it wears through the main camera's layers, without touching the
// nodes. Both layers have to change together, or equipment would be drawn without its wearer. When
// there is no main camera nothing happens, so a caller has to run after the camera is set up.
void GameManager::SetRoleLayersShown(bool shown) {
    Node* camNode = cameraCtrl ? cameraCtrl->MainCamera() : nullptr;
    Camera* cam = camNode ? camNode->GetComponent<Camera>() : nullptr;
    if (!cam) return;
    for (const char* layer : {"Player", "Equip"}) {
        if (shown)
            cam->AddLayer(layer);
        else
            cam->RemoveLayer(layer);
    }
}

void GameManager::OfferShopForBuilding(bool goldShort) {
    // Confirming opens shop page 1 when gold is short and page 3 otherwise. The cancel action is
    // empty, so declining leads nowhere else.
    ShowCommonTip("Text_00153", false, [this, goldShort] { OpenShop(goldShort ? 1 : 3); }, {});
}

void GameManager::OpenShop(int page) {
    // The page is noted in two places, here and in the shop frame's static, and both are set
    // before the frame is opened.
    shopPage = page;
    ShopFrameWrapper::shopType = page;
    SwitchWrapper(GuiFrameID::ShopFrameWrapper);
}

// --- character growth: equipment, pets, roles --------------------------------

namespace {
EquipController& Equips() {
    EquipController& equips = EquipController::Instance();
    // The item list is built when the record is applied; a manager used before
    // that (tests, a scene opened directly) builds it from the record as it is.
    if (!equips.HasItems()) equips.InitEquipData(&UserController::Instance().GetAllCurEquipInfo());
    return equips;
}
// Takes the worn flag off the worn item of `info`'s part type and puts it on `info`.
void WearInMemory(EquipController& equips, EquipInfo& info) {
    // Takes the flag off the whole part type, so that one item per type is worn afterwards even if
    // several were flagged before.
    for (EquipInfo* e : equips.GetEquipInfoByType(info.PartType()))
        e->isEquip = false;
    // Must follow the loop, which clears this item's flag too, since it is of the same part type.
    info.isEquip = true;
}
}  // namespace

void GameManager::SelectEquip(int id) {
    if (id == curEquipID) return;
    // Remembered for a locked item as well, so that EquipSingle can show it on a role before it is
    // bought. Selecting the same id again does nothing.
    curEquipID = id;
    // With no listener the selection ends here: the id is remembered, but nothing is put on or
    // stored.
    if (onEquipChanged.Empty()) return;
    EquipController& equips = Equips();
    // Only an owned item is worn and stored. A locked one still raises the event, so that a
    // display can follow the selection.
    if (EquipInfo* info = equips.GetEquipInfo(id); info && info->unlock) {
        WearInMemory(equips, *info);
        Users(userCtrl).SetEquipOn(id, true);
    }
    onEquipChanged.Raise();
}

std::vector<EquipInfo*> GameManager::GetEquipInfo() {
    return Equips().GetEquipInfo();
}
EquipInfo* GameManager::GetEquipInfo(int id) {
    return Equips().GetEquipInfo(id);
}
EquipInfo* GameManager::GetEquipInfo(ItemClipID id) {
    return Equips().GetEquipInfo(id);
}
std::vector<EquipInfo*> GameManager::GetEquipInfoByType(int type) {
    return Equips().GetEquipInfoByType(type);
}
std::vector<EquipInfo*> GameManager::GetSuitInfo(int suitID) {
    return Equips().GetSuitInfo(suitID);
}
bool GameManager::IsEquipAllSuit(int suitID) {
    return Equips().IsEquipAllSuit(suitID);
}
int GameManager::GetEquipSkillPrice(int level) {
    return Equips().GetEquipSkillPrice(level);
}
int GameManager::GetTotalSkillCount(int id) {
    return Users(userCtrl).GetTotalSkillClip(id);
}
bool GameManager::EquipRedPoint() {
    return Equips().EquipRedPoint();
}
void GameManager::EquipAll(Node* role) {
    Equips().EquipAll(role);
}
void GameManager::RemoveAllEquip(Node* role) {
    Equips().RemoveAllEquip(role);
}
Node* GameManager::EquipSingle(Node* role) {
    // Dresses the role in the item selected last, which may be one the player does not own.
    return Equips().EquipSingle(role, curEquipID);
}

// Takes no payment: it marks the item as owned and worn, both in the item list and in the record,
// and makes it the current selection.
void GameManager::BuyEquip(int id, bool needSave) {
    EquipController& equips = Equips();
    EquipInfo* info = equips.GetEquipInfo(id);
    if (!info) return;
    WearInMemory(equips, *info);
    info->unlock = true;
    UserController& users = Users(userCtrl);
    // Both record calls pass false to hold back their own save, so that the two changes are
    // written together, either below or by the caller.
    users.SetEquipUnlock(id, false);
    users.SetEquipOn(id, false);
    curEquipID = id;
    if (needSave) users.SaveUserRecord();
}

void GameManager::BuyEquip(EquipInfo& info) {
    // Nothing is saved through this overload, so the caller has to save the record.
    BuyEquip(info.equipID, false);
}

bool GameManager::PurchaseEquip(int id) {
    EquipInfo* info = Equips().GetEquipInfo(id);
    // An item already owned is refused, so it cannot be paid for twice.
    if (!info || info->unlock) return false;
    // Price type 0 is gold and 1 is diamonds. Any other type is refused before a balance is read.
    if (info->priceType != 0 && info->priceType != 1) {
        Log::Info("Money Type Error!");
        return false;
    }
    const int balance = info->priceType == 0 ? TotalGold() : TotalDiamond();
    // A balance of 300 covers a price of 300 and leaves 0, which the currency setters accept
    // because it is not negative.
    if (balance < info->price) return false;
    // Owning and paying go into the record together: the currency's write saves
    // the whole record once, so a crash keeps either the old state or the new.
    BuyEquip(id, false);
    if (info->priceType == 0) {
        // A free item leaves the balance unchanged, and SetTotalGold returns before saving in that
        // case. The record is therefore saved directly, or the new item would not be stored.
        if (info->price > 0) SetTotalGold(balance - info->price); else SaveRecord();
    } else {
        // As with gold, a price of 0 would be dropped by the setter without a save.
        if (info->price > 0) SetTotalDiamond(balance - info->price); else SaveRecord();
    }
    OnEquipChanged();
    return true;
}

void GameManager::OnEquipChanged() {
    if (!onEquipChanged.Empty()) onEquipChanged.Raise();
}

// Here equipID names the item and id the kind of clips that pay for it. Neither the clips in hand
// nor the top level is checked, so call it only after EquipLevelUpRefusal has returned an empty
// text for the item.
void GameManager::LevelUpEquipSkill(int equipID, int id) {
    EquipController& equips = Equips();
    EquipInfo* info = equips.GetEquipInfo(equipID);
    if (!info) return;
    UserController& users = Users(userCtrl);
    // The price is that of the row at the level before the raise.
    users.SetTotalSkillClip(id, -equips.GetEquipSkillPrice(info->CombinedLevel()));
    // The item's own skill is filled first, then the suit level. With a maximum of 5, a skill at 4
    // goes to 5, and the next raise goes to the suit level.
    if (info->curSkillLevel < info->maxSkillLevel) {
        ++info->curSkillLevel;
        // The last argument tells the record which of the two levels is meant: true for the skill,
        // false for the suit.
        users.SetCurEquipLevel(equipID, info->curSkillLevel, true);
    } else {
        ++info->curSuitLevel;
        users.SetCurEquipLevel(equipID, info->curSuitLevel, false);
    }
    onGrowUpInfoChanged.Raise();
}

// Returns the text key of the reason why the item cannot be raised, or an empty string when it
// can. Level limits are tested before the price, so an item at its limit reports that even when
// clips are short as well.
std::string GameManager::EquipLevelUpRefusal(int equipID) {
    EquipController& equips = Equips();
    EquipInfo* info = equips.GetEquipInfo(equipID);
    if (!info || !info->HasSkill()) return "Text_00037";
    // A negative suit id means that the item belongs to no suit, and then its own skill level is
    // the only limit.
    if (info->suitID >= 0) {
        if (equips.IsEquipAllSuit(info->suitID)) {
            // With the whole suit worn, both maxima count together: with 5 skill and 3 suit
            // levels, raising stops at a combined level of 8.
            if (info->CombinedLevel() >= info->maxSkillLevel + info->maxSuitLevel) return "Text_00037";
        } else if (info->curSkillLevel >= info->maxSkillLevel) {
            // The skill is full, and the suit levels open only while the whole suit is worn, which
            // is why this case has a text of its own.
            return "Text_00122";
        }
    } else if (info->curSkillLevel >= info->maxSkillLevel) {
        return "Text_00037";
    }
    // The price is read at the level before the raise, the same row that LevelUpEquipSkill
    // charges. Having exactly that many clips is enough.
    if (GetTotalSkillCount(info->skillID) < equips.GetEquipSkillPrice(info->CombinedLevel())) return "Text_00038";
    return {};
}

const std::vector<std::shared_ptr<const Template>>& GameManager::GetAllPetModels() {
    return PetController::Instance().GetAllPetModels();
}
PetInfo* GameManager::GetPetInfo(int id) {
    return PetController::Instance().GetPetInfo(id);
}
int GameManager::GetTotalPetCount(int id) {
    return Users(userCtrl).GetTotalPetClip(id);
}
int GameManager::GetPetSkillPrice(int level) {
    return PetController::Instance().GetPetSkillPrice(level);
}
void GameManager::SetPetUnlock(int id, int price) {
    Users(userCtrl).SetPetUnlock(id, price);
    // The pet's state is held twice: isPetUnlock reads the record, while CheckPetRedPoint reads
    // this flag. Both must change together.
    if (PetInfo* pet = GetPetInfo(id)) pet->unlock = true;
    onGrowUpInfoChanged.Raise();
}
void GameManager::LevelUpPetSkill(int petID, ItemClipID id) {
    PetInfo* pet = GetPetInfo(petID);
    PetSkillInfo* skill = pet ? pet->Skill(id) : nullptr;
    // An unknown pet or a skill it does not have ends here, before clips are taken. Price and top
    // level are not checked, so the caller does that first.
    if (!skill) return;
    UserController& users = Users(userCtrl);
    // Charged before the level goes up, because the price depends on the level being left.
    users.SetTotalPetClip(petID, -GetPetSkillPrice(skill->curLevel));
    ++skill->curLevel;
    users.SetCurPetLevel(petID, static_cast<int>(id), skill->curLevel);
    onGrowUpInfoChanged.Raise();
}
bool GameManager::isPetUnlock(int id) {
    for (const CurPetInfo& p : Users(userCtrl).GetAllCurPetInfo())
        if (p.id == id) return p.unlock;
    // An id that the record does not list counts as locked.
    return false;
}
bool GameManager::IsFreeLotteryRewardReceived() {
    return PetController::Instance().IsFreeLotteryRewardReceived();
}
void GameManager::SetFreeLotteryRewardReceived(bool value) {
    PetController::Instance().SetFreeLotteryRewardReceived(value);
}
std::optional<Reward> GameManager::GetPetFreeLotteryReward() {
    if (IsFreeLotteryRewardReceived()) return std::nullopt;
    std::optional<Reward> reward = PetController::Instance().GetLotteryReward(true);
    // Without a prize the free draw is not marked as used, so the player can try again.
    if (!reward) return std::nullopt;
    Users(userCtrl).GetReward(reward->id, reward->count);
    // Marked once the prize is credited; from then on the first line of this method refuses
    // further draws while the flag stands.
    SetFreeLotteryRewardReceived(true);
    return reward;
}
std::optional<Reward> GameManager::GetPetPayLotteryReward(int diamond) {
    // Checked before the draw, so a player who cannot pay does not use one up. With 100 diamonds
    // and a price of 60, 40 are left after the draw.
    if (TotalDiamond() < diamond) return std::nullopt;
    std::optional<Reward> reward = PetController::Instance().GetLotteryReward(false);
    // No prize, no charge.
    if (!reward) return std::nullopt;
    SetTotalDiamond(TotalDiamond() - diamond);
    Users(userCtrl).GetReward(reward->id, reward->count);
    return reward;
}
bool GameManager::PetRedPoint() {
    return CheckPetRedPoint();
}
// True when the clips in hand are enough to unlock a pet or to raise a skill that is below its top
// level. Pet ids are positions in the model list, and a pet without data is skipped.
bool GameManager::CheckPetRedPoint() {
    PetController& pets = PetController::Instance();
    bool any = false;
    for (int id = 0; id < static_cast<int>(pets.GetAllPetModels().size()); ++id) {
        PetInfo* pet = pets.GetPetInfo(id);
        if (!pet) continue;
        const int clips = GetTotalPetCount(id);
        if (pet->unlock) {
            for (const PetSkillInfo& s : pet->skillInfoList)
                if (s.curLevel < s.maxLevel && clips >= pets.GetPetSkillPrice(s.curLevel)) any = true;
        } else if (clips >= pet->price) {
            // One pet that can be unlocked settles the answer, so the remaining pets need no look.
            return true;
        }
    }
    return any;
}

std::shared_ptr<const Template> GameManager::GetCurRoleModel() {
    return RoleController::Instance().GetRoleModel(CurRoleID());
}
const std::vector<std::shared_ptr<const Template>>& GameManager::GetAllRoleModels() {
    return RoleController::Instance().GetAllRoleModels();
}

// Builds the current role at the scene's anchor, dresses it, adds the pet, and makes it the
// camera's target and the manager's runner. Without a role model it returns null and leaves camera
// target and runner as they were; OnParkourInit relies on that to use the scene's own character.
Node* GameManager::SwitchRole() {
    const Node* anchor = Engine::Current().Scenes().Find("RoleAnchor");
    Node* role = RoleController::Instance().SwitchRole(CurRoleID(), anchor);
    // The old pet was made as a child of the previous role, so the reference is dropped before the
    // early return below.
    petModel_ = nullptr;
    if (!role) return nullptr;
    EquipAll(role);
    // The pet follows only when it is one the player owns.
    const int pet = CurPetID();
    const auto& pets = GetAllPetModels();
    // The range is tested first, because the id is used as an index into the list: -1 for no pet
    // and an id beyond the models both end here.
    if (pet >= 0 && pet < static_cast<int>(pets.size()) && isPetUnlock(pet)) {
        Node* model = Instantiate(pets[static_cast<size_t>(pet)], role);
        // Relative to the role, which is the pet's parent, so the pet keeps this place beside the
        // role as it moves.
        model->SetLocalPosition(glm::vec3(0.7f, 0.6f, -0.5f));
        petModel_ = model;
    }
    cameraCtrl->target = role;
    // Null when the model has no such component, which is why PlayerCtrl() is tested before use.
    playerCtrl = role->GetComponent<PlayerController>();
    return role;
}

Node* GameManager::CurPetModel() const {
    // Null without a pet, and also once the pet's node has been destroyed.
    return petModel_.Get();
}
