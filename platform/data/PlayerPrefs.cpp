#include "platform/data/PlayerPrefs.h"

#include <memory>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/data/SettingsStore.h"

namespace engine {

namespace {
// Holds the engine context's store; created on first use, closed with the engine.
struct PrefsHolder {
    std::unique_ptr<SettingsStore> store;
};
}  // namespace

SettingsStore& PlayerPrefs::Store() {
    auto& h = Engine::Current().Singleton<PrefsHolder>();
    if (!h.store) h.store = std::make_unique<SettingsStore>(Application::DataPath());
    return *h.store;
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
