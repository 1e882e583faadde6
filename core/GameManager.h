#pragma once
// GameManager: the hub of the game. One lives from the login scene until the
// process ends (kept alive across scene loads). It holds the controllers, moves
// the game between its scenes, relays the shared events that frames subscribe
// to, keeps the current run's numbers and exposes the player's settings. Frames
// and scene components never call each other: they call the manager.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/ITrack.h"
#include "economy/Reward.h"
#include "growth/EquipInfo.h"
#include "growth/PetInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneManager.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Resources.h"

#include "core/TimeController.h"
#include "economy/Goods.h"
#include "economy/Mission.h"
#include "economy/Reward.h"
#include "economy/ShopInfo.h"
#include "economy/Welfare.h"

class AdsController;
class AudioController;
class CameraController;
class EffectController;
class GuiController;
class GuiFrameWrapper;
class CommonTipFrameWrapper;
class ImageController;
class LanguageController;
class PlayerController;
class ParkController;
class PlaygroundController;
struct ParkBuildingInfo;
class UserController;

namespace engine {
class Image;
class Node;
class Template;
class Text;
}  // namespace engine

class GameManager : public engine::Component {
    RUNNER_FIELDS(defaultFont);

  public:
    // The live manager of the current engine context, or null before the login scene.
    static GameManager* Instance();

    const char* TypeName() const override { return "GameManager"; }
    // Its late step moves the camera after every other component's.
    int ExecutionOrder() const override { return 10000; }

    // --- the current run ---
    bool isPlaying = false;
    float starterLife = 1.0f;
    float speed = 0.0f;
    float life = 0.0f;
    float distance = 0.0f;
    int gold = 0;
    float score = 0.0f;
    int curEquipID = 0;
    int index = 0;  // counter of debugging screenshots

    // The font put on every text filled through InitText; set in the scene data
    // (unset: texts keep the interface's default font).
    engine::AssetRef<engine::FontFile> defaultFont;

    // --- controllers, taken at start-up in their fixed order ---
    LanguageController* languageCtrl = nullptr;
    ImageController* imageCtrl = nullptr;
    CameraController* cameraCtrl = nullptr;
    AudioController* audioCtrl = nullptr;
    UserController* userCtrl = nullptr;
    TimeController* timeCtrl = nullptr;
    AdsController* adsCtrl = nullptr;
    GuiController* guiCtrl = nullptr;
    EffectController* effectCtrl = nullptr;

    // The current mode's track and character; set when their scene has loaded.
    // Both outlive the scene that holds their targets: the track clears its own
    // entry as it is destroyed, the character is a Ref and reads as null once its
    // scene is gone.
    ITrack* patternCtrl = nullptr;
    engine::Ref<PlayerController> playerCtrl;

    LanguageID CurLanguageID = LanguageID::English;
    float LoadingPercent = 0.0f;
    int PropScoreCoefficient = 0;
    int PropGoldCoefficient = 0;
    std::vector<int> PropIndexList;
    std::string UserID;
    // Whether the server offers a video, and its address (set at login).
    bool IsVideo = false;
    std::string VideoURL;

    // --- shared events ---
    engine::Event<> onGoldChanged, onDiamondChanged, onBrickChanged, onCoefficientChanged;
    engine::Event<> onEquipChanged, onGrowUpInfoChanged, onRedPointChanged, onAdsFinished;
    engine::Event<> onShopInfoChanged, onShopItemBuySucceeded, onMissionRewardReceived;
    engine::Event<> onWelfareRewardReceived, onMonthCardRewardReceived, onPlayerDead;
    engine::Event<> onFittingRoomChanged, onPlayerClicked;
    engine::Event<int> onFunBuildingLevelUp, onFoodBuildingLevelUp, onParkChanged;
    engine::Event<bool> onApplicationPause;
    // The phone's back key (Esc on a desktop): the frame that has a back or a
    // pause takes it; with no listener nothing happens.
    engine::Event<> onBackPressed;
    // Assigned, not added to: each scene change replaces it with its completion step.
    std::function<void()> onLoadingCompleted;

