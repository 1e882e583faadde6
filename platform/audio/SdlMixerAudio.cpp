/*
 * Plays sound through SDL_mixer, opening the device when a clip load, PlayMusic or a one-shot
 * first needs it. Music calls go through the shared MusicSource rules, and Apply carries the
 * outcome to a channel kept for music. One-shots skip that path: they are placed relative to the
 * last listener given and share the other channels. If the device cannot be opened, clips still
 * get their facts and the music state still advances, but nothing sounds.
 */
#include "platform/audio/SdlMixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/geometric.hpp>

#include "platform/audio/WavReader.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;

// Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Full volume up to kMinDistance, then falling with the inverse of distance, so twice that
// distance gives half the volume while still within kMaxDistance; beyond kMaxDistance it is
// silent. Pan is the cosine between the source's direction and the listener's right, scaled by
// kPanStrength. It only turns down the far ear: a pan of 0.5 leaves the right at full and halves
// the left.
SdlMixerAudio::StereoGain SdlMixerAudio::Spatialize(const glm::vec3& listener, const glm::vec3& right,
                                                    const glm::vec3& source, float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    const glm::vec3 offset = source - listener;
    const float distance = glm::length(offset);
    if (distance > kMaxDistance) return {0.0f, 0.0f};
    const float attenuation = distance <= kMinDistance ? 1.0f : kMinDistance / distance;
    float pan = 0.0f;
    const float rightLength = glm::length(right);
    // A source at the listener's position or a zero right vector has no direction to normalise;
    // pan then stays centred instead of dividing by zero.
    if (distance > 1e-4f && rightLength > 1e-6f) {
        pan = std::clamp(glm::dot(offset / distance, right / rightLength), -1.0f, 1.0f) * kPanStrength;
    }
    // Balance, not equal power: straight ahead is full volume in both ears.
    return {v * attenuation * std::min(1.0f, 1.0f - pan), v * attenuation * std::min(1.0f, 1.0f + pan)};
}

SdlMixerAudio::SdlMixerAudio() : SdlMixerAudio(Options{}) {}

SdlMixerAudio::SdlMixerAudio(const Options& options) : options_(options) {
    // The smallest useful mixer has one channel for music and one for effects.
    options_.mixChannels = std::max(2, options_.mixChannels);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        // Channels stop before their chunks are freed, and the chunks are freed while the mixer is
        // still open.
        Mix_HaltChannel(-1);
        for (Entry& e : clips_) {
            if (e.chunk) Mix_FreeChunk(e.chunk);
        }
        Mix_CloseAudio();
    }
    // Tracked apart from open_, because Open can start the subsystem and then fail to open the
    // device.
    if (sdlAudioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Tries the device once and remembers the outcome, so a machine without sound gets one warning
// rather than one per clip.
bool SdlMixerAudio::Open() {
    if (tried_) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: no sound device ({}); playing silently", SDL_GetError());
        return false;
    }
    sdlAudioStarted_ = true;
    if (Mix_OpenAudio(options_.frequency, MIX_DEFAULT_FORMAT, 2, options_.chunkSize) != 0) {
        Log::Warning("Audio: cannot open the sound device ({}); playing silently", Mix_GetError());
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(options_.mixChannels);
    // Channel 0 belongs to the music: Mix_PlayChannel(-1) never picks it, and the
    // one-shot group (for "oldest gives way") leaves it out.
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, options_.mixChannels - 1, kEffectGroup);
    // Applies a master volume that was set before the device was open.
    Mix_MasterVolume(MixVolume(masterVolume_));
    return true;
}

AudioClip SdlMixerAudio::LoadClip(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return clips_[it->second - 1].clip;
    WavInfo info;
    std::string error;
    if (!WavReader::ReadInfo(path, info, error)) {
        Log::Warning("Audio: cannot load {}: {}", path, error);
        return {};
    }
    Entry e;
    e.clip.id = static_cast<std::uint32_t>(clips_.size() + 1);
    e.clip.name = std::filesystem::path(path).stem().string();
    e.clip.length = static_cast<float>(info.Seconds());
    e.clip.channels = info.channels;
    e.clip.sampleRate = info.sampleRate;
    // The clip is stored and valid even without a chunk: its length and name remain usable, and
    // playing it does nothing.
    if (Open()) {
        e.chunk = Mix_LoadWAV(path.c_str());
        if (!e.chunk) Log::Warning("Audio: cannot decode {}: {}", path, Mix_GetError());
    }
    clips_.push_back(e);
    byPath_.emplace(path, e.clip.id);
    return e.clip;
}

