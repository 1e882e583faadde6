#pragma once
// AppShell: the game executable's host — it ties the engine to the machine.
// Windowed it makes the window (720 x 1280 portrait by default, resizable; F11
// toggles fullscreen) with its GL renderer, installs SDL_mixer as the sound
// output, pumps the window's events into the input system each frame (focus lost
// and regained pause and resume the application, closing the window quits),
// hands the render system its renderer and the drawable size, swaps the buffers
// after the render step, and shows the F3 frame-statistics overlay. Headless it
// makes no window: the render system's null renderer counts draws and the null
// audio backend records what would have sounded.
//
//   AppShell shell(engine, AppShellOptions{.headless = false});
//   if (!shell.Ok()) ...;            // no window or no OpenGL 3.3: Error() says why
//   shell.Run(maxFrames);            // the main loop until the limit or a quit
//
// A screenshot of one frame (--screenshot PATH) is asked for with `screenshotPath`
// and `screenshotFrame`; it is written when the loop ends at the latest.
//
// The interface pass (UIRenderSystem::Submit) runs after the cameras through the
// render system's overlay passes; the overlay comes after it. Made after the
// engine and before the first scene loads (players that sound when enabled use
// the backend installed by then), and destroyed before the engine; one at a time (SDL drives one audio device
// per process). It is an engine system itself: its input step runs the pump, its end-of-frame step swaps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/FrameStatsOverlay.h"
#include "platform/app/Window.h"
#include "platform/core/EngineSystem.h"

union SDL_Event;

namespace engine {

class Engine;
class GLRenderer;
class IRenderer;
class InputSystem;
class RenderSystem;

struct AppShellOptions {
    bool headless = true;
    WindowConfig window;             // title, size, fullscreen, video driver
    double fixedDelta = 1.0 / 30.0;  // headless frame time
    bool audio = true;               // windowed: sound through SDL_mixer
    std::string screenshotPath;      // empty: none
    int64_t screenshotFrame = 1;     // the frame (Time::FrameCount) to capture
    bool paced = true;               // windowed: false runs frames back to back (for measuring)
};

class AppShell final : public EngineSystem {
  public:
    AppShell(Engine& engine, AppShellOptions options);
    ~AppShell() override;
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    // False when windowed and the window or its renderer could not be made.
    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    bool Headless() const { return options_.headless; }

    // Runs frames until `maxFrames` (-1: no limit) or a quit; returns how many ran.
    // Waits for the screenshots before it returns. In the browser a windowed Run
    // returns at once and the frames run later (see MainLoop): `ended` gets the
    // frame count when they stop, and the shell must outlive the call.
    int64_t Run(int64_t maxFrames = -1, std::function<void(int64_t frames)> ended = {});
    // Screenshots that could not be written (logged with their paths), over every Run.
    int ScreenshotsFailed() const { return screenshotsFailed_; }

    IRenderer& Renderer();
    Window* GetWindow() const { return window_.get(); }
    FrameStatsOverlay& Overlay() { return overlay_; }

    // One window event as the pump sees it (tests feed events through here too).
    void HandleEvent(const SDL_Event& event);

    void PollInput() override;
    void EndFrame() override;

  private:
    void PumpEvents();

    Engine& engine_;
    AppShellOptions options_;
    bool ok_ = true;
    std::string error_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GLRenderer> renderer_;
    InputSystem* input_ = nullptr;
    RenderSystem* render_ = nullptr;
    bool audioInstalled_ = false;
    FrameStatsOverlay overlay_;
    int uiPass_ = 0;
    int overlayPass_ = 0;
    bool screenshotRequested_ = false;
    double frameStart_ = -1.0;  // real time of this frame's input step
    int screenshotsFailed_ = 0;
};

}  // namespace engine