    // --- settings of the device (no user-id suffix) ---
    int CurRoleID() const;
    void SetCurRoleID(int v);
    int CurPatternID() const;
    void SetCurPatternID(int v);
    int CurPetID() const;
    void SetCurPetID(int v);
    int CurPark() const;
    void SetCurPark(int v);

    // Chinese for any Chinese system language, English otherwise (not stored).
    LanguageID CheckLanguage() const { return SystemLanguageID(); }
    static LanguageID SystemLanguageID();

    // --- the player's record ---
    // Writing a currency: a negative value or the current one is ignored; else the
    // record stores it (and saves) and the currency's event is raised.
    int TotalGold() const;
    void SetTotalGold(int value);
    int TotalDiamond() const;
    void SetTotalDiamond(int value);
    int TotalBrick() const;
    void SetTotalBrick(int value);
    // The record keeps the larger value (saved when it rises).
    int HighestScore() const;
    void SetHighestScore(int value);
    // The best score is at least 1 and below this run's score.
    bool IsHighestScore() const;
    int ScoreCoefficient() const;
    void SetScoreCoefficient(int value);
    int GoldCoefficient() const;
    void SetGoldCoefficient(int value);
    // Builds or reads the record at login (see UserController).
    bool InitUserData(const std::string& data);
    // Hands the record's equipment and pet lists to their controllers.
    void InitRoleData();
    // Saves the whole record now; result is never called.
    void SaveRecord(const std::function<void()>& result = {});

    // --- sound switches ---
    bool MusicEffect() const;
    void SetMusicEffect(bool on);
    bool MusicBackground() const;
    void SetMusicBackground(bool on);

    // --- the server clock ---
    DateTime GetTime(bool isShort) const;
    bool InitTime(const std::vector<std::string>& time);
    void InitTime(DateTime time);

    // --- effects ---
    // The effect template of (id, index); null when there is none.
    std::shared_ptr<const engine::Template> GetEffect(EffectID id, std::string_view index);

    // --- frames, forwarded to the frame registry ---
    void SwitchWrapper(GuiFrameID id);
    void AddWrapper(GuiFrameID id);
    bool IsWrapperActive(GuiFrameID id) const;
    GuiFrameID GetTargetGuiFrameID() const;
    // The frame component of the frame now shown, or null.
    GuiFrameWrapper* GetFrameWrapper() const;
    // A new copy of the list-entry template `name`, or null.
    engine::Node* GetGuiItem(const std::string& name);
    // `message` is a text key, or a finished text shown as it is.
    void ShowCommonTip(const std::string& message);
    void ShowCommonTip(const std::string& message, bool isSingle, std::function<void()> actionConfirm,
                       std::function<void()> actionCancel);
    void ShowSaveFailWrapper(bool isFail);
    // The run frame's power-up countdown bar; a total of 0 ends the kind's running bar.
    void StartCountDown(float total, ItemClipID id);

    // True from a GoTo... until its completion step has run; another GoTo
    // meanwhile is ignored (a double tap during the load would load twice).
    bool IsChangingScene() const { return sceneChanging_; }

    // --- texts and pictures in the current language ---
    // The text of a text key ("Text_00017"); the key itself when the table lacks it.
    std::string GetLanguage(std::string_view index) const;
    // Gives the text element the default font and the text of the key.
    void InitText(engine::Text* text, std::string_view index) const;
    // Puts the picture of an image key on an interface image (with its button's companions).
    void InitImage(engine::Image* image, std::string_view index) const;
    const engine::AssetRef<engine::FontFile>& GetFont() const { return defaultFont; }

