// The render system feeding the null renderer: what the test scene draws, culling
// masks changed by name at run time, disabled cameras, camera depth order,
// inactive and destroyed nodes, shared and own materials, the rendering-mode
// switches, world sprites, and a steady frame without allocations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/render/Light.h"
#include "platform/render/MaterialSwitches.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/harness/AllocationCounter.h"
#include "tests/platform/scene_render/SceneFixture.h"

using namespace engine;

namespace scene_render_test {
namespace {

// Each test gets its own fixture object, so it starts with a newly loaded scene and can change
// cameras, layers and materials freely. The checks read what the null renderer recorded for the
// last frame, so a change shows only after another call to Frames.
class HeadlessRenderTest : public SceneFixture {
  protected:
    void SetUp() override { LoadRenderTest(); }

    // Asks the render system for its built-in headless renderer, so this still reaches that one
    // after SetRenderer has put another in its place.
    NullRenderer& Null() { return Render().HeadlessRenderer(); }
    // How often the renderer drew `material` in the last frame, and in which view.
    int DrawsOf(const MeshRenderer* r, int view = -1) {
        // Draws are matched by material address. Renderers that share a material are therefore
        // counted together, and a caller that expects 1 needs a mesh whose material nobody else
        // uses.
        const Material* m = &const_cast<MeshRenderer*>(r)->CurrentMaterial();
        // A negative view matches draws in every view. The test for it comes first, so -1 is not
        // compared as a huge unsigned number.
        return static_cast<int>(std::count_if(
            Null().DrawnItems().begin(), Null().DrawnItems().end(),
            [&](auto& d) { return d.material == m && (view < 0 || d.view == static_cast<uint32_t>(view)); }));
    }
};

TEST_F(HeadlessRenderTest, TheSceneDrawsItsMeshesGlassAndParticlesThroughOneCamera) {
    Frames();
    const RenderStats& s = Null().Stats();
    EXPECT_EQ(s.views, 1u);
    EXPECT_EQ(s.itemsSubmitted, 9u);  // eight opaque meshes and the glass panel
    // Together with the glass panel this makes up the 9 submitted items: 8 + 1. Particles are
    // counted as a batch of their own, not as items.
    EXPECT_EQ(s.opaqueDrawn, 8u);
    EXPECT_EQ(s.transparentDrawn, 1u);
    EXPECT_EQ(s.particleBatches, 1u);
    EXPECT_GE(s.particles, 20u);  // the opening burst
    EXPECT_EQ(Camera::Main(), MainCamera());
    // The environment: the light's direction is its forward axis, ambient and fog are the scene's.
    const RenderEnvironment& env = Null().Environment();
    EXPECT_TRUE(env.light.enabled);
    const glm::vec3 forward = Root("Directional Light")->Forward();
    EXPECT_NEAR(glm::distance(env.light.direction, forward), 0.0f, 1e-5f);
    EXPECT_TRUE(env.fog.enabled);
    EXPECT_FLOAT_EQ(env.fog.end, 220.0f);
    // 0x5c is 92, so the expected red is 92 / 255, about 0.361.
    EXPECT_NEAR(env.ambient.r, 0x5c / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Null().GetGlobalVector("_QOffset").y, -6.0f);
}

TEST_F(HeadlessRenderTest, LayersLeaveAndRejoinTheCullingMaskByName) {
    // The three meshes need different materials, or DrawsOf would count one for another.
    MeshRenderer* red = Mesh("Red Cube");
    MeshRenderer* blue = Mesh("Blue Cylinder");
    MeshRenderer* green = Mesh("Green Sphere");
    // The names Player and Equip exist because SceneFixture gives them to layers 8 and 9. Without
    // these two moves the table below would mean nothing, hence ASSERT.
    ASSERT_TRUE(red->GetNode()->SetLayerByName("Player"));
    ASSERT_TRUE(blue->GetNode()->SetLayerByName("Equip"));
    Camera* cam = MainCamera();

    // One row changes the mask and gives the draws expected for each mesh afterwards. Rows build
    // on each other: after "without Player" the next row also takes Equip out, so red and blue are
    // both 0 while green stays 1. Reordering them changes the expected numbers.
    struct Step {
        const char* what;
        void (*apply)(Camera&);
        int red, blue, green;
    };
    const Step steps[] = {
        {"everything", [](Camera&) {}, 1, 1, 1},
        {"without Player", [](Camera& c) { EXPECT_TRUE(c.RemoveLayer("Player")); }, 0, 1, 1},
        {"without Player and Equip", [](Camera& c) { EXPECT_TRUE(c.RemoveLayer("Equip")); }, 0, 0, 1},
        {"Player back", [](Camera& c) { EXPECT_TRUE(c.AddLayer("Player")); }, 1, 0, 1},
        {"Equip back", [](Camera& c) { EXPECT_TRUE(c.AddLayer("Equip")); }, 1, 1, 1},
        {"Player only", [](Camera& c) { c.SetCullingMask({"Player"}); }, 1, 0, 0},
    };
    for (const Step& step : steps) {
        step.apply(*cam);
        Frames();
        // The row's name goes with the failure, since the same line checks all the steps.
        EXPECT_EQ(DrawsOf(red), step.red) << step.what;
        EXPECT_EQ(DrawsOf(blue), step.blue) << step.what;
        EXPECT_EQ(DrawsOf(green), step.green) << step.what;
    }
    EXPECT_TRUE(cam->SeesLayer("Player"));
    // SetCullingMask replaces the whole mask instead of adding to it, so the last row dropped
    // Default along with Equip.
    EXPECT_FALSE(cam->SeesLayer("Default"));
    EXPECT_FALSE(cam->AddLayer("Player"));  // already there
    // AddLayer refuses a name that no layer has. SetCullingMask accepts one, as the next test
    // relies on.
    EXPECT_FALSE(cam->AddLayer("NoSuchLayer"));
    EXPECT_FALSE(cam->RemoveLayer("Equip"));  // not there
}

TEST_F(HeadlessRenderTest, ALayerNamedAfterTheMaskWasSetIsSeenOnceItHasItsName) {
    Camera* cam = MainCamera();
    // No layer is called Late yet, so the camera has to remember the name itself and not only the
    // layers it could find at this moment.
    cam->SetCullingMask({"Default", "Late"});
    MeshRenderer* red = Mesh("Red Cube");
    // Set by number, because layer 20 still has no name.
    red->GetNode()->SetLayer(20);
    Frames();
    EXPECT_EQ(DrawsOf(red), 0);
    // Naming the layer is enough: the camera is not touched again, and the next frame draws the
    // cube.
    engine.Layers().Set(20, "Late");
    Frames();
    EXPECT_EQ(DrawsOf(red), 1);
}

TEST_F(HeadlessRenderTest, ADisabledCameraDrawsNothingAndIsNoLongerMain) {
    Camera* cam = MainCamera();
    cam->SetEnabled(false);
    Frames();
    EXPECT_EQ(Null().Stats().views, 0u);
    // The list from an earlier frame must not linger when no camera draws.
    EXPECT_TRUE(Null().DrawnItems().empty());
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabling the same camera makes it the main one again without any other call.
    cam->SetEnabled(true);
    Frames();
    EXPECT_EQ(Null().Stats().views, 1u);
    EXPECT_EQ(Camera::Main(), cam);
}

TEST_F(HeadlessRenderTest, CamerasDrawLowestDepthFirstEachWithItsOwnList) {
    MeshRenderer* red = Mesh("Red Cube");
    // Red moves to a layer that the main camera then stops seeing, so the second camera is the
    // only one that can draw it.
    red->GetNode()->SetLayerByName("Player");
    MainCamera()->RemoveLayer("Player");
    // Enabled after the main camera but with a lower depth: it draws first.
    Node* second = Node::Create("Player Camera");
    auto* cam = second->AddComponent<Camera>();
    cam->SetCullingMask({"Player"});
    cam->SetDepth(-1.0f);
    cam->SetClearFlags(ClearFlags::DepthOnly);
    Frames();
    EXPECT_EQ(Null().Stats().views, 2u);
    // The view number is the place in the drawing order: view 0 is the camera with depth -1 and
    // view 1 is the main camera.
    EXPECT_EQ(DrawsOf(red, 0), 1);
    EXPECT_EQ(DrawsOf(red, 1), 0);
    EXPECT_EQ(DrawsOf(Mesh("Green Sphere"), 1), 1);
    // The main camera's other meshes must not leak into this list; it holds the red cube alone.
    EXPECT_EQ(cam->GetDrawList().items.size(), 1u);
    // Not tagged "MainCamera": the main camera stays the scene's.
    EXPECT_EQ(Camera::Main(), MainCamera());
}

TEST_F(HeadlessRenderTest, InactiveAndDestroyedNodesAreNotDrawn) {
    MeshRenderer* green = Mesh("Green Sphere");
    green->GetNode()->SetActive(false);
    engine.Destroy(Root("Blue Cylinder"));
    Frames();
    // Eight opaque meshes less the inactive sphere and the destroyed cylinder leave six.
    EXPECT_EQ(Null().Stats().opaqueDrawn, 6u);
    EXPECT_EQ(DrawsOf(green), 0);
    green->GetNode()->SetActive(true);
    Frames();
    // Only the sphere returns, since the cylinder is gone for good: 6 + 1.
    EXPECT_EQ(Null().Stats().opaqueDrawn, 7u);
}

TEST_F(HeadlessRenderTest, EqualSettingsShareAMaterialUntilOneTakesItsOwn) {
    Node* a = Node::Create("A");
    Node* b = Node::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    for (MeshRenderer* r : {ra, rb}) {
        r->SetMesh("Cube");
        r->SetColor({0.3f, 0.6f, 0.9f, 1.0f});
    }
    // Addresses are compared from here on, because two materials with equal values would not prove
    // sharing.
    const Material* shared = &ra->CurrentMaterial();
    EXPECT_EQ(&rb->CurrentMaterial(), shared);

    // A setting changed: the renderer moves to the shared material of its new settings.
    rb->SetColor({1, 0, 0, 1});
    EXPECT_NE(&rb->CurrentMaterial(), shared);
    // Going back to the old colour finds the same material again instead of making a second one
    // like it.
    rb->SetColor({0.3f, 0.6f, 0.9f, 1.0f});
    EXPECT_EQ(&rb->CurrentMaterial(), shared);

    // Its own material: changes to it show on this renderer only.
    Material& own = rb->GetMaterial();
    own.SetColor({0, 1, 0, 1});
    EXPECT_EQ(&rb->CurrentMaterial(), &own);
    EXPECT_EQ(ra->CurrentMaterial().Color(), glm::vec4(0.3f, 0.6f, 0.9f, 1.0f));
    Frames();
    const auto& drawn = Null().DrawnItems();
    // One draw for each address: had the own material reached the other renderer too, this count
    // would be 2 and the next one 0.
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [&](auto& d) { return d.material == &own; }), 1);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [&](auto& d) { return d.material == shared; }), 1);

    // Shared materials are made once per set of settings, not per frame.
    const size_t made = Render().SharedMaterialCount();
    Frames(3);
    EXPECT_EQ(Render().SharedMaterialCount(), made);
}

