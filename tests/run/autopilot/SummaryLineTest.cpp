// The game executable with the autopilot, headless: standard output ends with
// one JSON summary line (logs go to standard error), the same seed gives the
// same line, and a headless run that dies ends there and exits 0.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/data/Json.h"

namespace {

struct Output {
    std::string out;
    int status = -1;
};

Output RunGame(const std::string& args) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("summary_line_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string command = std::string(RUNNER_BINARY_DIR) + "/apps/runner/runner " + args +
                                " --data-dir " + data.string() + " 2>/dev/null";
    Output o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        o.out.append(buf.data(), n);
    o.status = ::pclose(pipe);
    std::filesystem::remove_all(data);
    return o;
}

std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    const size_t at = t.rfind('\n');
    return at == std::string::npos ? t : t.substr(at + 1);
}

TEST(SummaryLineTest, TheLastLineIsOneJsonObjectWithTheSummaryKeys) {
    const Output o = RunGame("--headless --start-run --autopilot --seed 2 --frames 900");
    ASSERT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0) << o.out;
    const std::string line = LastLine(o.out);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.front(), '{');
    EXPECT_TRUE(engine::ValidateJson(line)) << line;
    for (const char* key : {"\"frames\":", "\"distance\":", "\"gold\":", "\"score\":", "\"hits\":",
                            "\"deaths\":", "\"deathsAt\":[", "\"powerUps\":{"})
        EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
    EXPECT_NE(line.find("\"frames\":900"), std::string::npos) << line;
    // Only the summary goes to standard output.
    EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << o.out;
    const Output again = RunGame("--headless --start-run --autopilot --seed 2 --frames 900");
    EXPECT_EQ(LastLine(again.out), line) << "same seed, same run";
}

TEST(SummaryLineTest, AHeadlessRunThatDiesEndsThereAndExitsZero) {
    // The scripted swiper of the plain headless demo does not look at the track.
    const Output o = RunGame("--headless --start-run --seed 1 --frames 5000");
    ASSERT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0) << o.out;
    const std::string line = LastLine(o.out);
    EXPECT_NE(line.find("1 deaths"), std::string::npos) << line;
    EXPECT_NE(line.find(" coins, score "), std::string::npos) << line;
}

}  // namespace