    // --- scene changes: load asynchronously, then run the scene's completion step ---
    void GoToPlayground(bool isLogin);
    void GoToParkour();
    void GoToRace();
    // Completion steps (the scene's controller raised LoadingPercent to 100).
    void OnParkourInit();
    void OnPlaygroundStart();
    void OnRaceInit();

    // --- the run ---
    // Starts a run: clears the run's numbers, life to starterLife, then resets the
    // track, the runner and the camera, in that order.
    void OnReset();

    // --- track operations, forwarded to the current track ---
    int CurItemIndex();
    void SwitchGoldStatus(bool isDouble);
    void SwitchScoreStatus(bool isDouble);
    void ShowHighGold(bool isShow);
    void ClearObstacle(float playerZ, float range);
    void StopItemCoroutine();
    void SwitchTrackTheme(int themeId);

    // --- camera ---
    void ActiveShakeCamera();
    void AdjustCamera();
    // The result frame's camera (a copy the caller owns), or null.
    engine::Node* InitResultRoleCamera();

    // --- power-ups ---
    // Seconds a power-up kind (ClipDoubleGold … ClipFly) lasts: the column of
    // that kind in the equipment skill row at the combined level of the worn
    // part carrying it, plus the current pet's skill of that kind at its level
    // (0 when there is no such pet, skill or row).
    float GetSkillDuration(ItemClipID id);
    // --- rewarded adverts (through the channel bridge; only PlayResult::OK pays) ---
    void IsAdsReady(std::function<void(bool)> cb);
    void ShowAd(std::function<void(PlayResult)> HandleShowResult);
    // Main-menu advert rewards taken today.
    int MainAdsRewardCount() const;
    // The main-menu advert button: within today's allowance, shows an advert and pays a drawn prize.
    void GetMainAdsReward();
    // cb hears whether the main-menu advert button deserves its red point.
    void AdsRedPoint(std::function<void(bool)> cb);

    // --- the economy: goods, shop and boxes, daily missions, sign-in and month card ---
    // (the rules are the economy controllers'; these forward to them)
    const Goods* GetGoods(int id) const;
    std::vector<std::any> GetShopData(int index) const;
    const Prop* GetPropInfo(int id) const;
    bool BuyGold(int id);
    bool BuyProp(int id);
    void SeeFreeBoxAdv();
    std::vector<Reward> GetFreeBoxRewards();
    std::optional<Reward> BuyBrickBox(bool showTip);
    // A box won at the end of a run; false when every slot is taken (the box is lost).
    bool AddEndlessBox();
    bool OpenEndlessBox(int index);
    bool OnEndlessBoxCoroutineOver();
    std::vector<Reward> GetEndlessBoxRewards();
    bool FastOpenBoxWithDiamond(int diamond);
    void FastOpenBoxWithAdv();
    FreeBox PlayerFreeBox() const;
    EndlessBoxList PlayerEndlessBoxList() const;
    int FastEndlessBoxCount() const;
    void SetFastEndlessBoxCount(int value);
    bool ShopRedPoint(bool isAdsReady) const;
    // Opens the reward frame over the current frame with these rewards.
    void ShowRewardTip(const std::vector<Reward>& rewards, BoxType type);
    void ShowRewardTip(const Reward& reward, BoxType type);
    std::vector<Mission> GetMission();
    // A mission not complete: the frame that makes progress on it.
    void GoToMission(int id);
    std::vector<Reward> GetMissionReward(const std::vector<Reward>& rewards, int id);
    std::vector<Reward> GetAllMissionReward(const std::vector<Mission>& missions);
    float GetTodayMissionCompleteRate();
    std::vector<Mission> GetAllMissionComplete();
    std::vector<Reward> GetMissionCompleteReward();
    std::vector<Reward> GetFinialMissionRewards() const;
    bool MissionRedPoint();
    bool TodayMissionCompleteReward() const;
    void SetTodayMissionCompleteReward(bool value);
    // Add to the day's counters: a prop used in a run, a park building levelled up.
    void SetTodayUsePropCount(int value);
    void SetTodayBuildingLevelUpCount(int value);
    // The end of a run, finished or given up: feeds the day's run counters.
    void RecordEndlessData(float distance, int gold);
    std::vector<Welfare> GetWelfare() const;
    bool IsSignIn(int id) const;
    int SignInDay(int id) const;
    bool CanSignIn() const;
    std::optional<Reward> GetSignInReward();
    int MonthCardRemainTime() const;
    bool CanGetMonthCardReward() const;
    bool ReceiveMonthCardReward();

