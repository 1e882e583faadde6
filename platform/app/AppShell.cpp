#include "platform/app/AppShell.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/app/Application.h"
#include "platform/app/MainLoop.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudio.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UIRenderSystem.h"

namespace engine {

namespace {
// Overlay pass orders: the interface first, the debug readout over it.
constexpr int kInterfacePassOrder = 0;
constexpr int kStatsPassOrder = 1000;
}  // namespace

AppShell::AppShell(Engine& engine, AppShellOptions options) : engine_(engine), options_(std::move(options)) {
    render_ = &RenderSystem::Instance();
    // Asked for now, so that it is not registered from inside another system's pass.
    input_ = &InputSystem::Instance();
    // Headless cannot fail: ok_ stays true, and window_ and renderer_ stay null, which later code
    // tests before touching either.
    if (options_.headless) {
        render_->SetRenderer(nullptr);
        AudioSystem::Current().SetBackend(std::make_unique<NullAudio>());
        if (!options_.screenshotPath.empty())
            Log::Warning("Screenshot '{}' not taken: a headless run draws no pixels",
                         options_.screenshotPath);
    } else {
        window_ = Window::Create(options_.window, error_);
        // Without a window renderer_ stays null, so the one test below catches both failures and
        // error_ holds the message of whichever step failed.
        if (window_) renderer_ = GLRenderer::Create(error_);
        if (!renderer_) {
            ok_ = false;
            // The window may exist when only the renderer failed; dropping it leaves GetWindow
            // null whenever Ok is false.
            window_.reset();
            Log::Error("No window: {}", error_);
        } else {
            render_->SetRenderer(renderer_.get());
            const glm::ivec2 drawable = window_->DrawableSize();
            render_->SetTargetSize(drawable.x, drawable.y);
            // Mouse positions come in window coordinates, not drawable pixels.
            const glm::ivec2 size = window_->WindowSize();
            input_->SetScreenSize(size.x, size.y);
            input_->SetCommitFromWindow(true);
            if (options_.audio) {
                AudioSystem::Current().SetBackend(std::make_unique<SdlMixerAudio>());
                // Tells the destructor that the SDL_mixer backend is this shell's to take out
                // again.
                audioInstalled_ = true;
            }
        }
    }
    uiPass_ = render_->AddOverlayPass(
        [](IRenderer& r) {
            // Looked up at every draw, so an interface system made after the shell is still drawn,
            // and none at all is fine.
            if (UIRenderSystem* ui = UIRenderSystem::Find()) ui->Submit(r);
        },
        kInterfacePassOrder);
    overlayPass_ = render_->AddOverlayPass(
        [this](IRenderer& r) { overlay_.Draw(r, render_->TargetSize().y); }, kStatsPassOrder);
    // Reached after a failed window too, which lets the destructor remove the system and both
    // passes unconditionally.
    engine_.AddSystem(this);
}

AppShell::~AppShell() {
    // Headless runs were already warned at construction, and a shell that is not Ok never ran a
    // frame.
    if (ok_ && !options_.headless && !options_.screenshotPath.empty() && !screenshotRequested_)
        Log::Warning("No screenshot: the runs ended before frame {}", options_.screenshotFrame);
    engine_.RemoveSystem(this);
    render_->RemoveOverlayPass(uiPass_);
    render_->RemoveOverlayPass(overlayPass_);
    overlay_.Release();
    if (renderer_) {
        // Everything made on the GL renderer goes while its context is alive.
        renderer_->FlushScreenshots();
        if (UIRenderSystem* ui = UIRenderSystem::Find()) ui->ReleaseTextures();
        // The render system holds a bare pointer, so it must let go before the renderer is
        // destroyed; the window follows last.
        render_->SetRenderer(nullptr);
        renderer_.reset();
        input_->SetCommitFromWindow(false);
    }
    window_.reset();
    if (audioInstalled_) AudioSystem::Current().SetBackend(std::make_unique<NullAudio>());
}

IRenderer& AppShell::Renderer() {
    return render_->Renderer();
}

int64_t AppShell::Run(int64_t maxFrames, std::function<void(int64_t)> ended) {
    if (!ok_) {
        Log::Error("Not running: {}", error_);
        return 0;
    }
    // Adds to the failure count rather than setting it, so the total spans several runs. The frame
    // count passes through unchanged.
    auto finish = [this](int64_t frames) {
        if (renderer_) {
            if (const int failed = renderer_->FlushScreenshots(); failed > 0) {
                Log::Error("{} screenshot(s) could not be written", failed);
                screenshotsFailed_ += failed;
            }
        }
        return frames;
    };
    // Only the browser loop calls `ended`. There loop.Run returns 0 at once, so finish runs now
    // and again when the frames stop; the loop keeps its own copy of these options, since `loop`
    // is gone by then.
    MainLoop loop(engine_, MainLoopOptions{.headless = options_.headless,
                                           .fixedDelta = options_.fixedDelta,
                                           .maxFrames = maxFrames,
                                           .paced = options_.paced,
                                           .ended = [finish, ended](int64_t frames) {
                                               finish(frames);
                                               if (ended) ended(frames);
                                           }});
    return finish(loop.Run());
}

void AppShell::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            // Quit events stop here; all others, F3 and F11 presses included, also go on to the
            // input system.
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetPaused(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetPaused(false);
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats, which would flip fullscreen or the overlay back and forth.
            if (event.key.repeat == 0) {
                if (event.key.keysym.sym == SDLK_F11 && window_) window_->ToggleFullscreen();
                if (event.key.keysym.sym == SDLK_F3) overlay_.Toggle();
            }
            break;
        default:
            break;
    }
    input_->HandleSdlEvent(event);
}

void AppShell::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        HandleEvent(event);
}

namespace {
double NowSeconds() {
    // A steady clock, since only differences are used and a change of the system time must not
    // distort them.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void AppShell::PollInput() {
    frameStart_ = NowSeconds();
    if (window_) {
        PumpEvents();
        // Commit comes after the pump so that this frame's events are included in it.
        input_->Commit();
        const glm::ivec2 drawable = window_->DrawableSize();
        // Read again each frame, so a resize or fullscreen switch in the events just pumped
        // applies to this frame's drawing.
        render_->SetTargetSize(drawable.x, drawable.y);
    }
    // At or after the frame, not exactly on it: with screenshotFrame 5 and a first poll at frame
    // 7, frame 7 is captured. The flag limits it to one request per shell.
    if (!options_.screenshotPath.empty() && !screenshotRequested_ &&
        engine_.GetTime().frameCount >= options_.screenshotFrame) {
        screenshotRequested_ = true;
        render_->Renderer().RequestScreenshot(options_.screenshotPath);
    }
}

void AppShell::EndFrame() {
    // The frame's own CPU time: its steps, less the wait that keeps the GPU at
    // most two frames behind (that is the GPU's time, shown beside it).
    const IRenderer& renderer = render_->Renderer();
    // Zero until a first PollInput has set the start time. For example, 12 ms since the start with
    // 5 ms of throttling gives 7 ms.
    const double cpuMs =
        frameStart_ < 0.0 ? 0.0
                          : std::max(0.0, (NowSeconds() - frameStart_ - renderer.ThrottleSeconds()) * 1000.0);
    overlay_.Sample(engine_.GetTime().realtimeSinceStartup, cpuMs, renderer.GpuFrameMs());
    // Swapping comes after the sample, so time spent blocked in it is not counted as CPU time.
    if (window_) window_->SwapBuffers();
}

}  // namespace engine
