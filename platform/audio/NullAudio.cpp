/*
 * Imitates a sound output without making any sound. Music calls pass through the shared
 * MusicSource rules and Apply counts the resulting starts, while one-shots are appended to a
 * record stamped with the time from the last Update.
 */
#include "platform/audio/NullAudio.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/WavReader.h"
#include "platform/core/Log.h"

namespace engine {

AudioClip NullAudio::LoadClip(const std::string& path) {
    // Ids are the position in clips_ plus one, which leaves 0 for "no clip". Failed loads are not
    // remembered, so asking again reads the file again.
    if (auto it = byPath_.find(path); it != byPath_.end()) return clips_[it->second - 1];
    WavInfo info;
    std::string error;
    if (!WavReader::ReadInfo(path, info, error)) {
        Log::Warning("Audio: cannot load {}: {}", path, error);
        return {};
    }
    AudioClip clip;
    clip.id = static_cast<std::uint32_t>(clips_.size() + 1);
    clip.name = std::filesystem::path(path).stem().string();
    clip.length = static_cast<float>(info.Seconds());
    clip.channels = info.channels;
    clip.sampleRate = info.sampleRate;
    clips_.push_back(clip);
    byPath_.emplace(path, clip.id);
    return clip;
}

void NullAudio::Apply(MusicSource::Change change) {
    if (change == MusicSource::Change::Start) ++musicStarts_;
}

void NullAudio::PlayMusic(const AudioClip& clip, float volume) {
    Apply(music_.Play(clip, volume));
}
void NullAudio::StopMusic() {
    Apply(music_.Stop());
}
void NullAudio::PauseMusic() {
    Apply(music_.Pause());
}
void NullAudio::ResumeMusic() {
    Apply(music_.Resume());
}
void NullAudio::SetMusicEnabled(bool enabled) {
    Apply(music_.SetEnabled(enabled));
}

void NullAudio::PlayOneShot(const AudioClip& clip, const glm::vec3& position, float volume) {
    // An id beyond the table was not handed out by this backend, and indexing with it would run
    // past the end.
    if (!clip.IsValid() || clip.id > clips_.size()) return;
    if (played_.size() >= kMaxRecords) {
        // Drop the older half at once: an erase per play would be quadratic.
        played_.erase(played_.begin(), played_.begin() + kMaxRecords / 2);
    }
    // The name is taken from clips_, not from the argument, because the record holds only a view
    // and the caller's clip may be gone before it is read.
    played_.push_back({clips_[clip.id - 1].name, position, volume, now_});
    ++playedCount_;
}

void NullAudio::SetListener(const glm::vec3& position, const glm::vec3&) {
    listener_ = position;
}

void NullAudio::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
