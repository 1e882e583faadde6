#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace engine {

namespace {

// The music player that switched music on last. Only it switches music off, so
// a second camera going away does not silence the one that took over.
struct MusicOwner {
    const AudioSource* source = nullptr;
};

MusicOwner& Owner() {
    return Engine::Current().Singleton<MusicOwner>();
}

}  // namespace

void AudioSource::SetClip(AssetRef<AudioClipFile> clip) {
    clip_ = std::move(clip);
    loadedBy_ = nullptr;
}

const AudioClip& AudioSource::Clip() {
    IAudioBackend& backend = AudioSystem::Current().Backend();
    if (loadedBy_ != &backend) {
        loadedBy_ = &backend;
        loaded_ = clip_ ? backend.LoadClip(clip_->file) : AudioClip{};
    }
    return loaded_;
}

bool AudioSource::IsMusicPlayer() const {
    return GetNode() && GetNode()->CompareTag("MainCamera");
}

void AudioSource::Play() {
    const AudioClip& clip = Clip();
    if (!clip.IsValid()) return;
    IAudioBackend& backend = AudioSystem::Current().Backend();
    const float volume = std::clamp(volume_, 0.0f, 1.0f);
    if (IsMusicPlayer())
        backend.PlayMusic(clip, volume);
    else
        backend.PlayOneShot(clip, GetNode()->Position(), volume);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!clip.IsValid() || !GetNode()) return;
    AudioSystem::Current().Backend().PlayOneShot(clip, GetNode()->Position(),
                                                 std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

void AudioSource::OnEnable() {
    if (!IsMusicPlayer()) {
        if (playOnEnable_) Play();
        return;
    }
    IAudioBackend& backend = AudioSystem::Current().Backend();
    Owner().source = this;
    // The clip first, then the switch: music that was off starts once, from the top.
    if (playOnEnable_) {
        const AudioClip& clip = Clip();
        if (clip.IsValid() && backend.MusicClip().id != clip.id)
            backend.PlayMusic(clip, std::clamp(volume_, 0.0f, 1.0f));
    }
    backend.SetMusicEnabled(true);
}

void AudioSource::OnDisable() {
    MusicOwner& owner = Owner();
    if (owner.source != this) return;
    owner.source = nullptr;
    AudioSystem::Current().Backend().SetMusicEnabled(false);
}

}  // namespace engine
