// The test scene drawn by the GL renderer under SDL's offscreen driver: the
// primitives show their colours where the camera puts them, culling masks and
// disabled cameras change real pixels, the glass blends over what lies behind,
// the track bends away, and world sprites read the right way up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GLRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/harness/OffscreenGLWindow.h"
#include "tests/platform/scene_render/SceneFixture.h"

using namespace engine;

namespace scene_render_test {
namespace {

constexpr int kWidth = 180;  // the phone's portrait shape, small
constexpr int kHeight = 320;

using Rgb = glm::ivec3;

class GLSceneTest : public SceneFixture {
  protected:
    static void SetUpTestSuite() { gl_ = std::make_unique<test::OffscreenGLWindow>(kWidth, kHeight); }
    static void TearDownTestSuite() { gl_.reset(); }
    void SetUp() override {
        if (!gl_->Ready()) GTEST_SKIP() << "no OpenGL 3.3 here: " << gl_->Error();
        Render().SetRenderer(gl_->Renderer());
        Render().SetTargetSize(kWidth, kHeight);
        LoadRenderTest();
    }
    void TearDown() override {
        if (gl_->Ready()) Render().SetRenderer(nullptr);
    }

    // Runs a frame and reads it back (rows bottom-up).
    void Draw() {
        Frames();
        ASSERT_TRUE(gl_->Renderer()->ReadPixels(0, 0, kWidth, kHeight, pixels_));
    }
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Where the main camera shows a world point.
    glm::ivec2 Screen(const glm::vec3& world) {
        const glm::vec3 p = MainCamera()->WorldToScreenPoint(world, kWidth, kHeight);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    Rgb AtNode(std::string_view name) {
        const glm::ivec2 p = Screen(Root(name)->Position());
        return At(p.x, p.y);
    }

    static std::unique_ptr<test::OffscreenGLWindow> gl_;
    std::vector<uint8_t> pixels_;
};

std::unique_ptr<test::OffscreenGLWindow> GLSceneTest::gl_;

// The colour families of the scene's primitives, robust to lighting and fog.
enum class Hue { Red, Green, Blue, Yellow, Magenta };
bool IsHue(Rgb c, Hue h) {
    switch (h) {
        case Hue::Red:
            return c.r > c.g + 60 && c.r > c.b + 60;
        case Hue::Green:
            return c.g > c.r + 40 && c.g > c.b + 40;
        case Hue::Blue:
            return c.b > c.r + 60 && c.b > c.g + 40;
        case Hue::Yellow:
            return c.r > c.b + 60 && c.g > c.b + 60;
        case Hue::Magenta:
            return c.r > c.g + 60 && c.b > c.g + 60;
    }
    return false;
}
std::string Describe(Rgb c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

TEST_F(GLSceneTest, PrimitivesShowTheirColoursWhereTheCameraPutsThem) {
    Draw();
    const struct {
        const char* node;
        Hue hue;
    } cases[] = {{"Red Cube", Hue::Red},
                 {"Green Sphere", Hue::Green},
                 {"Blue Cylinder", Hue::Blue},
                 {"Yellow Capsule", Hue::Yellow},
                 {"Magenta Cone", Hue::Magenta}};
    for (const auto& c : cases)
        EXPECT_TRUE(IsHue(AtNode(c.node), c.hue)) << c.node << ": " << Describe(AtNode(c.node));
    // Above the horizon: the camera's background colour, exactly.
    const Rgb sky = At(kWidth / 2, kHeight - 3);
    EXPECT_NEAR(sky.r, 0xa8, 1);
    EXPECT_NEAR(sky.g, 0xc4, 1);
    EXPECT_NEAR(sky.b, 0xe0, 1);
    // Red is left of green, which is left of blue: +x is to the right on screen.
    EXPECT_LT(Screen(Root("Red Cube")->Position()).x, Screen(Root("Blue Cylinder")->Position()).x);
}

TEST_F(GLSceneTest, RemovingAndAddingALayerHidesAndShowsItsObjects) {
    Root("Red Cube")->SetLayerByName("Player");
    Draw();
    ASSERT_TRUE(IsHue(AtNode("Red Cube"), Hue::Red));
    MainCamera()->RemoveLayer("Player");
    Draw();
    EXPECT_FALSE(IsHue(AtNode("Red Cube"), Hue::Red)) << Describe(AtNode("Red Cube"));
    EXPECT_TRUE(IsHue(AtNode("Green Sphere"), Hue::Green));
    MainCamera()->AddLayer("Player");
    Draw();
    EXPECT_TRUE(IsHue(AtNode("Red Cube"), Hue::Red));
}

TEST_F(GLSceneTest, ADisabledCameraLeavesItsViewportToTheOthers) {
    // A second camera over the lower-left quarter that clears to black and sees
    // only "Player", where nothing is.
    auto* inset = Node::Create("Inset")->AddComponent<Camera>();
    inset->SetDepth(1.0f);
    inset->SetViewport({0.0f, 0.0f, 0.5f, 0.5f});
    inset->SetBackgroundColor({0, 0, 0, 1});
    inset->SetCullingMask({"Player"});
    Draw();
    EXPECT_EQ(At(kWidth / 4, kHeight / 4), Rgb(0, 0, 0));
    EXPECT_NE(At(3 * kWidth / 4, kHeight / 4), Rgb(0, 0, 0));
    inset->SetEnabled(false);
    Draw();
    EXPECT_NE(At(kWidth / 4, kHeight / 4), Rgb(0, 0, 0));
}

TEST_F(GLSceneTest, TheGlassBlendsHalfItsColourOverWhatIsBehindIt) {
    const glm::ivec2 p = Screen(Root("Glass Panel")->Position());
    Root("Sparks")->SetActive(false);  // what is behind must hold still between the two frames
    Draw();
    const Rgb through = At(p.x, p.y);
    Root("Glass Panel")->SetActive(false);
    Draw();
    const Rgb behind = At(p.x, p.y);
    // Colour (0.2, 0.4, 1.0) at alpha 0.5, unlit, no fog this close.
    const glm::vec3 want = 0.5f * glm::vec3(51, 102, 255) + 0.5f * glm::vec3(behind);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(through[c], want[c], 3.0f)
            << "channel " << c << ": " << Describe(through) << " over " << Describe(behind);
}

TEST_F(GLSceneTest, TheTrackBendsItsFarEndDown) {
    // Only the floor in the centre column, and no fog, so its far edge is sharp.
    for (const char* n : {"Cyan Torus", "Sparks", "Green Sphere", "Glass Panel"})
        Root(n)->SetActive(false);
    Scene().Settings().fog = false;
    // The highest row of the centre column that is not sky.
    auto floorTop = [&] {
        for (int y = kHeight - 1; y >= 0; --y)
            if (At(kWidth / 2, y) != Rgb(0xa8, 0xc4, 0xe0)) return y;
        return -1;
    };
    Draw();
    const int bent = floorTop();
    Render().SetGlobalVector("_QOffset", glm::vec4(0.0f));
    Draw();
    const int flat = floorTop();
    ASSERT_GT(flat, kHeight / 2);  // a flat floor reaches up to near the horizon
    EXPECT_LT(bent, flat - 10) << "bent " << bent << ", flat " << flat;
}

TEST_F(GLSceneTest, AWorldSpriteReadsTheRightWayUp) {
    // 2 x 2 pixels: red, green on the top row; blue, white below.
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 2;
    sprite->pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    sprite->rect = {0, 0, 2, 2};
    sprite->pixelsPerUnit = 1.0f;  // 2 x 2 units
    Node* n = Node::Create("Sign");
    n->SetPosition({0, 3, 1});
    n->AddComponent<SpriteRenderer>()->SetSprite(AssetRef<Sprite>("Test/Quarters", sprite));
    Draw();
    const struct {
        glm::vec3 at;
        Rgb color;
    } quarters[] = {{{-0.5f, 3.5f, 1}, {255, 0, 0}},
                    {{0.5f, 3.5f, 1}, {0, 255, 0}},
                    {{-0.5f, 2.5f, 1}, {0, 0, 255}},
                    {{0.5f, 2.5f, 1}, {255, 255, 255}}};
    for (const auto& q : quarters) {
        const glm::ivec2 p = Screen(q.at);
        const Rgb got = At(p.x, p.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], q.color[c], 8) << "at " << q.at.x << "," << q.at.y << ": " << Describe(got);
    }
}

}  // namespace
}  // namespace scene_render_test
