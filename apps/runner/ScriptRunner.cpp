/*
 * Plays a checked scenario script against the running game, a little at the end of each frame.
 * EndFrame keeps the place in the script and hands the current step to Run, which picks a branch
 * by the step's name and answers Done, Wait or Fail. A waiting step goes through Run again from
 * the top on the next frame; first_ marks its first call, so input is queued once and later calls
 * just watch the frame counter or a condition. Nothing plays until Attach. State supplies the
 * values for expect, the state step and failure reports.
 */
#include "apps/runner/ScriptRunner.h"

#include "apps/runner/state/OnlineState.h"
#include "apps/runner/state/EconomyState.h"
#include "apps/runner/state/HoldingsState.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ostream>

#include "apps/runner/state/RunState.h"
#include "apps/runner/state/ParkState.h"
#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "economy/AdsRewardPanel.h"
#include "online/DesktopHost.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderSystem.h"
#include "race/RaceController.h"
#include "run/autopilot/Autopilot.h"
#include "apps/runner/state/GrowthState.h"
#include "apps/runner/state/RaceState.h"
#include "ui/GuiController.h"
#include "ui/GuiFrameWrapper.h"
#include "ui/SaveFailFrameWrapper.h"

using namespace engine;
using json = nlohmann::ordered_json;

namespace {

// A swipe long enough for any swipe reader, over a few frames.
constexpr float kSwipeCanvasPixels = 400.0f;
constexpr int kSwipeFrames = 5;
// Drag and pinch share this count. The input they queue and the frame they end on are both worked
// out from it, so a change here keeps the two in step.
constexpr int kDragFrames = 10;

std::string FrameName(GuiFrameID id) {
    return std::string(EnumToName(id));
}

// Every scene's roots: the active scene's, then those kept across loads.
template <class F>
void ForEachRoot(F&& f) {
    SceneManager& scenes = Engine::Current().Scenes();
    for (Scene* s : {scenes.ActiveScene(), &scenes.PersistentScene()}) {
        // Without an active scene only the persistent roots are visited.
        if (!s) continue;
        for (size_t i = 0; i < s->RootCount(); ++i)
            f(s->Root(i));
    }
}

// Goes depth first, each node ahead of its children, so the matches come in tree order and "the
// first" or "the K-th" element means that order. An inactive node, or one about to be destroyed,
// cuts off its whole subtree. Matches are appended, so one list can gather the finds of several
// roots.
void CollectActive(Node* node, const std::string& name, std::vector<Node*>& out) {
    if (!node->ActiveInHierarchy() || node->IsDestroyPending()) return;
    if (node->Name() == name) out.push_back(node);
    for (size_t i = 0; i < node->ChildCount(); ++i)
        CollectActive(node->Child(i), name, out);
}

// The text an element shows: its own Text, else the first active one below it.
Text* TextOf(Node* node) {
    if (!node) return nullptr;
    if (auto* t = node->GetComponent<Text>()) return t;
    return node->GetComponentInChildren<Text>();
}

// "yyyy-MM-dd HH:mm:ss", as clock-set takes it.
std::string FormatClock(DateTime t) {
    // Rounding down, not toward zero, keeps the time of day positive for moments before the epoch
    // too.
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd(day);
    const std::chrono::hh_mm_ss hms(t - day);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()),
                  static_cast<long>(hms.seconds().count()));
    return buf;
}

// Borrows the JSON writer for its quotes and escapes, so a name holding a quote or a line break
// still reads as one piece in a message: a"b comes out as "a\"b".
std::string Quote(const std::string& s) {
    return json(s).dump();
}

}  // namespace

// Both streams are kept as references and must outlive the runner.
ScriptRunner::ScriptRunner(ScenarioScript script, bool headless, std::ostream& out, std::ostream& err)
    : script_(std::move(script)), headless_(headless), out_(out), err_(err) {}

ScriptRunner::~ScriptRunner() {
    Detach();
}

