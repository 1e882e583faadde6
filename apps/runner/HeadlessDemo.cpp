/*
 * Plays a run by queuing seeded finger swipes and logs what the runner and the track then do. The
 * constructor adds the object to the engine's systems, EndFrame works at the end of a frame, and
 * Finish sums up. EndFrame polls: it compares the game's present state with the values kept from
 * the previous playing frame, and turns differences into printed lines and counts. A swipe and the
 * lane change it may cause are therefore counted separately. Finish must be called while the game
 * objects still exist.
 */
#include "apps/runner/HeadlessDemo.h"

#include <fmt/format.h>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/InputSystem.h"
#include "run/runner/PlayerController.h"
#include "run/track/PatternController.h"

using namespace engine;

namespace {
const char* LaneName(Position p) {
    switch (p) {
        case Position::Left:
            return "Left";
        case Position::Middle:
            return "Middle";
        case Position::Right:
            return "Right";
    }
    return "?";
}
const char* ThemeName(int theme) {
    return PatternName(static_cast<PatternID>(theme));
}
constexpr int kSwipeEvery = 45;  // frames between two swipes: 1.5 s at 30 frames per second
}  // namespace

HeadlessDemo::HeadlessDemo(Engine& engine, uint64_t seed, std::ostream& out)
    : engine_(engine), rng_(seed, 0x5eed), watcher_(engine), out_(out) {
    // The queued swipes are the only steering wanted here; the watcher counts hits and deaths for
    // the summary.
    watcher_.steering = false;
    // A death ends the run: the revive offer is declined and the result frame ends the game.
    watcher_.revive = Autopilot::Revive::Never;
    watcher_.quitAtRunEnd = true;
    engine_.AddSystem(this);
}

HeadlessDemo::~HeadlessDemo() {
    // AddSystem was given a plain pointer to this object, so it is taken out before the object
    // dies. The engine must outlive the demo.
    engine_.RemoveSystem(this);
}