TEST_F(HeadlessRenderTest, RenderingModeSwitchesSetBlendDepthKeywordsAndQueue) {
    MeshRenderer* red = Mesh("Red Cube");
    // Taking an own material first keeps the switches below from changing other meshes that share
    // the cube's settings.
    Material& m = red->GetMaterial();
    // Switched on beforehand so that the mode change has something to clear.
    m.EnableKeyword("_ALPHATEST_ON");
    MaterialSwitches::RenderingModeTransparent1(m);
    EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
    EXPECT_EQ(m.GetInt("_DstBlend"), 10);
    EXPECT_EQ(m.GetInt("_ZWrite"), 1);
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.RawRenderQueue(), 3000);
    Frames();
    // The cube moves from one group to the other while the total stays at nine: 7 + 2 here, 8 + 1
    // once it is opaque again.
    EXPECT_EQ(Null().Stats().opaqueDrawn, 7u);
    EXPECT_EQ(Null().Stats().transparentDrawn, 2u);

    MaterialSwitches::RenderingModeOpaque(m);
    EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
    EXPECT_EQ(m.GetInt("_DstBlend"), 0);
    EXPECT_EQ(m.GetInt("_ZWrite"), 1);
    EXPECT_TRUE(m.Keywords().empty());
    EXPECT_EQ(m.RawRenderQueue(), -1);
    EXPECT_FALSE(m.BlendEnabled());
    Frames();
    EXPECT_EQ(Null().Stats().opaqueDrawn, 8u);
    EXPECT_EQ(Null().Stats().transparentDrawn, 1u);
}

