#pragma once
// AudioSource: a sound player on a node. On the main camera (a node tagged
// "MainCamera") it is the scene's music player: enabling it puts its clip on the
// audio backend's music source (looping, from the start) and switches music on;
// disabling it switches music off. Anywhere else it plays its clip once at its
// node's position — when enabled with playOnEnable, and on Play(). The backend's
// one-shots do not loop, so `loop` matters for the music player only, where the
// music source always loops.
//
// The clip is an audio asset ("@Audio/BackgroundMusic" in a file), loaded by the
// current backend on first use. Owned by its node.
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Resources.h"

namespace engine {

class IAudioBackend;

class AudioSource : public Component {
    RUNNER_FIELDS(clip_, loop_, playOnEnable_, volume_);

  public:
    const char* TypeName() const override { return "AudioSource"; }

    const AssetRef<AudioClipFile>& ClipFile() const { return clip_; }
    void SetClip(AssetRef<AudioClipFile> clip);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnEnable() const { return playOnEnable_; }
    void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
    float Volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume; }

    // The clip as the current backend loaded it (invalid without a clip or file).
    const AudioClip& Clip();
    // Whether this player is the music player (its node is tagged "MainCamera").
    bool IsMusicPlayer() const;

    // The music player: puts the clip on the music source. Elsewhere: plays the
    // clip once at the node's position.
    void Play();
    // Plays `clip` once at the node's position, at this player's volume times `volumeScale`.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

  private:
    AssetRef<AudioClipFile> clip_;
    bool loop_ = false;
    bool playOnEnable_ = true;
    float volume_ = 1.0f;

    AudioClip loaded_;
    const IAudioBackend* loadedBy_ = nullptr;
};

}  // namespace engine
