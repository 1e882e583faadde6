#include "tests/harness/OffscreenGLWindow.h"

#include <cstdlib>

#include "platform/app/Window.h"
#include "platform/render/GLRenderer.h"

namespace engine::test {

OffscreenGLWindow::OffscreenGLWindow(int width, int height) : width_(width), height_(height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps a machine without a display working
    WindowConfig config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.resizable = false;
    config.fitToDisplay = false;  // the test's size, whatever the screen
    window_ = Window::Create(config, error_);
    if (window_) renderer_ = GLRenderer::Create(error_);
}

OffscreenGLWindow::~OffscreenGLWindow() {
    renderer_.reset();
    window_.reset();
}

}  // namespace engine::test