// Leaves next_ alone, so a second engine goes on where the first one stopped. Detaching first
// means the runner is never registered twice. restart_ has to be cleared: EndFrame returns before
// advancing while it is set, so the first finished step would be played again frame after frame.
void ScriptRunner::Attach(Engine& engine) {
    Detach();
    engine_ = &engine;
    restart_ = false;
    engine.AddSystem(this);
    playthrough_.Attach(engine);
}

// Must run while the engine still exists, since engine_ is a plain pointer that is used here. The
// autopilot goes first because it was built on that engine. With no engine attached the call does
// no harm, which lets Attach and the destructor make it unconditionally.
void ScriptRunner::Detach() {
    pilot_.reset();
    playthrough_.Detach();
    if (engine_) engine_->RemoveSystem(this);
    engine_ = nullptr;
}

// Built afresh from the live singletons on each call. Keys keep the order they are added in,
// because the JSON type is the ordered one.
json ScriptRunner::State() {
    json s;
    s["scene"] = Engine::Current().Scenes().ActiveSceneName();
    GuiController& gui = GuiController::Instance();
    s["frame"] = FrameName(gui.CurFrameID());
    json history = json::array();
    for (GuiFrameID id : gui.guiFrameIDStack)
        history.push_back(FrameName(id));
    s["history"] = history;
    json overlays = json::array();
    for (Node* n : gui.Overlays()) {
        // An overlay goes by its frame id where it has one; a node without the wrapper, or with a
        // Null id, falls back to its node name.
        const GuiFrameWrapper* f = n->GetComponent<GuiFrameWrapper>();
        overlays.push_back(f && f->id != GuiFrameID::Null ? FrameName(f->id) : n->Name());
    }
    s["overlays"] = overlays;
    // With no game manager these keys are absent, not zero, so an expect on one of them fails with
    // "the state has no key".
    if (GameManager* gm = GameManager::Instance()) {
        s["isPlaying"] = gm->isPlaying;
        s["speed"] = gm->speed;
        s["life"] = gm->life;
        s["distance"] = gm->distance;
        s["gold"] = gm->gold;
        s["score"] = gm->score;
        s["LoadingPercent"] = gm->LoadingPercent;
        s["TotalGold"] = gm->TotalGold();
        s["TotalDiamond"] = gm->TotalDiamond();
        s["TotalBrick"] = gm->TotalBrick();
        s["HighestScore"] = gm->HighestScore();
        s["ScoreCoefficient"] = gm->ScoreCoefficient();
        s["GoldCoefficient"] = gm->GoldCoefficient();
        s["UserID"] = gm->UserID;
    }
    const TimeController& clock = TimeController::Instance();
    // An unset clock gives an empty string, so the key is present either way.
    s["clock"] = clock.IsSet() ? FormatClock(clock.GetTime(false)) : std::string();
    AddOnlineState(s);
    s["timeScale"] = Time::TimeScale();
    AddRunState(s);
    AddEconomyState(s);
    AddHoldingsState(s);
    AddParkState(s);
    AddGrowthState(s, Autopilot::Current());
    PlaythroughSteps::AddState(s);
    AddRaceState(s);
    return s;
}

// Steps that finish at once are played in a row within a single frame; the loop leaves only on a
// wait, a failure, a quit or a restart. For "expect-frame", "tap", "wait 1" the check passes and
// the tap is queued in one frame, the tap's later frames end it, and the wait starts in that same
// call. Running out of steps counts as success.
void ScriptRunner::EndFrame() {
    if (finished_ || !engine_) return;
    // Steps run until one has to wait for later frames.
    while (next_ < script_.Steps().size()) {
        const ScenarioStep& s = script_.Steps()[next_];
        if (!stepStarted_) {
            stepStarted_ = true;
            first_ = true;
            stepElapsed_ = 0;
            stepFrame_ = 0;
            if (ScenarioScript::IsTestStep(s.name))
                Log::Info("script {}:{}: tests-only step: {}", script_.File(), s.line, s.text);
        } else {
            // Unscaled time, so waits go on while the game is paused or slowed by its time scale.
            // The first call leaves the count at 0 and time is added from the second call on.
            stepElapsed_ += Time::UnscaledDeltaTime();
        }
        const Result r = Run(s);
        first_ = false;
        if (r == Result::Wait) return;
        // These leave next_ where it is: after a failure or a quit it still points at that step,
        // and the restart step has already moved it on itself.
        if (r == Result::Fail || finished_ || restart_) return;
        ++next_;
        stepStarted_ = false;
    }
    Finish(0);
}

