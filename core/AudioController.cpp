/*
 * Keeps the two sound switches in PlayerPrefs and hands out clips loaded on demand. The music
 * switch acts on the source that InitBackgroundMusic took from the current camera, so that method
 * has to run again after a scene change. Clips are found by turning an id into a file name and are
 * stored under the id's number.
 */
#include "core/AudioController.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"

using namespace engine;

const char* AudioIDName(AudioID id) {
    static const char* const names[] = {
        "Gold", "Slide",  "Hit",     "Item",      "ClickButton", "BuildingLevelUp", "ResultMusicEffect",
        "Back", "Sprint", "SpeedUp", "SpeedDown", "EnergyBean",  "Whistle"};
    // A negative id becomes a huge unsigned number, so the one upper check rejects both ends.
    auto i = static_cast<size_t>(id);
    return i < std::size(names) ? names[i] : "";
}

AudioController& AudioController::Instance() {
    return Engine::Current().Singleton<AudioController>();
}

bool AudioController::MusicEffect() const {
    return PlayerPrefs::GetInt("MusicEffect", 1) > 0;
}
void AudioController::SetMusicEffect(bool on) {
    PlayerPrefs::SetInt("MusicEffect", on ? 1 : 0);
}
bool AudioController::MusicBackground() const {
    return PlayerPrefs::GetInt("MusicBackground", 1) > 0;
}

void AudioController::SetMusicBackground(bool on) {
    PlayerPrefs::SetInt("MusicBackground", on ? 1 : 0);
    // Before a scene's music has been taken there is no source; the stored value is then applied
    // by InitBackgroundMusic.
    if (AudioSource* source = audioSource.Get()) source->SetEnabled(on);
}

void AudioController::InitBackgroundMusic() {
    // The scene's music is the player on its main camera; the game only switches it on and off.
    Camera* camera = Camera::Main();
    audioSource = camera ? camera->GetNode()->GetComponent<AudioSource>() : nullptr;
    if (AudioSource* source = audioSource.Get()) source->SetEnabled(MusicBackground());
}

const AudioClip& AudioController::GetAudio(AudioID id) {
    static const AudioClip none;
    auto i = static_cast<size_t>(id);
    if (i >= audioDict.size()) return none;
    if (!loaded[i]) {
        // Marked before the lookup, so a missing file is searched for once and stays an invalid
        // clip.
        loaded[i] = true;
        if (auto path = Resources::Instance().Locate(std::string("Audio/") + AudioIDName(id), {".wav"}))
            audioDict[i] = AudioSystem::Current().Backend().LoadClip(path->string());
    }
    return audioDict[i];
}
