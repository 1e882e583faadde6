#pragma once
// PlayerPrefs: static access to the current engine's settings store, opened on
// the application's data folder the first time it is used. Game code reads and
// writes its keys through this, as the Parts of the game describe them.
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

class PlayerPrefs {
  public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // The store itself (opened on first use).
    static SettingsStore& Store();
};

}  // namespace engine