// The first call decides the exit code. Later ones are ignored, so a failure cannot be turned into
// a success by a Finish(0) that follows.
void ScriptRunner::Finish(int code) {
    if (finished_) return;
    finished_ = true;
    exitCode_ = code;
    Application::Quit();
}

// Takes the step from next_, so it has to be called before the script moves on. The state is read
// at this moment, and the report is flushed before the game is asked to quit.
ScriptRunner::Result ScriptRunner::Fail(const std::string& found) {
    const ScenarioStep& s = script_.Steps()[next_];
    err_ << script_.File() << ":" << s.line << ": step failed: " << s.text << "\n"
         << "  found: " << found << "\n"
         << "  state: " << State().dump() << "\n";
    err_.flush();
    Finish(1);
    return Result::Fail;
}

ScriptRunner::Result ScriptRunner::WaitUntilFrame(int64_t frame) {
    return Time::FrameCount() >= frame ? Result::Done : Result::Wait;
}

// The condition is tested ahead of the limit, so one that comes true on the very frame the time
// runs out still passes. found is called only on failure and so describes what is there at the
// end, not at the start.
template <class Done, class Found>
ScriptRunner::Result ScriptRunner::WaitFor(const ScenarioStep& s, Done&& done, Found&& found) {
    if (done()) return Result::Done;
    // Cuts the printed number to five characters: a limit of 10 turns from "10.000000" into
    // "10.00".
    if (stepElapsed_ >= s.limit)
        return Fail(found() + " after " + std::to_string(s.limit).substr(0, 5) + " s");
    return Result::Wait;
}

