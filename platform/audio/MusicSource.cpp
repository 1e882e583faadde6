/*
 * Tracks clip, switch and pause, and translates each request into the one change the output must
 * make. Requests that may start or end playback go through StartIfAllowed, which compares what is
 * wanted with whether the output already holds a clip.
 */
#include "platform/audio/MusicSource.h"

namespace engine {

MusicSource::Change MusicSource::StartIfAllowed() {
    if (enabled_ && !paused_ && clip_.IsValid()) {
        active_ = true;
        return Change::Start;
    }
    // Stop is reported only if the output held something, so repeated stops yield None.
    const bool was = active_;
    active_ = false;
    return was ? Change::Stop : Change::None;
}

MusicSource::Change MusicSource::Play(const AudioClip& clip, float volume) {
    clip_ = clip;
    volume_ = volume;
    paused_ = false;
    return StartIfAllowed();
}

MusicSource::Change MusicSource::Stop() {
    // With the clip now invalid, StartIfAllowed can only take its stopping branch.
    clip_ = {};
    paused_ = false;
    return StartIfAllowed();
}

MusicSource::Change MusicSource::Pause() {
    if (paused_) return Change::None;
    paused_ = true;
    // A pause while nothing is held is still remembered, and blocks a start until Resume or a new
    // Play.
    return active_ ? Change::Pause : Change::None;
}

MusicSource::Change MusicSource::Resume() {
    if (!paused_) return Change::None;
    paused_ = false;
    // Music switched on while paused has never started: start it now.
    return active_ ? Change::Resume : StartIfAllowed();
}

MusicSource::Change MusicSource::SetEnabled(bool enabled) {
    if (enabled == enabled_) return Change::None;
    enabled_ = enabled;
    if (!enabled) {
        const bool was = active_;
        active_ = false;
        return was ? Change::Stop : Change::None;
    }
    return StartIfAllowed();
}

}  // namespace engine
