#include "core/GameManager.h"

#include <filesystem>

#include "core/AudioController.h"
#include "core/GameBoot.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "run/camera/CameraController.h"
#include "run/runner/PlayerController.h"

using namespace engine;

namespace {
// The manager of this engine context; a Ref, so it reads as null once destroyed.
struct ManagerSlot {
    Ref<GameManager> manager;
};
}  // namespace

GameManager* GameManager::Instance() {
    return Engine::Current().Singleton<ManagerSlot>().manager.Get();
}

void GameManager::Awake() {
    auto& slot = Engine::Current().Singleton<ManagerSlot>();
    if (slot.manager && slot.manager.Get() != this) {
        // The login scene was loaded again: the first manager stays in charge.
        Engine::Current().Destroy(GetNode());
        SetEnabled(false);
        return;
    }
    slot.manager = this;
    isInstance_ = true;
    Application::SetScreenSleep(false);
    Application::SetTargetFrameRate(30);
    CurLanguageID = CheckLanguage();
    // The controllers that exist, in their fixed order.
    cameraCtrl = &CameraController::Instance();
    audioCtrl = &AudioController::Instance();
}

void GameManager::Start() {
    if (!isInstance_) return;
    Engine::Current().Scenes().DontDestroyOnLoad(GetNode());
    isPlaying = false;
}

void GameManager::OnDestroy() {
    if (!isInstance_) return;
    auto& slot = Engine::Current().Singleton<ManagerSlot>();
    if (slot.manager.Get() == this) slot.manager.Reset();
}

LanguageID GameManager::CheckLanguage() const {
    return Application::GetSystemLanguage() == SystemLanguage::Chinese ? LanguageID::Chinese
                                                                       : LanguageID::English;
}

void GameManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) onBackPressed.Raise();
    if (Input::GetKeyDown(KeyCode::P)) {
        // Debugging screenshots go into the data folder as 1.png, 2.png, ...,
        // after those earlier runs left there: none is overwritten.
        std::string path;
        std::error_code ec;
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
    if (const int park = GameBoot::ParkOverride(); park >= 0) return park;
    return PlayerPrefs::GetInt("CurPark", 0);
}
void GameManager::SetCurPark(int v) {
    GameBoot::SetParkOverride(-1);  // the player's own choice from here on
    PlayerPrefs::SetInt("CurPark", v);
}

// --- scene changes ----------------------------------------------------------

void GameManager::GoToScene(const char* scene, std::function<void()> completion,
                            std::function<void()> onLoaded) {
    onLoadingCompleted = std::move(completion);
    auto op = Engine::Current().Scenes().LoadSceneAsync(scene);
    op->allowSceneActivation = true;
    // The done step runs as the scene becomes active, before its controllers
    // start raising the loading percentage.
    op->completed = std::move(onLoaded);
    StartCoroutine(WaitForScene(op));
}

Routine GameManager::WaitForScene(std::shared_ptr<AsyncOperation> op) {
    while (!op->isDone)
        co_await NextFrame();
    // The scene's controller raises LoadingPercent as it builds; the scene change
    // completes the first time it is exactly 100.
    while (LoadingPercent != 100.0f)
        co_await NextFrame();
    if (onLoadingCompleted) onLoadingCompleted();
}

void GameManager::GoToPlayground(bool /*isLogin*/) {
    Log::Info("GoToPlayground");
    GoToScene(
        "ScenePlayground", [this] { OnPlaygroundStart(); }, [this] { LoadingPercent = 0; });
}

void GameManager::GoToParkour() {
    GoToScene(
        "SceneParkour", [this] { OnParkourInit(); },
        [this] {
            LoadingPercent = 0;
            patternCtrl = nullptr;
        });
}

void GameManager::GoToRace() {
    GoToScene(
        "SceneRace", [this] { OnRaceInit(); }, [this] { LoadingPercent = 0; });
}

void GameManager::OnParkourInit() {
    // The run scene's character is the current role model.
    if (Node* player = Engine::Current().Scenes().FindWithTag("Player")) {
        playerCtrl = player->GetComponent<PlayerController>();
        cameraCtrl->target = player;
    }
    cameraCtrl->InitMainCamera();
    audioCtrl->InitBackgroundMusic();
    if (autoStartRun) {
        speed = 8.0f;
        OnReset();
    }
}

void GameManager::OnPlaygroundStart() {
    cameraCtrl->InitMainCamera();
    audioCtrl->InitBackgroundMusic();
}

void GameManager::OnRaceInit() {
    cameraCtrl->InitMainCamera();
    audioCtrl->InitBackgroundMusic();
}

// --- the run ----------------------------------------------------------------

void GameManager::OnReset() {
    distance = 0;
    gold = 0;
    score = 0;
    isPlaying = true;
    PropScoreCoefficient = PropGoldCoefficient = 0;
    life = starterLife;
    Time::SetTimeScale(1.0f);
    if (playerCtrl) playerCtrl->TimeDoor = 60.0f;
    if (patternCtrl) patternCtrl->OnReset();
    if (playerCtrl) playerCtrl->OnReset();
    cameraCtrl->OnReset();
}

// --- track operations -------------------------------------------------------

int GameManager::CurItemIndex() {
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

void GameManager::RaisePlayerDead() {
    if (!onPlayerDead.Empty()) onPlayerDead.Raise();
}

// --- sound ------------------------------------------------------------------

void GameManager::PlaySound(AudioID id) {
    if (!audioCtrl || !audioCtrl->MusicEffect()) return;
    StartCoroutine(DelayedSound(id));
}

Routine GameManager::DelayedSound(AudioID id) {
    co_await NextFrame();
    const AudioClip& clip = audioCtrl->GetAudio(id);
    Node* camera = cameraCtrl ? cameraCtrl->MainCamera() : nullptr;
    if (clip.IsValid() && camera) {
        AudioSystem::Current().Backend().PlayOneShot(clip, camera->Position());
    } else if (!clip.IsValid()) {
        Log::Debug("audio is null");
        if (camera)
            Log::Debug("MainCamera is not null");
        else
            Log::Debug("MainCamera is null");
    } else {
        Log::Debug("audio is not null");
    }
}
