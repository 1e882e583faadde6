// The touch effect: a copy of the effect where the primary pointer goes down,
// on the camera's near plane.
#include "platform/data/Resources.h"
#include "tests/ui/UiFixture.h"
#include "ui/UITouchEffect.h"

using namespace engine;

namespace ui_test {
namespace {

using TouchEffectTest = UiFixture;

// Counts the active scene's root nodes with exactly this name; the comparison adds 1 or 0. Nodes
// that have a parent are not looked at.
int CountRoots(Engine& engine, const std::string& name) {
    int n = 0;
    Scene* s = engine.Scenes().ActiveScene();
    for (size_t i = 0; i < s->RootCount(); ++i)
        n += s->Root(i)->Name() == name;
    return n;
}

TEST_F(TouchEffectTest, APressMakesTheEffectOnTheNearPlaneUnderThePointer) {
    std::vector<AssetProblem> problems;
    auto spark = Template::Parse(R"({"kind": "template", "name": "TouchSpark"})", "Effect/TouchSpark",
                                 "TouchSpark.json", Resources::Instance(), problems);
    ASSERT_TRUE(spark);
    Node* camNode = Node::Create("TouchCamera");
    auto* cam = camNode->AddComponent<Camera>();
    cam->SetNearClip(0.5f);
    auto* touch = camNode->AddComponent<UITouchEffect>();
    touch->effect = AssetRef<Template>("Effect/TouchSpark", spark);
    Frame();
    const glm::ivec2 screen = UIRenderSystem::Instance().ScreenSize();
    const glm::vec3 centre = touch->ScreenToNearPlane(glm::vec2(screen) * 0.5f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 0.5f, 1e-4f) << "the near plane, in front of the camera";
    // The right edge at half height: x must turn positive while z stays at 0.5, so the points lie
    // on a flat plane and not on a sphere around the camera.
    const glm::vec3 right = touch->ScreenToNearPlane({static_cast<float>(screen.x), screen.y * 0.5f});
    EXPECT_GT(right.x, 0.0f);
    EXPECT_NEAR(right.z, 0.5f, 1e-4f);

    // The press is queued for the next frame and the release for the one after. The three frames
    // run below cover both and one more, so a second effect made on release would raise the count
    // to 2.
    InputSystem::Instance().QueueMouseButton(Time::FrameCount() + 1, 0, true, glm::vec2(screen) * 0.5f);
    InputSystem::Instance().QueueMouseButton(Time::FrameCount() + 2, 0, false, glm::vec2(screen) * 0.5f);
    Frame(3);
    EXPECT_EQ(CountRoots(engine, "TouchSpark"), 1) << "one effect per press";
}

}  // namespace
}  // namespace ui_test