// Called once per frame for as long as the step waits. Whatever must happen once, such as queuing
// input or noting a start time, therefore belongs under first_; outside it, the action would be
// repeated on each waiting frame.
ScriptRunner::Result ScriptRunner::Run(const ScenarioStep& s) {
    const std::string& n = s.name;
    const int64_t frame = Time::FrameCount();
    GuiController& gui = GuiController::Instance();
    GameManager* gm = GameManager::Instance();

    if (n == "tap") return Tap(s);
    if (n == "swipe") return Swipe(s);
    if (n == "drag") return Drag(s);
    if (n == "pinch") return Pinch(s);
    if (n == "press") return Press(s);
    if (n == "release") return Release(s);
    if (n == "key") {
        if (first_) {
            // The press is queued for the next frame, and the step ends two frames after that,
            // leaving the game time to act on it before the next step looks.
            InputSystem::Instance().QueueKeyPress(frame + 1, KeyCodeFromName(s.args[0]));
            stepFrame_ = frame + 3;
        }
        return WaitUntilFrame(stepFrame_);
    }
    if (n == "wait") return stepElapsed_ >= s.number ? Result::Done : Result::Wait;
    if (n == "wait-alive") {
        // A stretch of play that a death ends early: the revive offer's timer runs
        // in game time, so the script must get to it while it is still shown.
        // A run that is only starting may still hold the last run's life of 0:
        // the death counts once the runner was seen alive in this step.
        if (first_) seenAlive_ = false;
        // With life at 0, then 3, then 0 again, the first 0 is passed over, the 3 sets the flag
        // and the second 0 ends the step at once. If the runner never comes alive, the step lasts
        // its full time. Both ends count as Done.
        if (gm && gm->life > 0) seenAlive_ = true;
        if (seenAlive_ && gm && gm->life <= 0) return Result::Done;
        return stepElapsed_ >= s.number ? Result::Done : Result::Wait;
    }
    if (n == "wait-frames") {
        if (first_) stepFrame_ = frame + static_cast<int64_t>(s.number);
        return WaitUntilFrame(stepFrame_);
    }
    if (n == "wait-frame") {
        // Dereferenced without a test: this relies on the script check having refused unknown
        // frame ids.
        const GuiFrameID want = *EnumFromName<GuiFrameID>(s.args[0]);
        return WaitFor(
            s, [&] { return gui.CurFrameID() == want; },
            [&] { return "the frame is " + FrameName(gui.CurFrameID()); });
    }
    if (n == "wait-scene") {
        SceneManager& scenes = Engine::Current().Scenes();
        return WaitFor(
            s, [&] { return scenes.ActiveSceneName() == s.args[0]; },
            [&] { return "the scene is " + Quote(scenes.ActiveSceneName()); });
    }
    if (n == "wait-text" || n == "expect-text") {
        // A path (A/B) names an element under another, as tap takes it.
        std::string why;
        // Looked up again on each call, so a waiting step picks up an element that appears, or is
        // replaced, while it waits.
        Node* node = s.args[0].find('/') != std::string::npos ? FindElement(s.args[0], why) : FindActive(s.args[0]);
        Text* t = TextOf(node);
        auto found = [&] {
            if (!node) return "no visible element named " + Quote(s.args[0]);
            if (!t) return Quote(s.args[0]) + " shows no text";
            return Quote(s.args[0]) + " shows " + Quote(t->GetText());
        };
        const std::string want = playthrough_.Substitute(s.rest);
        if (n == "expect-text") return t && t->GetText() == want ? Result::Done : Fail(found());
        return WaitFor(
            s, [&] { return t && t->GetText() == want; }, found);
    }
    if (n == "expect-frame") {
        const GuiFrameID want = *EnumFromName<GuiFrameID>(s.args[0]);
        return gui.CurFrameID() == want ? Result::Done : Fail("the frame is " + FrameName(gui.CurFrameID()));
    }
    if (n == "expect-shown")
        return FindActive(s.args[0]) ? Result::Done : Fail("no visible element named " + Quote(s.args[0]));
    if (n == "wait-shown") {
        // Headless frames race ahead of the network: this wait is measured in real time.
        if (first_) stepRealStart_ = std::chrono::steady_clock::now();
        if (FindActive(s.args[0])) return Result::Done;
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - stepRealStart_).count();
        if (waited >= s.limit)
            return Fail("no visible element named " + Quote(s.args[0]) + " after " +
                        std::to_string(s.limit).substr(0, 5) + " s");
        return Result::Wait;
    }
    if (n == "expect-hidden")
        return FindActive(s.args[0]) ? Fail(Quote(s.args[0]) + " is shown") : Result::Done;
    // An element that is not shown to begin with passes at once. A script that wants to see one
    // disappear has to wait for it to be shown first.
    if (n == "wait-hidden") {
        // The mirror of wait-shown, in real time as well.
        if (first_) stepRealStart_ = std::chrono::steady_clock::now();
        if (!FindActive(s.args[0])) return Result::Done;
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - stepRealStart_).count();
        if (waited >= s.limit)
            return Fail(Quote(s.args[0]) + " is still shown after " + std::to_string(s.limit).substr(0, 5) + " s");
        return Result::Wait;
    }
    if (PlaythroughSteps::Handles(n)) {
        const PlaythroughSteps::Outcome o = playthrough_.Play(s, first_, headless_);
        if (o.status == PlaythroughSteps::Status::Fail) return Fail(o.error);
        return o.status == PlaythroughSteps::Status::Wait ? Result::Wait : Result::Done;
    }
    if (n == "expect") return Expect(s);
    if (n == "state") {
        out_ << State().dump() << std::endl;
        return Result::Done;
    }
    if (n == "screenshot") {
        if (headless_) {
            Log::Info("script {}:{}: no screenshot headless: {}", script_.File(), s.line, s.args[0]);
            return Result::Done;
        }
        // Taken as the next frame renders; the step ends once it has.
        if (first_) {
            RenderSystem::Instance().Renderer().RequestScreenshot(s.args[0]);
            return Result::Wait;
        }
        return Result::Done;
    }
    // Returns Done, yet no further step is played, because EndFrame checks finished_ before it
    // moves on.
    if (n == "quit") {
        Finish(0);
        return Result::Done;
    }
    if (n == "open-frame") return OpenFrame(s);
    if (n == "goto-run") {
        // Into a run as the prepare frame's start leads there, with no props.
        if (!gm) return Fail("there is no game manager");
        gm->PropIndexList.clear();
        gm->GoToParkour();
        return Result::Done;
    }
    // For these step families an empty string means success, and anything else is the failure
    // message.
    if (IsEconomyStep(n)) {
        const std::string error = PlayEconomyStep(s);
        return error.empty() ? Result::Done : Fail(error);
    }
    if (IsHoldingsStep(n)) {
        const std::string error = PlayHoldingsStep();
        return error.empty() ? Result::Done : Fail(error);
    }
    if (n == "die") {
        if (!gm || !gm->isPlaying) return Fail("no run is being played");
        gm->life = 0.0f;
        return Result::Done;
    }
    // Moves next_ itself because EndFrame returns on restart_ before its own increment; otherwise
    // the new engine would meet this same step and restart again. Finish is not called, so
    // Finished() stays false and the executable can tell a restart from an end.
    if (n == "restart") {
        // Ends this game; the executable starts it again and this runner goes on
        // with the next step.
        ++next_;
        stepStarted_ = false;
        restart_ = true;
        Application::Quit();
        return Result::Done;
    }
    // Any argument but "off" switches it on. The race default is a static and outlasts the engine,
    // while pilot_ is dropped on Detach, so a script that wants the run autopilot after a restart
    // has to ask for it again.
    if (n == "autopilot") {
        // In the race scene the race's own autopilot plays the player's racer.
        RaceController::autopilotByDefault = s.args[0] != "off";
        if (RaceController* race = RaceController::Instance()) race->autopilot = s.args[0] != "off";
        if (s.args[0] == "off") {
            pilot_.reset();
            return Result::Done;
        }
        if (!engine_) return Fail("the script is not attached to a game");
        // It steers from the next frame on; the run goes on after a death (the
        // script decides what comes next).
        if (!pilot_) pilot_ = std::make_unique<Autopilot>(*engine_);
        return Result::Done;
    }
    if (n == "host") {
        // The desktop channel host's setting; the value is the rest of the line.
        if (std::string error = DesktopHost::Set(s.args[0], s.rest); !error.empty()) return Fail(error);
        return Result::Done;
    }
    if (n == "grant") {
        // Credited as any prize is, through the record (which saves).
        UserController::Instance().GetReward(std::stoi(s.args[0]), std::stoi(s.args[1]));
        return Result::Done;
    }
    if (n == "clock") {
        TimeController& clock = TimeController::Instance();
        if (!clock.IsSet()) return Fail("the server clock is not set yet");
        // Moves the clock from its present reading by whole seconds; 3600 puts it one hour later.
        clock.InitTime(clock.GetTime(false) + std::chrono::seconds(static_cast<int64_t>(s.number)));
        return Result::Done;
    }
    if (n == "clock-set") {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
        DateTime t;
        // The pattern includes the quotes, so the text must still carry them here. Six numbers
        // that make no real date are refused by MakeDateTime, and the clock is then left as it
        // was.
        if (std::sscanf(s.rest.c_str(), "\"%d-%d-%d %d:%d:%d\"", &y, &mo, &d, &h, &mi, &sec) != 6 ||
            !TimeController::MakeDateTime(y, mo, d, h, mi, sec, t))
            return Fail("no such date and time: " + s.rest);
        TimeController::Instance().InitTime(t);
        return Result::Done;
    }
    return Fail("a step this runner does not play");
}