    // Plays a sound effect at the main camera (one frame later), when effects are on.
    void PlaySound(AudioID id);

    // Raises onPlayerDead when it has listeners.
    void RaisePlayerDead();

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // --- the end of a run and the props of the next ---
    // Whether the last run earned an endless box, and whether that box fitted
    // into the endless-box slots (set by OnParkourOver, read by the result frame).
    bool IsTreasureBox = false;
    bool IsTreasureBoxReceived = false;
    // Ends the run: no longer playing, the runner hidden, a box drawn unless the
    // player gave up, then the result frame.
    void OnParkourOver(bool isGiveUp);
    // The player's count of prop `id`; the setter adds `delta` and saves the record.
    int GetTotalPropCount(int id);
    void SetTotalPropCount(int id, int delta);
    // --- the park: its data, its scene and its modes ---
    ParkController* parkCtrl = nullptr;
    // The park model now shown; a Ref, so it reads as null once its scene is gone.
    engine::Ref<PlaygroundController> playgroundCtrl;
    // The park frame is open (set and cleared by the park frame).
    bool isInFunGround = false;
    PlayerController* PlayerCtrl() const;
    PlaygroundController* PlaygroundCtrl() const;
    // Replaces the park in the scene with the model of CurPark.
    void SwithPlaygroundModel();
    // To the park in CurPark: model, character, walk, onParkChanged.
    void SwitchPark();
    bool IsUnlockPark(int parkId);
    float GetParkProgress(int park);
    int getCurBuildingCount(int parkId);
    // The record's level of a building (the list grows with zeros when needed).
    int GetFunBuildingCurLevel(int id);
    int GetFoodBuildingCurLevel(int id);
    // The same without growing the list (a missing entry is level 0).
    int GetFunBuildingLevel(int id) const;
    int GetFoodBuildingLevel(int id) const;
    void SetFunBuildingCurLevel(int id);
    void SetFoodBuildingCurLevel(int id);
    std::vector<int>& GetFunBuildingAllLevel();
    std::vector<int>& GetFoodBuildingAllLevel();
    const ParkBuildingInfo* GetFunBuildingInfo(int level);
    const ParkBuildingInfo* GetFoodBuildingInfo(int level);
    std::shared_ptr<const engine::Template> GetFunBuildingModel(int buildingIndex, int level);
    std::shared_ptr<const engine::Template> GetFoodBuildingModel(int buildingIndex, int level);
    // The level-up transactions: with a cost row for the building's level and
    // gold and bricks enough, both are spent, the level and the coefficient rise
    // and the record is saved once, as one change; true when it happened.
    bool FunBuildingLevelUp(int index);
    bool FoodBuildingLevelUp(int index);
    bool PlaygroundRedPoint();
    // The park's two modes (the camera moves between its two views).
    void SwitchToBuildingStatus();
    void SwitchToStartStatus();
    // Shows the character's layers and switches to the main frame.
    void ShowPlayer();
    engine::Routine ShowPlayerCoroutine();
    // Adds or removes the "Player" and "Equip" layers of the main camera.
    void SetRoleLayersShown(bool shown);
    // The message box that offers the shop when a building is too dear: its gold
    // page when gold is short, else its brick page.
    void OfferShopForBuilding(bool goldShort);
    // Opens the shop frame on a page (1 gold, 3 bricks); the page waits in shopPage.
    void OpenShop(int page);
    int shopPage = 1;

