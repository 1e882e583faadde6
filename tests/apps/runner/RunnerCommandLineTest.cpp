// The game executable as a new user meets it: a request that cannot be met
// says what and where and exits non-zero; number options say their range in
// words and refuse what does not fit; the headless summary counts game time
// whatever the frame time; developer options leave the saved state alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/data/SettingsStore.h"
#include "tests/harness/TempFolder.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

class RunnerCommandLineTest : public ::testing::Test {
  protected:
    // Runs the game with `args` (trusted test text), headless unless it asks for a window.
    Outcome Run(const std::string& args) {
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                    std::string(RUNNER_BINARY_DIR) + "/apps/runner/runner' --data-dir '" +
                                    data.Path().string() + "' " + args + " 2>&1";
        Outcome out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return out;
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.output.append(buffer.data(), n);
        const int status = pclose(pipe);
        out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return out;
    }
    engine::test::TempFolder data{"runner-cli"};
};

TEST_F(RunnerCommandLineTest, WhatCannotBeDoneSaysWhatAndWhereAndExitsNonZero) {
    engine::test::TempFolder empty("empty-assets");
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--headless --scene NoSuchScene --frames 1", "Scenes/NoSuchScene.json does not exist"},
        {"--check-assets --assets '" + empty.Path().string() + "'", empty.Path().string()},
        {"--screenshot /proc/no-such-folder/shot.png --frames 1", "/proc/no-such-folder/shot.png"},
        {"--headless --screenshot shot.png --frames 1", "--screenshot needs a window"},
    };
    for (const Case& c : cases) {
        const Outcome out = Run(c.args);
        EXPECT_NE(out.exitCode, 0) << c.args << "\n" << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << c.args << "\n" << out.output;
    }
}

// A font that cannot be used would leave every text invisible: the game warns,
// naming the file, and goes on with the default font.
TEST_F(RunnerCommandLineTest, AnUnusableFontFallsBackToTheDefaultWithAWarning) {
    const std::filesystem::path notAFont = data.Path() / "not-a-font.ttf";
    {
        std::FILE* f = std::fopen(notAFont.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("text", f);
        std::fclose(f);
    }
    const struct {
        std::string path, says;
    } cases[] = {{"/no-such-folder/font.ttf", "cannot read the font /no-such-folder/font.ttf"},
                 {notAFont.string(), notAFont.string() + " is not a font that can be used"}};
    for (const auto& c : cases) {
        const Outcome out = Run("--headless --frames 2 --font '" + c.path + "'");
        EXPECT_EQ(out.exitCode, 0) << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
        EXPECT_NE(out.output.find("using the default font"), std::string::npos) << out.output;
    }
}

TEST_F(RunnerCommandLineTest, NumberOptionsSayTheirRangeAndRefuseWhatDoesNotFit) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--frames -1", "--frames: a whole number 0 or more"},
        {"--seed -5", "--seed: a whole number from 0 to 18446744073709551615"},
        {"--seed 99999999999999999999", "--seed: a whole number from 0 to 18446744073709551615"},
        {"--fixed-dt abc", "--fixed-dt: seconds, more than 0 and at most 1"},
        {"--park 3", "--park: a whole number from 0 to 2"},
        {"--width 0", "--width: a whole number from 1 to 16384"},
    };
    for (const Case& c : cases) {
        const Outcome out = Run(std::string("--headless ") + c.args);
        EXPECT_NE(out.exitCode, 0) << c.args;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << c.args << "\n" << out.output;
        EXPECT_EQ(out.output.find("e+308"), std::string::npos) << c.args << "\n" << out.output;
    }
}

TEST_F(RunnerCommandLineTest, TheHeadlessSummaryCountsGameTimeAndTheParkOptionIsNotSaved) {
    // Frames of 0.05 s. The run starts at a frame the demo names, when the game
    // has run that many frames at full speed; the run's seconds are the game time
    // from there to the end, which the last log line gives in all. frames / 30
    // would say two thirds of it.
    const Outcome out = Run("--headless --start-run --frames 600 --fixed-dt 0.05 --park 1 --seed 3");
    ASSERT_EQ(out.exitCode, 0) << out.output;
    const size_t started = out.output.find("demo: frame ");
    ASSERT_NE(started, std::string::npos) << out.output;
    const int startFrame = std::stoi(out.output.substr(started + 12));
    const size_t at = out.output.find("demo: run of ");
    ASSERT_NE(at, std::string::npos) << out.output;
    const double seconds = std::stod(out.output.substr(at + 13));
    // "ran N frames, T s of game time" (a headless death may end the game early).
    const size_t ran = out.output.find("] ran ");
    ASSERT_NE(ran, std::string::npos) << out.output;
    const int frames = std::stoi(out.output.substr(ran + 6));
    const size_t comma = out.output.find(", ", ran);
    ASSERT_NE(comma, std::string::npos) << out.output;
    const double gameTime = std::stod(out.output.substr(comma + 2));
    EXPECT_NEAR(seconds, gameTime - startFrame * 0.05, 0.15) << out.output.substr(at, 80);
    EXPECT_GT(seconds, (frames - startFrame) / 30.0 + 0.5) << "the run's time counted as frames / 30";
    EXPECT_NE(out.output.find("theme Theme2"), std::string::npos) << "the park option was not played";

    engine::SettingsStore store(data.Path());
    EXPECT_FALSE(store.HasKey("CurPark")) << "a developer option changed the saved game";
}

TEST_F(RunnerCommandLineTest, HeadlessAloneBootsTheGameWithNobodyPlaying) {
    const Outcome plain = Run("--headless --frames 120");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.output.find("demo:"), std::string::npos) << plain.output;
    const Outcome none = Run("--headless --start-run --demo none --frames 120");
    ASSERT_EQ(none.exitCode, 0) << none.output;
    EXPECT_EQ(none.output.find("demo:"), std::string::npos) << none.output;
    const Outcome swiper = Run("--headless --demo swiper --frames 300");
    ASSERT_EQ(swiper.exitCode, 0) << swiper.output;
    EXPECT_NE(swiper.output.find("demo: run of"), std::string::npos) << swiper.output;
}

}  // namespace
