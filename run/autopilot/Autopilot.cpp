/*
 * Plays the run through queued keys and taps, and counts what happens to the runner. Once a frame
 * EndFrame first compares the runner's numbers with those of the frame before, then, while a run
 * is on and life is left, picks at most one key from the items ahead, and last handles the revive
 * offer and the quit. Input is queued for the next frame, so a decision shows its effect only
 * later. Totals add up until they are written out as JSON.
 */
#include "run/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "run/items/ItemColumnGold.h"
#include "run/items/ItemColumnScore.h"
#include "run/items/ItemGold.h"
#include "run/items/ItemScore.h"
#include "run/items/Obstacle.h"
#include "run/items/PowerUpItem.h"
#include "run/runner/PlayerController.h"
#include "run/track/PatternController.h"
#include "run/frames/ResultFrameWrapper.h"
#include "run/frames/RunFrameWrapper.h"
#include "platform/ui/EventSystem.h"
#include "ui/GuiController.h"

using namespace engine;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kHorizon = 48.0f;      // how far ahead the pilot looks
constexpr float kCoinHorizon = 28.0f;  // how far ahead coins draw it
constexpr float kRunnerRadius = 0.3f;
constexpr float kJumpableTop = 1.0f;  // a barrier no higher than this is jumped
// Seconds ahead at which a barrier is jumped and a bar rolled under: the jump is
// highest 0.4 s after take-off, the roll lasts about half a second.
constexpr float kJumpLead = 0.26f;
// Both leads are multiplied by the speed: at 10 units a second a jump is pressed from 2.6 units
// away, a roll from 2.
constexpr float kRollLead = 0.2f;
constexpr int kLaneSettleFrames = 4;

// The autopilot of an engine context, for the state line of the scenario runner.
struct CurrentPilot {
    Autopilot* pilot = nullptr;
};
// The order must match the timers array in Watch, which shares its index; the names become keys in
// the summary.
const char* const kPowerUpNames[6] = {"doubleGold", "doubleScore", "invincible", "magnet", "fly", "highJump"};

// Lanes are numbered 0 to 2 by rising x. The edges belong to the middle: 0.9 gives 1, 0.95 gives
// 2.
int LaneOf(float x) {
    if (x < -0.9f) return 0;
    if (x > 0.9f) return 2;
    return 1;
}

enum class Kind { Jump, Roll, Block };

}  // namespace

Autopilot::Autopilot(Engine& engine) : engine_(engine) {
    // The size reserved is also the limit: Spotted adds nothing beyond the capacity, so the list
    // does not grow during a run.
    spotted_.reserve(256);
    engine_.AddSystem(this);
    engine_.Singleton<CurrentPilot>().pilot = this;
}

const Autopilot* Autopilot::Current() {
    return engine::Engine::Current().Singleton<CurrentPilot>().pilot;
}

Autopilot::~Autopilot() {
    engine_.RemoveSystem(this);
    // An autopilot made later in the same context must stay reachable, so only our own pointer is
    // cleared.
    if (engine_.Singleton<CurrentPilot>().pilot == this) engine_.Singleton<CurrentPilot>().pilot = nullptr;
}

// Resets what frames are compared against, not the public totals. The spotted list holds item
// addresses, so a reused item left in it would pass as already seen.
void Autopilot::Forget() {
    spotted_.clear();
    for (float& t : timers_)
        t = 0.0f;
    dead_ = false;
    touchTimes_ = 0;
    life_ = 0.0f;
    lastPress_ = -100;
}

// Watch still runs when life is 0, so that the death is recorded; Steer does not.
void Autopilot::EndFrame() {
    GameManager* gm = GameManager::Instance();
    PlayerController* runner = gm ? gm->playerCtrl.Get() : nullptr;
    if (!gm || !runner) return;
    PatternController* track = PatternController::Instance();
    if (gm->isPlaying) ++framesPlayed;
    Watch(*runner, track);
    if (steering && track && gm->isPlaying && gm->life > 0.0f) Steer(*runner, *track);
    AnswerRevive();
    if (quitAtRunEnd && GuiController::Instance().CurFrameID() == GuiFrameID::ResultFrameWrapper)
        Application::Quit();
}

void Autopilot::TapElement(const char* name) {
    RunFrameWrapper* frame = RunFrameWrapper::Current();
    if (!frame) return;
    Node* node = frame->GetNode()->FindDeep(name);
    glm::vec2 centre;
    if (!node || !EventSystem::ScreenCenterOf(node, centre)) return;
    InputSystem::Instance().QueueTap(engine_.GetTime().frameCount + 1, centre);
}

