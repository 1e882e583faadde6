/*
 * Turns the command line into a RunnerOptions with CLI11. Most options are bound straight to a
 * field, so a field whose option is absent keeps the default from the struct. Validators look at
 * the raw text before CLI11 converts it and answer with words that say what is accepted. Two
 * values are worked out after the parse: the seed, which is first held as text, and sizeGiven.
 * Rules between options, such as --replay needing --race, stand in the help texts but are not
 * enforced here.
 */
#include "apps/runner/RunnerOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The number options say what they take in words, and refuse what does not fit
// rather than wrapping it: a seed of -5 is a mistake, not 18446744073709551611.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    // from_chars takes no leading space or plus sign, and no minus for an unsigned T. It reports a
    // value too big for T as an error, and the test of ptr against end refuses trailing text such
    // as "12abc".
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// The largest int64_t as max means no upper limit, which changes the wording to "0 or more". The
// lambda copies range, min and max because the validator is used after this function has returned.
// In CLI11 an empty result accepts the text and any other result is the error message.
CLI::Validator WholeNumber(int64_t min, int64_t max) {
    const std::string range = max == std::numeric_limits<int64_t>::max()
                                  ? std::to_string(min) + " or more"
                                  : "from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [range, min, max](std::string& text) -> std::string {
            int64_t v = 0;
            if (!ParseWhole(text, v) || v < min || v > max) return "a whole number " + range;
            return {};
        },
        "", "");
}

}  // namespace

int ParseRunnerOptions(int argc, char** argv, RunnerOptions& o) {
    CLI::App app{
        "runner: a three-lane endless runner. Windowed by default; --headless runs without a "
        "window or sound, with a fixed frame time and seeded randomness."};
    app.add_flag("--headless", o.headless, "Run without a window or sound");
    // Negative numbers are refused, so the default of -1 can only mean that the option was not
    // given.
    app.add_option("--frames", o.frames, "Exit after this many frames (0 or more)")
        ->check(WholeNumber(0, std::numeric_limits<int64_t>::max()));
    app.add_option("--fixed-dt", o.fixedDt,
                   "Frame time in seconds when headless: more than 0, at most 1 (default 1/30)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double v = 0;
                const char* end = text.data() + text.size();
                auto [ptr, ec] = std::from_chars(text.data(), end, v);
                // The isfinite test is needed for "nan", which from_chars reads as a number and
                // which passes both range comparisons, since any comparison with NaN is false.
                if (ec != std::errc() || ptr != end || !std::isfinite(v) || v <= 0 || v > 1)
                    return "seconds, more than 0 and at most 1 (for example 0.05)";
                return {};
            },
            "", ""));
    // The seed is kept as text so that CLI11 does not convert it itself. WholeNumber can't serve
    // here, because it works in int64_t and the seed uses the full range of uint64_t.
    std::string seedText;
    app.add_option("--seed", seedText,
                   "Seed of the random generator: a whole number from 0 to 18446744073709551615")
        ->type_name("INT")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                uint64_t v = 0;
                if (!ParseWhole(text, v)) return "a whole number from 0 to 18446744073709551615";
                return {};
            },
            "", ""));
    app.add_option("--data-dir", o.dataDir, "Folder for settings, saves and logs (default: XDG data folder)");
    app.add_option("--assets", o.assetsDir, "The assets folder (default: the source tree's assets)");
    app.add_option("--font", o.fontPath, "Font file for all texts (default: the system's CJK font)");
    // IsMember without a filter compares exactly, so "ZH" is refused.
    app.add_option("--lang", o.lang, "Language of the texts: zh or en (default: the system's)")
        ->check(CLI::IsMember({"zh", "en"}));
    app.add_flag("--start-run", o.startRun,
                 "Developer option: skip the splash and go from the login scene straight into a run");
    app.add_flag("--autopilot", o.autopilot,
                 "Developer option: a player that reads the track ahead plays the run; headless, it ends "
                 "with a JSON summary line on standard output");
    app.add_option("--revive", o.revive,
                   "What the autopilot answers a revive offer: never (the run ends), diamonds (bought while "
                   "the diamonds last) or advert (the once-a-run advert revive); default never")
        ->check(CLI::IsMember({"never", "diamonds", "advert"}));
    app.add_option("--park", o.park,
                   "Developer option: the park to play, 0, 1 or 2 (its run theme: 0 and 2 Candy, 1 the dusk "
                   "city); the stored park is left as it is")
        ->check(WholeNumber(0, 2));
    app.add_option("--scene", o.scene,
                   "Developer option: show this scene of assets/Scenes instead of the game "
                   "(Showcase: primitives, a bent floor, a UI panel with a button)");
    app.add_flag("--check-assets", o.checkAssets,
                 "Load every template, scene and table under the assets folder, report every problem, "
                 "exit 1 if there is any");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of a frame (see --screenshot-frame)");
    app.add_option("--screenshot-frame", o.screenshotFrame, "Frame of the screenshot (default: the last)")
        ->check(WholeNumber(0, std::numeric_limits<int64_t>::max()));
    app.add_option("--script", o.script,
                   "Play a scenario script (tests/scenarios/*.txt): taps, swipes, waits and checks; exit 1 "
                   "on the first failed step");
    app.add_option("--width", o.width,
                   "Window width in pixels, 1 to 16384 (default 720, fitted to the screen)")
        ->check(WholeNumber(1, 16384));
    app.add_option("--height", o.height,
                   "Window height in pixels, 1 to 16384 (default 1280, fitted to the screen)")
        ->check(WholeNumber(1, 16384));
    // No default is filled in here: an empty demo tells the caller to choose by --start-run.
    app.add_option("--demo", o.demo,
                   "The scripted player of a headless run: swiper or none (default: swiper with --start-run, "
                   "none otherwise)")
        ->check(CLI::IsMember({"swiper", "none"}));
    app.add_flag("--unpaced", o.unpaced,
                 "Draw frames as fast as they go instead of at the target frame rate (for measuring)");
    app.add_option("--server", o.serverUrl,
                   "Base address of the game server, http or https (default: $RUNNER_SERVER_URL, else "
                   "\"server\" in ~/.config/runner/runner.toml, else http://127.0.0.1:8080)");
    // A vector option would otherwise take several values after one flag. expected(1) limits each
    // --host to one, and TakeAll keeps the repeats: "--host ads=1 --host user=7" gives two
    // entries. The KEY=VALUE form is not checked here.
    app.add_option("--host", o.host,
                   "Desktop channel host setting KEY=VALUE, repeatable (channel, ads, person, ad, login, "
                   "user, realname, minutes, delay, ad-seconds, activity, send)")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // Any whole number that fits is accepted here; RunRaceCommand looks the id up and answers an
    // unknown one with exit code 1.
    app.add_option("--race", o.race,
                   "With --headless: race the autopilot on this race track and print the ranking as JSON");
    app.add_option("--replay", o.replay, "With --race: replay this race record file and print one JSON line");
    app.add_flag("-v,--verbose", o.verbose, "Write debug log lines");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as a ParseError too. exit prints the help or the error and returns
        // the exit code, 0 for help.
        return app.exit(e);
    }
    // The validator has already accepted this text, so the result needs no test. Without --seed
    // the default of 1 stays.
    if (!seedText.empty()) ParseWhole(seedText, o.seed);
    // width and height hold 720 and 1280 even when not given, so their values can't tell. One
    // option is enough: "--height 900" alone sets the flag and keeps width 720.
    o.sizeGiven = app.count("--width") > 0 || app.count("--height") > 0;
    // Exit codes start at 0, so -1 tells the caller to go on with the program.
    return -1;
}
