#pragma once
// PlayerPrefs: static access to the current engine's settings store. The host
// gives it its folder (SetFolder; the application does so with its data folder);
// the store opens there the first time it is used. Game code reads and writes its
// keys through this. Used before any folder was given, it keeps its values in
// memory for this run only (and says so in the log), so nothing is written to a
// folder nobody chose.
#include <filesystem>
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

    // The folder of the store. Giving another folder closes an open store; the
    // next use opens the one in the new folder.
    static void SetFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& Folder();
};

}  // namespace engine
