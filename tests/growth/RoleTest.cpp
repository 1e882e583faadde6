// Roles and dressing: every role model has the skeleton the equipment needs; a
// role switch leaves one role in the scene dressed once, with its pet only when
// the pet is owned; the clothes' bones are the role's own after dressing, so
// they follow the role's animation.
#include <gtest/gtest.h>

#include "growth/DragRotationPet.h"
#include "growth/EquipController.h"
#include "growth/RoleController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "run/runner/PlayerController.h"
#include "platform/input/Gesture.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/growth/GrowthFixture.h"
#include "ui/CommonTool.h"

namespace {

class RoleTest : public GrowthTest {
  protected:
    int RolesInScene() {
        int n = 0;
        engine::Scene* scene = engine.Scenes().ActiveScene();
        for (size_t i = 0; i < scene->RootCount(); ++i)
            if (scene->Root(i)->ActiveSelf() && scene->Root(i)->CompareTag("Player")) ++n;
        return n;
    }
};

TEST_F(RoleTest, ThreeRolesEachWithTheSkeletonTheClothesHangOn) {
    auto& roles = RoleController::Instance();
    ASSERT_EQ(roles.RoleCount(), 3);
    for (int r = 0; r < 3; ++r) {
        engine::Node* role = roles.SwitchRole(r);
        ASSERT_NE(role, nullptr);
        engine::Node* skeleton = CommonTool::GetNodeByName(role, "Root_ALL");
        ASSERT_NE(skeleton, nullptr);
        for (const char* bone : {"Head", "Chest", "Spine", "L_Hand", "R_Hand", "L_Foot", "R_Foot"})
            EXPECT_NE(CommonTool::GetNodeByName(skeleton, bone), nullptr) << r << " " << bone;
    }
    EXPECT_EQ(roles.SwitchRole(3), nullptr);
}

TEST_F(RoleTest, SwitchingTwiceLeavesOneRoleDressedOnce) {
    gm->SetCurRoleID(1);
    gm->SwitchRole();
    engine.RunFrame(1.0 / 30.0);
    engine::Node* role = gm->SwitchRole();
    engine.RunFrame(1.0 / 30.0);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(RolesInScene(), 1);
    EXPECT_EQ(CommonTool::GetNodesContainName(role, "Equip_").size(), 6u);
    EXPECT_EQ(gm->playerCtrl.Get(), role->GetComponent<PlayerController>());
    // Pet 0 is not owned: no model, though it still counts for durations.
    EXPECT_EQ(gm->CurPetModel(), nullptr);
    gm->SetPetUnlock(0, 0);
    role = gm->SwitchRole();
    ASSERT_NE(gm->CurPetModel(), nullptr);
    EXPECT_EQ(gm->CurPetModel()->Parent(), role);
}

TEST_F(RoleTest, DressedClothesHangOnTheRolesOwnBonesAndFollowThem) {
    engine::Node* role = gm->SwitchRole();
    ASSERT_NE(role, nullptr);
    engine::Node* skeleton = CommonTool::GetNodeByName(role, "Root_ALL");
    std::vector<engine::SkinnedMeshRenderer*> skins;
    role->GetComponentsInChildren(skins, true);
    ASSERT_EQ(skins.size(), 6u);
    for (auto* skin : skins)
        for (const auto& bone : skin->Bones()) {
            ASSERT_TRUE(bone);
            EXPECT_EQ(CommonTool::GetParentByName(bone.Get(), "Root_ALL"), skeleton) << bone->Name();
        }
    // Remove and dress again with one other hat: exactly that model replaces the old.
    gm->RemoveAllEquip(role);
    EXPECT_TRUE(CommonTool::GetNodesContainName(role, "Equip_").empty());
    gm->SetCurEquipID(102);
    engine::Node* hat = gm->EquipSingle(role);
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->Name(), "Equip_102");
    // A role without a skeleton gets nothing.
    engine::Node* bare = engine::Node::Create("Bare");
    EXPECT_EQ(EquipController::Instance().EquipSingle(bare, 100), nullptr);
}

}  // namespace

namespace {

// Turning the pet on show by swiping: a swipe to the left turns it one way about
// the vertical axis, a swipe to the right the other, by the pixels moved.
TEST_F(RoleTest, SwipingTurnsThePetOnShowAboutTheVerticalAxis) {
    engine::Node* pet = engine::Node::Create("Pet");
    auto* drag = engine::Node::Create("Area")->AddComponent<DragRotationPet>();
    drag->target = pet;
    engine::Gesture g;
    g.delta = glm::vec2(-30.0f, 4.0f);
    drag->OnSwipeUpdate(g);
    // Facing +z before: 30 degrees about +y faces (sin 30, 0, cos 30); the up-down
    // part of the swipe turns nothing.
    glm::vec3 f = pet->Forward();
    EXPECT_NEAR(f.x, 0.5f, 1e-4f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_NEAR(f.z, 0.8660254f, 1e-4f);
    g.delta = glm::vec2(45.0f, 0.0f);
    drag->OnSwipeUpdate(g);  // back 45: -15 degrees
    f = pet->Forward();
    EXPECT_NEAR(f.x, -0.2588190f, 1e-4f);
    EXPECT_NEAR(f.z, 0.9659258f, 1e-4f);
    drag->target = nullptr;
    drag->OnSwipeUpdate(g);  // no target: nothing to turn
}

}  // namespace
