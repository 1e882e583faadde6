/*
 * Settings calls made here end up in one SettingsStore that belongs to the current engine. The
 * getters, setters and deletes all go through Store(), which builds the store on the first access,
 * so the host should call SetFolder before that. SetFolder itself opens nothing: it records the
 * path and drops the open store, and the next access builds a new one.
 */
#include "platform/data/PlayerPrefs.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/SettingsStore.h"

namespace engine {

namespace {
// Holds the engine context's store; created on first use, closed with the engine.
struct PrefsHolder {
    std::filesystem::path folder;
    std::unique_ptr<SettingsStore> store;
};

// Looked up through the current engine on each call, so no state lives in this file and another
// current engine brings its own holder.
PrefsHolder& Holder() {
    return Engine::Current().Singleton<PrefsHolder>();
}
}  // namespace

SettingsStore& PlayerPrefs::Store() {
    auto& h = Holder();
    if (!h.store) {
        if (h.folder.empty()) {
            Log::Warning("settings used before their folder was given; they are kept for this run only");
            // This store stays in place for later calls, so the warning appears once per store and
            // not once per access.
            h.store = std::make_unique<SettingsStore>();
        } else {
            h.store = std::make_unique<SettingsStore>(h.folder);
        }
    }
    return *h.store;
}

void PlayerPrefs::SetFolder(const std::filesystem::path& folder) {
    auto& h = Holder();
    // Paths compare by their spelling, so "data" and "./data" count as two folders. The same
    // spelling keeps the open store.
    if (h.folder == folder) return;
    h.folder = folder;
    // References handed out earlier by Store() dangle from here on, so callers must not hold one
    // across a folder change.
    h.store.reset();
}

const std::filesystem::path& PlayerPrefs::Folder() {
    return Holder().folder;
}

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}
float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    return Store().GetFloat(key, fallback);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return Store().SetInt(key, value);
}
bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return Store().SetFloat(key, value);
}
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
bool PlayerPrefs::DeleteKey(std::string_view key) {
    return Store().DeleteKey(key);
}
bool PlayerPrefs::DeleteAll() {
    return Store().DeleteAll();
}

}  // namespace engine
