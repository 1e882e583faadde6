// The game executable: windowed, or headless for tests, bots and demos.
#include "apps/runner/RunnerOptions.h"
#include "platform/app/Application.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

int main(int argc, char** argv) {
    RunnerOptions options;
    if (int code = ParseRunnerOptions(argc, argv, options); code >= 0) return code;

    Engine engine(EngineConfig{.seed = options.seed, .fixedDeltaTime = 0.02f, .headless = options.headless});
    if (!options.dataDir.empty()) Application::SetDataPath(options.dataDir);
    Log::Init(Application::DataPath(), options.verbose);

    engine.Scenes().SetBuildList({"SceneFlash"});
    engine.Scenes().LoadSceneImmediate(engine.Scenes().BuildList().front());

    MainLoop loop(engine, MainLoopOptions{.headless = options.headless,
                                          .fixedDelta = options.fixedDt,
                                          .maxFrames = options.frames});
    int64_t frames = loop.Run();
    Log::Info("ran {} frames, {:.2f} s of game time, scene '{}'", frames, engine.GetTime().time,
              engine.Scenes().ActiveSceneName());
    return 0;
}
