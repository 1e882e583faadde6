/*
 * Construction registers the components, layer names and problem sink before any scene is loaded;
 * LoadRenderTest must then run before the lookups are used. Mesh and MainCamera both go through
 * Root, which searches the root nodes of the active scene. The component registry and resources
 * are process-wide instances, while the engine belongs to one test.
 */
#pragma once
// Shared by the scene-render tests: a fresh engine with the engine's components
// and the game's layer names, the real assets, the test scene "RenderTest", and
// lookups of its nodes. Problems found in files fail the test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/app/RegisterEngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace scene_render_test {

class SceneFixture : public ::testing::Test {
  protected:
    SceneFixture() {
        engine::RegisterEngineComponents(engine::ComponentRegistry::Instance());
        engine.Layers().Set(8, "Player");
        engine.Layers().Set(9, "Equip");
        engine.Layers().Set(10, "PlaygroundUI");
        engine::Resources::Instance().SetProblemSink(
            [](const engine::AssetProblem& p) { ADD_FAILURE() << p.ToString(); });
        engine.Scenes().SetSceneBuilder(
            [](engine::Scene& s) { return engine::SceneFile::Build(s, engine::Resources::Instance()); });
    }

    void LoadRenderTest() {
        engine.Scenes().LoadSceneImmediate("RenderTest");
        // ASSERT_GT leaves only this function, but when SetUp calls it gtest then skips the test
        // body.
        ASSERT_GT(Scene().RootCount(), 0u) << "the test scene did not load";
    }
    engine::Scene& Scene() { return *engine.Scenes().ActiveScene(); }
    engine::Node* Root(std::string_view name) {
        engine::Node* n = Scene().FindRoot(name);
        EXPECT_NE(n, nullptr) << "no root named " << name;
        return n;
    }
    engine::MeshRenderer* Mesh(std::string_view name) {
        return Root(name)->GetComponent<engine::MeshRenderer>();
    }
    engine::Camera* MainCamera() { return Root("Main Camera")->GetComponent<engine::Camera>(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(1.0 / 30.0);
    }
    engine::RenderSystem& Render() { return engine::RenderSystem::Instance(); }

    // The member shares its name with the namespace. Writing engine:: still finds the namespace,
    // because lookup before :: ignores objects.
    engine::Engine engine;
};

}  // namespace scene_render_test
