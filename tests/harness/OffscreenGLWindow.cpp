#include "tests/harness/OffscreenGLWindow.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "platform/app/Window.h"
#include "platform/render/GLRenderer.h"

// Read by the leak checker of sanitizer builds (a no-op elsewhere): the software
// GL driver keeps what its code generator made once per process and never frees
// it. Only that library is named.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n";
}

namespace engine::test {

namespace {
int PinDriverModule(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    const size_t n = name ? std::strlen(name) : 0;
    if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0) {
        // Already loaded, so this only marks it as never to be unloaded.
        if (void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
    }
    return 0;
}
}  // namespace

void PinGraphicsDriver() {
    dl_iterate_phdr(PinDriverModule, nullptr);
}

OffscreenGLWindow::OffscreenGLWindow(int width, int height) : width_(width), height_(height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps a machine without a display working
    WindowConfig config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.resizable = false;
    config.fitToDisplay = false;  // the test's size, whatever the screen
    window_ = Window::Create(config, error_);
    if (window_) {
        PinGraphicsDriver();
        renderer_ = GLRenderer::Create(error_);
    }
}

OffscreenGLWindow::~OffscreenGLWindow() {
    renderer_.reset();
    window_.reset();
}

}  // namespace engine::test
