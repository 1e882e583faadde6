/*
 * Keeps the application's settings and its quit and pause flags in one AppState per engine
 * context, reached through S(), so nearly every call needs a current engine. Most functions just
 * read or write that state. The main loop acts on it by polling the frame rate and the quit flag
 * between frames. Time scale lives in the engine's own clock instead, and a new data folder is
 * passed on to PlayerPrefs.
 */
#include "platform/app/Application.h"

#include <spawn.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/PlayerPrefs.h"

extern char** environ;

namespace engine {

namespace {}  // namespace

// Application state, one per engine context so that tests start clean.
struct AppState {
    int targetFrameRate = 30;
    bool screenSleep = true;
    std::optional<SystemLanguage> language;
    // Empty means not chosen yet; DataPath then fills in the default.
    std::string dataPath;
    bool quit = false;
    bool paused = false;
};

namespace {
AppState& S() {
    return Engine::Current().Singleton<AppState>();
}
}  // namespace

int Application::TargetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    // Zero or less is accepted and makes the desktop main loop run unpaced.
    S().targetFrameRate = fps;
}
bool Application::ScreenSleep() {
    return S().screenSleep;
}
void Application::SetScreenSleep(bool allowSleep) {
    S().screenSleep = allowSleep;
}

SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    return locale.size() >= 2 && (locale.substr(0, 2) == "zh" || locale.substr(0, 2) == "ZH")
               ? SystemLanguage::Chinese
               : SystemLanguage::English;
}

SystemLanguage Application::GetSystemLanguage() {
    if (S().language) return *S().language;
    // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=zh_CN.UTF-8
    // gives English, while an empty LC_ALL is passed over.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LanguageFromLocale(v);
    }
    return SystemLanguage::English;
}

void Application::OverrideSystemLanguage(SystemLanguage lang) {
    S().language = lang;
}

const std::string& Application::Version() {
    static const std::string v = RUNNER_VERSION_TEXT;
    return v;
}

std::string Application::DefaultDataPath() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/runner";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/runner";
    // With neither variable usable, the folder is relative to the working directory.
    return ".runner-data";
}

const std::string& Application::DataPath() {
    // Goes through SetDataPath so that PlayerPrefs learns the default folder too.
    if (S().dataPath.empty()) SetDataPath(DefaultDataPath());
    return S().dataPath;
}

// The settings store lives in the data folder: it is given the folder here
// rather than asking for it, since the store sits below the application.
void Application::SetDataPath(std::string path) {
    S().dataPath = std::move(path);
    // Passes the stored string, because `path` has been moved from.
    PlayerPrefs::SetFolder(S().dataPath);
}

float Application::TimeScale() {
    return Engine::Current().GetTime().timeScale;
}
void Application::SetTimeScale(float s) {
    // Negative scales become 0, so game time can stop but not run backwards.
    Engine::Current().GetTime().timeScale = s < 0 ? 0 : s;
}

bool Application::OpenURL(std::string_view url) {
    if (!(url.starts_with("http://") || url.starts_with("https://"))) {
        Log::Warning("not opening a URL that is not http(s): {}", url);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In the browser: a new tab (or the phone's browser) over the game's page.
    const std::string u(url);
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, u.c_str());
    return true;
#else
    // argv takes mutable char pointers, hence the local copies of the URL and the program name.
    std::string u(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, u.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number directly, 0 for success. Success means only that the process
    // started; its exit status is later reaped and dropped.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("cannot start xdg-open for {}", url);
        return false;
    }
    // Reap it in the background so no zombie is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
#endif
}

void Application::Quit() {
    // Only raises the flag: the current frame still finishes, and the loop stops before the next.
    S().quit = true;
}
bool Application::QuitRequested() {
    return S().quit;
}
bool Application::IsPaused() {
    return S().paused;
}

void Application::SetPaused(bool paused) {
    // Repeated focus events with the same value notify nobody.
    if (S().paused == paused) return;
    // Stored before the relay, so a component that asks IsPaused in its callback sees the new
    // value.
    S().paused = paused;
    if (Engine* e = Engine::CurrentOrNull()) e->SendApplicationPause(paused);
}

}  // namespace engine
