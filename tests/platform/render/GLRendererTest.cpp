// The GL renderer drawing real pixels with Mesa under SDL's offscreen driver (no X
// server needed): colours, lighting, the world bend, blending, culling masks,
// billboards, particles, UI with clips and alpha-only atlases, and screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GLRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleBatch.h"
#include "tests/harness/AllocationCounter.h"
#include "tests/harness/OffscreenGLWindow.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 160;
const glm::vec4 kClear{0.2f, 0.4f, 0.6f, 1.0f};  // reads back as 51, 102, 153

using Rgba = glm::ivec4;

glm::mat4 At(float x, float y, float z, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), {x, y, z}), glm::vec3(scale));
}

// A camera at `pos` looking along +z, tilted down by `pitchDegrees`.
CameraView Camera(glm::vec3 pos = {0, 0, -5}, float pitchDegrees = 0.0f) {
    CameraView v;
    v.SetPose(pos, glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0)));
    v.clearColor = kClear;
    v.fieldOfView = 60.0f;
    return v;
}

class GLRendererTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { gl_ = std::make_unique<test::OffscreenGLWindow>(kWidth, kHeight); }
    static void TearDownTestSuite() { gl_.reset(); }
    void SetUp() override {
        if (!gl_->Ready()) GTEST_SKIP() << "no OpenGL 3.3 here: " << gl_->Error();
        r = gl_->Renderer();
        r->SetEnvironment(RenderEnvironment{});
        r->Globals().Clear();
    }

    // Draws one frame of `list` through `view` (plus `ui`) and reads it back.
    std::vector<uint8_t> Frame(const CameraView& view, const DrawList& list, const UIBatch* ui = nullptr) {
        r->BeginFrame(kWidth, kHeight);
        r->RenderView(view, list);
        if (ui) r->DrawUI(*ui);
        r->EndFrame();
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(r->ReadPixels(0, 0, kWidth, kHeight, pixels));
        return pixels;
    }
    static Rgba PixelAt(const std::vector<uint8_t>& px, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    static void ExpectColor(const std::vector<uint8_t>& px, int x, int y, Rgba want, int tolerance = 2) {
        const Rgba got = PixelAt(px, x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], tolerance) << "channel " << c << " at " << x << "," << y << " got "
                                                    << got.r << " " << got.g << " " << got.b;
    }
    static bool IsClear(const std::vector<uint8_t>& px, int x, int y) {
        const Rgba p = PixelAt(px, x, y);
        return std::abs(p.r - 51) <= 1 && std::abs(p.g - 102) <= 1 && std::abs(p.b - 153) <= 1;
    }

    static std::unique_ptr<test::OffscreenGLWindow> gl_;
    GLRenderer* r = nullptr;
    DrawList list;
};

std::unique_ptr<test::OffscreenGLWindow> GLRendererTest::gl_;

constexpr int kCx = kWidth / 2, kCy = kHeight / 2;

TEST_F(GLRendererTest, UnlitCubeShowsItsColourAtTheCentreAndTheClearColourAtACorner) {
    Material red(ShaderKind::Unlit);
    red.SetColor({1, 0, 0, 1});
    list.Add(r->PrimitiveMesh(PrimitiveType::Cube), &red, At(0, 0, 0));
    const auto px = Frame(Camera(), list);
    ExpectColor(px, kCx, kCy, {255, 0, 0, 255}, 0);
    ExpectColor(px, 1, 1, {51, 102, 153, 255}, 1);
    ExpectColor(px, kWidth - 2, kHeight - 2, {51, 102, 153, 255}, 1);
    EXPECT_EQ(r->Stats().opaqueDrawn, 1u);
    EXPECT_EQ(r->Stats().triangles, 12u);
}

TEST_F(GLRendererTest, PositiveXIsOnTheRightAndUpIsUp) {
    Material red(ShaderKind::Unlit);
    red.SetColor({1, 0, 0, 1});
    list.Add(r->PrimitiveMesh(PrimitiveType::Cube), &red, At(1.2f, 1.2f, 0, 0.5f));
    const auto px = Frame(Camera(), list);
    // Read-back rows are bottom-up: the top-right quadrant has large x and y.
    const int qx = kCx + kHeight / 2 * 1.2f / (5.0f * std::tan(glm::radians(30.0f)));
    const int qy = kCy + kHeight / 2 * 1.2f / (5.0f * std::tan(glm::radians(30.0f)));
    ExpectColor(px, qx, qy, {255, 0, 0, 255}, 0);
    EXPECT_TRUE(IsClear(px, kWidth - 1 - qx, qy));
    EXPECT_TRUE(IsClear(px, qx, kHeight - 1 - qy));
}