void HeadlessDemo::EndFrame() {
    GameManager* gm = GameManager::Instance();
    PlayerController* runner = gm ? gm->playerCtrl.Get() : nullptr;
    PatternController* track = PatternController::Instance();
    if (!gm || !runner || !gm->isPlaying) return;
    const int64_t frame = engine_.GetTime().frameCount;
    const glm::vec3 pos = runner->GetNode()->Position();

    // The first playing frame stores the starting values, so the comparisons below don't report
    // them as changes. Nothing clears started_, so the counts run on if play stops and resumes.
    if (!started_) {
        started_ = true;
        startFrame_ = frame;
        startTime_ = engine_.GetTime().time;
        nextSwipe_ = frame + kSwipeEvery;
        lane_ = runner->positionStand;
        status_ = runner->playerStatus;
        theme_ = track ? track->curPatternID : 0;
        lastFloorZ_ = track ? track->posFloorLast.z : 0.0f;
        out_ << fmt::format("demo: frame {} run started: z {:.2f}, lane {}, speed {:.1f}, theme {}\n", frame,
                            pos.z, LaneName(lane_), gm->speed, ThemeName(theme_));
    }

    // A due swipe waits until the runner is past z 1. nextSwipe_ stays as it is meanwhile, so the
    // swipe comes on the first playing frame beyond that.
    if (frame >= nextSwipe_ && pos.z > 1.0f) {
        // Lane changes twice as often as jumps or rolls; a swipe of 200 px over 4 frames.
        static const DirectionInput kDirections[] = {DirectionInput::Left, DirectionInput::Right,
                                                     DirectionInput::Left, DirectionInput::Right,
                                                     DirectionInput::Up,   DirectionInput::Down};
        // The index runs from 0 to 5. One number is drawn per swipe, not per frame, so waiting
        // does not shift the sequence of directions.
        DirectionInput d = kDirections[rng_.Range(0, 6)];
        const glm::vec2 from(360.0f, 640.0f);
        glm::vec2 to = from;
        const char* name = "";
        switch (d) {
            case DirectionInput::Left:
                to.x -= 200;
                name = "Left";
                break;
            case DirectionInput::Right:
                to.x += 200;
                name = "Right";
                break;
            case DirectionInput::Up:
                to.y += 200;
                name = "Up";
                break;
            default:
                to.y -= 200;
                name = "Down";
                break;
        }
        // The current frame is already ending, so the swipe is queued to begin in the next one.
        InputSystem::Instance().QueueSwipe(frame + 1, from, to, 4, InputSystem::Pointer::Finger);
        ++swipes_;
        out_ << fmt::format("demo: frame {} swipe {}\n", frame, name);
        nextSwipe_ = frame + kSwipeEvery;
    }

    if (runner->positionStand != lane_) {
        ++laneChanges_;
        out_ << fmt::format("demo: frame {} lane {} -> {} at z {:.2f}\n", frame, LaneName(lane_),
                            LaneName(runner->positionStand), pos.z);
        lane_ = runner->positionStand;
    }
    // Only a change into JumpUp or Roll counts. Other changes just update status_, so that the
    // next jump or roll shows up as a new one.
    if (runner->playerStatus != status_) {
        if (runner->playerStatus == AniStatus::JumpUp) {
            ++jumps_;
            out_ << fmt::format("demo: frame {} jump at z {:.2f}\n", frame, pos.z);
        } else if (runner->playerStatus == AniStatus::Roll) {
            ++rolls_;
            out_ << fmt::format("demo: frame {} roll at z {:.2f}\n", frame, pos.z);
        }
        status_ = runner->playerStatus;
    }
    if (track) {
        // The starter placement leaves the next floor's place at 160; every recycling moves it 32 on.
        if (track->posFloorLast.z > lastFloorZ_ && lastFloorZ_ >= 160.0f) {
            ++recyclings_;
            // With a step of 32, a move from 160 to 192 is logged as 192 - 32 = 160.
            out_ << fmt::format("demo: frame {} floor recycled to z {:.0f} (runner at z {:.2f})\n", frame,
                                track->posFloorLast.z - track->nextPosFloor, pos.z);
        }
        lastFloorZ_ = track->posFloorLast.z;
        if (track->curPatternID != theme_) {
            ++themeSwitches_;
            out_ << fmt::format("demo: frame {} theme {} -> {}\n", frame, ThemeName(theme_),
                                ThemeName(track->curPatternID));
            theme_ = track->curPatternID;
        }
    }
    // 150 frames are 5 s at 30 frames per second. The start frame is left out because the line
    // above has already given its position.
    if ((frame - startFrame_) % 150 == 0 && frame != startFrame_)
        out_ << fmt::format("demo: frame {} z {:.2f} x {:.2f} y {:.2f} lane {}\n", frame, pos.z, pos.x, pos.y,
                            LaneName(lane_));
}

void HeadlessDemo::Finish() {
    GameManager* gm = GameManager::Instance();
    PlayerController* runner = gm ? gm->playerCtrl.Get() : nullptr;
    PatternController* track = PatternController::Instance();
    // A runner is only found through gm, so this test covers gm too. Position, coins and score are
    // read now, not remembered from the run.
    if (!started_ || !runner) {
        out_ << "demo: no run was played\n";
        return;
    }
    const double seconds = engine_.GetTime().time - startTime_;
    out_ << fmt::format(
        "demo: run of {:.1f} s: z {:.2f}, {} swipes, {} lane changes, {} jumps, {} rolls, {} recyclings, "
        "{} theme switches, theme {}, {} coins, score {:.0f}, {} hits, {} deaths\n",
        seconds, runner->GetNode()->Position().z, swipes_, laneChanges_, jumps_, rolls_, recyclings_,
        themeSwitches_, ThemeName(track ? track->curPatternID : 0), gm->gold, gm->score, watcher_.hits,
        watcher_.deaths);
    out_.flush();
}
