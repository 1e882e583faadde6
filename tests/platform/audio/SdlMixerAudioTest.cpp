/*
 * Tests the SDL mixer backend in three parts: the gain calculation alone, playback through SDL's
 * dummy driver, and behaviour when no device can be opened. The driver is chosen through an
 * environment variable that has to be set before the audio object first opens its device. The
 * playback test then follows one object through loading, music and one-shots, counting busy
 * channels after each stage.
 */
#include "platform/audio/SdlMixerAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/platform/audio/AudioTestFiles.h"

namespace engine {
namespace {

// Spatialize is called without an audio object, so the table needs no device. It takes the
// listener's position and rightward direction, the source position and the requested volume.
TEST(SdlMixerAudioSpatial, Gains) {
    const glm::vec3 ears{0.0f};
    const glm::vec3 right{1.0f, 0.0f, 0.0f};
    struct Case {
        const char* name;
        glm::vec3 source;
        float volume;
        float left;
        float right;
    };
    // Gain falls as one over the distance, and a source fully to one side reaches the far ear at a
    // quarter of the near one. Four metres to the left gives 1/4 = 0.25 on the left and 0.25 *
    // 0.25 = 0.0625 on the right; ten metres ahead gives 0.1 on both. Half a metre away, distance
    // takes nothing off and only the side matters.
    const Case cases[] = {
        {"at the ears", {0, 0, 0}, 0.8f, 0.8f, 0.8f},
        {"inside the full-volume distance, to the right", {0.5f, 0, 0}, 1.0f, 0.25f, 1.0f},
        {"ten metres ahead", {0, 0, 10}, 1.0f, 0.1f, 0.1f},
        {"four metres to the left", {-4, 0, 0}, 1.0f, 0.25f, 0.0625f},
        {"too loud a volume is full volume", {0, 0, 0}, 3.0f, 1.0f, 1.0f},
        {"past the audible distance", {0, 0, 600}, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = SdlMixerAudio::Spatialize(ears, right, c.source, c.volume);
        EXPECT_NEAR(g.left, c.left, 1e-5f);
        EXPECT_NEAR(g.right, c.right, 1e-5f);
    }
}

class SdlMixerAudioTest : public testing::Test {
  protected:
    // The environment variable and the log capture are process-wide and would reach later tests.
    // The capture also refers to a vector local to its test.
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        Log::SetCapture(nullptr);
    }
    TempDir dir_{"sdl"};
};

TEST_F(SdlMixerAudioTest, PlaysThroughTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixerAudio audio;
    EXPECT_FALSE(audio.IsAudible());  // nothing opened before first use
    // Loading the first clip is what opens the device. The clips last two seconds so that they are
    // still sounding when the channels are counted.
    const AudioClip theme = audio.LoadClip(dir_.Write("Theme.wav", ToneWav(2.0)));
    ASSERT_TRUE(audio.IsAudible());
    const AudioClip gold = audio.LoadClip(dir_.Write("Gold.wav", ToneWav(2.0, 44100, 2)));
    ASSERT_TRUE(gold.IsValid());
    EXPECT_EQ(gold.channels, 2);

    audio.PlayMusic(theme, 0.5f);
    EXPECT_TRUE(audio.MusicChannelPlaying());
    audio.PauseMusic();
    EXPECT_FALSE(audio.MusicChannelPlaying());
    audio.ResumeMusic();
    EXPECT_TRUE(audio.MusicChannelPlaying());
    audio.SetMusicEnabled(false);
    EXPECT_FALSE(audio.MusicChannelPlaying());
    // Switching off stopped the channel, so this has to start the clip again without another
    // PlayMusic.
    audio.SetMusicEnabled(true);
    EXPECT_TRUE(audio.MusicChannelPlaying());

    for (int i = 0; i < 3; ++i)
        audio.PlayOneShot(gold, {static_cast<float>(i), 0.0f, 0.0f});
    EXPECT_EQ(audio.OneShotsPlaying(), 3);
    // More one-shots than channels: the oldest give way, the music keeps its own.
    for (int i = 0; i < 40; ++i)
        audio.PlayOneShot(gold, {});
    // Three and forty one-shots are more than the mixer has room for, so the count stops at the
    // channel total less the one kept for music.
    EXPECT_EQ(audio.OneShotsPlaying(), SdlMixerAudio::Options{}.mixChannels - 1);
    EXPECT_TRUE(audio.MusicChannelPlaying());
    audio.PlayOneShot(gold, {0.0f, 0.0f, 1000.0f});  // out of earshot: skipped, nothing stolen
    EXPECT_EQ(audio.OneShotsPlaying(), SdlMixerAudio::Options{}.mixChannels - 1);

    audio.StopMusic();
    EXPECT_FALSE(audio.MusicChannelPlaying());
}

TEST_F(SdlMixerAudioTest, WithoutADeviceItSaysSoAndStaysSilent) {
    // SDL knows no driver of this name, so opening fails whatever hardware the machine has.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> warnings;
    // Keeps warnings alone, so messages of other levels cannot upset the counts below.
    Log::SetCapture([&](spdlog::level::level_enum level, const std::string& line) {
        if (level == spdlog::level::warn) warnings.push_back(line);
    });
    SdlMixerAudio audio;
    EXPECT_FALSE(audio.Open());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("silent"), std::string::npos);

    // Clips still load their facts, and every call is harmless.
    const AudioClip theme = audio.LoadClip(dir_.Write("Theme.wav", ToneWav(0.5)));
    ASSERT_TRUE(theme.IsValid());
    EXPECT_FLOAT_EQ(theme.length, 0.5f);
    audio.PlayMusic(theme);
    audio.PlayOneShot(theme, {});
    audio.PauseMusic();
    audio.ResumeMusic();
    audio.SetMasterVolume(0.5f);
    EXPECT_TRUE(audio.MusicPlaying());  // the source's state is kept for when it matters
    // MusicPlaying reports the requested state and MusicChannelPlaying the mixer's channel;
    // without a device the two differ.
    EXPECT_FALSE(audio.MusicChannelPlaying());
    EXPECT_EQ(audio.OneShotsPlaying(), 0);
    EXPECT_FALSE(audio.IsAudible());
    EXPECT_EQ(warnings.size(), 1u);  // said once
}

}  // namespace
}  // namespace engine
