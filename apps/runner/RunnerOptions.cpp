#include "apps/runner/RunnerOptions.h"

#include <CLI/CLI.hpp>

int ParseRunnerOptions(int argc, char** argv, RunnerOptions& o) {
    CLI::App app{
        "runner: a three-lane endless runner. Windowed by default; --headless runs without a "
        "window or sound, with a fixed frame time and seeded randomness."};
    app.add_flag("--headless", o.headless, "Run without a window or sound");
    app.add_option("--frames", o.frames, "Exit after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", o.fixedDt, "Frame time in seconds when headless")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "Seed of the random generator");
    app.add_option("--data-dir", o.dataDir, "Folder for settings, saves and logs (default: XDG data folder)");
    app.add_option("--assets", o.assetsDir, "The assets folder (default: the source tree's assets)");
    app.add_option("--font", o.fontPath, "Font file for all texts (default: the system's CJK font)");
    app.add_option("--lang", o.lang, "Language of the texts: zh or en (default: the system's)")
        ->check(CLI::IsMember({"zh", "en"}));
    app.add_flag("--start-run", o.startRun,
                 "Developer option: skip the splash and go from the login scene straight into a run");
    app.add_flag("--autopilot", o.autopilot,
                 "Developer option: a player that reads the track ahead plays the run; headless, it ends "
                 "with a JSON summary line on standard output");
    app.add_option("--park", o.park, "Developer option: the park (and so the run's theme) to play, 0 or 1")
        ->check(CLI::Range(0, 2));
    app.add_option("--scene", o.scene,
                   "Developer option: show this scene of assets/Scenes instead of the game "
                   "(Showcase: primitives, a bent floor, a UI panel with a button)");
    app.add_flag("--check-assets", o.checkAssets,
                 "Load every template, scene and table under the assets folder, report every problem, "
                 "exit 1 if there is any");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of a frame (see --screenshot-frame)");
    app.add_option("--screenshot-frame", o.screenshotFrame, "Frame of the screenshot (default: the last)");
    app.add_option("--script", o.script,
                   "Play a scenario script (tests/scenarios/*.txt): taps, swipes, waits and checks; exit 1 "
                   "on the first failed step");
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::PositiveNumber);
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::PositiveNumber);
    app.add_option("--server", o.serverUrl,
                   "Base address of the game server, http or https (default: $RUNNER_SERVER_URL, else "
                   "\"server\" in ~/.config/runner/runner.toml, else http://127.0.0.1:8080)");
    app.add_flag("-v,--verbose", o.verbose, "Write debug log lines");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return -1;
}
