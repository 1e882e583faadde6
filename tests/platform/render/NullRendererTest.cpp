// Culling and draw order, UI run merging and the steady-state frame, through the
// headless renderer (it sorts exactly as the GL renderer does) and the sorter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/DrawSorter.h"
#include "platform/render/Material.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleBatch.h"
#include "tests/harness/AllocationCounter.h"

namespace engine {
namespace {

glm::mat4 At(float x, float y, float z) {
    return glm::translate(glm::mat4(1.0f), {x, y, z});
}

// A camera at the origin looking along +z.
CameraView ForwardCamera() {
    CameraView v;
    v.SetPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    return v;
}

// Every mesh is a unit cube (bounding radius 0.87) for the sorter tests.
struct CubeMeshes final : MeshInfoSource {
    MeshInfo cube = MeshInfo::FromData(PrimitiveMeshes::Cube());
    const MeshInfo* FindMesh(MeshHandle mesh) const override { return mesh.Valid() ? &cube : nullptr; }
};

struct SorterFixture {
    CubeMeshes meshes;
    Material fallback;
    CameraView view = ForwardCamera();
    SortInputs Inputs() {
        SortInputs in;
        in.view = &view;
        in.aspect = 720.0f / 1280.0f;
        in.viewportHeight = 1280.0f;
        in.fallback = &fallback;
        in.meshes = &meshes;
        return in;
    }
};

class NullRendererTest : public ::testing::Test {
  protected:
    NullRenderer renderer;
    DrawList list;
    Material opaqueA{ShaderKind::Lit}, opaqueB{ShaderKind::Lit}, glass{ShaderKind::Transparent};
    MeshHandle cube = renderer.PrimitiveMesh(PrimitiveType::Cube);
};

TEST_F(NullRendererTest, CullingMaskDropsLayersAndEachViewSeesItsOwn) {
    list.Add(cube, &opaqueA, At(0, 0, 5), 0);
    list.Add(cube, &opaqueA, At(0, 0, 6), 8);  // e.g. "Player"
    list.Add(cube, &opaqueA, At(0, 0, 7), 31);
    list.Add(cube, &opaqueA, At(0, 0, 8), 40);  // not a layer: never drawn

    CameraView world = ForwardCamera();
    world.cullingMask = ~(1u << 8);
    CameraView player = ForwardCamera();
    player.cullingMask = 1u << 8;

    renderer.BeginFrame(720, 1280);
    renderer.RenderView(world, list);
    renderer.RenderView(player, list);
    renderer.EndFrame();

    const RenderStats& s = renderer.Stats();
    EXPECT_EQ(s.views, 2u);
    EXPECT_EQ(s.itemsSubmitted, 8u);
    EXPECT_EQ(s.opaqueDrawn, 3u);
    EXPECT_EQ(s.itemsCulled, 5u);
    ASSERT_EQ(renderer.DrawnItems().size(), 3u);
    EXPECT_EQ(renderer.DrawnItems()[0].layer, 0);
    EXPECT_EQ(renderer.DrawnItems()[1].layer, 31);
    EXPECT_EQ(renderer.DrawnItems()[2].layer, 8);
    EXPECT_EQ(renderer.DrawnItems()[2].view, 1u);
    EXPECT_EQ(s.triangles, 3u * 12u);
}

TEST_F(NullRendererTest, OpaqueGroupsByMaterialTransparentGoesBackToFrontByQueue) {
    Material late(ShaderKind::Transparent);
    late.SetRenderQueue(3100);
    // Listed deliberately out of order.
    list.Add(cube, &glass, At(0, 0, 5));    // 0: near glass
    list.Add(cube, &opaqueB, At(0, 0, 3));  // 1
    list.Add(cube, &late, At(0, 0, 50));    // 2: far, but a later queue
    list.Add(cube, &opaqueA, At(0, 0, 9));  // 3
    list.Add(cube, &glass, At(0, 0, 20));   // 4: far glass
    list.Add(cube, &opaqueA, At(0, 0, 2));  // 5
    list.Add(cube, &opaqueB, At(0, 0, 1));  // 6

    DrawSorter sorter;
    SorterFixture f;
    sorter.Build(f.Inputs(), list);

    std::vector<uint32_t> opaque, transparent;
    for (const SortedDraw& d : sorter.Opaque())
        opaque.push_back(d.index);
    for (const SortedDraw& d : sorter.Transparent())
        transparent.push_back(d.index);
    // Each material's draws together, nearest first within it.
    const bool aFirst = &opaqueA < &opaqueB;
    const std::vector<uint32_t> expected =
        aFirst ? std::vector<uint32_t>{5, 3, 6, 1} : std::vector<uint32_t>{6, 1, 5, 3};
    EXPECT_EQ(opaque, expected);
    EXPECT_EQ(transparent, (std::vector<uint32_t>{4, 0, 2}));
}

TEST_F(NullRendererTest, ParticlesSortWithTransparentMeshesAndNullMaterialsStillDraw) {
    ParticleBatch sparks;
    sparks.particles.resize(10);
    sparks.center = {0, 0, 10};
    ParticleBatch empty;  // nothing to draw: skipped, not an empty draw call
    list.Add(cube, &glass, At(0, 0, 5));
    list.Add(cube, &glass, At(0, 0, 15));
    list.Add(cube, nullptr, At(0, 0, 1));
    list.AddParticles(&sparks);
    list.AddParticles(&empty);

    DrawSorter sorter;
    SorterFixture f;
    sorter.Build(f.Inputs(), list);
    ASSERT_EQ(sorter.Transparent().size(), 3u);
    EXPECT_EQ(sorter.Transparent()[1].kind, SortedDraw::Kind::Particles);
    ASSERT_EQ(sorter.Opaque().size(), 1u);
    EXPECT_EQ(sorter.Opaque()[0].material, &f.fallback);

    renderer.BeginFrame(100, 100);
    renderer.RenderView(ForwardCamera(), list);
    renderer.EndFrame();
    EXPECT_EQ(renderer.Stats().particleBatches, 1u);
    EXPECT_EQ(renderer.Stats().particles, 10u);
    EXPECT_EQ(renderer.Stats().drawCalls, 4u);
}

// Off-screen items are skipped, but a bent (track) item that the world bend
// can swing into view is kept: the test sphere grows by the bend's reach.
TEST(DrawSorterTest, FrustumCullingIsConservativeUnderTheWorldBend) {
    SorterFixture f;
    Material lit(ShaderKind::Lit), track(ShaderKind::Track);
    DrawList list;
    const MeshHandle any{1, 1};
    struct Case {
        const char* what;
        glm::vec3 position;
        const Material* material;
        glm::vec4 bend;
        bool drawn;
    };
    // 60 fov, aspect 0.5625: at 60 ahead the view is +-19.49 wide, so x = 40 is well outside.
    const float kHalfWidthAt60 = 60.0f * std::tan(glm::radians(30.0f)) * 0.5625f;
    const Case cases[] = {
        {"in view", {0, 0, 10}, &lit, {}, true},
        {"behind the camera", {0, 0, -10}, &lit, {}, false},
        {"beyond the far plane", {0, 0, 1200}, &lit, {}, false},
        {"off to the side", {40, 0, 60}, &lit, {}, false},
        {"off to the side, bend is for track only", {40, 0, 60}, &lit, {-60, 0, 0, 0}, false},
        {"off to the side, bent into view", {40, 0, 60}, &track, {-60, 0, 0, 0}, true},
        {"off to the side, bent further away", {40, 0, 60}, &track, {0, 0, 0, 0}, false},
        // The side plane leans 18 degrees: a centre 0.8 past the edge is 0.76 from
        // the plane (the cube's sphere, 0.87, still reaches in), 1.0 past is 0.95.
        {"just touching the edge", {kHalfWidthAt60 + 0.8f, 0, 60}, &lit, {}, true},
        {"just past the edge", {kHalfWidthAt60 + 1.0f, 0, 60}, &lit, {}, false},
    };
    for (const Case& c : cases) {
        list.Clear();
        list.Add(any, c.material, At(c.position.x, c.position.y, c.position.z));
        SortInputs in = f.Inputs();
        in.bend = c.bend;
        DrawSorter sorter;
        sorter.Build(in, list);
        EXPECT_EQ(sorter.Opaque().size() == 1, c.drawn) << c.what;
        EXPECT_EQ(sorter.FrustumCulled() == 1, !c.drawn) << c.what;
    }
}

// The sorter's order, whatever way it gets there, is the one its header states:
// checked against a plain sort by every field on random lists with many ties
// (shared depths, materials, meshes), null materials, several queues (one past
// what a short integer holds) and particle batches, three lists in a row
// through one sorter so that nothing of a list is left for the next.
TEST(DrawSorterTest, OrderIsTheFullComparisonOnRandomLists) {
    SorterFixture f;
    std::vector<Material> materials;
    const ShaderKind shaders[] = {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Track, ShaderKind::Transparent};
    const int queues[] = {-1, -1, 2450, 1000, 2600, 40000};
    for (int i = 0; i < 24; ++i) {
        Material& m = materials.emplace_back(shaders[i % 4]);
        m.SetRenderQueue(queues[i % 6]);
    }
    auto opaqueBefore = [](const SortedDraw& a, const SortedDraw& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        if (a.mesh.slot != b.mesh.slot) return a.mesh.slot < b.mesh.slot;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.index < b.index;
    };
    auto transparentBefore = [](const SortedDraw& a, const SortedDraw& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.index < b.index;
    };
    auto same = [](const std::vector<SortedDraw>& a, const std::vector<SortedDraw>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].index != b[i].index || a[i].mesh != b[i].mesh) return false;
        return true;
    };
    std::mt19937 random(7);
    DrawSorter sorter;
    std::vector<ParticleBatch> batches(6);
    for (ParticleBatch& b : batches)
        b.particles.resize(1);
    for (int round = 0; round < 3; ++round) {
        DrawList list;
        const int count = 300 + round * 250;
        for (int i = 0; i < count; ++i) {
            const Material* m = random() % 10 == 0 ? nullptr : &materials[random() % materials.size()];
            const MeshHandle mesh{1 + static_cast<uint32_t>(random() % 4), 1};
            // Few distinct depths, so that many draws tie on depth.
            const float z = 2.0f + static_cast<float>(random() % 12);
            list.Add(mesh, m, At(static_cast<float>(random() % 3) - 1.0f, 0, z));
        }
        for (size_t b = 0; b < batches.size(); ++b) {
            batches[b].center = {0, 0, 2.0f + static_cast<float>(random() % 12)};
            batches[b].renderQueue = b % 2 ? 3000 : 40000;
            list.AddParticles(&batches[b]);
        }
        sorter.Build(f.Inputs(), list);
        std::vector<SortedDraw> opaque = sorter.Opaque(), transparent = sorter.Transparent();
        ASSERT_EQ(opaque.size() + transparent.size(), list.items.size() + batches.size()) << "all in view";
        std::sort(opaque.begin(), opaque.end(), opaqueBefore);
        std::sort(transparent.begin(), transparent.end(), transparentBefore);
        EXPECT_TRUE(same(sorter.Opaque(), opaque)) << "round " << round;
        EXPECT_TRUE(same(sorter.Transparent(), transparent)) << "round " << round;
    }
}

