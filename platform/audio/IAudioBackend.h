#pragma once
// IAudioBackend: the sound output the game talks to. One music source plays a
// looping clip and is switched on and off (the music setting); one-shot clips play
// at a position in the world. SdlMixerAudio plays through the sound card;
// NullAudio records what would have played (headless runs and tests). Owned by the
// engine context; the audio step of the frame calls Update.
#include <string>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"

namespace engine {

class IAudioBackend {
  public:
    virtual ~IAudioBackend() = default;

    // Loads a WAV file; loading the same path again returns the same clip. An
    // unreadable file gives an invalid clip and a log line.
    virtual AudioClip LoadClip(const std::string& path) = 0;

    // Puts `clip` on the music source and loops it from the start, replacing what
    // was there. While music is switched off the clip waits and starts when music
    // is switched on.
    virtual void PlayMusic(const AudioClip& clip, float volume = 1.0f) = 0;
    // Takes the clip off the music source.
    virtual void StopMusic() = 0;
    // Holds and continues the music where it was.
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    // The music switch. Off silences the source at once; on starts its clip again
    // from the beginning.
    virtual void SetMusicEnabled(bool enabled) = 0;
    virtual bool MusicEnabled() const = 0;
    // True when a clip is on the source, music is on and not paused.
    virtual bool MusicPlaying() const = 0;
    // The clip on the music source (invalid when none).
    virtual const AudioClip& MusicClip() const = 0;

    // Plays `clip` once at `position` with `volume` (0..1). Clips already playing
    // go on; several may overlap.
    virtual void PlayOneShot(const AudioClip& clip, const glm::vec3& position, float volume = 1.0f) = 0;
    // Where the ears are (the main camera) and which way is right, for distance
    // attenuation and stereo pan of one-shots.
    virtual void SetListener(const glm::vec3& position, const glm::vec3& right) = 0;

    // Scales everything, music included (0..1).
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;

    // Once per frame with the real (unscaled) time in seconds.
    virtual void Update(double now) = 0;
    // False when the backend makes no sound (no device, or the null backend).
    virtual bool IsAudible() const = 0;
};

}  // namespace engine