// A sky: the horizon colour (the clear colour) below where the blend starts, the
// top colour at the top, a mix between; the scene is drawn over it.
TEST_F(GLRendererTest, SkyGradientRunsFromTheHorizonUpToTheTopBehindTheScene) {
    CameraView view = Camera();
    view.skyGradient = true;
    view.clearColor = {1.0f, 0.6f, 0.2f, 1.0f};
    view.skyTopColor = {0.2f, 0.2f, 0.6f, 1.0f};
    view.skyHorizonHeight = 0.5f;
    Material red(ShaderKind::Unlit);
    red.SetColor({1, 0, 0, 1});
    list.Add(r->PrimitiveMesh(PrimitiveType::Cube), &red, At(0, 0, 0, 0.5f));
    const auto px = Frame(view, list);
    ExpectColor(px, 2, 2, {255, 153, 51, 255});              // bottom row: the horizon
    ExpectColor(px, 2, kHeight / 4, {255, 153, 51, 255});    // below the blend: still the horizon
    ExpectColor(px, 2, kHeight - 1, {51, 51, 153, 255}, 4);  // top row: the top colour
    const Rgba mid = PixelAt(px, 2, kHeight * 3 / 4);        // half way up the blend
    EXPECT_LT(mid.r, 250);
    EXPECT_GT(mid.r, 56);
    ExpectColor(px, kCx, kCy, {255, 0, 0, 255}, 0);  // the cube over the sky

    view.skyGradient = false;  // off: the plain clear colour all the way up
    ExpectColor(Frame(view, list), 2, kHeight - 1, {255, 153, 51, 255});
}

TEST_F(GLRendererTest, LitCubeTakesAmbientPlusDiffuseOnTheFaceTowardsTheLight) {
    RenderEnvironment env;
    env.ambient = glm::vec3(0.2f);
    env.light.direction = {0, 0, 1};  // shining from the camera into the scene
    env.light.color = glm::vec3(1.0f);
    env.light.intensity = 0.5f;
    r->SetEnvironment(env);
    Material orange(ShaderKind::Lit);
    orange.SetColor({1, 0.5f, 0, 1});
    list.Add(r->PrimitiveMesh(PrimitiveType::Cube), &orange, At(0, 0, 0));
    // The face towards the camera gets (0.2 + 0.5) of the albedo; if back faces
    // were drawn instead, the far face would show ambient only.
    ExpectColor(Frame(Camera(), list), kCx, kCy, {178, 89, 0, 255});

    env.light.enabled = false;
    r->SetEnvironment(env);
    ExpectColor(Frame(Camera(), list), kCx, kCy, {51, 25, 0, 255});

    env.fog.enabled = true;  // fully fogged from 1 unit on: the cube is fog coloured
    env.fog.color = {0, 1, 0};
    env.fog.start = 0.0f;
    env.fog.end = 1.0f;
    r->SetEnvironment(env);
    ExpectColor(Frame(Camera(), list), kCx, kCy, {0, 255, 0, 255});
}

// A long floor seen from a runner's camera: bending moves far pixels a lot, near
// ones barely, in the direction of _QOffset; a zero offset is the lit shader exactly.
class BentFloorTest : public GLRendererTest {
  protected:
    void SetUp() override {
        GLRendererTest::SetUp();
        if (!r) return;
        floor = r->CreateMesh(PrimitiveMeshes::Plane(2.0f, 200.0f, 1, 100));  // one lane wide
        track.SetColor({0.9f, 0.9f, 0.9f, 1});
        lit.SetColor({0.9f, 0.9f, 0.9f, 1});
    }
    void TearDown() override {
        if (r) r->DestroyMesh(floor);
    }
    std::vector<uint8_t> Draw(const Material& m) {
        list.Clear();
        list.Add(floor, &m, At(0, 0, 90));  // from 10 behind the camera to 190 ahead
        return Frame(Camera({0, 3, -5.5f}, 5.0f), list);
    }
    // Mean x of the floor's pixels in row `y`, or -1 if the row has none.
    static float FloorCentre(const std::vector<uint8_t>& px, int y) {
        float sum = 0;
        int n = 0;
        for (int x = 0; x < kWidth; ++x)
            if (!IsClear(px, x, y)) sum += static_cast<float>(x), ++n;
        return n ? sum / static_cast<float>(n) : -1.0f;
    }
    static int TopFloorRow(const std::vector<uint8_t>& px) {
        for (int y = kHeight - 1; y >= 0; --y)
            if (FloorCentre(px, y) >= 0) return y;
        return -1;
    }

    MeshHandle floor;
    Material track{ShaderKind::Track}, lit{ShaderKind::Lit};
};

TEST_F(BentFloorTest, ZeroOffsetMatchesTheLitShaderExactly) {
    const auto plain = Draw(lit);
    r->SetGlobalVector("_QOffset", glm::vec4(0.0f));
    EXPECT_EQ(Draw(track), plain);
}