TEST_F(NullRendererTest, SmallDistantShapesDrawTheirLowDetailMesh) {
    const MeshHandle sphere = renderer.PrimitiveMesh(PrimitiveType::Sphere);
    list.Add(sphere, &opaqueA, At(0, 0, 3));    // about 100 pixels across: full detail
    list.Add(sphere, &opaqueA, At(0, 0, 200));  // a few pixels: low detail
    list.Add(cube, &opaqueA, At(0, 0, 200));    // a cube has nothing to drop
    renderer.BeginFrame(720, 1280);
    renderer.RenderView(ForwardCamera(), list);
    renderer.EndFrame();
    const auto& drawn = renderer.DrawnItems();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(renderer.Stats().lowDetailDraws, 1u);
    const uint32_t full =
        static_cast<uint32_t>(PrimitiveMeshes::Build(PrimitiveType::Sphere).TriangleCount());
    const uint32_t low =
        static_cast<uint32_t>(PrimitiveMeshes::BuildLowDetail(PrimitiveType::Sphere).TriangleCount());
    EXPECT_LT(low * 3, full);
    EXPECT_EQ(renderer.Stats().triangles, full + low + 12u);
    int lowDrawn = 0;
    for (const auto& d : drawn)
        lowDrawn += d.mesh != sphere && d.mesh != cube;
    EXPECT_EQ(lowDrawn, 1);
}

