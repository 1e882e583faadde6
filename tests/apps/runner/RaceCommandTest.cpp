// The game executable's headless race commands: a race prints its ranking in
// order of time with the gold of the player's place, and a replay says whether
// a record finishes on the frame it claims.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "race/sim/RaceRecord.h"
#include "tests/harness/TempFolder.h"

namespace {

std::string RunRunner(const std::string& args, int& exitCode) {
    const std::string command =
        "'" + std::string(RUNNER_BINARY_DIR) + "/apps/runner/runner' " + args + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace

TEST(RaceCommandTest, AHeadlessRaceRanksByTimeAndItsRecordReplaysToItsTime) {
    int code = -1;
    const auto race = nlohmann::json::parse(RunRunner("--headless --race 2 --seed 3", code));
    ASSERT_EQ(code, 0);
    const auto& ranking = race.at("ranking");
    ASSERT_EQ(ranking.size(), 3u);
    int playerPlace = 0;
    for (size_t i = 0; i < ranking.size(); ++i) {
        EXPECT_EQ(ranking[i]["place"], i + 1);
        if (i > 0) {
            EXPECT_LE(ranking[i - 1]["frames"].get<int>(), ranking[i]["frames"].get<int>());
        }
        if (ranking[i]["racer"] == "player") {
            playerPlace = static_cast<int>(i) + 1;
            EXPECT_TRUE(ranking[i]["measured"].get<bool>()) << "the player's time is measured, never estimated";
        }
    }
    EXPECT_EQ(race["playerPlace"], playerPlace);
    const int gold[] = {0, 400, 200, 100};
    EXPECT_EQ(race["gold"], gold[playerPlace]);

    // The player's record of that race, replayed alone, claims and finishes on the same frame;
    // the same record claiming a better time does not.
    RaceRecord record;
    std::string why;
    ASSERT_TRUE(RaceRecord::Parse(race["record"].get<std::string>(), record, why)) << why;
    engine::test::TempFolder dir("race-command");
    const std::string file = (dir.Path() / "record.json").string();
    std::ofstream(file) << record.ToText();
    const auto replay = nlohmann::json::parse(RunRunner("--replay '" + file + "' --race 2", code));
    ASSERT_EQ(code, 0);
    EXPECT_EQ(replay["finishFrame"], record.time);
    EXPECT_EQ(replay["claimedTime"], record.time);
    EXPECT_TRUE(replay["matches"].get<bool>());
    record.time -= 1;
    std::ofstream(file, std::ios::trunc) << record.ToText();
    const auto forged = nlohmann::json::parse(RunRunner("--replay '" + file + "' --race 2", code));
    EXPECT_FALSE(forged["matches"].get<bool>());
    EXPECT_EQ(forged["finishFrame"], record.time + 1);

    RunRunner("--headless --race 99", code);
    EXPECT_EQ(code, 1) << "an unknown track";
}
