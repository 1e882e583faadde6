// The game executable: windowed, or headless for tests, bots and demos.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "apps/runner/ClickCounter.h"
#include "apps/runner/HeadlessDemo.h"
#include "apps/runner/ListShowcase.h"
#include "apps/runner/RaceCommand.h"
#include "race/RaceController.h"
#include "apps/runner/RunnerOptions.h"
#include "apps/runner/ScriptRunner.h"
#include "apps/runner/ShowcaseRow.h"
#include "apps/runner/WebPage.h"
#include "core/GameBoot.h"
#include "core/GameSetup.h"
#include "online/CloudSave.h"
#include "online/DesktopHost.h"
#include "online/SDKManagerCopy.h"
#include "online/ServerSettings.h"
#include "platform/anim/AnimationSettings.h"
#include "platform/app/AppShell.h"
#include "platform/app/Application.h"
#include "platform/app/AssetCheck.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/ui/FontLibrary.h"
#include "run/autopilot/Autopilot.h"

using namespace engine;

namespace {

// RunGame's answer when the game goes on in the browser's frames after it returns.
[[maybe_unused]] constexpr int kRunningInBrowser = -1;

// A font the user named that cannot be used would leave every text invisible:
// the default font is used instead, with a warning naming the file.
bool FontUsable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("cannot read the font {}: {}; using the default font", path, std::strerror(errno));
        return false;
    }
    if (!FontLibrary(path).IsValid()) {
        Log::Warning("{} is not a font that can be used; using the default font", path);
        return false;
    }
    return true;
}

// Whether a screenshot can be written at path, asked before the frames are run
// so that a wrong path is said at once. A file already there is left as it is.
bool ScreenshotWritable(const std::string& path) {
    const std::filesystem::path file(path);
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        std::cerr << "runner: cannot write the screenshot " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    std::fclose(f);
    if (!existed) std::filesystem::remove(file, ec);
    return true;
}

// One game from start to end: a fresh engine, the window (or none), the first
// scene, the main loop. Returns the exit code; a scenario script plays along.
int RunGame(const RunnerOptions& options, ScriptRunner* script) {
    const EngineConfig config{.seed = options.seed, .fixedDeltaTime = 0.02f, .headless = options.headless};
#ifdef __EMSCRIPTEN__
    // In the browser the game runs on after this function has returned (see the
    // end): the engine and the shell live as long as the page.
    Engine& engine = *new Engine(config);
#else
    Engine engine(config);
#endif
    // The data folder holds the settings store, the saves and the logs.
    Application::SetDataPath(options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir);
    Log::Init(options.checkAssets ? std::string() : Application::DataPath(), options.verbose);
    if (options.lang == "zh") Application::OverrideSystemLanguage(SystemLanguage::Chinese);
    if (options.lang == "en") Application::OverrideSystemLanguage(SystemLanguage::English);
    if (!options.assetsDir.empty()) Resources::Instance().SetRoot(options.assetsDir);
    if (!options.fontPath.empty() && FontUsable(options.fontPath))
        Resources::Instance().SetFontPath(options.fontPath);

    SetupGame(engine);
    ServerSettings& server = ServerSettings::Current();
    server.Resolve(options.serverUrl, ServerSettings::DefaultConfigFile());
    if (!options.serverUrl.empty() && server.BaseUrlSource() != "--server") {
        Log::Error("--server '{}' is not an http or https address", options.serverUrl);
        return 2;
    }
    // The channel host of the desktop: configured, then asked for the build's channel.
    for (const std::string& setting : options.host) {
        if (std::string error = DesktopHost::SetFromOption(setting); !error.empty()) {
            Log::Error("--host: {}", error);
            return 2;
        }
    }
    if (SDKManagerCopy* bridge = SDKManagerCopy::Instance()) bridge->StartBridge(&DesktopHost::Instance());
    ComponentRegistry::Instance().Register<ClickCounter>("ClickCounter");
    ComponentRegistry::Instance().Register<ListShowcase>("ListShowcase");
    ComponentRegistry::Instance().Register<ShowcaseRow>("ShowcaseRow");
    if (options.checkAssets) return RunAssetCheck(Resources::Instance().Root(), std::cout) == 0 ? 0 : 1;

    // Nothing is drawn headless: the state machines run in full without posing bones.
    if (options.headless) AnimationSettings::Current().samplePoses = false;
    if (!options.screenshot.empty()) {
        if (options.headless) {
            std::cerr << "runner: --screenshot needs a window; without a display run it with "
                         "SDL_VIDEODRIVER=offscreen instead of --headless\n";
            return 1;
        }
        if (!ScreenshotWritable(options.screenshot)) return 1;
    }
    const auto& buildList = engine.Scenes().BuildList();
    if (buildList.empty()) {
        std::cerr << "runner: no scenes to start: "
                  << (Resources::Instance().Root() / "Scenes/BuildList.json").string()
                  << " is missing or lists none\n";
        return 1;
    }
    if (!options.scene.empty() && !Resources::Instance().Locate("Scenes/" + options.scene, {".json"})) {
        std::cerr << "runner: no scene '" << options.scene
                  << "': " << (Resources::Instance().Root() / "Scenes" / (options.scene + ".json")).string()
                  << " does not exist\n";
        return 1;
    }

    AppShellOptions shellOptions;
    shellOptions.headless = options.headless;
    shellOptions.fixedDelta = options.fixedDt;
    shellOptions.window.width = options.width;
    shellOptions.window.height = options.height;
    shellOptions.window.fitToDisplay = !options.sizeGiven;
    shellOptions.paced = !options.unpaced;
    shellOptions.screenshotPath = options.screenshot;
    shellOptions.screenshotFrame = options.screenshotFrame >= 0 ? options.screenshotFrame : options.frames;
#ifdef __EMSCRIPTEN__
    AppShell& shell = *new AppShell(engine, shellOptions);
#else
    AppShell shell(engine, shellOptions);
#endif
    if (!shell.Ok()) {
        Log::Error("cannot open the game window: {}", shell.Error());
        return 1;
    }

    // A developer option, so the stored park stays as it is.
    if (options.park >= 0) GameBoot::SetParkOverride(options.park);
    // The developer option goes from the login scene straight into a run; without it the login frame
    // opens. The headless swiper and the autopilot play a run, and until the park leads into one they
    // start there too. Headless, the swiper plays by default when going straight into a run (and
    // with --demo swiper); nobody plays otherwise.
    const bool autopilot = options.autopilot && options.scene.empty();
    // In the race scene the autopilot plays the player's racer.
    RaceController::autopilotByDefault = options.autopilot;
    const bool swiper = options.demo == "swiper" || (options.demo.empty() && options.startRun);
    const bool headlessDemo = !autopilot && options.headless && options.scene.empty() && !script && swiper;
    GameBoot::SetStartRun(options.startRun || headlessDemo || autopilot);
    if (!options.scene.empty())
        engine.Scenes().LoadSceneImmediate(options.scene);
    else
        engine.Scenes().LoadSceneImmediate(options.startRun ? "SceneLogin" : buildList.front());

    // Saves an earlier run could not deliver go first, before anything reads the server's copy.
    Log::Info("game server: {} (from {})", server.BaseUrl(), server.BaseUrlSource());
    CloudSave::Instance().ResendPending();

    // The swiper says what happened; the autopilot (headless or windowed) ends,
    // headless, with its JSON summary.
    std::unique_ptr<HeadlessDemo> demo;
    std::unique_ptr<Autopilot> pilot;
    if (autopilot) {
        pilot = std::make_unique<Autopilot>(engine);
        // Headless, the run plays to its end: revived or not as the option says, then the result.
        pilot->quitAtRunEnd = options.headless;
        pilot->revive = options.revive == "diamonds" ? Autopilot::Revive::Diamonds
                        : options.revive == "advert" ? Autopilot::Revive::Advert
                                                     : Autopilot::Revive::Never;
    } else if (headlessDemo) {
        demo = std::make_unique<HeadlessDemo>(engine, options.seed, std::cout);
    }
    if (script) script->Attach(engine);

    // What happens once the frames have run; the exit code.
    auto finish = [&options, &engine, &shell, script, demo = demo.get(), pilot = pilot.get()](int64_t frames) {
        if (demo) demo->Finish();
        if (pilot && options.headless) std::cout << pilot->SummaryJson(frames) << std::endl;
        Log::Info("ran {} frames, {:.2f} s of game time, scene '{}'", frames, engine.GetTime().time,
                  engine.Scenes().ActiveSceneName());
        if (shell.ScreenshotsFailed() > 0) return 1;
        if (!script) return 0;
        script->Detach();
        if (!script->Finished() && !script->RestartRequested()) {
            std::cerr << options.script << ": the game ended before the script did\n";
            return 1;
        }
        return script->ExitCode();
    };
#ifdef __EMSCRIPTEN__
    // In the browser the page's animation frames run the game once this returns;
    // the exit code goes to the page when they stop.
    if (!options.headless) {
        (void)demo.release();  // both live as long as the page
        (void)pilot.release();
        shell.Run(options.frames, [finish, script](int64_t frames) {
            const int code = finish(frames);
            // A script's restart: the page reloads (the same stored data folder) and
            // the script goes on there from its next step.
            if (script && script->RestartRequested() && !script->Finished() && script->NextLine() > 0)
                WebPage::Restart(script->NextLine());
            else
                WebPage::ReportExit(code);
        });
        return kRunningInBrowser;
    }
#endif
    return finish(shell.Run(options.frames));
}

