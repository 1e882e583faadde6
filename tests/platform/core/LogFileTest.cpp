// The log file in the data folder: lines reach it while the game runs (a killed
// process leaves them behind), and each start keeps the earlier runs' logs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "tests/harness/TempFolder.h"

namespace engine {
namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
  protected:
    void TearDown() override { Log::Init("", false); }  // closes the file before the folder goes
    test::TempFolder folder{"log"};
};

TEST_F(LogFileTest, WarningsAreInTheFileAtOnceAndOtherLinesWithinASecond) {
    Log::Init(folder.Path().string(), false);
    const auto file = folder.Path() / "runner.log";
    Log::Warning("a warning for the file");
    EXPECT_NE(Read(file).find("a warning for the file"), std::string::npos);

    Log::Info("an info line for the file");
    bool seen = false;
    for (int i = 0; i < 30 && !seen; ++i) {  // up to 3 s: flushed every second
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        seen = Read(file).find("an info line for the file") != std::string::npos;
    }
    EXPECT_TRUE(seen) << "the info line did not reach the file";
}

TEST_F(LogFileTest, EachStartKeepsTheEarlierRunsUpToAFew) {
    const int runs = Log::kKeptRuns + 3;
    for (int run = 0; run < runs; ++run) {
        Log::Init(folder.Path().string(), false);
        Log::Warning("run {}", run);
    }
    Log::Init("", false);
    EXPECT_NE(Read(folder.Path() / "runner.log").find("run " + std::to_string(runs - 1)), std::string::npos);
    for (int back = 1; back <= Log::kKeptRuns; ++back) {
        const auto file = folder.Path() / ("runner." + std::to_string(back) + ".log");
        EXPECT_NE(Read(file).find("run " + std::to_string(runs - 1 - back)), std::string::npos) << file;
    }
    EXPECT_FALSE(
        std::filesystem::exists(folder.Path() / ("runner." + std::to_string(Log::kKeptRuns + 1) + ".log")));
}

}  // namespace
}  // namespace engine
