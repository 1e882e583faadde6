// The game executable: windowed, or headless for tests, bots and demos.
#include <iostream>
#include <memory>

#include "apps/runner/ClickCounter.h"
#include "apps/runner/HeadlessDemo.h"
#include "apps/runner/ListShowcase.h"
#include "apps/runner/RunnerOptions.h"
#include "apps/runner/ScriptRunner.h"
#include "apps/runner/ShowcaseRow.h"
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
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "run/autopilot/Autopilot.h"

using namespace engine;

namespace {

// One game from start to end: a fresh engine, the window (or none), the first
// scene, the main loop. Returns the exit code; a scenario script plays along.
int RunGame(const RunnerOptions& options, ScriptRunner* script) {
    Engine engine(EngineConfig{.seed = options.seed, .fixedDeltaTime = 0.02f, .headless = options.headless});
    if (!options.dataDir.empty()) Application::SetDataPath(options.dataDir);
    Log::Init(options.checkAssets ? std::string() : Application::DataPath(), options.verbose);
    if (options.lang == "zh") Application::OverrideSystemLanguage(SystemLanguage::Chinese);
    if (options.lang == "en") Application::OverrideSystemLanguage(SystemLanguage::English);
    if (!options.assetsDir.empty()) Resources::Instance().SetRoot(options.assetsDir);
    if (!options.fontPath.empty()) Resources::Instance().SetFontPath(options.fontPath);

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

    AppShellOptions shellOptions;
    shellOptions.headless = options.headless;
    shellOptions.fixedDelta = options.fixedDt;
    shellOptions.window.width = options.width;
    shellOptions.window.height = options.height;
    shellOptions.screenshotPath = options.screenshot;
    shellOptions.screenshotFrame = options.screenshotFrame >= 0 ? options.screenshotFrame : options.frames;
    AppShell shell(engine, shellOptions);
    if (!shell.Ok()) {
        Log::Error("cannot open the game window: {}", shell.Error());
        return 1;
    }

    if (options.park >= 0) PlayerPrefs::SetInt("CurPark", options.park);
    // The developer option goes from the login scene straight into a run; without it the login frame
    // opens. The headless demo and the autopilot play a run, and until the park leads into one they
    // start there too.
    const bool autopilot = options.autopilot && options.scene.empty();
    const bool headlessDemo = !autopilot && options.headless && options.scene.empty() && !script;
    GameBoot::SetStartRun(options.startRun || headlessDemo || autopilot);
    const auto& buildList = engine.Scenes().BuildList();
    if (buildList.empty()) {
        Log::Error("the build list has no scenes");
        return 1;
    }
    if (!options.scene.empty())
        engine.Scenes().LoadSceneImmediate(options.scene);
    else
        engine.Scenes().LoadSceneImmediate(options.startRun ? "SceneLogin" : buildList.front());

    // Saves an earlier run could not deliver go first, before anything reads the server's copy.
    Log::Info("game server: {} (from {})", server.BaseUrl(), server.BaseUrlSource());
    CloudSave::Instance().ResendPending();

    // Headless, a scripted demo plays and says what happened (unless a script
    // plays); or the autopilot plays (headless or windowed) and, headless, ends
    // with its JSON summary.
    std::unique_ptr<HeadlessDemo> demo;
    std::unique_ptr<Autopilot> pilot;
    if (autopilot) {
        pilot = std::make_unique<Autopilot>(engine);
        pilot->quitOnDeath = options.headless;
    } else if (headlessDemo) {
        demo = std::make_unique<HeadlessDemo>(engine, options.seed, std::cout);
    }
    if (script) script->Attach(engine);

    int64_t frames = shell.Run(options.frames);
    if (demo) demo->Finish();
    if (pilot && options.headless) std::cout << pilot->SummaryJson(frames) << std::endl;
    Log::Info("ran {} frames, {:.2f} s of game time, scene '{}'", frames, engine.GetTime().time,
              engine.Scenes().ActiveSceneName());
    if (!script) return 0;
    script->Detach();
    if (!script->Finished() && !script->RestartRequested()) {
        std::cerr << options.script << ": the game ended before the script did\n";
        return 1;
    }
    return script->ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    RunnerOptions options;
    if (int code = ParseRunnerOptions(argc, argv, options); code >= 0) return code;

    std::unique_ptr<ScriptRunner> script;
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
        if (!script || !script->RestartRequested() || script->Finished()) return code;
    }
}