// The name is compared whole, so a path is not split here. The active scene's roots come first and
// win over a persistent element of the same name.
Node* ScriptRunner::FindActive(const std::string& name) {
    std::vector<Node*> found;
    ForEachRoot([&](Node* r) { CollectActive(r, name, found); });
    return found.empty() ? nullptr : found.front();
}

// For "List/Item#2", k becomes 2 and the path "List/Item": the first List found is taken, then the
// second Item within it. The number applies to the last name alone, counts from 1 and is 1 when
// left out. Earlier names always take their first match, with no return to a second List if the
// first holds no Item.
Node* ScriptRunner::FindElement(const std::string& target, std::string& why) {
    std::string path = target;
    int k = 1;
    if (auto hash = path.rfind('#'); hash != std::string::npos) {
        k = std::stoi(path.substr(hash + 1));
        path.resize(hash);
    }
    // Each name of a path is looked for under the element the previous one found.
    std::vector<Node*> scope;
    ForEachRoot([&](Node* r) { scope.push_back(r); });
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        std::vector<Node*> found;
        for (Node* s : scope)
            CollectActive(s, name, found);
        if (found.empty()) {
            // start is just past the last slash, so for "A/B/C" failing at C it is 4, and the
            // message says under "A/B".
            why = "no visible element named " + Quote(name) +
                  (start ? " under " + Quote(path.substr(0, start - 1)) : "");
            return nullptr;
        }
        if (slash == std::string::npos) {
            if (static_cast<int>(found.size()) < k) {
                why = "only " + std::to_string(found.size()) + " visible element(s) named " + Quote(name);
                return nullptr;
            }
            return found[k - 1];
        }
        scope.assign(1, found.front());
        start = slash + 1;
    }
}