TEST_F(NullRendererTest, UIRunsMergeByTextureAndClipAndBreakAtAView) {
    const TextureHandle atlas = renderer.CreateTexture({64, 64, TextureFormat::Alpha8}, nullptr);
    UIBatch plain, text, clipped, broken;
    plain.AddQuad({0, 0}, {10, 10}, {0, 0}, {1, 1}, {255, 255, 255, 255});
    text.texture = atlas;
    text.AddQuad({0, 0}, {5, 5}, {0, 0}, {1, 1}, {0, 0, 0, 255});
    text.AddQuad({5, 0}, {10, 5}, {0, 0}, {1, 1}, {0, 0, 0, 255});
    clipped = text;
    clipped.clipEnabled = true;
    clipped.clip = {0, 0, 4, 4};
    broken = plain;
    broken.vertices.pop_back();  // three vertices are no quad

    renderer.BeginFrame(100, 100);
    renderer.DrawUI(plain);
    renderer.DrawUI(plain);    // same texture, no clip: merges
    renderer.DrawUI(text);     // new texture: new run
    renderer.DrawUI(text);     // merges
    renderer.DrawUI(clipped);  // same texture, but clipped: new run
    renderer.DrawUI(broken);
    renderer.RenderView(ForwardCamera(), list);  // UI before a camera is drawn before it
    renderer.DrawUI(plain);                      // so this starts a fresh run
    renderer.EndFrame();

    EXPECT_EQ(renderer.Stats().uiBatches, 7u);
    EXPECT_EQ(renderer.Stats().uiQuads, 9u);
    EXPECT_EQ(renderer.Stats().uiDrawCalls, 4u);
}