// The game's whole life: the options, the script, the game (again after a restart).
int Main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // The game outlives this call in the browser (see RunGame), and so what it uses.
    static RunnerOptions options;
    static std::unique_ptr<ScriptRunner> script;
#else
    RunnerOptions options;
    std::unique_ptr<ScriptRunner> script;
#endif
    if (int code = ParseRunnerOptions(argc, argv, options); code >= 0) return code;
    if (options.race >= 0 && (options.headless || !options.replay.empty())) {
        RaceCommandOptions race{options.race, options.replay,
                                options.assetsDir.empty() ? Resources::DefaultRoot().string() : options.assetsDir,
                                options.seed, options.fixedDt};
        return RunRaceCommand(race, std::cout, std::cerr);
    }

    if (!options.script.empty()) {
        // The whole script is checked before anything runs.
        ScenarioScript parsed;
        std::vector<std::string> errors;
        if (!parsed.Load(options.script, errors)) {
            for (const std::string& e : errors)
                std::cerr << e << "\n";
            std::cerr << options.script << ": refused, nothing was run\n";
            return 2;
        }
        script = std::make_unique<ScriptRunner>(std::move(parsed), options.headless, std::cout, std::cerr);
    }
    // A script's `restart` ends the game and starts it again on the same data folder.
    while (true) {
        const int code = RunGame(options, script.get());
        if (code == kRunningInBrowser) return code;
        if (!script || !script->RestartRequested() || script->Finished()) return code;
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // In the browser an early end (a bad option, a refused script) or an error
    // that ends the game is told to the page as well.
    int code = 70;
    try {
        code = Main(argc, argv);
        if (code == kRunningInBrowser) return 0;  // the page's frames go on
    } catch (const std::exception& e) {
        std::cerr << "runner: stopped by an error: " << e.what() << "\n";
    }
    WebPage::ReportExit(code);
    return code;
#else
    return Main(argc, argv);
#endif
}
