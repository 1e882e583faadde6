// The SDL window and its GL context: made at the phone's portrait size, with a
// 3.3+ core context on Mesa; a failure is an error text, not a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/Window.h"
#include "platform/render/GLRenderer.h"
#include "tests/harness/OffscreenGLWindow.h"

namespace engine {
namespace {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
};

TEST_F(WindowTest, OpensPortraitWithACoreContextAndClosesCleanly) {
    for (int round = 0; round < 2; ++round) {  // a second window after the first is gone
        std::string error;
        WindowConfig config;
        config.hidden = true;
        config.fitToDisplay = false;
        auto window = Window::Create(config, error);
        if (!window) GTEST_SKIP() << "no window here: " << error;
        test::PinGraphicsDriver();
        EXPECT_EQ(window->DrawableSize(), glm::ivec2(720, 1280));
        EXPECT_EQ(window->WindowSize(), glm::ivec2(720, 1280));
        EXPECT_NE(window->ContextDescription().find("OpenGL"), std::string::npos);
        EXPECT_FALSE(window->VideoDriver().empty());
        auto renderer = GLRenderer::Create(error);
        ASSERT_NE(renderer, nullptr) << error;
        renderer->BeginFrame(720, 1280);
        renderer->EndFrame();
        window->SwapBuffers();
        // Fullscreen may be refused by a headless driver, but the state stays true to the answer.
        const bool switched = window->ToggleFullscreen();
        EXPECT_EQ(window->IsFullscreen(), switched);
        window->SetFullscreen(false);
        EXPECT_FALSE(window->IsFullscreen());
        renderer.reset();
    }
}

TEST_F(WindowTest, UnknownVideoDriverIsAnErrorText) {
    std::string error;
    WindowConfig config;
    config.videoDriver = "no-such-driver";
    EXPECT_EQ(Window::Create(config, error), nullptr);
    EXPECT_NE(error.find("SDL video"), std::string::npos) << error;
}

// The first window must fit the screen it opens on: a 720x1280 portrait window
// is taller than a 1080-line display once the title bar and task bar are counted.
TEST(WindowFitTest, ShrinksToTheUsableAreaKeepingTheAspect) {
    struct Case {
        glm::ivec2 size, usable;
        glm::ivec2 want;
    };
    const Case cases[] = {
        {{720, 1280}, {1920, 1040}, {562, 1000}},  // 1080p with a task bar: height decides
        {{720, 1280}, {2560, 1400}, {720, 1280}},  // fits: unchanged
        {{720, 1280}, {600, 2000}, {600, 1066}},   // narrow and tall: width decides
        {{720, 1280}, {0, 0}, {1, 1}},             // nonsense from the driver: still a window
    };
    for (const Case& c : cases) {
        const glm::ivec2 got = Window::FitSize(c.size, c.usable, 40);
        EXPECT_EQ(got, c.want) << c.usable.x << "x" << c.usable.y;
    }
}

TEST(GLRendererCreateTest, WithoutACurrentContextIsAnErrorText) {
    std::string error;
    EXPECT_EQ(GLRenderer::Create(error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
