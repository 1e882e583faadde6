#pragma once
// AudioController: the two sound switches (music, effects), the background music
// of the current scene and the sound-effect clips by AudioID, loaded from "Audio/"
// followed by the id's name and kept once loaded. One per engine context.
#include <array>

#include "core/Enums.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

class AudioController {
  public:
    static AudioController& Instance();

    // Effects on when "MusicEffect" is above 0 (default on); music likewise with "MusicBackground".
    bool MusicEffect() const;
    void SetMusicEffect(bool on);
    bool MusicBackground() const;
    void SetMusicBackground(bool on);

    // Takes the music player of the scene's main camera and switches it on exactly when music is on.
    void InitBackgroundMusic();
    engine::Ref<engine::AudioSource> audioSource;
    // The clip of a sound effect; invalid when its file is missing.
    const engine::AudioClip& GetAudio(AudioID id);

  private:
    std::array<engine::AudioClip, 13> audioDict{};
    std::array<bool, 13> loaded{};
};

// The name of a sound id ("Gold" for AudioID::Gold), as its resource is named.
const char* AudioIDName(AudioID id);