TEST_F(NullRendererTest, HandlesGoStaleWhenTheirResourceIsDestroyed) {
    const MeshHandle quad = renderer.CreateMesh(PrimitiveMeshes::Quad());
    ASSERT_TRUE(quad.Valid());
    renderer.DestroyMesh(quad);
    const MeshHandle reused = renderer.CreateMesh(PrimitiveMeshes::Quad());
    EXPECT_EQ(reused.slot, quad.slot);                                 // the slot is reused...
    EXPECT_FALSE(renderer.UpdateMesh(quad, PrimitiveMeshes::Quad()));  // ...but the old handle misses
    EXPECT_TRUE(renderer.UpdateMesh(reused, PrimitiveMeshes::Quad()));

    MeshData bad = PrimitiveMeshes::Quad();
    bad.indices.push_back(99);
    EXPECT_FALSE(renderer.CreateMesh(bad).Valid());

    const TextureHandle t = renderer.CreateTexture({8, 4}, nullptr);
    EXPECT_EQ(renderer.TextureSize(t), glm::ivec2(8, 4));
    const uint8_t px[4] = {};
    EXPECT_FALSE(renderer.UpdateTexture(t, 7, 0, 2, 1, px));  // runs off the edge
    renderer.DestroyTexture(t);
    EXPECT_EQ(renderer.TextureSize(t), glm::ivec2(0));
    EXPECT_FALSE(renderer.CreateTexture({0, 4}, nullptr).Valid());
}

TEST_F(NullRendererTest, SteadyFrameAllocatesNothing) {
    for (int i = 0; i < 200; ++i)
        list.Add(cube, i % 3 ? &opaqueA : &glass, At(float(i % 3) - 1.0f, 0, float(i) + 2.0f), i % 4);
    ParticleBatch sparks;
    sparks.particles.resize(50);
    list.AddParticles(&sparks);
    UIBatch ui;
    for (int i = 0; i < 20; ++i)
        ui.AddQuad({0, 0}, {1, 1}, {0, 0}, {1, 1}, {255, 255, 255, 255});
    renderer.SetGlobalVector("_QOffset", {1, 2, 0, 0});

    auto frame = [&] {
        renderer.BeginFrame(720, 1280);
        renderer.RenderView(ForwardCamera(), list);
        renderer.DrawUI(ui);
        renderer.SetGlobalVector("_QOffset", {3, 4, 0, 0});
        renderer.EndFrame();
    };
    frame();  // the first frame may size the internal vectors
    test::AllocationCounter allocations;
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(renderer.Stats().opaqueDrawn + renderer.Stats().transparentDrawn, 200u);
}

}  // namespace
}  // namespace engine
