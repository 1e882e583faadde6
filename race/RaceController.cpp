#include "race/RaceController.h"

#include <cmath>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/LanguageController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "race/RaceOpponents.h"
#include "race/RacePlayer.h"
#include "race/RemoteApi.h"
#include "race/SprintLine.h"
#include "race/TrackController.h"
#include "run/camera/CameraController.h"

using namespace engine;

namespace {

RaceController* gInstance = nullptr;

// A text of the table in the player's language; without a manager (the race
// scene shown alone) in the system's language.
std::string RaceText(std::string_view key) {
    if (GameManager* gm = GameManager::Instance()) return gm->GetLanguage(key);
    const LanguageID id =
        Application::GetSystemLanguage() == SystemLanguage::Chinese ? LanguageID::Chinese : LanguageID::English;
    return LanguageController::Instance().GetLanguage(key, id);
}

// What the record service said, kept apart from the coroutine so that a reply
// arriving after the scene is gone writes into something still alive.
struct LoadState {
    bool done = false;
    bool ok = false;
    std::vector<RemoteApi::Record> records;
};

// The swipe's input from its angle, counter-clockwise from +x in degrees.
std::optional<VirtualInputType> SwipeInput(glm::vec2 d) {
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= 0.0f) {
        // A tap is no swipe: it gives no input (and never a roll).
        Log::Warning("input direction fail!");
        return std::nullopt;
    }
    float angle = std::asin(std::fabs(d.y) / length) * 180.0f / 3.14159265f;
    if (d.x < 0 && d.y >= 0) angle = 180.0f - angle;
    else if (d.x < 0 && d.y < 0) angle = 180.0f + angle;
    else if (d.x >= 0 && d.y < 0) angle = 360.0f - angle;
    if (angle <= 45.0f || angle >= 315.0f) return VirtualInputType::Right;
    if (angle < 135.0f) return VirtualInputType::Jump;
    if (angle <= 225.0f) return VirtualInputType::Left;
    return VirtualInputType::Roll;
}

}  // namespace

RaceController* RaceController::Instance() { return gInstance; }

void RaceController::Awake() {
    gInstance = this;
    if (autopilotByDefault) autopilot = true;
}

void RaceController::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
}

void RaceController::Start() {
    CameraController::Instance().InitMainCamera();
    RaceReady();
}

void RaceController::RaceReady() {
    if (prepare_.IsRunning()) StopCoroutine(prepare_);
    ++raceSerial;
    OnRaceReset();
    prepare_ = StartCoroutine(Prepare());
}

RacePlayer* RaceController::MakeRacePlayer(bool isMainPlayer, int look) {
    TrackController* track = TrackController::Instance();
    Node* node = Node::Create(isMainPlayer ? "RacePlayer" : "RaceOpponent", nullptr);
    auto* racer = node->AddComponent<RacePlayer>();
    racer->Make(track->Course(), setting, isMainPlayer, look);
    if (isMainPlayer) {
        racer->SetRoleName(RaceText("Text_00164"));
        CameraController::Instance().target = node;
    }
    return racer;
}

Routine RaceController::Prepare() {
    currentState = RaceState::Ready;
    countDown = -1;
    CameraController::Instance().OnResetRace();
    co_await NextFrame();
    TrackController* track = TrackController::Instance();
    if (!track || track->TrackCount() == 0) {
        Log::Error("the race has no race track");
        co_return;
    }
    const int index = fixedTrack >= 0 ? fixedTrack : Random::Range(0, track->TrackCount());
    track->BuildRaceTrack(index, Random::Generator().NextU32());
    co_await NextFrame();
    posEnd = track->Course().finishZ;

    for (RacePlayer* r : racePlayers) Engine::Current().Destroy(r->GetNode());
    racePlayers.clear();
    mainPlayer = nullptr;
    world_.Attach(track->Course());
    world_.ClearRacers();

    // The opponents' records: the service's, or the built-in ones.
    GameManager* gm = GameManager::Instance();
    const RaceTrackPattern& res = *track->CurrentTrack();
    auto load = std::make_shared<LoadState>();
    RemoteApi::LoadUserRecord(
        gm ? gm->UserID : std::string(), res.id,
        [load](const std::vector<RemoteApi::Record>& records) {
            load->records = records;
            load->ok = load->done = true;
        },
        [load](int err, const std::string& text) {
            Log::Info("load race records fail:{} {}", err, text);
            load->done = true;
        });
    // The condition holds a plain pointer: `load` keeps the state alive here,
    // and a copied shared pointer inside a co_await's temporary is released
    // twice by this compiler's coroutines.
    LoadState* state = load.get();
    co_await WaitUntil([state] { return state->done; });
    OnRecordsLoaded();
    const auto order = RaceOpponents::Shuffle(static_cast<int>(res.data.size()),
                                              [](int k) { return Random::Range(0, k); });
    const auto records = RaceOpponents::Choose(load->ok, load->records, res.data, order);

    for (int i = 0; i < 3; ++i) {
        if (i > 0) co_await WaitSeconds(Random::Range(1.0f, 2.0f));
        RacePlayer* racer = MakeRacePlayer(i == 0, i);
        if (i > 0) {
            racer->Sim().Record() = records[static_cast<size_t>(i - 1)];
            racer->Sim().Record().inputs.reserve(racer->Sim().Record().inputs.size() + 16);
            const std::string prefix = RaceText("Text_00165");
            racer->SetRoleName(fmt::format("{}{}", prefix, Random::Range(1000, 9999)));
            racer->SetTransparent(0.25f);
            racer->SetStartOffset(i == 1 ? -0.75f : 0.75f);
        }
        racer->Sim().RaceReady();
        racePlayers.push_back(racer);
        world_.AddRacer(&racer->Sim());
    }
    mainPlayer = racePlayers.front();
    posStart = mainPlayer->Sim().State().z;
    co_await WaitSeconds(1.0f);
    OnRaceReady();
    // The names are drawn flat on the screen layer and so always face the camera;
    // the move has nothing to turn.
    CameraController::Instance().MoveToRaceStart(nullptr, nullptr);
    co_await CountDown();
    RaceStart();
}

