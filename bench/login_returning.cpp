// A returning player's login against the real game server on loopback: from
// the login button to the park's loading (the scene change started), through
// the version, video, clock and record steps. Frames run at the fixed headless
// step with a short real sleep each, so loopback replies arrive as they would
// between frames; the argument sets how long a frame lasts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/GameManager.h"
#include "online/CloudSave.h"
#include "online/LoginFrameWrapper.h"
#include "online/ServerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "tests/harness/BootedGame.h"
#include "tests/harness/TempFolder.h"
#include "tests/online/support/Frames.h"
#include "tests/platform/net/support/RunnerServerProcess.h"

namespace {

template <class F>
bool Frames(engine::test::BootedGame& game, F done, int maxFrames, int sleepMicros = 200) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        game.GetEngine().RunFrame(engine::test::BootedGame::kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(sleepMicros));
    }
    return done();
}

void BM_ReturningPlayerLogin(benchmark::State& state) {
    engine::test::TempFolder serverDir("bench-login-server");
    net_test::RunnerServerProcess server(serverDir.Path().string());
    if (!server.Start()) {
        state.SkipWithError("runner-server did not start");
        return;
    }
    const std::string uid = "benchlogin1";
    bool recordMade = false;
    for (auto _ : state) {
        state.PauseTiming();
        engine::test::BootedGame game(engine::test::BootedGame::Options{.startRun = false});
        // The frame reads the consent and the ids as it starts.
        engine::PlayerPrefs::SetInt("PrivateCheck", 1);
        engine::PlayerPrefs::SetString("UserID", uid);
        game.Start();
        ServerSettings::Current().Set(server.BaseUrl(), ServerSettings::kDefaultSalt);
        if (!recordMade) {
            CloudSave::Instance().Save(uid, online_test::RecordText(1, 5));
            Frames(game, [&] { return !CloudSave::Instance().Busy(uid); }, 600);
            recordMade = true;
        }
        LoginFrameWrapper* frame = nullptr;
        Frames(
            game,
            [&] {
                GameManager* gm = GameManager::Instance();
                frame = gm ? dynamic_cast<LoginFrameWrapper*>(gm->GetFrameWrapper()) : nullptr;
                return frame && frame->IsWired();
            },
            120);
        auto it = frame ? frame->Elements().find("LoginBtn") : decltype(frame->Elements().end()){};
        engine::Button* button = frame && it != frame->Elements().end() ? it->second->GetComponent<engine::Button>()
                                                                        : nullptr;
        if (!button) {
            state.SkipWithError("no login frame");
            return;
        }
        state.ResumeTiming();
        const int64_t firstFrame = engine::Time::FrameCount();
        frame->OnButtonClick(button);
        const bool loading = Frames(
            game,
            [] {
                GameManager* gm = GameManager::Instance();
                return gm && gm->IsChangingScene();
            },
            3000, static_cast<int>(state.range(0)));
        if (!loading) {
            state.SkipWithError("the login did not reach the park's loading");
            return;
        }
        // Frames the login took: at a window's 30 frames a second each adds up to 33 ms.
        state.counters["frames"] = static_cast<double>(engine::Time::FrameCount() - firstFrame);
    }
}
// The argument is the real pause after each frame in microseconds: 200 (as fast
// as the loopback allows) and 33333 (a window's 30 frames a second).
BENCHMARK(BM_ReturningPlayerLogin)->Arg(200)->Arg(33333)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
