// One game-sized frame: 500 meshes (mixed primitives, a few materials, the world
// bend on) seen from the run camera, plus 200 UI quads, at 720 x 1280.
//   BM_GLFrame    the GL renderer on whatever GL the window gets (llvmpipe here),
//                 each frame finished (1-pixel read-back) so the time is real;
//   BM_NullFrame  the same frame through the headless renderer: the CPU cost of
//                 culling, sorting and batching alone.
// For a phone-like budget run with LP_NUM_THREADS=2 under `taskset -c 0,1`.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Window.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/NullRenderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// A run-like scene: track pieces, buildings on both sides, items in three lanes.
struct Scene {
    std::vector<Material> materials;
    DrawList list;
    UIBatch hud;
    UIBatch text;
    CameraView camera;

    explicit Scene(IRenderer& r) {
        materials.reserve(6);
        materials.emplace_back(ShaderKind::Track).SetColor({0.8f, 0.7f, 0.6f, 1});   // floor
        materials.emplace_back(ShaderKind::Track).SetColor({0.9f, 0.4f, 0.5f, 1});   // buildings
        materials.emplace_back(ShaderKind::Track).SetColor({1.0f, 0.85f, 0.1f, 1});  // coins
        materials.emplace_back(ShaderKind::Lit).SetColor({0.3f, 0.6f, 0.9f, 1});     // obstacles
        materials.emplace_back(ShaderKind::Unlit).SetColor({0.2f, 0.9f, 0.4f, 1});   // props
        materials.emplace_back(ShaderKind::Transparent).SetColor({1, 1, 1, 0.4f});   // glows
        const PrimitiveType shapes[] = {PrimitiveType::Cube,     PrimitiveType::Sphere,
                                        PrimitiveType::Cylinder, PrimitiveType::Capsule,
                                        PrimitiveType::Cone,     PrimitiveType::Torus};
        list.items.reserve(500);
        for (int i = 0; i < 8; ++i)  // floor: 8 plane pieces of 10 x 20
            list.Add(r.PrimitiveMesh(PrimitiveType::Plane), &materials[0],
                     glm::scale(glm::translate(glm::mat4(1), {0, 0, i * 20.0f + 5}), {0.9f, 1, 2}));
        int n = 0;
        while (list.items.size() < 500) {
            const float z = 4.0f + static_cast<float>(n) * 0.3f;
            const int kind = n % 6;
            glm::mat4 m(1.0f);
            if (kind < 2) {  // buildings either side
                const float side = kind == 0 ? -7.0f : 7.0f;
                m = glm::scale(glm::translate(m, {side, 2.5f, z}), {3, 5, 3});
            } else {  // items in the lanes
                const float lane = static_cast<float>(n % 3 - 1) * 2.0f;
                m = glm::scale(glm::translate(m, {lane, 0.6f, z}), glm::vec3(0.7f));
            }
            const Material* mat = &materials[kind < 2 ? 1 : 2 + n % 4];
            list.Add(r.PrimitiveMesh(shapes[n % 6]), mat, m);
            ++n;
        }
        // 200 HUD quads: 150 panel and icon quads (bars along the top and the
        // bottom, a quarter of the screen in all) and 50 glyphs from an atlas.
        const std::vector<uint8_t> glyphs(256 * 256, 200);
        text.texture = r.CreateTexture({256, 256, TextureFormat::Alpha8}, glyphs.data());
        for (int i = 0; i < 150; ++i) {
            const float x = static_cast<float>(i % 15) * 48.0f;
            const float y = i < 75 ? static_cast<float>(i / 15) * 48.0f
                                   : 1280.0f - static_cast<float>(i / 15 - 4) * 48.0f;
            hud.AddQuad({x, y}, {x + 44, y + 44}, {0, 0}, {1, 1}, {255, 255, 255, 160});
        }
        for (int i = 0; i < 50; ++i) {
            const float x = 20.0f + static_cast<float>(i) * 13.0f;
            text.AddQuad({x, 1200}, {x + 12, 1230}, {0, 0}, {0.05f, 0.1f}, {255, 255, 0, 255});
        }
        camera.SetPose({0, 3, -5.5f}, glm::angleAxis(glm::radians(5.0f), glm::vec3(1, 0, 0)));
        camera.farClip = 300.0f;
        r.SetGlobalVector("_QOffset", {25, -12, 0, 0});
        RenderEnvironment env;
        env.fog = {true, {0.7f, 0.8f, 0.9f}, 60.0f, 180.0f};
        r.SetEnvironment(env);
    }

    void Draw(IRenderer& r) const {
        r.BeginFrame(kWidth, kHeight);
        r.RenderView(camera, list);
        r.DrawUI(hud);
        r.DrawUI(text);
        r.EndFrame();
    }
};

void BM_GLFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    WindowConfig config;
    config.hidden = true;
    auto window = Window::Create(config, error);
    std::unique_ptr<GLRenderer> renderer = window ? GLRenderer::Create(error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    Scene scene(*renderer);
    std::vector<uint8_t> pixel;
    scene.Draw(*renderer);  // warm up: shaders compiled, buffers sized
    renderer->ReadPixels(kWidth / 2, kHeight / 2, 1, 1, pixel);
    for (auto _ : state) {
        scene.Draw(*renderer);
        renderer->ReadPixels(kWidth / 2, kHeight / 2, 1, 1, pixel);  // wait for the frame to finish
        window->SwapBuffers();
    }
    const RenderStats& s = renderer->Stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["ui_draws"] = s.uiDrawCalls;
    state.counters["low_detail"] = s.lowDetailDraws;
    state.counters["outside"] = s.itemsOutside;
    state.SetLabel(renderer->Description());
    renderer.reset();
}
BENCHMARK(BM_GLFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_NullFrame(benchmark::State& state) {
    NullRenderer renderer;
    Scene scene(renderer);
    for (auto _ : state)
        scene.Draw(renderer);
    state.counters["draws"] = renderer.Stats().drawCalls;
}
BENCHMARK(BM_NullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
