#pragma once
// ScenarioScript: a scenario script read and checked before anything runs. One
// step a line, words split at spaces, '#' starts a comment (a whole-line
// comment, or after a space). Every step's name and arguments are checked here,
// so a script with an unknown step or a bad argument is refused as a whole,
// with the line number, and nothing of it is played.
//
//   tap NAME | tap A/B/C | tap NAME#K       swipe left|right|up|down
//   key KEYNAME                             drag X1 Y1 X2 Y2      pinch FACTOR
//   wait SECONDS    wait-frames N           wait-frame FRAMEID [LIMIT]
//   wait-scene NAME [LIMIT]                 wait-text NAME TEXT...
//   wait-shown NAME [LIMIT]   wait-hidden NAME [LIMIT]
//                             (LIMIT in real seconds: server replies take wall-clock time)
//   expect-frame FRAMEID    expect-text NAME TEXT...
//   expect-shown NAME       expect-hidden NAME      expect KEY OP VALUE...
//   screenshot FILE         state                   quit
//   remember NAME KEY       frame-shots FOLDER      (PlaythroughSteps; "$NAME" in values)
//   tests only: open-frame FRAMEID [ARGS]   grant REWARD-ID COUNT
//               clock +SECONDS              clock-set "yyyy-MM-dd HH:mm:ss"
//               autopilot on|off   die   host KEY VALUE   restart   goto-run
//               server-record
#include <string>
#include <vector>

struct ScenarioStep {
    int line = 0;
    std::string text;               // the line as written, without its comment
    std::string name;               // "tap", "wait-frame", ...
    std::vector<std::string> args;  // the words after the name
    std::string rest;               // everything after the name's first argument (texts with spaces)
    double number = 0;              // a step's numeric argument, when it has one
    double limit = 10;              // seconds a wait-... step may take
};

class ScenarioScript {
  public:
    // Reads and checks the file; false with `errors` ("file:line: why") otherwise.
    bool Load(const std::string& path, std::vector<std::string>& errors);
    // Checks a script given as text (`file` names it in messages).
    bool Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors);

    const std::string& File() const { return file_; }
    const std::vector<ScenarioStep>& Steps() const { return steps_; }

    // Whether the step exists only for tests (each use is logged).
    static bool IsTestStep(const std::string& name);

  private:
    std::string file_;
    std::vector<ScenarioStep> steps_;
};