ScriptRunner::Result ScriptRunner::Tap(const ScenarioStep& s) {
    const int64_t frame = Time::FrameCount();
    if (first_) {
        std::string why;
        Node* node = FindElement(s.args[0], why);
        if (!node) return Fail(why);
        glm::vec2 centre;
        if (!EventSystem::ScreenCenterOf(node, centre)) return Fail(Quote(s.args[0]) + " has no rectangle");
        // What takes pointers at its centre must be the element or inside it.
        Node* hit = EventSystem::RaycastNode(centre);
        if (!hit) return Fail("nothing takes pointers at the centre of " + Quote(s.args[0]));
        // A button's label may be what is hit, and being a child of the button it counts. A hit on
        // a parent or on an unrelated element means a finger would not reach the target, so the
        // step fails instead of tapping something else.
        if (hit != node && !hit->IsChildOf(node))
            return Fail(Quote(s.args[0]) + " is covered by " + Quote(hit->Path()));
        InputSystem::Instance().QueueTap(frame + 1, centre);
        // Down next frame, up the one after; one more frame lets what the tap
        // opened start.
        stepFrame_ = frame + 3;
    }
    return WaitUntilFrame(stepFrame_);
}

// Moves the origin from the bottom-left corner to the middle, where the root's own coordinates
// start, then lets the root's transform do the scaling. On a 1080 x 1920 root, (540, 960) becomes
// (0, 0) and (540, 700) becomes (0, -260). Without a root the point comes back unchanged.
glm::vec2 ScriptRunner::CanvasToScreen(glm::vec2 canvas) {
    Node* root = GuiController::Instance().root.Get();
    if (!root) return canvas;
    RectTransform* rt = RectTransform::Of(root);
    const glm::vec2 size = rt ? rt->GetRect().size : glm::vec2(1080, 1920);
    const glm::vec3 p = root->TransformPoint(glm::vec3(canvas - size * 0.5f, 0.0f));
    return glm::vec2(p);
}

