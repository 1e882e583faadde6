#include "platform/app/MainLoop.h"

#include <chrono>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"

namespace engine {

int64_t MainLoop::Run(const std::function<void()>& afterFrame) {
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

}  // namespace engine
