// The character and cloud assets: the default role loads with its tag, layer,
// capsule and bone hierarchy, every bone its clips animate exists on it, its
// proportions are those of a 1.6-unit character standing on y = 0, and the
// flight cloud carries its animator with the "FlyEnd" switch.
#include <algorithm>
#include <functional>

#include "platform/data/Instantiate.h"
#include "platform/data/Template.h"
#include "tests/run/runner/RunnerFixture.h"

using namespace runner_test;

namespace {

// These tests load templates from the real assets folder, instantiate them in an otherwise empty
// engine and inspect the resulting nodes and components. SetUp has to come first, because
// PrepareEngine registers the component types, sets the resource root and installs the loader that
// turns a controller path into a controller. The tests that look at an animator's controller run
// one frame before reading it. The names, paths and sizes checked here are what the runner and its
// flights rely on.
class RoleAssetTest : public ::testing::Test {
  protected:
    void SetUp() override { PrepareEngine(engine); }

    // Visits the node itself first, then its children depth first, so the root is checked along
    // with everything below it.
    void ForEachNode(Node* n, const std::function<void(Node*)>& f) {
        f(n);
        for (size_t i = 0; i < n->ChildCount(); ++i)
            ForEachNode(n->Child(i), f);
    }

    engine::Engine engine;
};

TEST_F(RoleAssetTest, TheDefaultRoleIsARunnerOnThePlayerLayer) {
    auto role = engine::Resources::Instance().LoadTemplate("Role/Role01");
    // Stops the test here when the asset is missing, before the empty template reaches
    // Instantiate.
    ASSERT_TRUE(role);
    Node* model = engine::Instantiate(role);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Tag(), "Player");
    EXPECT_EQ(model->Layer(), 8);
    ForEachNode(model, [](Node* n) { EXPECT_EQ(n->LayerName(), "Player") << n->Path(); });

    auto* runner = model->GetComponent<PlayerController>();
    auto* capsule = model->GetComponent<engine::CharacterController>();
    auto* animator = model->GetComponent<engine::Animator>();
    ASSERT_TRUE(runner && capsule && animator);
    EXPECT_FLOAT_EQ(capsule->Height(), 1.6f);
    // The skin counts as part of the capsule's reach: with half the height at 0.8, a centre at
    // 0.88 fits a skin of 0.08.
    EXPECT_NEAR(capsule->Center().y - 0.5f * capsule->Height() - capsule->SkinWidth(), 0.0f, 1e-5f)
        << "the capsule stands on the model's feet";

    for (const char* child :
         {"MagnetCollision", "DoubleEffect", "GoldRotation", "DizzyEffect", "InvincibleEffect"}) {
        Node* n = model->FindChild(child);
        ASSERT_NE(n, nullptr) << child;
        EXPECT_FALSE(n->ActiveSelf()) << child << " is off outside a run";
    }
    // Unlike the five effects above, this one may sit deeper in the hierarchy, as in the fixture's
    // model where it hangs under a hand.
    ASSERT_NE(model->FindDeep("Magnet"), nullptr);
    EXPECT_FALSE(model->FindDeep("Magnet")->ActiveSelf());
    EXPECT_TRUE(model->FindChild("DizzyEffect")->GetComponent<DizzyEffect>());
    EXPECT_TRUE(model->FindChild("InvincibleEffect")->GetComponent<InvincibleEffect>());
    EXPECT_TRUE(model->FindChild("GoldRotation")->GetComponent<GoldRotation>());
    auto* magnetTrigger = model->FindChild("MagnetCollision")->GetComponent<engine::SphereCollider>();
    ASSERT_NE(magnetTrigger, nullptr);
    EXPECT_TRUE(magnetTrigger->IsTrigger());
    // Lanes are 1.8 apart, so a radius of 3 covers the next lane with 1.2 to spare.
    EXPECT_GE(magnetTrigger->Radius(), 3.0f) << "reaches the neighbouring lanes";
}

TEST_F(RoleAssetTest, EveryAnimatedBoneExistsOnTheRole) {
    auto role = engine::Resources::Instance().LoadTemplate("Role/Role01");
    ASSERT_TRUE(role);
    Node* model = engine::Instantiate(role);
    auto* animator = model->GetComponent<engine::Animator>();
    ASSERT_EQ(animator->ControllerPath(), "Animation/Player/PlayerController");
    engine.RunFrame(1.0 / 30);
    const engine::AnimatorController* controller = animator->Controller();
    ASSERT_NE(controller, nullptr);
    // With no bone paths the loop below would pass without having checked a single bone.
    ASSERT_FALSE(controller->BonePaths().empty());
    for (const std::string& path : controller->BonePaths())
        EXPECT_NE(model->Find(path), nullptr) << path;
    // These are required whether or not a clip animates them. A path resolves only if its parents
    // exist too, so five paths cover the spine and all four limbs.
    for (const char* bone :
         {"Root_ALL/Hips/Spine/Chest/Neck/Head", "Root_ALL/Hips/Spine/Chest/L_UpperArm/L_LowerArm/L_Hand",
          "Root_ALL/Hips/Spine/Chest/R_UpperArm/R_LowerArm/R_Hand",
          "Root_ALL/Hips/L_UpperLeg/L_LowerLeg/L_Foot", "Root_ALL/Hips/R_UpperLeg/R_LowerLeg/R_Foot"})
        EXPECT_NE(model->Find(bone), nullptr) << bone;
}

TEST_F(RoleAssetTest, TheRoleStandsOnItsFeetAbout1Point6Tall) {
    auto role = engine::Resources::Instance().LoadTemplate("Role/Role01");
    ASSERT_TRUE(role);
    Node* model = engine::Instantiate(role);
    model->GetComponent<engine::Animator>()->SetEnabled(false);  // the bind pose
    // The hair and head (spheres) make the top, the soles (boxes) the bottom.
    float top = -1e9f, bottom = 1e9f;
    // Only the skeleton's branch is measured, which keeps the effect children out. The start
    // values are far out of range, so if no mesh carries the expected names the checks below fail.
    ForEachNode(model->FindChild("Root_ALL"), [&](Node* n) {
        // The shapes are one unit high before scaling, so half the world scale is the distance
        // from centre to edge: a scale of 0.4 at y = 1.4 would top out at 1.6.
        const float half = 0.5f * n->LossyScale().y;
        if (n->Name() == "Mesh_Head" || n->Name() == "Mesh_Hair") top = std::max(top, n->Position().y + half);
        if (n->Name() == "Mesh_Sole") bottom = std::min(bottom, n->Position().y - half);
    });
    EXPECT_NEAR(top, 1.6f, 0.1f);
    EXPECT_NEAR(bottom, 0.0f, 0.03f);
}

TEST_F(RoleAssetTest, TheCloudHasItsVanishSwitch) {
    auto cloud = engine::Resources::Instance().LoadTemplate("Pattern/Cloud");
    ASSERT_TRUE(cloud);
    Node* node = engine::Instantiate(cloud);
    auto* animator = node->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    engine.RunFrame(1.0 / 30);
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_TRUE(animator->HasParameter(engine::NameHash("FlyEnd")));
    // A flight that ends leaves this switch on as its cloud is sent away, so a new cloud has to
    // start with it off.
    EXPECT_FALSE(animator->GetBool("FlyEnd"));
    for (const std::string& path : animator->Controller()->BonePaths())
        EXPECT_NE(node->Find(path), nullptr) << path;
}

}  // namespace
