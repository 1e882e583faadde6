#pragma once
// RunnerOptions: the game executable's command line.
#include <cstdint>
#include <string>
#include <vector>

struct RunnerOptions {
    bool headless = false;
    int64_t frames = -1;
    double fixedDt = 1.0 / 30.0;
    uint64_t seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string fontPath;
    std::string lang;  // "zh", "en" or empty (the system's)
    bool verbose = false;
    bool startRun = false;
    bool autopilot = false;  // the autopilot plays instead of the scripted swiper
    int park = -1;           // -1: the stored park
    bool checkAssets = false;
    std::string scene;             // a scene to show instead of the game (developer option)
    std::string screenshot;        // PNG written at screenshotFrame
    int64_t screenshotFrame = -1;  // -1: the last frame
    std::string script;            // a scenario script to play (see ScenarioScript)
    std::string serverUrl;         // --server: the game server's base address (empty: the usual sources)
    std::vector<std::string> host;  // --host KEY=VALUE: the desktop channel host's settings
    int width = 720;
    int height = 1280;
    bool sizeGiven = false;  // --width or --height given: the window takes that size as it is
    // The scripted player of a headless run: "swiper" or "none"; empty: the
    // swiper with --start-run, none otherwise.
    std::string demo;
    bool unpaced = false;  // frames as fast as they go (for measuring)
    int race = -1;          // --race: a race track's id for the headless race commands
    std::string replay;     // --replay: a race record file to replay on --race
    // What the autopilot answers a revive offer: "never", "diamonds" or "advert".
    std::string revive = "never";
};

// Parses argv; returns an exit code >= 0 when the program should stop (help, error).
int ParseRunnerOptions(int argc, char** argv, RunnerOptions& out);
