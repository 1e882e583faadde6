#pragma once
// OffscreenGLWindow: a hidden window of a fixed size with its OpenGL 3.3 context
// and the GL renderer on it, for tests that draw real pixels. Uses SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise, so no display is
// needed. A render test suite owns one (made in SetUpTestSuite) and skips its
// tests when Ready() is false, giving Error() as the reason.
#include <memory>
#include <string>

namespace engine {
class Window;
class GLRenderer;
}  // namespace engine

namespace engine::test {

// Keeps the loaded OpenGL driver (the "*_dri.so" module) in memory until the
// process ends, even after its last context is gone. Called once a window
// exists. Under the leak checker this lets a report at exit name the driver, so
// that the one leak of the software driver's code generator can be let through
// by its library name (see OffscreenGLWindow.cpp) and nothing else is.
void PinGraphicsDriver();

class OffscreenGLWindow {
  public:
    OffscreenGLWindow(int width, int height);
    ~OffscreenGLWindow();
    OffscreenGLWindow(const OffscreenGLWindow&) = delete;
    OffscreenGLWindow& operator=(const OffscreenGLWindow&) = delete;

    bool Ready() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    Window* GetWindow() const { return window_.get(); }
    GLRenderer* Renderer() const { return renderer_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    int width_;
    int height_;
    std::string error_;
    // The renderer goes before the window: it needs the context to free its objects.
    std::unique_ptr<Window> window_;
    std::unique_ptr<GLRenderer> renderer_;
};

}  // namespace engine::test