TEST_F(BentFloorTest, OffsetMovesTheFarEndAndLeavesTheNearEnd) {
    const auto flat = Draw(track);
    const int top = TopFloorRow(flat);
    ASSERT_GT(top, kHeight / 2) << "the floor should reach up towards the horizon";

    r->SetGlobalVector("_QOffset", {30, 0, 0, 0});
    const auto right = Draw(track);
    EXPECT_EQ(r->GetGlobalVector("_QOffset"), glm::vec4(30, 0, 0, 0));
    EXPECT_NE(right, flat);
    // Near the bottom of the screen (under 5 units ahead: 30 x 0.05^2 = 0.07
    // units) the floor hardly moves; far up (about 75 ahead: 30 x 0.75^2 = 17
    // units) it has swung right by tens of pixels.
    EXPECT_NEAR(FloorCentre(right, 2), FloorCentre(flat, 2), 3.0f);
    const int far = top - 4;
    EXPECT_GT(FloorCentre(right, far), FloorCentre(flat, far) + 15.0f);

    r->SetGlobalVector("_QOffset", {-30, 0, 0, 0});
    EXPECT_LT(FloorCentre(Draw(track), far), FloorCentre(flat, far) - 15.0f);

    // Bending down pulls the far end, and so the floor's top edge, down the screen.
    r->SetGlobalVector("_QOffset", {0, -15, 0, 0});
    EXPECT_LT(TopFloorRow(Draw(track)), top - 5);

    // The lit shader ignores the global.
    r->SetGlobalVector("_QOffset", {30, 0, 0, 0});
    const auto litNow = Draw(lit);
    r->SetGlobalVector("_QOffset", glm::vec4(0.0f));
    EXPECT_EQ(litNow, Draw(lit));
}

// The bend's size: a quad facing the camera at view depth d moves by
// _QOffset * (d / _Dist)^2 world units, which the projection turns into pixels.
TEST_F(BentFloorTest, DisplacementGrowsWithTheSquareOfDepth) {
    struct Case {
        float depth, offsetY, dist;
    };
    const Case cases[] = {{50, 20, 100}, {25, 40, 100}, {50, 20, 70.710678f}, {30, -30, 100}};
    const float pixelsPerUnitAtOne = (kHeight / 2.0f) / std::tan(glm::radians(30.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "depth " << c.depth << " offset " << c.offsetY << " dist " << c.dist);
        Material m(ShaderKind::Track);
        m.SetFloat("_Dist", c.dist);
        list.Clear();
        list.Add(r->PrimitiveMesh(PrimitiveType::Quad), &m, At(0, 0, c.depth - 5.0f, 0.08f * c.depth));
        r->SetGlobalVector("_QOffset", {0, c.offsetY, 0, 0});
        const auto px = Frame(Camera(), list);
        float sum = 0;
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            if (!IsClear(px, kCx, y)) sum += static_cast<float>(y) + 0.5f, ++n;
        ASSERT_GT(n, 0);
        const float units = c.offsetY * (c.depth / c.dist) * (c.depth / c.dist);
        const float expected = kHeight / 2.0f + units * pixelsPerUnitAtOne / c.depth;
        EXPECT_NEAR(sum / static_cast<float>(n), expected, 1.0f);
    }
}

// A track object outside the flat view that the bend swings into it must not be
// lost to frustum culling.
TEST_F(BentFloorTest, ObjectBentIntoViewIsDrawn) {
    Material red(ShaderKind::Track);
    red.SetColor({1, 0, 0, 1});
    list.Clear();
    list.Add(r->PrimitiveMesh(PrimitiveType::Cube), &red,
             At(14, 0, 25));  // 30 ahead, the view is +-10.4 wide
    auto count = [](const std::vector<uint8_t>& px) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += !IsClear(px, x, y);
        return n;
    };
    EXPECT_EQ(count(Frame(Camera(), list)), 0);
    EXPECT_EQ(r->Stats().itemsOutside, 1u);
    r->SetGlobalVector("_QOffset", {-60, 0, 0, 0});  // 60 x 0.3^2 = 5.4 units to the left
    EXPECT_GT(count(Frame(Camera(), list)), 20);
    EXPECT_EQ(r->Stats().itemsOutside, 0u);
}

struct BlendCase {
    const char* name;
    ShaderKind shader;
    int src, dst;
    const char* keyword;
    Rgba expected;  // green at half alpha over red
};

