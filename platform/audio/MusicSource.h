#pragma once
// MusicSource: the state of the one music player (its clip, volume, the music
// switch, pause), kept apart from any sound output. Each call says what the output
// has to do now, so every backend shares one set of rules. Owned by a backend.
#include "platform/audio/AudioClip.h"

namespace engine {

class MusicSource {
  public:
    enum class Change {
        None,
        Start,   // play the clip, looping, from its beginning
        Stop,    // silence the output and forget where it was
        Pause,   // hold the output where it is
        Resume,  // continue a held output
    };

    Change Play(const AudioClip& clip, float volume);
    Change Stop();
    Change Pause();
    Change Resume();
    Change SetEnabled(bool enabled);

    const AudioClip& Clip() const { return clip_; }
    float Volume() const { return volume_; }
    bool Enabled() const { return enabled_; }
    bool Paused() const { return paused_; }
    // The output is sounding.
    bool Playing() const { return active_ && !paused_; }

  private:
    Change StartIfAllowed();

    AudioClip clip_;
    float volume_ = 1.0f;
    bool enabled_ = true;
    bool paused_ = false;
    bool active_ = false;  // the output holds the clip (sounding or held)
};

}  // namespace engine
