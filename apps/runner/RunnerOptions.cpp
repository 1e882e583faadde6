#include "apps/runner/RunnerOptions.h"

#include <CLI/CLI.hpp>

int ParseRunnerOptions(int argc, char** argv, RunnerOptions& o) {
    CLI::App app{"runner: a three-lane endless runner. Windowed by default; --headless runs without a "
                 "window or sound, with a fixed frame time and seeded randomness."};
    app.add_flag("--headless", o.headless, "Run without a window or sound");
    app.add_option("--frames", o.frames, "Exit after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", o.fixedDt, "Frame time in seconds when headless")->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "Seed of the random generator");
    app.add_option("--data-dir", o.dataDir, "Folder for settings, saves and logs (default: XDG data folder)");
    app.add_flag("-v,--verbose", o.verbose, "Write debug log lines");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return -1;
}
