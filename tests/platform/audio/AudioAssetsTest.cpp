// The generated sounds shipped in assets/Audio: one per sound id, in the format the
// game ships (22050 Hz mono 16-bit), audible, not clipped, without clicks at the
// ends, and small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/WavReader.h"

namespace engine {
namespace {

const std::string kAudioDir = std::string(RUNNER_SOURCE_DIR) + "/assets/Audio/";

struct Levels {
    WavInfo info;
    std::vector<std::int16_t> samples;
    int peak = 0;
    double rms = 0.0;  // of full scale
};

Levels Read(const std::string& name) {
    Levels l;
    std::string error;
    EXPECT_TRUE(WavReader::ReadSamples16(kAudioDir + name + ".wav", l.info, l.samples, error))
        << name << ": " << error;
    double sum = 0.0;
    for (std::int16_t s : l.samples) {
        l.peak = std::max(l.peak, std::abs(static_cast<int>(s)));
        sum += static_cast<double>(s) * s;
    }
    if (!l.samples.empty()) l.rms = std::sqrt(sum / static_cast<double>(l.samples.size())) / 32768.0;
    return l;
}

void ExpectShippedFormat(const Levels& l) {
    EXPECT_EQ(l.info.sampleRate, 22050);
    EXPECT_EQ(l.info.channels, 1);
    EXPECT_EQ(l.info.bitsPerSample, 16);
    EXPECT_LT(l.peak, 32767) << "clipped";
    EXPECT_GT(l.peak, 16000) << "too quiet";
    EXPECT_GT(l.rms, 0.03) << "nearly silent";
}

TEST(AudioAssets, EverySoundIdHasAnEffect) {
    const char* ids[] = {
        "Gold", "Slide",  "Hit",     "Item",      "ClickButton", "BuildingLevelUp", "ResultMusicEffect",
        "Back", "Sprint", "SpeedUp", "SpeedDown", "EnergyBean",  "Whistle"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        const Levels l = Read(id);
        ASSERT_FALSE(l.samples.empty());
        ExpectShippedFormat(l);
        EXPECT_GT(l.info.Seconds(), 0.03);
        EXPECT_LT(l.info.Seconds(), 3.0);
        // Starts and ends at rest: no click when it starts or is cut.
        EXPECT_LT(std::abs(l.samples.front()), 500);
        EXPECT_LT(std::abs(l.samples.back()), 500);
    }
}

TEST(AudioAssets, EverySceneMusicLoopsWithoutASeam) {
    // The run's music, the park's and the race's.
    for (const char* name : {"BackgroundMusic", "Music/Playground", "Music/Race"}) {
        SCOPED_TRACE(name);
        const Levels l = Read(name);
        ASSERT_FALSE(l.samples.empty());
        ExpectShippedFormat(l);
        EXPECT_GE(l.info.Seconds(), 20.0);
        EXPECT_LE(l.info.Seconds(), 40.0);
        // The jump from the last sample back to the first is no bigger than steps
        // inside the music.
        int largestStep = 0;
        for (std::size_t i = 1; i < l.samples.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(l.samples[i] - l.samples[i - 1]));
        }
        EXPECT_LE(std::abs(l.samples.front() - l.samples.back()), largestStep);
    }
}

TEST(AudioAssets, StaySmall) {
    // Thirteen effects and three music loops of about 25 to 40 s each.
    std::uintmax_t total = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kAudioDir))
        if (e.is_regular_file()) total += e.file_size();
    EXPECT_LT(total, 5u * 1024 * 1024);
}

}  // namespace
}  // namespace engine