Routine RaceController::CountDown() {
    for (int n = 3; n >= 0; --n) {
        countDown = n;
        OnCountDown(n);
        if (n > 0) co_await WaitSeconds(1.0f);
    }
}

void RaceController::RaceStart() {
    for (RacePlayer* r : racePlayers) r->Sim().RaceStart();
    world_.Start();
    clock_.Reset();
    currentState = RaceState::Racing;
    OnRaceStart();
}

void RaceController::RaceEnd() {
    currentState = RaceState::Finish;
    for (RacePlayer* r : racePlayers) {
        if (!r->Sim().IsFinished()) {
            r->Sim().RaceEnd();
            Log::Info("remain Time{}", r->Sim().State().raceTime - r->Sim().State().currentFrame);
        }
    }
    OnRaceEnd();
}

bool RaceController::PlayerSprint() {
    if (!isRacing() || !mainPlayer || !mainPlayer->Sim().CanSprint()) return false;
    if (GameManager* gm = GameManager::Instance()) gm->PlaySound(AudioID::Sprint);
    mainPlayer->Sim().RecordInput(mainPlayer->Sim().State().currentFrame + 1, VirtualInputType::Sprint);
    return true;
}

bool RaceController::CheckEnd() const { return mainPlayer && mainPlayer->Sim().IsFinished(); }

void RaceController::ReadPlayerInput() {
    RacerSim& sim = mainPlayer->Sim();
    const int32_t target = sim.State().currentFrame + 1;
    // A sprint taken from the key or the autopilot shows the speed lines as the
    // sprint button does.
    auto record = [&](VirtualInputType in) {
        if (in == VirtualInputType::Sprint && sim.CanSprint()) SprintLine::Show();
        sim.RecordInput(target, in);
    };
    if (autopilot) {
        if (auto in = pilot_.Decide(sim, world_.MoverX())) record(*in);
        return;
    }
    static const std::pair<KeyCode, VirtualInputType> keys[] = {
        {KeyCode::LeftArrow, VirtualInputType::Left}, {KeyCode::RightArrow, VirtualInputType::Right},
        {KeyCode::UpArrow, VirtualInputType::Jump},   {KeyCode::DownArrow, VirtualInputType::Roll},
        {KeyCode::Q, VirtualInputType::Sprint},
    };
    for (const auto& [key, input] : keys) {
        if (Input::GetKeyDown(key)) {
            record(input);
            return;
        }
    }
    if (sim.State().z <= 0.0f || Input::TouchCount() == 0) return;
    const Touch& t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began) {
        touchActive_ = true;
        touchStart_ = t.position;
    } else if (t.phase == TouchPhase::Moved && touchActive_) {
        const glm::vec2 d = t.position - touchStart_;
        if (d.x * d.x + d.y * d.y >= 100.0f * 100.0f) {
            touchActive_ = false;
            if (auto in = SwipeInput(d)) sim.RecordInput(target, *in);
        }
    } else if (t.phase == TouchPhase::Ended && touchActive_) {
        touchActive_ = false;
        if (auto in = SwipeInput(t.position - touchStart_)) sim.RecordInput(target, *in);
    }
}

void RaceController::Update() {
    if (currentState != RaceState::Racing || !mainPlayer) return;
    if (CheckEnd()) {
        RaceEnd();
        return;
    }
    ReadPlayerInput();
    const int32_t due = clock_.Advance(Time::DeltaTime());
    for (int32_t k = 0; k < due && !CheckEnd(); ++k) world_.StepFrame();
    if (TrackController* track = TrackController::Instance()) track->MoveMovers(world_.MoverX());
    // The bodies take this frame's place now, so that the camera's late step
    // follows where the player is, not where it was a frame ago.
    for (RacePlayer* r : racePlayers) r->SyncBody();
}

void RaceController::LateUpdate() {
    // Behind and above the player's racer, as the run's camera follows its runner.
    if (currentState == RaceState::Racing) CameraController::Instance().OnLateUpdate(true);
}
