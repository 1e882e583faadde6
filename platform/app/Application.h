#pragma once
// Application: the services the game asks of the host platform — target frame
// rate, screen sleep, system language, version text, data folder, time scale,
// opening a URL in the system browser, quitting — and the pause and resume
// notifications it relays to components. One per engine context.
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage { Chinese, English };

class Application {
  public:
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool ScreenSleep();
    static void SetScreenSleep(bool allowSleep);
    // Chinese for any Chinese locale, else English (or the --lang override).
    static SystemLanguage GetSystemLanguage();
    static void OverrideSystemLanguage(SystemLanguage lang);
    static const std::string& Version();
    static const std::string& DataPath();
    static void SetDataPath(std::string path);
    static float TimeScale();
    static void SetTimeScale(float s);
    // Opens the URL with the desktop's opener; the URL is an argument, never shell text.
    // Only http(s) URLs are opened. Returns whether the opener was started.
    static bool OpenURL(std::string_view url);
    static void Quit();
    static bool QuitRequested();
    static bool IsPaused();
    // Relays pause/resume to every active component (focus lost or regained).
    static void SetPaused(bool paused);

    // The default data folder: $XDG_DATA_HOME/runner, else ~/.local/share/runner.
    static std::string DefaultDataPath();
    // Language from a locale text such as "zh_CN.UTF-8".
    static SystemLanguage LanguageFromLocale(std::string_view locale);
};

}  // namespace engine
