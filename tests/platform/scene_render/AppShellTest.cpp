// The application shell: headless it draws through the null renderer with the
// null audio backend; windowed (SDL's offscreen driver) it draws the scene into
// its window, writes the screenshot of the chosen frame, turns focus and quit
// events into pause and quit, and F3 shows the frame-statistics overlay.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/AppShell.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudio.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/input/InputSystem.h"
#include "tests/platform/scene_render/SceneFixture.h"
#include "tests/harness/OffscreenGLWindow.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace engine;

namespace scene_render_test {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

class AppShellTest : public SceneFixture {
  protected:
    static AppShellOptions Windowed() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed
        AppShellOptions o;
        o.headless = false;
        o.window.width = kWidth;
        o.window.height = kHeight;
        o.window.hidden = true;
        return o;
    }
    static void Push(const SDL_Event& e) {
        ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&e)), 1) << SDL_GetError();
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

TEST_F(AppShellTest, HeadlessDrawsThroughTheNullRendererWithNullAudio) {
    AppShell shell(engine, AppShellOptions{});
    ASSERT_TRUE(shell.Ok());
    LoadRenderTest();
    EXPECT_EQ(shell.GetWindow(), nullptr);
    EXPECT_TRUE(shell.Renderer().IsHeadless());
    EXPECT_NE(dynamic_cast<NullAudio*>(&AudioSystem::Current().Backend()), nullptr);
    EXPECT_EQ(shell.Run(3), 3);
    EXPECT_EQ(shell.Renderer().Stats().views, 1u);
    EXPECT_EQ(shell.Renderer().Stats().opaqueDrawn, 8u);
}

TEST_F(AppShellTest, WindowedItDrawsTheSceneAndWritesTheChosenFrame) {
    const std::filesystem::path png =
        std::filesystem::path(RUNNER_BINARY_DIR) / "scene_render" / "RenderTest.png";
    std::filesystem::remove(png);
    AppShellOptions options = Windowed();
    options.screenshotPath = png.string();
    options.screenshotFrame = 5;
    AppShell shell(engine, options);
    if (!shell.Ok()) GTEST_SKIP() << "no window here: " << shell.Error();
    test::PinGraphicsDriver();
    LoadRenderTest();
    EXPECT_FALSE(shell.Renderer().IsHeadless());
    EXPECT_NE(dynamic_cast<SdlMixerAudio*>(&AudioSystem::Current().Backend()), nullptr);
    // Mouse positions come in window coordinates.
    EXPECT_EQ(InputSystem::Instance().ScreenSize(), shell.GetWindow()->WindowSize());
    EXPECT_EQ(shell.Run(8), 8);

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no picture at " << png;
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // PNG rows run from the top; the red cube sits where the camera puts it.
    const glm::vec3 at = MainCamera()->WorldToScreenPoint(Root("Red Cube")->Position(), w, h);
    const size_t i = (static_cast<size_t>(h - 1 - static_cast<int>(at.y)) * static_cast<size_t>(w) +
                      static_cast<size_t>(at.x)) *
                     4;
    EXPECT_GT(pixels[i], pixels[i + 1] + 60);
    EXPECT_GT(pixels[i], pixels[i + 2] + 60);
    const size_t sky = (2 * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
    EXPECT_NEAR(pixels[sky], 0xa8, 1);
    EXPECT_NEAR(pixels[sky + 2], 0xe0, 1);
    stbi_image_free(pixels);
}

TEST_F(AppShellTest, WindowEventsPauseResumeToggleTheOverlayAndQuit) {
    const std::filesystem::path png =
        std::filesystem::path(RUNNER_BINARY_DIR) / "scene_render" / "Overlay.png";
    std::filesystem::remove(png);
    AppShellOptions options = Windowed();
    options.screenshotPath = png.string();
    options.screenshotFrame = 20;  // while the overlay is shown
    AppShell shell(engine, options);
    if (!shell.Ok()) GTEST_SKIP() << "no window here: " << shell.Error();
    test::PinGraphicsDriver();
    LoadRenderTest();
    shell.Run(1);
    const uint32_t uiBefore = shell.Renderer().Stats().uiBatches;

    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    shell.Run(1);
    EXPECT_TRUE(Application::IsPaused());
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    shell.Run(1);
    EXPECT_FALSE(Application::IsPaused());

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    key.key.keysym.scancode = SDL_SCANCODE_F3;
    Push(key);
    shell.Run(20);
    EXPECT_TRUE(shell.Overlay().Visible());
    EXPECT_GT(shell.Renderer().Stats().uiBatches, uiBefore);
    EXPECT_NE(shell.Overlay().Text().find("FPS"), std::string_view::npos) << shell.Overlay().Text();
    // The frame's own cost beside the paced interval; the GL renderer measures its GPU time.
    EXPECT_NE(shell.Overlay().Text().find("cpu "), std::string_view::npos) << shell.Overlay().Text();
    EXPECT_NE(shell.Overlay().Text().find(" ms  gpu "), std::string_view::npos) << shell.Overlay().Text();
    ASSERT_EQ(shell.Renderer().FlushScreenshots(), 0);
    // Top-left, over the sky: the readout's dark box with white text on it.
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no picture at " << png;
    int dark = 0, white = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 150; ++x) {
            const unsigned char* p = pixels + (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4;
            dark += p[0] < 90 && p[1] < 90 && p[2] < 90;
            white += p[0] > 230 && p[1] > 230 && p[2] > 230;
        }
    stbi_image_free(pixels);
    EXPECT_GT(dark, 1000);
    EXPECT_GT(white, 50);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_EQ(shell.Run(100), 1);  // the frame that read the quit, then no more
    EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
}  // namespace scene_render_test
