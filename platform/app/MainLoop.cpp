#include "platform/app/MainLoop.h"

#include <chrono>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"

namespace engine {

int64_t MainLoop::Run(const std::function<void()>& afterFrame) {
    using Clock = std::chrono::steady_clock;
    int64_t frames = 0;
    auto last = Clock::now();
    while (!Application::QuitRequested() && (options_.maxFrames < 0 || frames < options_.maxFrames)) {
        double dt;
        if (options_.headless) {
            dt = options_.fixedDelta;
        } else {
            // Sleep most of the remaining frame time, then yield: sleep_for overshoots.
            int fps = Application::TargetFrameRate();
            if (fps > 0) {
                auto frame = std::chrono::duration<double>(1.0 / fps);
                auto deadline = last + std::chrono::duration_cast<Clock::duration>(frame);
                auto now = Clock::now();
                if (deadline - now > std::chrono::milliseconds(2))
                    std::this_thread::sleep_for(deadline - now - std::chrono::milliseconds(1));
                while (Clock::now() < deadline)
                    std::this_thread::yield();
            }
            auto now = Clock::now();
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
