// The desktop host's test advert in a real window (SDL's offscreen driver): it
// covers the screen with its countdown, in both languages, and a tap on its skip
// button through the real input ends it as a skip. Pictures are left in the
// build folder (online/DesktopAdvert_en.png, _zh.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "online/DesktopAdvert.h"
#include "online/DesktopHost.h"
#include "online/SDKManagerCopy.h"
#include "platform/app/AppShell.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "tests/harness/OffscreenGLWindow.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

engine::AppShellOptions Windowed(const std::filesystem::path& png) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::AppShellOptions o;
    o.headless = false;
    o.audio = false;
    o.window.width = kWidth;
    o.window.height = kHeight;
    o.window.hidden = true;
    o.screenshotPath = png.string();
    o.screenshotFrame = 10;
    return o;
}

struct Pixel {
    int r, g, b;
};
Pixel At(const unsigned char* pixels, int x, int yFromTop) {
    const size_t i = (static_cast<size_t>(yFromTop) * kWidth + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

TEST(DesktopAdvertScreenTest, TheAdvertCoversTheScreenInBothLanguagesAndATapSkipsIt) {
    for (const bool chinese : {false, true}) {
        const std::filesystem::path png = std::filesystem::path(RUNNER_BINARY_DIR) / "online" /
                                          (chinese ? "DesktopAdvert_zh.png" : "DesktopAdvert_en.png");
        std::filesystem::create_directories(png.parent_path());
        std::filesystem::remove(png);
        engine::Engine engine;
        engine::AppShell shell(engine, Windowed(png));
        if (!shell.Ok()) GTEST_SKIP() << "no window here: " << shell.Error();
        engine::test::PinGraphicsDriver();  // the sanitizers' leak report can then name the GL driver
        std::optional<DesktopAdvert::Outcome> outcome;
        DesktopAdvert::Show(5.0f, chinese, [&](DesktopAdvert::Outcome o) { outcome = o; });
        shell.Run(12);

        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
        ASSERT_NE(pixels, nullptr) << "no picture at " << png;
        ASSERT_EQ(w, kWidth);
        const Pixel corner = At(pixels, 4, 4);
        EXPECT_LT(corner.r + corner.g + corner.b, 3 * 70) << "the dark backdrop covers the screen";
        const Pixel panel = At(pixels, 50, 220);
        EXPECT_GT(panel.r, 200);
        EXPECT_GT(panel.g, 150);
        EXPECT_LT(panel.b, 130) << "the advert's panel";
        const Pixel button = At(pixels, 150, kHeight - 87);
        EXPECT_GT(button.b, 200);
        EXPECT_GT(button.b, button.r + 60) << "the blue skip button at the bottom";
        stbi_image_free(pixels);
        EXPECT_FALSE(outcome.has_value()) << "still counting down";

        // A tap on the skip button (pixels, y up) through the real input.
        engine::InputSystem::Instance().QueueTap(engine::Time::FrameCount() + 1, glm::vec2(180.0f, 87.0f));
        shell.Run(4);
        EXPECT_EQ(outcome, DesktopAdvert::Outcome::Skipped) << (chinese ? "zh" : "en");
    }
}

}  // namespace