// Makes a plain white, opaque sprite that covers its whole image. The world size is pixels divided
// by pixelsPerUnit, and the pivot is a fraction of the size, so {0.5, 0.5} is the centre.
std::shared_ptr<Sprite> MakeSprite(int width, int height, float pixelsPerUnit, glm::vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->width = width;
    s->height = height;
    // Four bytes per pixel: 40 x 20 pixels take 3200 bytes.
    s->pixels.assign(static_cast<size_t>(width * height * 4), 255);
    s->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    s->pixelsPerUnit = pixelsPerUnit;
    s->pivot = pivot;
    return s;
}

TEST_F(HeadlessRenderTest, ASpriteIsAQuadOfItsWorldSizePlacedByItsPivot) {
    auto sprite = MakeSprite(40, 20, 20.0f, {0.0f, 0.0f});  // 2 x 1 units, pivot bottom-left
    Node* n = Node::Create("Sign");
    n->SetPosition({1, 2, 3});
    auto* a = n->AddComponent<SpriteRenderer>();
    a->SetSprite(AssetRef<Sprite>("Test/Sign", sprite));
    // Only this sprite is a billboard, which is how its item is found in the draw list below.
    a->SetBillboard(true);
    auto* b = Node::Create("Sign 2")->AddComponent<SpriteRenderer>();
    b->SetSprite(AssetRef<Sprite>("Test/Sign", sprite));
    // Read before the frame, because drawing is what creates the sprite's texture.
    const size_t texturesBefore = Null().TextureCount();
    Frames();

    const DrawList& list = MainCamera()->GetDrawList();
    auto item =
        std::find_if(list.items.begin(), list.items.end(), [](const DrawItem& d) { return d.billboard; });
    ASSERT_NE(item, list.items.end());
    // The length of a matrix column is the scale along that axis, however the billboard is turned:
    // 40 / 20 = 2 wide and 20 / 20 = 1 high.
    EXPECT_NEAR(glm::length(glm::vec3(item->model[0])), 2.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(item->model[1])), 1.0f, 1e-5f);
    // The quad's centre sits half its size up and right of the pivot.
    EXPECT_NEAR(glm::distance(glm::vec3(item->model[3]), glm::vec3(2.0f, 2.5f, 3.0f)), 0.0f, 1e-5f);
    ASSERT_NE(item->material, nullptr);
    EXPECT_EQ(item->material->Shader(), ShaderKind::Sprite);
    EXPECT_TRUE(item->material->MainTexture().Valid());
    // Same sprite and colour: one material, one texture.
    const auto other = std::find_if(list.items.begin(), list.items.end(), [&](const DrawItem& d) {
        // Leaving out billboards keeps the search from finding the first item again.
        return !d.billboard && d.material == item->material;
    });
    EXPECT_NE(other, list.items.end());
    EXPECT_EQ(Null().TextureCount(), texturesBefore + 1);
}

