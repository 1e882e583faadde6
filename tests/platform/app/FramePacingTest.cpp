// What a windowed frame costs and how frames are paced: the loop holds the
// target rate by sleeping (not spinning), runs back to back when unpaced, the
// F3 figures show each frame's own CPU and GPU time beside the paced interval,
// and the GL renderer times its frames on the GPU.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/FrameStatsOverlay.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Engine.h"
#include "platform/render/GLRenderer.h"
#include "tests/harness/OffscreenGLWindow.h"

namespace engine {
namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST(FramePacingTest, PacedFramesKeepTheRateAndSleepInsteadOfSpinning) {
    Engine engine;
    Application::SetTargetFrameRate(30);
    MainLoop loop(engine, MainLoopOptions{.headless = false, .maxFrames = 16});
    const double cpu0 = ProcessCpuSeconds(), wall0 = WallSeconds();
    EXPECT_EQ(loop.Run(), 16);
    const double cpu = ProcessCpuSeconds() - cpu0, wall = WallSeconds() - wall0;
    // 15 intervals after the first frame, which starts at once.
    EXPECT_GT(wall, 15.0 / 30.0 - 0.01);
    EXPECT_LT(wall, 15.0 / 30.0 + 0.25);
    // A yield loop would burn the whole interval; sleeping costs next to nothing.
    EXPECT_LT(cpu, 0.25 * wall) << "cpu " << cpu << " s over " << wall << " s";
    EXPECT_GT(loop.SleptSeconds(), 0.5 * wall);
    EXPECT_NEAR(engine.GetTime().time, wall + 1.0 / 30.0, 0.1);  // the first frame counts one interval
}

// Run one frame at a time (as tests and tools step a window), each frame still
// moves game time on by an interval, without waiting for it.
TEST(FramePacingTest, AFrameAtATimeStillAdvancesGameTimeByAFrame) {
    Engine engine;
    Application::SetTargetFrameRate(30);
    const double wall0 = WallSeconds();
    for (int i = 0; i < 10; ++i) {
        MainLoop loop(engine, MainLoopOptions{.headless = false, .maxFrames = 1});
        loop.Run();
    }
    EXPECT_NEAR(engine.GetTime().time, 10.0 / 30.0, 0.05);
    EXPECT_LT(WallSeconds() - wall0, 0.3);
}

TEST(FramePacingTest, UnpacedFramesRunBackToBack) {
    Engine engine;
    Application::SetTargetFrameRate(30);
    MainLoop loop(engine, MainLoopOptions{.headless = false, .maxFrames = 30, .paced = false});
    const double wall0 = WallSeconds();
    EXPECT_EQ(loop.Run(), 30);
    EXPECT_LT(WallSeconds() - wall0, 0.5);  // paced, 30 frames take a second
    EXPECT_EQ(loop.SleptSeconds(), 0.0);
}

TEST(FrameStatsOverlayTest, ShowsTheFramesOwnCpuAndGpuTimeBesideTheInterval) {
    FrameStatsOverlay overlay;
    // 33 ms apart (the paced interval), each frame working 4 ms on the CPU and 2 on the GPU.
    for (int i = 0; i <= 30; ++i)
        overlay.Sample(i / 30.0, 4.0, 2.0);
    EXPECT_NEAR(overlay.MeanFrameMs(), 33.3f, 0.2f);
    EXPECT_NEAR(overlay.CpuFrameMs(), 4.0f, 0.01f);
    EXPECT_NEAR(overlay.GpuFrameMs(), 2.0f, 0.01f);

    FrameStatsOverlay unmeasured;
    for (int i = 0; i <= 30; ++i)
        unmeasured.Sample(i / 30.0, 1.0, -1.0);  // a renderer that does not time the GPU
    EXPECT_LT(unmeasured.GpuFrameMs(), 0.0f);
}

TEST(GLFrameTimingTest, FramesAreTimedOnTheGpu) {
    test::OffscreenGLWindow gl(64, 64);
    if (!gl.Ready()) GTEST_SKIP() << "no OpenGL 3.3 here: " << gl.Error();
    GLRenderer& r = *gl.Renderer();
    EXPECT_LT(r.GpuFrameMs(), 0.0);  // nothing measured yet
    for (int i = 0; i < 40; ++i) {   // back to back: the fence keeps the queue at two frames
        r.BeginFrame(64, 64);
        r.EndFrame();
    }
    EXPECT_GE(r.GpuFrameMs(), 0.0);
    EXPECT_LT(r.GpuFrameMs(), 1000.0);
}

}  // namespace
}  // namespace engine