// Null covers an invalid clip, an id outside the table and a clip that has no decoded samples.
Mix_Chunk* SdlMixerAudio::ChunkOf(const AudioClip& clip) const {
    if (!clip.IsValid() || clip.id > clips_.size()) return nullptr;
    return clips_[clip.id - 1].chunk;
}

void SdlMixerAudio::Apply(MusicSource::Change change) {
    // The callers have already updated music_ by now, so MusicPlaying and the rest follow the
    // rules even without a device.
    if (!open_) return;
    switch (change) {
        case MusicSource::Change::None:
            break;
        case MusicSource::Change::Start:
            if (Mix_Chunk* chunk = ChunkOf(music_.Clip())) {
                Mix_Volume(kMusicChannel, MixVolume(music_.Volume()));
                // A loop count of -1 repeats the clip without end.
                Mix_PlayChannel(kMusicChannel, chunk, -1);
            }
            break;
        case MusicSource::Change::Stop:
            Mix_HaltChannel(kMusicChannel);
            break;
        case MusicSource::Change::Pause:
            Mix_Pause(kMusicChannel);
            break;
        case MusicSource::Change::Resume:
            Mix_Resume(kMusicChannel);
            break;
    }
}

void SdlMixerAudio::PlayMusic(const AudioClip& clip, float volume) {
    // Opened before Apply, which would otherwise drop the start.
    Open();
    Apply(music_.Play(clip, volume));
}

void SdlMixerAudio::StopMusic() {
    Apply(music_.Stop());
}
void SdlMixerAudio::PauseMusic() {
    Apply(music_.Pause());
}
void SdlMixerAudio::ResumeMusic() {
    Apply(music_.Resume());
}
void SdlMixerAudio::SetMusicEnabled(bool enabled) {
    Apply(music_.SetEnabled(enabled));
}

void SdlMixerAudio::PlayOneShot(const AudioClip& clip, const glm::vec3& position, float volume) {
    if (!Open()) return;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    const StereoGain g = Spatialize(listener_, listenerRight_, position, volume);
    const float loudest = std::max(g.left, g.right);
    // Inaudible sounds take no channel, and the divisions by loudest below cannot meet zero.
    if (loudest <= 0.0f) return;
    // Takes a free effect channel, or else cuts off the one-shot that has been playing longest.
    int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) channel = Mix_GroupOldest(kEffectGroup);
    if (channel < 0) return;
    // The channel volume carries the loudness, the panning only the balance, so a
    // centred sound is not run through the panning effect's extra pass.
    Mix_Volume(channel, MixVolume(loudest));
    // Gains of 0.25 left and 0.5 right give channel volume 64 with panning 128 and 255.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(g.left / loudest * 255.0f)),
                   static_cast<Uint8>(std::lround(g.right / loudest * 255.0f)));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlMixerAudio::SetListener(const glm::vec3& position, const glm::vec3& right) {
    listener_ = position;
    listenerRight_ = right;
}

void SdlMixerAudio::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Before the device is open the value is only stored; Open passes it on.
    if (open_) Mix_MasterVolume(MixVolume(masterVolume_));
}

int SdlMixerAudio::OneShotsPlaying() const {
    if (!open_) return 0;
    int n = 0;
    // Starts at 1 to leave the music channel out.
    for (int ch = 1; ch < options_.mixChannels; ++ch)
        n += Mix_Playing(ch) ? 1 : 0;
    return n;
}

bool SdlMixerAudio::MusicChannelPlaying() const {
    // Mix_Playing also counts a paused channel as playing, hence the second test.
    return open_ && Mix_Playing(kMusicChannel) && !Mix_Paused(kMusicChannel);
}

}  // namespace engine