// Answers each offer once: answered_ stays set while the offer is shown and is cleared with the
// frame count when it goes, so the next offer gets its own wait.
void Autopilot::AnswerRevive() {
    RunFrameWrapper* frame = RunFrameWrapper::Current();
    if (!frame || !frame->RevivalShown()) {
        offerFrames_ = 0;
        answered_ = false;
        return;
    }
    // Half a second to read the offer (and hear whether an advert is ready).
    if (revive == Revive::Leave || answered_ || ++offerFrames_ < 15) return;
    answered_ = true;
    GameManager* gm = GameManager::Instance();
    // Each way needs a different setting, so at most one holds; if neither does, the close button
    // is tapped and revives stays as it was.
    const bool buy = revive == Revive::Diamonds && gm &&
                     gm->TotalDiamond() >= RunFrameWrapper::GetRevivalDiamond(frame->revivalCount);
    const bool advert = revive == Revive::Advert && !frame->FreeRevivalMasked();
    if (buy || advert) ++revives;
    TapElement(buy ? "RevivalBuyBtn" : advert ? "RevivalFreeBtn" : "CloseRevivalTip");
}

// Finds events by comparing this frame with the last, so a kept value may be overwritten only
// after its test. The shield test has to read timers_[2] before the loop replaces it.
void Autopilot::Watch(PlayerController& runner, PatternController* track) {
    GameManager* gm = GameManager::Instance();
    // A shield used up by a hit goes at once instead of running down.
    const bool shieldGone = timers_[2] > 0.2f && runner.TimeInvincible <= 0.0f;
    const float timers[6] = {runner.TimeDoubleGold, runner.TimeDoubleScore, runner.TimeInvincible,
                             runner.timeMagnet,     runner.TimeFly,         runner.timeJump};
    for (int i = 0; i < 6; ++i) {
        // A pickup sets its timer afresh: it jumps up.
        if (timers[i] > timers_[i] + 0.5f) {
            ++powerUps[kPowerUpNames[i]];
            float& longest = powerUpSeconds[kPowerUpNames[i]];
            longest = std::max(longest, timers[i]);
        }
        timers_[i] = timers[i];
    }
    if (!gm->isPlaying) {
        // Outside a run the kept life just follows, so life set anew between runs is not taken for
        // a loss.
        life_ = gm->life;
        return;
    }
    if (gm->life < life_) ++hits;
    if (runner.touchTimes > touchTimes_) ++hits;
    if (shieldGone) ++hits;
    touchTimes_ = runner.touchTimes;
    // A death counts once however many frames life stays at 0. The flag is cleared when life is
    // back above 0, so dying after a revival counts again.
    if (gm->life <= 0.0f && !dead_) {
        dead_ = true;
        ++deaths;
        Death d;
        d.z = runner.GetNode()->Position().z;
        if (track) {
            d.theme = track->curPatternID;
            // The floor under the runner gives the pattern. Its range is half open, so the seam
            // belongs to the floor ahead; if no floor contains z, pattern stays -1.
            for (const auto* floor : track->queneFloor[static_cast<size_t>(track->curPatternID)]) {
                const Node* f = floor->floorObj.Get();
                if (f && d.z >= f->Position().z && d.z < f->Position().z + track->nextPosFloor)
                    d.pattern = floor->patternIndex;
            }
        }
        deathsAt.push_back(d);
    }
    if (gm->life > 0.0f) dead_ = false;
    life_ = gm->life;
}

// With speed 20 and a reaction time of 0.25 s the reach is 5: an item first met at 6 is remembered
// and still counts at 2, while one first met at 4 is refused. With the list full a far item passes
// but is not remembered.
bool Autopilot::Spotted(const Item* item, float dz, float reach) {
    if (std::find(spotted_.begin(), spotted_.end(), item) != spotted_.end()) return true;
    if (dz < reach) return false;  // came into view too near: a person would not react
    if (spotted_.size() < spotted_.capacity()) spotted_.push_back(item);
    return true;
}

void Autopilot::Press(int key) {
    const int64_t frame = engine_.GetTime().frameCount;
    InputSystem::Instance().QueueKeyPress(frame + 1, static_cast<KeyCode>(key));
}

