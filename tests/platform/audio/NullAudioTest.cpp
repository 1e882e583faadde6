/*
 * Drives the music state machine through tables of calls, then tests the silent audio backend with
 * clips read from WAV files. Loading turns a path into an AudioClip, and Update sets the clock
 * that later one-shots are stamped with. What was played is then read back through records, counts
 * and the current music clip, so the tests need no sound device. The music test at the end repeats
 * the switch-off and switch-on path through the backend's own calls.
 */
#include "platform/audio/NullAudio.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/MusicSource.h"
#include "tests/platform/audio/AudioTestFiles.h"

namespace engine {
namespace {

using Change = MusicSource::Change;

// Every call on MusicSource returns the change it caused, so a caller can tell a real transition
// from a repeated or ineffective call. Each scenario runs its steps in order on one source, and a
// step's expectation depends on the steps before it.
TEST(MusicSource, Sequences) {
    enum class Op { Play, PlayInvalid, Stop, Pause, Resume, Off, On };
    struct Step {
        Op op;
        // What the call must report; None means that this call altered nothing audible.
        Change change;
        bool playing;
    };
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    // In the first scenario the second Pause reports None because the music is already paused, and
    // the second On reports None because the switch is already on. Off reports Stop rather than
    // Pause, so On has to report Start: the clip begins again instead of continuing.
    const Scenario scenarios[] = {
        {"pause, switch off and on, stop",
         {{Op::Play, Change::Start, true},
          {Op::Pause, Change::Pause, false},
          {Op::Pause, Change::None, false},
          {Op::Resume, Change::Resume, true},
          {Op::Off, Change::Stop, false},
          {Op::On, Change::Start, true},
          {Op::On, Change::None, true},
          {Op::Stop, Change::Stop, false},
          {Op::Stop, Change::None, false}}},
        // Music switched off in one scene: the next scene's music waits for the switch.
        {"off before the clip arrives",
         {{Op::Off, Change::None, false}, {Op::Play, Change::None, false}, {Op::On, Change::Start, true}}},
        {"off while playing, then a new clip",
         {{Op::Play, Change::Start, true}, {Op::Off, Change::Stop, false}, {Op::Play, Change::None, false}}},
        // Paused and switched off and on: still paused; resuming starts it afresh.
        {"paused across the switch",
         {{Op::Play, Change::Start, true},
          {Op::Pause, Change::Pause, false},
          {Op::Off, Change::Stop, false},
          {Op::On, Change::None, false},
          {Op::Resume, Change::Start, true}}},
        {"nothing to play",
         {{Op::Pause, Change::None, false},
          {Op::Resume, Change::None, false},
          {Op::PlayInvalid, Change::None, false},
          {Op::Play, Change::Start, true},
          {Op::PlayInvalid, Change::Stop, false}}},
    };
    // The id is all that sets this clip apart from the AudioClip{} of the PlayInvalid steps, and
    // it is enough to make it playable.
    AudioClip clip;
    clip.id = 1;
    for (const Scenario& s : scenarios) {
        // A new source for each scenario, so neither the switch nor a pause carries over from the
        // one before.
        MusicSource music;
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            SCOPED_TRACE(std::string(s.name) + ", step " + std::to_string(i));
            const Step& step = s.steps[i];
            Change got = Change::None;
            switch (step.op) {
                case Op::Play:
                    got = music.Play(clip, 0.5f);
                    break;
                case Op::PlayInvalid:
                    // An invalid clip replaces the current one with nothing: it reports Stop if
                    // music was playing and None if there was none.
                    got = music.Play(AudioClip{}, 1.0f);
                    break;
                case Op::Stop:
                    got = music.Stop();
                    break;
                case Op::Pause:
                    got = music.Pause();
                    break;
                case Op::Resume:
                    got = music.Resume();
                    break;
                case Op::Off:
                    got = music.SetEnabled(false);
                    break;
                case Op::On:
                    got = music.SetEnabled(true);
                    break;
            }
            // Both are checked because they can differ: pausing twice returns Pause and then None,
            // while Playing() is false after either call.
            EXPECT_EQ(got, step.change);
            EXPECT_EQ(music.Playing(), step.playing);
        }
    }
}

// GoogleTest builds a new fixture for each test, so clips, records and the clock start afresh. The
// directory is declared first and therefore outlives the audio object.
class NullAudioTest : public testing::Test {
  protected:
    TempDir dir_{"null"};
    NullAudio audio_;
};

TEST_F(NullAudioTest, LoadsClipFacts) {
    // The clip's name comes from the file name without its extension.
    const AudioClip gold = audio_.LoadClip(dir_.Write("Gold.wav", ToneWav(0.5)));
    ASSERT_TRUE(gold.IsValid());
    EXPECT_EQ(gold.name, "Gold");
    EXPECT_FLOAT_EQ(gold.length, 0.5f);
    EXPECT_EQ(gold.channels, 1);
    EXPECT_EQ(gold.sampleRate, 22050);

    // The path is kept so that the same file can be loaded twice below; the second load must
    // return the first one's id.
    const std::string musicPath = dir_.Write("Theme.wav", ToneWav(0.25, 44100, 2));
    const AudioClip music = audio_.LoadClip(musicPath);
    EXPECT_EQ(music.channels, 2);
    EXPECT_NE(music.id, gold.id);
    EXPECT_EQ(audio_.LoadClip(musicPath).id, music.id);  // loaded once

    // Unreadable content and a missing file both come back as an invalid clip rather than as an
    // exception.
    EXPECT_FALSE(audio_.LoadClip(dir_.Write("Bad.wav", "not a wav")).IsValid());
    EXPECT_FALSE(audio_.LoadClip("/nonexistent/Hit.wav").IsValid());
}

TEST_F(NullAudioTest, RecordsOneShotsWithPositionAndTime) {
    const AudioClip gold = audio_.LoadClip(dir_.Write("Gold.wav", ToneWav(0.1)));
    const AudioClip hit = audio_.LoadClip(dir_.Write("Hit.wav", ToneWav(0.1)));
    // Update takes the current time, not a step: after 1.25 and then 2.5 the second sound is
    // stamped 2.5, not 3.75.
    audio_.Update(1.25);
    audio_.PlayOneShot(gold, {1.0f, 2.0f, 3.0f}, 0.5f);
    audio_.Update(2.5);
    audio_.PlayOneShot(hit, {0.0f, 0.0f, 9.0f});
    audio_.PlayOneShot(AudioClip{}, {});  // a failed load plays nothing
    // Stops here on a wrong count, since the lines below index both records.
    ASSERT_EQ(audio_.Played().size(), 2u);
    const PlayedSound& first = audio_.Played()[0];
    EXPECT_EQ(first.clip, "Gold");
    EXPECT_EQ(first.position, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(first.volume, 0.5f);
    EXPECT_DOUBLE_EQ(first.time, 1.25);
    EXPECT_EQ(audio_.Played()[1].clip, "Hit");
    EXPECT_DOUBLE_EQ(audio_.Played()[1].time, 2.5);
    EXPECT_FALSE(audio_.IsAudible());
}

// The record list is bounded while the count is not. Sound i is played at time i, so the last
// record must carry total - 1, which shows that the oldest records were dropped and not the
// newest.
TEST_F(NullAudioTest, KeepsTheLatestRecordsOnly) {
    const AudioClip gold = audio_.LoadClip(dir_.Write("Gold.wav", ToneWav(0.1)));
    const std::size_t total = NullAudio::kMaxRecords + 10;
    for (std::size_t i = 0; i < total; ++i) {
        audio_.Update(static_cast<double>(i));
        audio_.PlayOneShot(gold, {});
    }
    EXPECT_LE(audio_.Played().size(), NullAudio::kMaxRecords);
    // The lower bound leaves room for dropping old records in bulk, as long as about half the
    // limit remains.
    EXPECT_GE(audio_.Played().size(), NullAudio::kMaxRecords / 2);
    EXPECT_EQ(audio_.PlayedCount(), total);
    EXPECT_DOUBLE_EQ(audio_.Played().back().time, static_cast<double>(total - 1));
}

TEST_F(NullAudioTest, MusicRestartsWhenSwitchedBackOn) {
    const AudioClip theme = audio_.LoadClip(dir_.Write("Theme.wav", ToneWav(0.2)));
    audio_.PlayMusic(theme);
    EXPECT_TRUE(audio_.MusicPlaying());
    EXPECT_EQ(audio_.MusicClip().name, "Theme");
    audio_.SetMusicEnabled(false);
    EXPECT_FALSE(audio_.MusicPlaying());
    EXPECT_FALSE(audio_.MusicEnabled());
    audio_.SetMusicEnabled(true);
    EXPECT_TRUE(audio_.MusicPlaying());
    // One start from PlayMusic and one from switching back on. Switching off keeps the clip for
    // that second start, whereas StopMusic forgets it.
    EXPECT_EQ(audio_.MusicStarts(), 2);
    audio_.StopMusic();
    EXPECT_FALSE(audio_.MusicClip().IsValid());
}

}  // namespace
}  // namespace engine