ScriptRunner::Result ScriptRunner::Swipe(const ScenarioStep& s) {
    const int64_t frame = Time::FrameCount();
    if (first_) {
        glm::vec2 dir(0.0f);
        if (s.args[0] == "left") dir = {-1, 0};
        if (s.args[0] == "right") dir = {1, 0};
        if (s.args[0] == "up") dir = {0, 1};
        if (s.args[0] == "down") dir = {0, -1};
        // Starts at the middle of the width, below half height: "up" runs to (540, 1100) and
        // "left" to (140, 700) on the canvas.
        const glm::vec2 from = CanvasToScreen({540, 700});
        const glm::vec2 to = CanvasToScreen(glm::vec2(540, 700) + dir * kSwipeCanvasPixels);
        InputSystem::Instance().QueueSwipe(frame + 1, from, to, kSwipeFrames);
        stepFrame_ = frame + kSwipeFrames + 2;
    }
    return WaitUntilFrame(stepFrame_);
}

ScriptRunner::Result ScriptRunner::Drag(const ScenarioStep& s) {
    const int64_t frame = Time::FrameCount();
    if (first_) {
        float v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = std::stof(s.args[i]);
        InputSystem::Instance().QueueSwipe(frame + 1, CanvasToScreen({v[0], v[1]}),
                                           CanvasToScreen({v[2], v[3]}), kDragFrames);
        stepFrame_ = frame + kDragFrames + 2;
    }
    return WaitUntilFrame(stepFrame_);
}

ScriptRunner::Result ScriptRunner::Pinch(const ScenarioStep& s) {
    const int64_t frame = Time::FrameCount();
    if (first_) {
        // Two fingers either side of the centre, moving apart (factor > 1) or together.
        const glm::vec2 c = CanvasToScreen({540, 960});
        // Half the finger distance, 150 canvas units, turned into screen pixels by measuring how
        // far half the canvas width reaches on screen. With a factor of 2 each finger goes from
        // 150 to 300 units off the centre.
        const float d0 = 150.0f * (CanvasToScreen({1080, 960}).x - c.x) / 540.0f;
        const float d1 = d0 * static_cast<float>(s.number);
        InputSystem& in = InputSystem::Instance();
        // Eleven positions, both ends included, fall on frames +1 to +11. The fingers lift on +12
        // where they last were, and the step ends on +13.
        for (int i = 0; i <= kDragFrames; ++i) {
            const float d = d0 + (d1 - d0) * static_cast<float>(i) / kDragFrames;
            const TouchPhase phase = i == 0 ? TouchPhase::Began : TouchPhase::Moved;
            in.QueueTouch(frame + 1 + i, 0, phase, c - glm::vec2(d, 0));
            in.QueueTouch(frame + 1 + i, 1, phase, c + glm::vec2(d, 0));
        }
        in.QueueTouch(frame + 2 + kDragFrames, 0, TouchPhase::Ended, c - glm::vec2(d1, 0));
        in.QueueTouch(frame + 2 + kDragFrames, 1, TouchPhase::Ended, c + glm::vec2(d1, 0));
        stepFrame_ = frame + kDragFrames + 3;
    }
    return WaitUntilFrame(stepFrame_);
}