TEST_F(HeadlessRenderTest, AReplacedRendererGetsFreshResourcesAndKeepsTheGlobals) {
    Mesh("Red Cube")->SetTexture(AssetRef<Sprite>("Test/Red", MakeSprite(2, 2, 100.0f, {0.5f, 0.5f})));
    Frames();
    EXPECT_EQ(Null().TextureCount(), 1u);
    // This renderer lives only until the test body ends, while the engine lives on in the fixture.
    // It must therefore be detached by the last line of the test.
    NullRenderer other;
    Render().SetRenderer(&other);
    EXPECT_EQ(Null().TextureCount(), 0u);  // what was made on the old one is freed there
    // Checked before the next frame: the global is handed over by the switch itself.
    EXPECT_FLOAT_EQ(other.GetGlobalVector("_QOffset").y, -6.0f);
    Frames();
    EXPECT_EQ(other.Stats().opaqueDrawn, 8u);
    // The cube's texture is made again on the new renderer, although nothing set it a second time.
    EXPECT_EQ(other.TextureCount(), 1u);
    EXPECT_TRUE(Mesh("Red Cube")->CurrentMaterial().MainTexture().Valid());
    Render().SetRenderer(nullptr);
}

TEST_F(HeadlessRenderTest, ASteadyFrameAllocatesNothing) {
    // Everything that draws: meshes, glass, particles, a sprite, a second camera.
    Node* sign = Node::Create("Sign");
    sign->AddComponent<SpriteRenderer>()->SetSprite(
        AssetRef<Sprite>("Test/Sign", MakeSprite(8, 8, 8.0f, {0.5f, 0.5f})));
    auto* second = Node::Create("Second")->AddComponent<Camera>();
    second->SetDepth(1.0f);
    second->SetViewport({0.0f, 0.0f, 0.5f, 0.5f});
    Frames(40);  // the particle pool reaches its steady size
    // Without living particles the test could pass without covering them.
    ASSERT_GT(Root("Sparks")->GetComponent<ParticleSystem>()->ParticleCount(), 0);
    // Counting begins here, after the warm-up, and nothing but frames runs until the count is
    // read.
    test::AllocationCounter counting;
    Frames(30);
    EXPECT_EQ(counting.Count(), 0u);
}

}  // namespace
}  // namespace scene_render_test
