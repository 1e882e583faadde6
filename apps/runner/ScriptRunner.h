#pragma once
// ScriptRunner: plays a scenario script (ScenarioScript) against the running
// game through the real input path: taps are touches queued into the input
// system at the centre of the element, so the event system, the buttons and the
// frames' handlers take them as a player's finger. An engine system: after each
// display frame it runs steps until one has to wait (a tap's release, a wait
// for a frame, a scene or a text); steps that check something do so at once.
//
// A failed step prints the script's file and line, the step, what was found
// instead and the state line, and the game quits with exit code 1; a script
// that ends or quits ends the game with 0. `restart` ends the game and asks the
// executable to start it again on the same data folder; the runner keeps its
// place in the script across the two engines (Attach to each in turn).
//
// The state line is one JSON object: the scene, the current frame, the frame
// history, the overlays, and the manager's run fields and currencies under
// their own names; `expect KEY OP VALUE` reads it (dotted keys for nested ones).
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "apps/runner/ScenarioScript.h"
#include "apps/runner/steps/PlaythroughSteps.h"
#include "platform/core/EngineSystem.h"

class Autopilot;

namespace engine {
class Engine;
class Node;
}  // namespace engine

class ScriptRunner : public engine::EngineSystem {
  public:
    ScriptRunner(ScenarioScript script, bool headless, std::ostream& out, std::ostream& err);
    ~ScriptRunner() override;

    // Plays on this engine from the current step on (a fresh engine after a restart).
    void Attach(engine::Engine& engine);
    void Detach();

    void EndFrame() override;

    bool Finished() const { return finished_; }
    bool RestartRequested() const { return restart_; }
    // The script line of the step played next; 0 when none is left. The browser
    // build's restart reloads the page and goes on from there.
    int NextLine() const { return next_ < script_.Steps().size() ? script_.Steps()[next_].line : 0; }
    // 0 when every step passed, 1 when one failed.
    int ExitCode() const { return exitCode_; }

    // The state line's object.
    static nlohmann::ordered_json State();

  private:
    enum class Result { Done, Wait, Fail };

    Result Run(const ScenarioStep& s);
    Result Fail(const std::string& found);
    void Finish(int code);

    Result Tap(const ScenarioStep& s);
    Result Swipe(const ScenarioStep& s);
    Result Drag(const ScenarioStep& s);
    Result Pinch(const ScenarioStep& s);
    // A finger kept down (steps/PressSteps.cpp).
    Result Press(const ScenarioStep& s);
    Result Release(const ScenarioStep& s);
    Result Expect(const ScenarioStep& s);
    Result OpenFrame(const ScenarioStep& s);
    // Waits until `done` holds, or fails with `found()` after the step's limit.
    template <class Done, class Found>
    Result WaitFor(const ScenarioStep& s, Done&& done, Found&& found);
    // Waits until the frame counter reaches `frame`.
    Result WaitUntilFrame(int64_t frame);

    // The visible element a tap names ("A/B/C", "Name#K"), or null with `why` set.
    static engine::Node* FindElement(const std::string& target, std::string& why);
    static engine::Node* FindActive(const std::string& name);
    // A canvas point (origin bottom-left of the 1080 x 1920 canvas) on the screen.
    static glm::vec2 CanvasToScreen(glm::vec2 canvas);

    ScenarioScript script_;
    bool headless_;
    std::ostream& out_;
    std::ostream& err_;
    engine::Engine* engine_ = nullptr;
    // The player of "autopilot on"; it belongs to the engine it was made in, so it
    // goes when the runner detaches (a restart makes a new engine).
    std::unique_ptr<Autopilot> pilot_;
    // The steps of a whole game played through (remembered values, frame shots, the server's record).
    PlaythroughSteps playthrough_;
    size_t next_ = 0;
    bool stepStarted_ = false;
    bool first_ = false;                                     // the step's first call
    int64_t stepFrame_ = 0;                                  // the frame a waiting step ends on
    double stepElapsed_ = 0;                                 // seconds a waiting step has waited
    std::chrono::steady_clock::time_point stepRealStart_{};  // when a real-time wait began
    bool seenAlive_ = false;  // wait-alive: the runner was alive during the step
    bool finished_ = false;
    bool restart_ = false;
    int exitCode_ = 0;
};