ScriptRunner::Result ScriptRunner::Expect(const ScenarioStep& s) {
    const json state = State();
    const std::string& key = s.args[0];
    const std::string& op = s.args[1];
    const std::string want = playthrough_.Substitute(s.rest);
    // Dotted keys walk nested objects; a number indexes an array.
    const json* v = &state;
    size_t start = 0;
    while (true) {
        const size_t dot = key.find('.', start);
        const std::string part =
            key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // "history.0" first finds the array under "history", then its element 0. An index past the
        // end, or a part that is not all digits on an array, is reported as a missing key.
        if (v->is_object() && v->contains(part)) {
            v = &(*v)[part];
        } else if (v->is_array() && !part.empty() &&
                   part.find_first_not_of("0123456789") == std::string::npos &&
                   std::stoul(part) < v->size()) {
            v = &(*v)[std::stoul(part)];
        } else {
            return Fail("the state has no key " + Quote(key));
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    double want_n = 0;
    const char* b = want.data();
    // Counts as a number only if the whole text was used up, so "12" does and "12abc" is compared
    // as text.
    auto [p, ec] = std::from_chars(b, b + want.size(), want_n);
    const bool wantNumber = ec == std::errc() && p == b + want.size();
    int cmp = 0;
    std::string shown;
    // Numbers need their own branch because text order differs: 9 is below 10, but "9" sorts after
    // "10". A boolean takes the other branch and is matched by the word true or false.
    if (v->is_number() && wantNumber) {
        const double have = v->get<double>();
        shown = v->dump();
        cmp = have < want_n ? -1 : (have > want_n ? 1 : 0);
    } else {
        // Texts compare as written; booleans, arrays and objects by their JSON.
        const std::string have = v->is_string() ? v->get<std::string>() : v->dump();
        shown = v->dump();
        cmp = have < want ? -1 : (have > want ? 1 : 0);
    }
    // An operator that matches none of these leaves ok false, so the step fails.
    bool ok = false;
    if (op == "==") ok = cmp == 0;
    if (op == "!=") ok = cmp != 0;
    if (op == "<") ok = cmp < 0;
    if (op == "<=") ok = cmp <= 0;
    if (op == ">") ok = cmp > 0;
    if (op == ">=") ok = cmp >= 0;
    return ok ? Result::Done : Fail(key + " is " + shown);
}

ScriptRunner::Result ScriptRunner::OpenFrame(const ScenarioStep& s) {
    GuiController& gui = GuiController::Instance();
    if (!gui.root) return Fail("the interface root has not been made");
    // Handled by name ahead of the enum lookup, since the panel is shown through its own class and
    // not by switching frames.
    if (s.args[0] == "AdsRewardPanel")
        return AdsRewardPanel::Show() ? Result::Done : Fail("the advert reward panel could not be made");
    const GuiFrameID id = *EnumFromName<GuiFrameID>(s.args[0]);
    if (id == GuiFrameID::CommonTipFrameWrapper) {
        // "fade" uses the short form without buttons' callbacks, "single" passes true to the
        // longer form, and any other mode passes false. No mode given means "single".
        const std::string mode = s.args.size() == 3 ? s.args[2] : "single";
        const std::string& file = script_.File();
        const int line = s.line;
        // Captures copies of the file name and line, because the box is answered in later frames,
        // long after this call has returned.
        auto log = [file, line](const char* what) {
            Log::Info("script {}:{}: message box {}", file, line, what);
        };
        const bool made = mode == "fade" ? gui.ShowCommonTip(s.args[1]) != nullptr
                                         : gui.ShowCommonTip(
                                               s.args[1], mode == "single", [log] { log("confirmed"); },
                                               [log] { log("cancelled"); }) != nullptr;
        return made ? Result::Done : Fail("no message box could be made");
    }
    if (id == GuiFrameID::SaveFailFrameWrapper) {
        gui.ShowSaveFailWrapper(true);
        return gui.saveFailFrameWrapper ? Result::Done : Fail("no save-failure notice could be made");
    }
    // Success is judged by the frame that is current afterwards, so a switch that did not take
    // effect fails the step and names the frame that stayed.
    gui.SwitchWrapper(id);
    return gui.CurFrameID() == id
               ? Result::Done
               : Fail("the frame could not be made; the frame is " + FrameName(gui.CurFrameID()));
}
