#pragma once
// SdlMixerAudio: sound through SDL2_mixer. The device opens on first use (a clip
// load or a play), not at construction, so a program that never sounds never
// opens it. With no device (no sound card, no sound server) it says so once in the
// log and carries on silent: clips still load their facts, every call is safe.
// Channel 0 is the music source (a looping clip); the others play one-shots, the
// oldest giving way when all are busy. SDL_mixer drives one device per process, so
// keep one of these at a time. Owned by the engine context.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/IAudioBackend.h"
#include "platform/audio/MusicSource.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudio final : public IAudioBackend {
  public:
    struct Options {
        int frequency = 44100;
        int mixChannels = 16;  // music included
        int chunkSize = 1024;  // samples per mix: ~23 ms at 44.1 kHz
    };

    // What a one-shot's position does to it: per-ear gains, 0..1.
    struct StereoGain {
        float left = 1.0f;
        float right = 1.0f;
    };
    // Full volume within kMinDistance of the listener, then falling as
    // kMinDistance / distance, silent past kMaxDistance; panned by the side the
    // sound is on, never entirely into one ear.
    static constexpr float kMinDistance = 1.0f;
    static constexpr float kMaxDistance = 500.0f;
    static constexpr float kPanStrength = 0.75f;
    static StereoGain Spatialize(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& source,
                                 float volume);

    SdlMixerAudio();
    explicit SdlMixerAudio(const Options& options);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // Opens the device now if it is not yet open; false when there is none.
    bool Open();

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
    void Update(double) override {}
    bool IsAudible() const override { return open_; }

    // One-shots sounding now (0 when silent).
    int OneShotsPlaying() const;
    // The music channel is sounding (false when silent).
    bool MusicChannelPlaying() const;

  private:
    struct Entry {
        AudioClip clip;
        Mix_Chunk* chunk = nullptr;  // null when the device is missing or the load failed
    };

    void Apply(MusicSource::Change change);
    Mix_Chunk* ChunkOf(const AudioClip& clip) const;

    Options options_;
    bool tried_ = false;
    bool open_ = false;
    bool sdlAudioStarted_ = false;
    std::vector<Entry> clips_;  // clip id - 1
    std::unordered_map<std::string, std::uint32_t> byPath_;
    MusicSource music_;
    float masterVolume_ = 1.0f;
    glm::vec3 listener_{0.0f};
    glm::vec3 listenerRight_{1.0f, 0.0f, 0.0f};
};

}  // namespace engine
