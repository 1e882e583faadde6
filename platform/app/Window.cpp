#include "platform/app/Window.h"

#include <algorithm>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    if (!config.videoDriver.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, config.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    // Opening the X display fails now and then right after an earlier window and
    // GL context of this process were closed (seen with Mesa under Xvfb); a
    // second try a moment later succeeds.
    int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
    for (int attempt = 1; initResult != 0 && attempt < 3; ++attempt) {
        Log::Debug("SDL video init failed ({}), retrying", SDL_GetError());
        SDL_Delay(20);
        initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (!config.videoDriver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initResult != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    w->videoInitialized_ = true;  // from here on the destructor undoes what was done
    const char* driver = SDL_GetCurrentVideoDriver();
    w->driver_ = driver ? driver : "";

    SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
    // In the browser: WebGL 2, which is OpenGL ES 3.0 (the shaders are adapted at
    // compile time, see GLShaderProgram).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No stencil: nothing draws with one, and without it every depth write of a
    // software rasterizer is a plain store instead of a merge around stencil bits.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    glm::ivec2 size(config.width > 0 ? config.width : 720, config.height > 0 ? config.height : 1280);
    SDL_Rect usable{};
    if (config.fitToDisplay && !config.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.w > 0 && usable.h > 0) {
        // The title bar is not part of the usable area the window's size is set
        // in; 40 pixels covers the common desktops.
        const glm::ivec2 fitted = FitSize(size, {usable.w, usable.h}, 40);
        if (fitted != size)
            Log::Info("Window {}x{} does not fit the display's {}x{}: opened at {}x{}", size.x, size.y,
                      usable.w, usable.h, fitted.x, fitted.y);
        size = fitted;
    }
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.x, size.y, flags);
    if (!w->window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    w->fullscreen_ = config.fullscreen;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_)) != 0) {
        error = std::string("OpenGL context not current: ") + SDL_GetError();
        return nullptr;
    }
#ifndef __EMSCRIPTEN__  // a WebGL 2 context is ES 3.0 whenever it is made at all
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, got " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
#endif
    // Vsync off; some drivers (Xvfb) cannot change it, which is fine.
    if (SDL_GL_SetSwapInterval(0) != 0) Log::Debug("Swap interval unchanged: {}", SDL_GetError());
    w->contextDescription_ = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                             " | " + reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const glm::ivec2 drawable = w->DrawableSize();
    Log::Info("Window {}x{} ({}, {})", drawable.x, drawable.y, w->driver_, w->contextDescription_);
    return w;
}

// One scale, the smaller of the two ratios, serves both sides, which keeps the aspect. For
// 720x1280 in a usable 1920x1040 with a 40 pixel title bar, the height limit is 1000, the scale
// 0.78125 and the result 562x1000. Rounding down keeps the result within the limits.
glm::ivec2 Window::FitSize(glm::ivec2 size, glm::ivec2 usable, int titleBar) {
    const int maxW = std::max(1, usable.x);
    const int maxH = std::max(1, usable.y - titleBar);
    if (size.x <= maxW && size.y <= maxH) return size;
    const double scale = std::min(static_cast<double>(maxW) / size.x, static_cast<double>(maxH) / size.y);
    return {std::max(1, static_cast<int>(size.x * scale)), std::max(1, static_cast<int>(size.y * scale))};
}

// The context goes before its window, and both before the video subsystem they depend on. The
// checks matter because Create can drop an object at any stage.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// The flag changes only once SDL has accepted the switch, so after a refusal IsFullscreen still
// tells the truth and ToggleFullscreen asks for the same mode again.
bool Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return true;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Fullscreen switch refused: {}", SDL_GetError());
        return false;
    }
    fullscreen_ = fullscreen;
    return true;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace engine