    // --- character growth: equipment, pets, roles ---
    // CurEquipID: the item selected in the growth frames. SelectEquip is the
    // write: a new value is stored and, while someone listens to onEquipChanged,
    // an owned item is worn (taking off its part type's worn item, saved) and the
    // event is raised (also for a locked item being tried on). SetCurEquipID
    // only stores.
    int CurEquipID() const { return curEquipID; }
    void SelectEquip(int id);
    void SetCurEquipID(int equipID) { curEquipID = equipID; }
    std::vector<EquipInfo*> GetEquipInfo();
    EquipInfo* GetEquipInfo(int id);
    EquipInfo* GetEquipInfo(ItemClipID id);
    std::vector<EquipInfo*> GetEquipInfoByType(int type);
    std::vector<EquipInfo*> GetSuitInfo(int suitID);
    bool IsEquipAllSuit(int suitID);
    int GetEquipSkillPrice(int level);
    int GetTotalSkillCount(int id);
    bool EquipRedPoint();
    void EquipAll(engine::Node* role);
    void RemoveAllEquip(engine::Node* role);
    // Dresses the role with item CurEquipID; the new model or null.
    engine::Node* EquipSingle(engine::Node* role);
    // Owns and wears an item without taking its price (the caller pays); saves
    // only with needSave. The EquipInfo form never saves.
    void BuyEquip(int id, bool needSave);
    void BuyEquip(EquipInfo& info);
    // The fitting room's single purchase once confirmed: an item already owned
    // (a second tap on the same confirmation) or a price the player cannot pay
    // changes nothing and answers false; else owns and wears it, takes the price
    // (one save holds both) and raises onEquipChanged.
    bool PurchaseEquip(int id);
    void OnEquipChanged();
    // One level of the item's skill for its row's price in skill clips.
    void LevelUpEquipSkill(int equipID, int id);
    // Why the grow-up frame refuses a level-up: the tip's text key, or "" when it may.
    std::string EquipLevelUpRefusal(int equipID);

    const std::vector<std::shared_ptr<const engine::Template>>& GetAllPetModels();
    PetInfo* GetPetInfo(int id);
    int GetTotalPetCount(int id);
    int GetPetSkillPrice(int level);
    void SetPetUnlock(int id, int price);
    void LevelUpPetSkill(int petID, ItemClipID id);
    bool isPetUnlock(int id);
    bool IsFreeLotteryRewardReceived();
    void SetFreeLotteryRewardReceived(bool value);
    // Today's free draw, credited; none when it was taken today or nothing could be drawn.
    std::optional<Reward> GetPetFreeLotteryReward();
    // A paid draw: the diamonds are taken only once a prize was drawn; none (and
    // nothing taken) when the table yields none or the diamonds do not suffice.
    std::optional<Reward> GetPetPayLotteryReward(int diamond);
    bool PetRedPoint();
    bool CheckPetRedPoint();

    std::shared_ptr<const engine::Template> GetCurRoleModel();
    const std::vector<std::shared_ptr<const engine::Template>>& GetAllRoleModels();
    // Puts the current role into the scene (at the scene's node "RoleAnchor"
    // when it has one), dressed, with its pet when that pet is owned, and makes
    // it the camera's target and the current player. The new role, or null.
    engine::Node* SwitchRole();
    // The pet model placed under the current role by SwitchRole, or null.
    engine::Node* CurPetModel() const;

  private:
    void GoToScene(const char* scene, std::function<void()> completion, std::function<void()> onLoaded);
    engine::Routine WaitForScene(std::shared_ptr<engine::AsyncOperation> op);
    engine::Routine DelayedSound(AudioID id);
    bool isInstance_ = false;
    bool sceneChanging_ = false;
    // The park: one level-up as one saved change of the record.
    bool BuildingLevelUp(bool fun, int index);
    engine::Routine DelayedShowPlayer();
    engine::Ref<engine::Node> petModel_;
};
