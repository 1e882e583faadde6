#include "platform/app/MainLoop.h"

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/app/Application.h"
#include "platform/core/Engine.h"

namespace engine {

int64_t MainLoop::Run(const std::function<void()>& afterFrame) {
#ifdef __EMSCRIPTEN__
    if (!options_.headless) return RunInBrowser(afterFrame);
#endif
    using Clock = std::chrono::steady_clock;
    int64_t frames = 0;
    // The first frame starts at once and counts as one interval long, as if the
    // frame before it had just ended: a loop run one frame at a time still
    // advances game time by a frame each time.
    const int startFps = Application::TargetFrameRate();
    auto last = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(1.0 / (startFps > 0 ? startFps : 30)));
    Clock::time_point due{};  // when the next frame may start (none yet: the first starts at once)
    while (!Application::QuitRequested() && (options_.maxFrames < 0 || frames < options_.maxFrames)) {
        double dt;
        if (options_.headless) {
            dt = options_.fixedDelta;
        } else {
            const int fps = Application::TargetFrameRate();
            if (options_.paced && fps > 0) {
                const auto interval =
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
                auto now = Clock::now();
                due = due == Clock::time_point{} ? now : due + interval;
                if (now > due + interval) {
                    due = now;  // far behind (a stall, a breakpoint): start afresh
                } else if (now < due) {
                    std::this_thread::sleep_until(due);
                    const auto woke = Clock::now();
                    slept_ += std::chrono::duration<double>(woke - now).count();
                }
            }
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine_.RunFrame(dt);
        ++frames;
        if (afterFrame) afterFrame();
    }
    return frames;
}

#ifdef __EMSCRIPTEN__
namespace {
struct BrowserLoop {
    Engine* engine;
    MainLoopOptions options;
    std::function<void()> afterFrame;
    int64_t frames = 0;
    double lastMs = -1.0;  // the page clock at the last frame run
};

void BrowserFrame(void* arg) {
    auto* state = static_cast<BrowserLoop*>(arg);
    if (Application::QuitRequested() ||
        (state->options.maxFrames >= 0 && state->frames >= state->options.maxFrames)) {
        emscripten_cancel_main_loop();
        if (state->options.ended) state->options.ended(state->frames);
        delete state;
        return;
    }
    const double nowMs = emscripten_get_now();
    const int fps = Application::TargetFrameRate();
    const double intervalMs = 1000.0 / (fps > 0 ? fps : 30);
    double dt = intervalMs / 1000.0;
    if (state->lastMs >= 0.0) {
        const double sinceMs = nowMs - state->lastMs;
        // Animation frames come at the display's rate; a frame of the game is run
        // once its interval has (nearly) passed. The margin of a quarter of a
        // display frame keeps a 60 Hz display at exactly 30 game frames.
        if (state->options.paced && fps > 0 && sinceMs < intervalMs - 4.0) return;
        dt = sinceMs / 1000.0;
    }
    state->lastMs = nowMs;
    state->engine->RunFrame(dt);
    ++state->frames;
    if (state->afterFrame) state->afterFrame();
    // What the frame's own work took, for the page's figures (the drawing itself
    // goes on in the browser after the callback returns).
    EM_ASM({ if (Module.runnerFrameDone) Module.runnerFrameDone($0); }, emscripten_get_now() - nowMs);
}
}  // namespace

int64_t MainLoop::RunInBrowser(const std::function<void()>& afterFrame) {
    auto* state = new BrowserLoop{&engine_, options_, afterFrame};
    // 0: on the browser's animation frame; 0: return now. (Simulating an endless
    // loop instead would unwind the caller's stack with an exception, which
    // WebAssembly's exception handling turns into running its destructors.)
    emscripten_set_main_loop_arg(&BrowserFrame, state, 0, 0);
    return 0;
}
#endif

}  // namespace engine