class TransparentBlendTest : public GLRendererTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(TransparentBlendTest, QuadBlendsOverWhatIsBehind) {
    const BlendCase& c = GetParam();
    Material red(ShaderKind::Unlit);
    red.SetColor({1, 0, 0, 1});
    Material glass(c.shader);
    glass.SetColor({0, 1, 0, 0.5f});
    glass.SetInt("_SrcBlend", c.src);
    glass.SetInt("_DstBlend", c.dst);
    glass.SetInt("_ZWrite", 0);
    if (c.keyword) glass.EnableKeyword(c.keyword);
    glass.SetRenderQueue(3000);
    // The glass is listed first; sorting must still draw it after the opaque wall.
    list.Add(r->PrimitiveMesh(PrimitiveType::Quad), &glass, At(0, 0, 0, 2.0f));
    list.Add(r->PrimitiveMesh(PrimitiveType::Cube), &red, At(0, 0, 3, 4.0f));
    ExpectColor(Frame(Camera(), list), kCx, kCy, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TransparentBlendTest,
    ::testing::Values(
        BlendCase{"Alpha", ShaderKind::Transparent, 5, 10, nullptr, {128, 128, 0, 255}},
        BlendCase{"Premultiplied", ShaderKind::Unlit, 1, 10, "_ALPHAPREMULTIPLY_ON", {128, 128, 0, 255}},
        BlendCase{"Additive", ShaderKind::Unlit, 1, 1, nullptr, {255, 255, 0, 255}},
        BlendCase{"Multiply", ShaderKind::Unlit, 2, 0, nullptr, {0, 0, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLRendererTest, TransparentLayersBlendBackToFront) {
    Material blue(ShaderKind::Transparent), green(ShaderKind::Transparent);
    blue.SetColor({0, 0, 1, 0.5f});
    green.SetColor({0, 1, 0, 0.5f});
    CameraView view = Camera();
    view.clearColor = {0, 0, 0, 1};
    // Near first in the list: drawn in list order the blue would end up on top.
    list.Add(r->PrimitiveMesh(PrimitiveType::Quad), &green, At(0, 0, 0, 2.0f));
    list.Add(r->PrimitiveMesh(PrimitiveType::Quad), &blue, At(0, 0, 2, 4.0f));
    ExpectColor(Frame(view, list), kCx, kCy, {0, 128, 64, 255});
}

TEST_F(GLRendererTest, CullingMaskHidesALayerAndASecondCameraDrawsIt) {
    Material red(ShaderKind::Unlit), yellow(ShaderKind::Unlit);
    red.SetColor({1, 0, 0, 1});
    yellow.SetColor({1, 1, 0, 1});
    const MeshHandle cube = r->PrimitiveMesh(PrimitiveType::Cube);
    list.Add(cube, &red, At(-1.0f, 0, 0), 0);
    list.Add(cube, &yellow, At(1.0f, 0, 0), 8);
    const int left = kCx - 30, right = kCx + 30;  // 1 unit at 4.5 ahead is about 31 pixels

    CameraView world = Camera();
    world.cullingMask = ~(1u << 8);
    auto px = Frame(world, list);
    ExpectColor(px, left, kCy, {255, 0, 0, 255}, 0);
    EXPECT_TRUE(IsClear(px, right, kCy));
    EXPECT_EQ(r->Stats().itemsCulled, 1u);

    // An overlay camera for layer 8 only, keeping the first camera's colours.
    CameraView overlay = Camera();
    overlay.cullingMask = 1u << 8;
    overlay.clearFlags = ClearFlags::DepthOnly;
    r->BeginFrame(kWidth, kHeight);
    r->RenderView(world, list);
    r->RenderView(overlay, list);
    r->EndFrame();
    ASSERT_TRUE(r->ReadPixels(0, 0, kWidth, kHeight, px));
    ExpectColor(px, left, kCy, {255, 0, 0, 255}, 0);
    ExpectColor(px, right, kCy, {255, 255, 0, 255}, 0);
}

// A view's depth-only clear is done only when a later draw tests depth: a view
// that draws nothing (a canvas's camera) costs no clear, and a view drawn after it
// still finds the depth cleared, inside that view's rectangle only.
TEST_F(GLRendererTest, ADepthOnlyClearIsDoneForTheNextDrawThatTestsDepth) {
    Material red(ShaderKind::Unlit), blue(ShaderKind::Unlit);
    red.SetColor({1, 0, 0, 1});
    blue.SetColor({0, 0, 1, 1});
    const MeshHandle cube = r->PrimitiveMesh(PrimitiveType::Cube);
    DrawList nearRed, farBlue, nothing;
    nearRed.Add(cube, &red, At(0, 0, 0));
    farBlue.Add(cube, &blue, At(0, 0, 3, 3.0f));  // behind the red cube, larger on screen
    CameraView world = Camera();
    CameraView canvas = Camera();
    canvas.clearFlags = ClearFlags::DepthOnly;
    CameraView later = Camera();
    later.clearFlags = ClearFlags::Nothing;
    auto frame = [&](std::initializer_list<std::pair<const CameraView*, const DrawList*>> views) {
        r->BeginFrame(kWidth, kHeight);
        for (const auto& [view, drawn] : views)
            r->RenderView(*view, *drawn);
        r->EndFrame();
        std::vector<uint8_t> px;
        EXPECT_TRUE(r->ReadPixels(0, 0, kWidth, kHeight, px));
        return px;
    };

    auto px = frame({{&world, &nearRed}, {&canvas, &nothing}});
    ExpectColor(px, kCx, kCy, {255, 0, 0, 255}, 0);
    EXPECT_EQ(r->Stats().clears, 1u);  // the world's; the canvas's was never needed

    // Drawn after the canvas, the far cube meets cleared depth and covers the red one.
    px = frame({{&world, &nearRed}, {&canvas, &nothing}, {&later, &farBlue}});
    ExpectColor(px, kCx, kCy, {0, 0, 255, 255}, 0);
    EXPECT_EQ(r->Stats().clears, 2u);
    // Without the canvas's clear the red cube's depth hides it.
    px = frame({{&world, &nearRed}, {&later, &farBlue}});
    ExpectColor(px, kCx, kCy, {255, 0, 0, 255}, 0);

    // A clear held for the left half only: the far cube shows there, not on the right.
    canvas.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    px = frame({{&world, &nearRed}, {&canvas, &nothing}, {&later, &farBlue}});
    ExpectColor(px, kCx - 4, kCy, {0, 0, 255, 255}, 0);
    ExpectColor(px, kCx + 4, kCy, {255, 0, 0, 255}, 0);

    // A frame's held clear is not carried into the next frame.
    frame({{&world, &nearRed}, {&canvas, &nothing}});
    EXPECT_EQ(r->Stats().clears, 1u);
    frame({{&later, &farBlue}});
    EXPECT_EQ(r->Stats().clears, 0u);
}

TEST_F(GLRendererTest, ViewportLimitsDrawingAndClearing) {
    Material red(ShaderKind::Unlit);
    red.SetColor({1, 0, 0, 1});
    list.Add(r->PrimitiveMesh(PrimitiveType::Cube), &red, At(0, 0, 15, 20.0f));  // fills any view
    CameraView lower = Camera();
    lower.viewport = {0, 0, 1, 0.5f};
    CameraView full = Camera();
    full.clearColor = {0, 0, 1, 1};
    DrawList nothing;
    r->BeginFrame(kWidth, kHeight);
    r->RenderView(full, nothing);  // blue everywhere
    r->RenderView(lower, list);    // its own clear and draw stay in the lower half
    r->EndFrame();
    std::vector<uint8_t> px;
    ASSERT_TRUE(r->ReadPixels(0, 0, kWidth, kHeight, px));
    ExpectColor(px, kCx, kHeight / 4, {255, 0, 0, 255}, 0);
    ExpectColor(px, kCx, kHeight * 3 / 4, {0, 0, 255, 255}, 0);
}

TEST_F(GLRendererTest, BillboardSpriteTurnsToFaceTheCamera) {
    Material sprite(ShaderKind::Sprite);
    sprite.SetColor({1, 0, 1, 1});
    // Turned edge-on to the camera: invisible unless billboarded.
    const glm::mat4 edgeOn = glm::rotate(At(0, 0, 0, 2.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
    DrawItem& item = list.Add(r->PrimitiveMesh(PrimitiveType::Quad), &sprite, edgeOn);
    EXPECT_TRUE(IsClear(Frame(Camera(), list), kCx + 5, kCy));
    item.billboard = true;
    // Seen from above and to the side, it still faces the camera.
    CameraView view;
    view.SetPose({3, 3, -4}, glm::quatLookAtLH(glm::normalize(glm::vec3(-3, -3, 4)), glm::vec3(0, 1, 0)));
    view.clearColor = kClear;
    ExpectColor(Frame(view, list), kCx, kCy, {255, 0, 255, 255}, 0);
    EXPECT_EQ(r->Stats().transparentDrawn, 1u);
}

TEST_F(GLRendererTest, ParticlesDrawAsCameraFacingSquares) {
    ParticleBatch batch;
    batch.particles.push_back({{0, 0, 0}, 1.0f, {1, 1, 0, 1}, 0.0f});
    batch.particles.push_back({{1.5f, 0, 0}, 1.0f, {0, 1, 1, 1}, 0.0f});
    batch.blend = ParticleBlend::Additive;
    list.AddParticles(&batch);
    CameraView view = Camera();
    view.clearColor = {0, 0, 0, 1};
    const auto px = Frame(view, list);
    ExpectColor(px, kCx, kCy, {255, 255, 0, 255}, 0);
    ExpectColor(px, kCx + 42, kCy, {0, 255, 255, 255}, 0);  // 1.5 units at 5 ahead
    ExpectColor(px, kCx, kCy + 24, {0, 0, 0, 255}, 0);
    EXPECT_EQ(r->Stats().particles, 2u);
    EXPECT_EQ(r->Stats().particleBatches, 1u);
}

TEST_F(GLRendererTest, UIQuadsDrawOnTopInsideTheirClipAndMergeIntoRuns) {
    UIBatch panel;
    panel.AddQuad({0, 0}, {kWidth, kHeight}, {0, 0}, {1, 1}, {0, 0, 255, 255});
    panel.clipEnabled = true;
    panel.clip = {10, 20, 30, 40};
    Material red(ShaderKind::Unlit);
    red.SetColor({1, 0, 0, 1});
    list.Add(r->PrimitiveMesh(PrimitiveType::Cube), &red, At(0, 0, 15, 20.0f));  // fills the view

    r->BeginFrame(kWidth, kHeight);
    r->RenderView(Camera(), list);
    r->DrawUI(panel);
    r->DrawUI(panel);  // same texture and clip: one draw
    panel.clip = {50, 20, 10, 10};
    r->DrawUI(panel);  // another clip: a second draw
    r->EndFrame();
    std::vector<uint8_t> px;
    ASSERT_TRUE(r->ReadPixels(0, 0, kWidth, kHeight, px));
    ExpectColor(px, 10, 20, {0, 0, 255, 255}, 0);
    ExpectColor(px, 39, 59, {0, 0, 255, 255}, 0);
    ExpectColor(px, 40, 59, {255, 0, 0, 255}, 0);
    ExpectColor(px, 39, 60, {255, 0, 0, 255}, 0);
    ExpectColor(px, 9, 20, {255, 0, 0, 255}, 0);
    ExpectColor(px, 55, 25, {0, 0, 255, 255}, 0);
    EXPECT_EQ(r->Stats().uiDrawCalls, 2u);
    EXPECT_EQ(r->Stats().uiQuads, 3u);
}

TEST_F(GLRendererTest, AlphaOnlyAtlasTintsByVertexColourAndTakesSubRectangleUpdates) {
    // A 2 x 1 glyph atlas: left texel transparent, right texel opaque.
    const uint8_t texels[2] = {0, 255};
    const TextureHandle atlas =
        r->CreateTexture({2, 1, TextureFormat::Alpha8, TextureFilter::Nearest, TextureWrap::Clamp}, texels);
    ASSERT_TRUE(atlas.Valid());
    UIBatch text;
    text.texture = atlas;
    text.AddQuad({0, 0}, {kWidth, kHeight}, {0, 0}, {1, 1}, {255, 0, 0, 255});
    DrawList nothing;
    auto px = Frame(Camera(), nothing, &text);
    EXPECT_TRUE(IsClear(px, kWidth / 4, kCy));
    ExpectColor(px, kWidth * 3 / 4, kCy, {255, 0, 0, 255}, 0);

    const uint8_t half = 128;
    ASSERT_TRUE(r->UpdateTexture(atlas, 0, 0, 1, 1, &half));
    px = Frame(Camera(), nothing, &text);
    ExpectColor(px, kWidth / 4, kCy, {153, 51, 76, 255});  // red at 50% over the clear colour
    ExpectColor(px, kWidth * 3 / 4, kCy, {255, 0, 0, 255}, 0);
    EXPECT_FALSE(r->UpdateTexture(atlas, 1, 0, 2, 1, texels));
    r->DestroyTexture(atlas);
}

TEST_F(GLRendererTest, TexturedMaterialSamplesWithScaleAndWrap) {
    // 2 x 1 RGBA: red then green; repeated twice across the quad.
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    const TextureHandle tex =
        r->CreateTexture({2, 1, TextureFormat::RGBA8, TextureFilter::Nearest, TextureWrap::Repeat}, texels);
    Material m(ShaderKind::Unlit);
    m.SetMainTexture(tex);
    m.SetVector("_MainTex_ST", {2, 1, 0, 0});
    // A quad filling the view: 2 units high at distance 5 with fov 60 would be
    // too small, so scale it past the edges.
    const float h = 2.0f * 5.0f * std::tan(glm::radians(30.0f));
    list.Add(r->PrimitiveMesh(PrimitiveType::Quad), &m,
             glm::scale(glm::mat4(1.0f), glm::vec3(h * kWidth / kHeight, h, 1.0f)));
    const auto px = Frame(Camera(), list);
    // Four bands across the screen: red, green, red, green.
    for (int band = 0; band < 4; ++band)
        ExpectColor(px, kWidth * (2 * band + 1) / 8, kCy,
                    band % 2 ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255}, 0);
    r->DestroyTexture(tex);
}

// Copies of one mesh in one material are drawn at once (instanced); the picture
// is the one drawing them one by one gives, to the bit: lit and bent, rotated,
// scaled unevenly (normals through the inverse transpose), one mirrored (its
// winding turned), one billboard, one scaled to nothing, over a sky.
TEST_F(GLRendererTest, CopiesOfOneMeshAreDrawnAtOnceAndLookAsDrawnOneByOne) {
    RenderEnvironment env;
    env.light.direction = glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f));
    env.light.color = {1.0f, 0.9f, 0.8f};
    env.ambient = {0.25f, 0.2f, 0.3f};
    env.fog.enabled = true;
    env.fog.color = {0.9f, 0.7f, 0.8f};
    env.fog.start = 4.0f;
    env.fog.end = 16.0f;
    r->SetEnvironment(env);
    r->SetGlobalVector("_QOffset", {3, -2, 0, 0});
    CameraView view = Camera({0, 1, -6}, 8.0f);
    view.skyGradient = true;
    view.skyTopColor = {0.1f, 0.1f, 0.5f, 1.0f};
    view.skyHorizonHeight = 0.6f;

    struct Copy {
        PrimitiveType shape;
        ShaderKind shader;
        glm::mat4 model;
        bool billboard;
    };
    std::vector<Copy> copies;
    for (int i = 0; i < 12; ++i) {
        const float x = float(i % 4) - 1.5f, z = float(i / 4) * 3.0f;
        glm::mat4 m =
            glm::rotate(At(x, float(i % 3) * 0.6f - 0.6f, z), 0.4f * float(i), glm::vec3(0.3f, 1, 0.2f));
        m = glm::scale(m, glm::vec3(0.5f, 0.3f + 0.05f * float(i), 0.4f));
        copies.push_back({i % 2 ? PrimitiveType::Sphere : PrimitiveType::Cube,
                          i < 6 ? ShaderKind::Lit : ShaderKind::Track, m, false});
    }
    copies[3].model = glm::scale(copies[3].model, glm::vec3(-1, 1, 1));  // mirrored
    copies[5].model = glm::scale(copies[5].model, glm::vec3(0.0f));      // scaled to nothing
    copies.push_back({PrimitiveType::Quad, ShaderKind::Lit, At(0.5f, 1.2f, 1.0f, 0.7f), true});
    copies.push_back({PrimitiveType::Quad, ShaderKind::Lit, At(-0.5f, 1.2f, 2.0f, 0.7f), true});

    auto draw = [&](bool shared) {
        // One material per shader (shared) or one per copy (never drawn together).
        std::vector<Material> own;
        own.reserve(copies.size());
        Material lit(ShaderKind::Lit), track(ShaderKind::Track);
        for (Material* m : {&lit, &track})
            m->SetColor({0.9f, 0.6f, 0.3f, 1.0f});
        list.Clear();
        for (const Copy& c : copies) {
            const Material* m = c.shader == ShaderKind::Lit ? &lit : &track;
            if (!shared) m = &own.emplace_back(*m);
            list.Add(r->PrimitiveMesh(c.shape), m, c.model).billboard = c.billboard;
        }
        return Frame(view, list);
    };
    const auto oneByOne = draw(false);
    EXPECT_EQ(r->Stats().instancedDraws, 0u);
    const uint32_t singleCalls = r->Stats().drawCalls;
    const auto atOnce = draw(true);
    EXPECT_GT(r->Stats().instancedDraws, 0u);
    EXPECT_LT(r->Stats().drawCalls, singleCalls);
    EXPECT_EQ(r->Stats().opaqueDrawn, copies.size() - 1);  // all but the one scaled to nothing
    ASSERT_EQ(atOnce.size(), oneByOne.size());
    size_t differing = 0;
    for (size_t i = 0; i < atOnce.size(); ++i)
        differing += atOnce[i] != oneByOne[i];
    EXPECT_EQ(differing, 0u);
    size_t drawn = 0;  // the copies are really there (not all clear or sky)
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            drawn += PixelAt(atOnce, x, y).r > 200 && PixelAt(atOnce, x, y).b < 120;
    EXPECT_GT(drawn, 200u);
}

// "_ALPHATEST_ON" drops the texels under "_Cutoff": the clear colour shows there
// and no depth is written, so a cube drawn later behind the hole shows through;
// without the keyword the same texels are drawn (opaque, black).
TEST_F(GLRendererTest, AlphaTestDropsTexelsUnderTheCutoffAndWritesNoDepthThere) {
    // 2 x 1: a transparent texel (left), an opaque white one (right).
    const uint8_t texels[8] = {0, 0, 0, 0, 255, 255, 255, 255};
    const TextureHandle tex =
        r->CreateTexture({2, 1, TextureFormat::RGBA8, TextureFilter::Nearest, TextureWrap::Clamp}, texels);
    Material cutout(ShaderKind::Unlit), plain(ShaderKind::Unlit), red(ShaderKind::Unlit);
    for (Material* m : {&cutout, &plain})
        m->SetMainTexture(tex);
    cutout.EnableKeyword("_ALPHATEST_ON");
    cutout.SetFloat("_Cutoff", 0.5f);
    red.SetColor({1, 0, 0, 1});
    const float h = 2.0f * 5.0f * std::tan(glm::radians(30.0f));
    const glm::mat4 screen = glm::scale(glm::mat4(1.0f), glm::vec3(h * kWidth / kHeight, h, 1.0f));
    auto draw = [&](const Material& front, bool behind) {
        list.Clear();
        // The queue puts the quad first; the cube behind it comes after.
        list.Add(r->PrimitiveMesh(PrimitiveType::Quad), &front, screen);
        if (behind) list.Add(r->PrimitiveMesh(PrimitiveType::Cube), &red, At(0, 0, 3, 1.5f));
        red.SetRenderQueue(RenderQueues::Geometry + 1);
        return Frame(Camera(), list);
    };
    auto px = draw(cutout, false);
    EXPECT_TRUE(IsClear(px, kWidth / 4, kCy));
    ExpectColor(px, kWidth * 3 / 4, kCy, {255, 255, 255, 255}, 0);
    px = draw(cutout, true);
    ExpectColor(px, kWidth / 2 - 3, kCy, {255, 0, 0, 255}, 0);      // through the hole
    ExpectColor(px, kWidth / 2 + 3, kCy, {255, 255, 255, 255}, 0);  // hidden by the texel
    px = draw(plain, true);
    ExpectColor(px, kWidth / 4, kCy, {0, 0, 0, 255}, 0);
    ExpectColor(px, kWidth / 2 - 3, kCy, {0, 0, 0, 255}, 0);
    r->DestroyTexture(tex);
}

TEST_F(GLRendererTest, ScreenshotWritesAReadablePngTopRowFirst) {
    UIBatch lower;
    lower.AddQuad({0, 0}, {kWidth, kHeight / 2}, {0, 0}, {1, 1}, {255, 0, 0, 255});
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "render_shot_test";
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "sub" / "frame.png").string();

    r->BeginFrame(kWidth, kHeight);
    r->RenderView(Camera(), DrawList{});
    r->DrawUI(lower);
    r->RequestScreenshot(path);
    r->EndFrame();
    EXPECT_EQ(r->Stats().screenshots, 1u);
    EXPECT_EQ(r->FlushScreenshots(), 0);

    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    auto pixel = [&](int x, int y) {  // y from the top, as the file stores it
        const unsigned char* p = png + (static_cast<size_t>(y) * w + x) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), Rgba(51, 102, 153, 255));
    EXPECT_EQ(pixel(kWidth - 1, kHeight - 1), Rgba(255, 0, 0, 255));
    stbi_image_free(png);

    // An unwritable path fails without taking the game down.
    const std::string blocked = (dir / "sub" / "frame.png" / "x.png").string();
    r->BeginFrame(kWidth, kHeight);
    r->RequestScreenshot(blocked);
    r->EndFrame();
    EXPECT_EQ(r->FlushScreenshots(), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(GLRendererTest, SteadyFrameAllocatesNothing) {
    Material lit(ShaderKind::Lit), glass(ShaderKind::Transparent), track(ShaderKind::Track);
    glass.SetColor({1, 1, 1, 0.5f});
    for (int i = 0; i < 60; ++i) {
        const Material* m = i % 3 == 0 ? &lit : (i % 3 == 1 ? &glass : &track);
        list.Add(r->PrimitiveMesh(static_cast<PrimitiveType>(i % 8)), m,
                 At(float(i % 5) - 2, 0, float(i) * 0.5f));
    }
    ParticleBatch sparks;
    sparks.particles.resize(100);
    list.AddParticles(&sparks);
    UIBatch ui;
    for (int i = 0; i < 50; ++i)
        ui.AddQuad({i, i}, {i + 10, i + 10}, {0, 0}, {1, 1}, {255, 255, 255, 128});
    auto frame = [&] {
        r->BeginFrame(kWidth, kHeight);
        r->SetGlobalVector("_QOffset", {20, -10, 0, 0});
        r->RenderView(Camera(), list);
        r->DrawUI(ui);
        r->EndFrame();
    };
    // Three frames to settle: the software driver builds its vertex code once more
    // when it sees vertex arrays re-pointed frame after frame (the instanced draws'
    // per-instance attributes), and from then on keeps it.
    for (int i = 0; i < 3; ++i)
        frame();
    test::AllocationCounter allocations;
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(r->Stats().opaqueDrawn + r->Stats().transparentDrawn, 60u);
}

}  // namespace
}  // namespace engine
