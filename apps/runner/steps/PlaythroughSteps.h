#pragma once
// PlaythroughSteps: the steps a script needs to play the whole game as a player
// and check it afterwards, and the state they keep.
//
//   remember NAME KEY    keeps the state line's KEY (dotted) under NAME; "$NAME"
//                        in the value of a later expect, expect-text or wait-text
//                        stands for it (a text as it is, anything else as JSON);
//                        whole numbers may be summed: "$gold-500", "$credited*2"
//   server-record        waits until the player's saves have reached the game
//                        server, then reads the record the server holds through
//                        its load endpoint: the state line's "serverRecord" is
//                        that record, "serverRecordMatches" whether it equals the
//                        record in the game, field by field (a counter list
//                        read, and so grown with zeros, equals the list), and
//                        "serverRecordDiffers" the fields that differ (tests only)
//   frame-shots FOLDER   from now on a screenshot at every change of the top of
//                        the interface into FOLDER (FrameShooter; skipped headless)
//
// Owned by ScriptRunner, which plays these steps through Play and keeps the
// remembered values and the frame shooter across a restart; the record read
// last belongs to the process (the state line is made without a runner).
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/runner/ScenarioScript.h"

namespace engine {
class Engine;
}
class FrameShooter;

class PlaythroughSteps {
  public:
    enum class Status { Done, Wait, Fail };
    struct Outcome {
        Status status = Status::Done;
        std::string error;  // what went wrong, when it failed
    };

    PlaythroughSteps();
    ~PlaythroughSteps();
    PlaythroughSteps(const PlaythroughSteps&) = delete;
    PlaythroughSteps& operator=(const PlaythroughSteps&) = delete;

    static bool Handles(const std::string& name);
    static bool IsTestStep(const std::string& name) { return name == "server-record"; }
    // The step's argument check: empty when it is well formed.
    static std::string Check(const ScenarioStep& s);

    // Plays the step; `first` on its first call (a waiting step is called again each frame).
    Outcome Play(const ScenarioStep& s, bool first, bool headless);
    // The text with every "$NAME" of a remembered value replaced by it.
    std::string Substitute(const std::string& text) const;

    // A new engine (the first, or after a restart): the frame shooter goes on in it.
    void Attach(engine::Engine& engine);
    void Detach();

    // Adds "serverRecord", "serverRecordMatches" and "serverRecordDiffers" once a
    // record was read.
    static void AddState(nlohmann::ordered_json& s);

    // The value at a dotted key of the state line (a number indexes an array); null when absent.
    static const nlohmann::ordered_json* Lookup(const nlohmann::ordered_json& state, const std::string& key);

  private:
    Outcome ServerRecord(bool first);

    std::map<std::string, std::string> remembered_;
    std::string shotFolder_;  // empty: no frame shots
    int nextShot_ = 1;
    engine::Engine* engine_ = nullptr;
    std::unique_ptr<FrameShooter> shooter_;
    // The read in flight.
    struct Fetch;
    std::shared_ptr<Fetch> fetch_;
};
