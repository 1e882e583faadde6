#pragma once
// NullAudio: the silent backend of headless runs and tests. It loads clip facts
// from the WAV headers, keeps the music source's state and records every one-shot
// (clip, position, volume, time) so a test can ask what would have been heard.
// Owned by the engine context like any backend. Keeps the latest kMaxRecords
// plays, so a long headless run does not grow without bound.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/IAudioBackend.h"
#include "platform/audio/MusicSource.h"

namespace engine {

struct PlayedSound {
    std::string_view clip;  // the clip's name; valid while the backend lives
    glm::vec3 position{0.0f};
    float volume = 1.0f;
    double time = 0.0;  // the time given to the last Update
};

class NullAudio final : public IAudioBackend {
  public:
    static constexpr std::size_t kMaxRecords = 1024;

    NullAudio() { played_.reserve(kMaxRecords); }

    AudioClip LoadClip(const std::string& path) override;
    void PlayMusic(const AudioClip& clip, float volume = 1.0f) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void SetMusicEnabled(bool enabled) override;
    bool MusicEnabled() const override { return music_.Enabled(); }
    bool MusicPlaying() const override { return music_.Playing(); }
    const AudioClip& MusicClip() const override { return music_.Clip(); }
    void PlayOneShot(const AudioClip& clip, const glm::vec3& position, float volume = 1.0f) override;
    void SetListener(const glm::vec3& position, const glm::vec3& right) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return masterVolume_; }
    void Update(double now) override { now_ = now; }
    bool IsAudible() const override { return false; }

    // One-shots in the order played, the oldest dropped past kMaxRecords.
    const std::vector<PlayedSound>& Played() const { return played_; }
    std::uint64_t PlayedCount() const { return playedCount_; }
    void ClearPlayed() { played_.clear(); }
    // How many times the music started from its beginning.
    int MusicStarts() const { return musicStarts_; }
    bool MusicPaused() const { return music_.Paused(); }
    const glm::vec3& ListenerPosition() const { return listener_; }

  private:
    void Apply(MusicSource::Change change);

    std::deque<AudioClip> clips_;  // a deque: names stay put for PlayedSound::clip
    std::unordered_map<std::string, std::uint32_t> byPath_;
    MusicSource music_;
    std::vector<PlayedSound> played_;
    std::uint64_t playedCount_ = 0;
    int musicStarts_ = 0;
    float masterVolume_ = 1.0f;
    glm::vec3 listener_{0.0f};
    double now_ = 0.0;
};

}  // namespace engine