void Autopilot::Steer(PlayerController& runner, PatternController& track) {
    GameManager* gm = GameManager::Instance();
    const Node* me = runner.GetNode();
    const glm::vec3 pos = me->Position();
    const float v = std::max(gm->speed, 1.0f);
    const float front = pos.z + kRunnerRadius;
    const float reach = v * reactionTime;
    const int64_t frame = engine_.GetTime().frameCount;

    // Forget what is behind.
    spotted_.erase(std::remove_if(spotted_.begin(), spotted_.end(),
                                  [&](const Item* it) {
                                      // An item switched off is dropped too, so it must be spotted
                                      // anew if it appears again. The limit of 4 behind lies
                                      // outside the 3 scanned below; otherwise an obstacle beside
                                      // the runner would be forgotten and then refused as too
                                      // near.
                                      return !it->GetNode()->ActiveInHierarchy() ||
                                             it->GetNode()->Position().z < pos.z - 4.0f;
                                  }),
                   spotted_.end());

    float blockAt[3] = {kInf, kInf, kInf};  // nearest front of something to go round
    // Unlike blockAt, which is held at 0 or more, this goes negative while the runner is over or
    // under the hurdle.
    float hurdleAt[3] = {kInf, kInf, kInf};
    Kind hurdleKind[3] = {Kind::Jump, Kind::Jump, Kind::Jump};
    bool sideBusy[3] = {false, false, false};
    bool passing[3] = {false, false, false};
    float coins[3] = {0, 0, 0};
    const bool flying = runner.TimeFly > 0.0f;
    // The z window a lane change sweeps: the capsule crosses into the next lane
    // within about five frames.
    const float sideFrom = -1.2f;
    const float sideTo = v * 0.3f + 1.2f;

    for (const auto* floor : track.queneFloor[static_cast<size_t>(track.curPatternID)]) {
        for (const Ref<Item>& ref : floor->getItem) {
            const Item* item = ref.Get();
            if (!item || !item->GetNode()->ActiveInHierarchy()) continue;
            const Node* node = item->GetNode();
            const glm::vec3 p = node->Position();
            if (p.z < pos.z - 3.0f || p.z > pos.z + kHorizon) continue;
            if (!Spotted(item, p.z - front, reach)) continue;
            const int lane = LaneOf(p.x);
            if (const auto* obstacle = dynamic_cast<const Obstacle*>(item)) {
                if (flying) continue;
                const Collider* body = node->GetComponent<Collider>();
                const Aabb box = body ? body->Bounds() : Aabb{p - glm::vec3(0.6f), p + glm::vec3(0.6f)};
                // Distances run from the capsule's ends: with the runner at z 10 and a box from 12
                // to 13, nearZ is 1.7 and farZ 3.3.
                float nearZ = box.min.z - front;
                const float farZ = box.max.z - (pos.z - kRunnerRadius);
                if (farZ < 0.0f) continue;  // passed
                Kind kind = obstacle->needRoll          ? Kind::Roll
                            : box.max.y <= kJumpableTop ? Kind::Jump
                                                        : Kind::Block;
                if (obstacle->moveSpeed > 0.0f) {
                    // It will come at the runner: its lane is closed over its whole way.
                    kind = Kind::Block;
                    // A speed of 5 for 2 s brings the near edge 10 units closer.
                    nearZ -= obstacle->moveSpeed * obstacle->moveTime;
                }
                if (nearZ < sideTo && farZ > sideFrom) {
                    sideBusy[lane] = true;
                    // Leaving a lane while passing over or under something in it
                    // runs into its side.
                    if (kind != Kind::Block) passing[lane] = true;
                }
                if (kind == Kind::Block) {
                    blockAt[lane] = std::min(blockAt[lane], std::max(nearZ, 0.0f));
                } else if (nearZ < hurdleAt[lane]) {
                    hurdleAt[lane] = nearZ;
                    hurdleKind[lane] = kind;
                }
                continue;
            }
            const float dz = p.z - pos.z;
            if (dz < 0.0f || dz > kCoinHorizon) continue;
            // The weights are small beside laneValue's 10 points per free unit, so they mainly
            // choose between lanes that are equally open.
            if (dynamic_cast<const ItemColumnGold*>(item) || dynamic_cast<const ItemColumnScore*>(item))
                coins[lane] += 5.0f;
            else if (dynamic_cast<const ItemGold*>(item) || dynamic_cast<const ItemScore*>(item))
                coins[lane] += 1.0f;
            else if (dynamic_cast<const PowerUpItem*>(item))
                coins[lane] += 3.0f;
        }
    }

    const int cur = static_cast<int>(runner.positionStand);
    const int here = LaneOf(pos.x);
    const CharacterController* cc = runner.Capsule();
    const bool grounded = cc && cc->IsGrounded();

    // Over barriers and under bars in the lane the runner is in or heading for.
    for (int lane : {cur, here}) {
        const float d = hurdleAt[lane];
        if (d == kInf || d < -0.4f) continue;
        // The test for rising keeps a jump that has begun from getting a second press.
        if (hurdleKind[lane] == Kind::Jump && d <= v * kJumpLead && grounded && runner.moveDir.y <= 0.0f) {
            Press(static_cast<int>(KeyCode::UpArrow));
            return;
        }
        if (hurdleKind[lane] == Kind::Roll && d <= v * kRollLead && !runner.isRoll) {
            Press(static_cast<int>(KeyCode::DownArrow));
            return;
        }
    }

    // A press takes a while to show in cur and here. Waiting four frames, and until the body is in
    // the chosen lane, keeps one decision from being sent twice.
    if (frame - lastPress_ < kLaneSettleFrames || here != cur) return;
    // Time needed to see a block, move out and clear it.
    const float need = v * 0.45f + 2.5f;
    auto canStep = [&](int to) { return to >= 0 && to <= 2 && !sideBusy[to] && !passing[cur]; };
    auto laneValue = [&](int lane) {
        // A lane open for 48 units scores 480; one blocked at 20 with 3 coins and a hurdle scores
        // 200 + 3 - 2 = 201.
        const float free = std::min(blockAt[lane], kHorizon);
        return free * 10.0f + coins[lane] - (hurdleAt[lane] < kHorizon ? 2.0f : 0.0f);
    };
    int best = cur;
    float bestValue = laneValue(cur);
    for (int lane = 0; lane < 3; ++lane) {
        if (lane == cur) continue;
        // Two lanes over goes through the middle, which must stay open meanwhile.
        if (std::abs(lane - cur) == 2 && blockAt[1] < need * 1.5f) continue;
        const float value = laneValue(lane) - static_cast<float>(std::abs(lane - cur)) * 1.5f;
        // Leave a lane that stays open only for something clearly better.
        const float margin = blockAt[cur] < need * 1.6f ? 0.0f : 3.0f;
        // From an open middle lane worth 480, a side lane just as open with 4 coins gives 482.5
        // and is refused, as it must beat 483; with 5 coins it gives 483.5 and wins.
        if (value > bestValue + margin) {
            best = lane;
            bestValue = value;
        }
    }
    if (best == cur) return;
    // A move of two lanes is sent as one step, and the second is decided anew once the first has
    // settled. If the step is barred, no key is sent and the next frame decides again.
    const int step = best > cur ? cur + 1 : cur - 1;
    if (!canStep(step)) return;
    lastPress_ = frame;
    Press(static_cast<int>(best > cur ? KeyCode::RightArrow : KeyCode::LeftArrow));
}

