// Scene files: the build list, roots and settings read into the scene being
// loaded, references across roots, nested templates, and broken files.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneFile.h"
#include "tests/platform/data_templates/TestComponents.h"

using namespace engine;
using namespace templates_test;

namespace {

// Scenes are loaded by name through the engine's SceneManager after SceneFile::Install has
// connected it to the scene files, and the resulting nodes, settings, journal and problems are
// checked. The constructor points the shared Resources instance at the fixture assets and collects
// its problems in the same list as the fixture's own loader. The last test skips the manager and
// hands short texts straight to the build list parser.
class SceneFileTest : public TemplatesFixture {
  protected:
    SceneFileTest() {
        Resources& shared = Resources::Instance();
        shared.SetRoot(FixtureAssets());
        shared.SetProblemSink([this](const AssetProblem& p) { problems.push_back(p); });
    }
};

TEST_F(SceneFileTest, InstallReadsTheBuildListAndScenesLoadFromTheirFiles) {
    SceneManager& scenes = engine.Scenes();
    ASSERT_TRUE(SceneFile::Install(scenes));
    // The broken scene and the one without a file are listed too, so neither shows up as a failure
    // before it is loaded.
    EXPECT_EQ(scenes.BuildList(), (std::vector<std::string>{"TestScene", "BrokenScene", "NoFileScene"}));

    scenes.LoadSceneImmediate("TestScene");
    Scene* scene = scenes.ActiveScene();
    ASSERT_EQ(scene->Name(), "TestScene");
    // The build index is the zero-based position in the list above.
    EXPECT_EQ(scene->BuildIndex(), 0);
    ASSERT_EQ(scene->RootCount(), 3u);
    // 0x99 is 153, and 153 / 255 gives 0.6.
    EXPECT_NEAR(scene->Settings().ambientColor.b, 0x99 / 255.0f, 1e-6f);
    EXPECT_TRUE(scene->Settings().fog);
    EXPECT_FLOAT_EQ(scene->Settings().fogEnd, 80.0f);
    // Compared with a freshly built SceneSettings instead of a literal, so the test still holds if
    // that default changes.
    EXPECT_FLOAT_EQ(scene->Settings().fogStart, SceneSettings{}.fogStart);

    Node* body = scene->FindPath("Player/Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(scene->FindRoot("Player")->Tag(), "Player");
    auto* camera = scene->FindRoot("Camera")->GetComponent<Mover>();
    // Camera and Body sit under different roots, so the lookup has to cover the whole scene, not
    // just the component's own tree.
    EXPECT_EQ(camera->target.Get(), body);
    EXPECT_EQ(camera->buddy.Get(), body->GetComponent<Probe>());
    Node* home = scene->FindRoot("Home");
    ASSERT_TRUE(home);
    EXPECT_EQ(home->GetComponent<Mover>()->target.Get(), home->Find("Door"));
    // Everything woke when the scene became active.
    EXPECT_TRUE(body->ActiveInHierarchy());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Body.Probe.Awake"), journal.end());
    EXPECT_TRUE(problems.empty());
}

TEST_F(SceneFileTest, ABrokenSceneIsReportedAndLoadsEmpty) {
    SceneFile::Install(engine.Scenes());
    engine.Scenes().LoadSceneImmediate("BrokenScene");
    // One bad reference discards the whole scene; no partly built roots are left behind.
    EXPECT_EQ(engine.Scenes().ActiveScene()->RootCount(), 0u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "Scenes/BrokenScene.json");
    EXPECT_EQ(problems[0].pointer, "/roots/0/components/0/fields/target");
    EXPECT_NE(problems[0].reason.find("no node 'Nobody' in this scene"), std::string::npos);
    EXPECT_TRUE(journal.empty());  // nothing of it ever woke
}

TEST_F(SceneFileTest, ASceneWithoutAFileLoadsEmpty) {
    SceneFile::Install(engine.Scenes());
    engine.Scenes().LoadSceneImmediate("NoFileScene");
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "NoFileScene");
    EXPECT_EQ(engine.Scenes().ActiveScene()->RootCount(), 0u);
    // Unlike a broken file, an absent one is not a problem.
    EXPECT_TRUE(problems.empty());
}

TEST_F(SceneFileTest, BuildListNamesMustBeSceneNames) {
    std::vector<std::string> names;
    // "../B" is entry 1, hence the pointer. The valid "A" before it is not handed out either:
    // names is still empty at the end.
    EXPECT_FALSE(SceneFile::ParseBuildList(R"({"scenes": ["A", "../B"]})", "list", names, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].pointer, "/scenes/1");
    EXPECT_FALSE(SceneFile::ParseBuildList(R"({"scene": ["A"]})", "list", names, problems));
    // The pointer names the unknown key that was found, not the expected "scenes". The list still
    // holds the earlier problem, so the newest is taken from the back.
    EXPECT_EQ(problems.back().pointer, "/scene");
    EXPECT_TRUE(names.empty());
}

}  // namespace
