#pragma once
// Window: the game's SDL2 window with its OpenGL 3.3 core context (made current
// on the creating thread, vsync off — the main loop paces itself). Works on a
// desktop, under Xvfb, and with SDL_VIDEODRIVER=offscreen without any X server.
// Owned by the application; destroy the renderer first, then the window.
// Events are polled by the input layer, not here; sizes are queried live.
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

struct WindowConfig {
    std::string title = "Runner";
    int width = 720;  // portrait, like the phone
    int height = 1280;
    bool resizable = true;
    bool fullscreen = false;
    bool hidden = false;
    // Shrinks the size, keeping its aspect, to fit the display's usable area (the
    // screen less task bars, with room for the title bar), so that a portrait
    // window is never taller than the screen. Off for windows of an exact size.
    bool fitToDisplay = true;
    // An SDL video driver to use ("offscreen", "x11", ...); empty: SDL's choice,
    // which honours SDL_VIDEODRIVER.
    std::string videoDriver;
};

class Window {
  public:
    // The largest size of width:height that fits `usable` less `titleBar` pixels
    // of height; the size itself when it fits already. Never below 1x1.
    static glm::ivec2 FitSize(glm::ivec2 size, glm::ivec2 usable, int titleBar);

    // Null with `error` set when SDL, the window or the context cannot be made.
    static std::unique_ptr<Window> Create(const WindowConfig& config, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Shows the frame just drawn.
    void SwapBuffers();
    // Size of the GL drawable in pixels (what the renderer draws into).
    glm::ivec2 DrawableSize() const;
    // Size in screen coordinates (what mouse positions are given in).
    glm::ivec2 WindowSize() const;

    // Fullscreen on the desktop's resolution, or back to the window. False (and
    // a log line) when the video driver refuses.
    bool SetFullscreen(bool fullscreen);
    bool ToggleFullscreen() { return SetFullscreen(!fullscreen_); }
    bool IsFullscreen() const { return fullscreen_; }
    void SetTitle(const std::string& title);

    // The SDL video driver in use and the context's "OpenGL <version> | <renderer>".
    const std::string& VideoDriver() const { return driver_; }
    const std::string& ContextDescription() const { return contextDescription_; }
    SDL_Window* Handle() const { return window_; }

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool videoInitialized_ = false;
    bool fullscreen_ = false;
    std::string driver_;
    std::string contextDescription_;
};

}  // namespace engine