// The brace opened first is closed only at the end, so the parts in between bring their own
// commas. Without a game manager distance, gold and score are 0 and the totals at the end are left
// out.
std::string Autopilot::SummaryJson(int64_t frames) const {
    GameManager* gm = GameManager::Instance();
    std::string out =
        fmt::format(R"({{"frames":{},"distance":{:.2f},"gold":{},"score":{:.0f},"hits":{},"deaths":{})",
                    frames, gm ? gm->distance : 0.0f, gm ? gm->gold : 0, gm ? gm->score : 0.0f, hits, deaths);
    out += R"(,"deathsAt":[)";
    for (size_t i = 0; i < deathsAt.size(); ++i) {
        const Death& d = deathsAt[i];
        out += fmt::format(R"({}{{"pattern":{},"theme":"{}","z":{:.2f}}})", i ? "," : "", d.pattern,
                           PatternName(static_cast<PatternID>(d.theme)), d.z);
    }
    out += R"(],"powerUps":{)";
    bool first = true;
    for (const auto& [name, count] : powerUps) {
        out += fmt::format(R"({}"{}":{})", first ? "" : ",", name, count);
        first = false;
    }
    out += R"(},"powerUpSeconds":{)";
    first = true;
    for (const auto& [name, seconds] : powerUpSeconds) {
        out += fmt::format(R"({}"{}":{:.2f})", first ? "" : ",", name, seconds);
        first = false;
    }
    out += "}";
    // The run's end: what the result frame credited, the best score and the record's currencies.
    const auto* result = dynamic_cast<const ResultFrameWrapper*>(gm ? gm->GetFrameWrapper() : nullptr);
    // A null here, rather than 0, says that the current frame is not the result frame.
    out += fmt::format(R"(,"revives":{},"resultGold":{},"resultScore":{})", revives,
                       result ? std::to_string(result->resultGold) : "null",
                       result ? std::to_string(result->resultScore) : "null");
    if (gm)
        out += fmt::format(R"(,"HighestScore":{},"TotalGold":{},"TotalDiamond":{},"TotalBrick":{})",
                           gm->HighestScore(), gm->TotalGold(), gm->TotalDiamond(), gm->TotalBrick());
    out += "}";
    return out;
}
