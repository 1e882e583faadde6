// The park scene booted as the game boots it: every building of both parks has
// a model at every level, the ways never trap the walk, the load reports 20,
// 60 and exactly 100, a rebuild replaces only the building's own model, the
// gestures keep to their limits, and a drag begun on a level-up button pans
// the park without building.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/GameManager.h"
#include "data/UserController.h"
#include "park/FoodBuildingItem.h"
#include "park/FunBuildingItem.h"
#include "park/ParkController.h"
#include "park/PlaygroundController.h"
#include "platform/core/Engine.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Gesture.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderSystem.h"
#include "run/runner/PlayerController.h"
#include "tests/harness/BootedGame.h"
#include "ui/GuiController.h"

using namespace engine;

namespace {

TEST(ParkContent, EveryBuildingOfBothParksHasAModelAtEveryLevel) {
    test::BootedGame game;
    ParkController& parks = ParkController::Instance();
    for (Park park : {Park::Park01, Park::Park02}) {
        SCOPED_TRACE(ParkController::ParkName(park));
        const ParkController::BuildingRange r = ParkController::Buildings(park);
        for (int level = 1; level <= 5; ++level) {
            for (int i = r.firstFun; i < r.firstFun + r.funCount; ++i)
                EXPECT_TRUE(parks.GetFunBuildingModel(park, i, level)) << "fun " << i << " level " << level;
            for (int i = r.firstFood; i < r.firstFood + r.foodCount; ++i)
                EXPECT_TRUE(parks.GetFoodBuildingModel(park, i, level)) << "food " << i << " level " << level;
        }
        // The park model places exactly its own buildings, and its tables price every step.
        Node* model = parks.SwithPlaygroundModel(park);
        ASSERT_NE(model, nullptr);
        std::vector<FunBuildingItem*> fun;
        std::vector<FoodBuildingItem*> food;
        model->GetComponentsInChildren(fun, true);
        model->GetComponentsInChildren(food, true);
        std::set<int> funIds, foodIds;
        for (auto* f : fun)
            funIds.insert(f->buildingIndex);
        for (auto* f : food)
            foodIds.insert(f->buildingIndex);
        EXPECT_EQ(funIds.size(), static_cast<size_t>(r.funCount));
        EXPECT_EQ(*funIds.begin(), r.firstFun);
        EXPECT_EQ(foodIds.size(), static_cast<size_t>(r.foodCount));
        EXPECT_EQ(*foodIds.begin(), r.firstFood);
        EXPECT_EQ(parks.funBuildingInfoList.size(), 5u);
        EXPECT_EQ(parks.foodBuildingInfoList.size(), 5u);
    }
    // Park03 is a park to walk in: plain buildings only, and no prices.
    Node* winter = parks.SwithPlaygroundModel(Park::Park03);
    ASSERT_NE(winter, nullptr);
    EXPECT_EQ(winter->GetComponentInChildren<FunBuildingItem>(true), nullptr);
    EXPECT_NE(winter->GetComponentInChildren<PlaygroundBuildingItem>(true), nullptr);
    EXPECT_TRUE(parks.funBuildingInfoList.empty());
}

TEST(ParkContent, EveryWayLeadsOnWithoutTurningStraightBack) {
    test::BootedGame game;
    for (Park park : {Park::Park01, Park::Park02, Park::Park03}) {
        SCOPED_TRACE(ParkController::ParkName(park));
        Node* model = ParkController::Instance().SwithPlaygroundModel(park);
        ASSERT_NE(model, nullptr);
        std::vector<PlaygroundBuildingItem*> items;
        model->GetComponentsInChildren(items, true);
        ASSERT_EQ(items.size(), 8u);
        for (size_t b = 0; b < items.size(); ++b) {
            for (const Way& way : items[b]->ways) {
                EXPECT_EQ(way.from, static_cast<int>(b));
                ASSERT_GE(way.to, 0);
                ASSERT_LT(way.to, static_cast<int>(items.size()));
                EXPECT_GE(way.wayPoints.size(), 2u);
                for (const auto& p : way.wayPoints)
                    EXPECT_TRUE(p.Get());
                // From where this way arrives, another way leads on.
                bool onward = false;
                for (const Way& next : items[static_cast<size_t>(way.to)]->ways)
                    onward = onward || next.to != way.from;
                EXPECT_TRUE(onward) << "the walk would be stuck at building " << way.to;
            }
        }
    }
}

// The game in the park, as a run's way back leads there.
class ParkScene : public ::testing::Test {
  protected:
    void SetUp() override {
        game.Start();
        ASSERT_TRUE(game.UntilRunning());
        gm = GameManager::Instance();
        UserController::Instance().userInfo.funBuildingCurLevel = {0, 0, 0, 0, 5};
        gm->GoToPlayground(false);
        for (int i = 0; i < 120 && gm->IsChangingScene(); ++i) {
            game.RunFrames(1);
            // From the frame the park scene is active (before it, the run's own 100 stands).
            if (game.GetEngine().Scenes().ActiveSceneName() == "ScenePlayground") percents.push_back(gm->LoadingPercent);
        }
        ASSERT_FALSE(gm->IsChangingScene());
        park = gm->PlaygroundCtrl();
        ASSERT_NE(park, nullptr);
    }
    // The park frame open, the camera at its building view.
    void OpenParkFrame() {
        gm->SwitchWrapper(GuiFrameID::PlaygroundFrameWrapper);
        game.RunFrames(45);
        ASSERT_TRUE(park->allowDrag);
    }
    Gesture Pinch(float delta) {
        Gesture g;
        g.event = GestureEvent::PinchUpdate;
        g.pinchDelta = delta;
        return g;
    }
    test::BootedGame game;
    GameManager* gm = nullptr;
    PlaygroundController* park = nullptr;
    std::vector<float> percents;
};

TEST_F(ParkScene, LoadingReportsTwentySixtyAndExactlyAHundred) {
    std::vector<float> steps;
    for (float p : percents)
        if (steps.empty() || steps.back() != p) steps.push_back(p);
    EXPECT_EQ(steps, (std::vector<float>{20.0f, 60.0f, 100.0f}));
    EXPECT_EQ(park->GetNode()->Name(), "Park01");
    // The character stands in the park, at its anchor inside the content.
    ASSERT_NE(gm->PlayerCtrl(), nullptr);
    EXPECT_EQ(gm->PlayerCtrl()->GetNode()->Parent(), park->parkContent.Get());
}

TEST_F(ParkScene, ARebuildReplacesOnlyTheBuilding_sOwnModel) {
    FunBuildingItem* item = nullptr;
    for (FunBuildingItem* f : park->funBuildingItems)
        if (f->buildingIndex == 0) item = f;
    ASSERT_NE(item, nullptr);
    Node* node = item->GetNode();
    const size_t before = node->ChildCount();
    Node* panel = node->FindChild("PricePanel");
    ASSERT_NE(panel, nullptr);
    // The build effect goes in front as the first child, then the first level.
    item->PlayEffect("_Fun0");
    item->RefreshFunBuilding(1);
    game.RunFrames(1);
    EXPECT_EQ(node->FindChild("PricePanel"), panel) << "the price panel went with the site";
    ASSERT_NE(item->Model(), nullptr);
    EXPECT_EQ(item->Model()->Name(), "Level01");
    item->RefreshFunBuilding(2);
    game.RunFrames(1);
    EXPECT_EQ(node->FindChild("PricePanel"), panel);
    EXPECT_EQ(item->Model()->Name(), "Level02");
    size_t models = 0;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        models += node->Child(i)->Name().rfind("Level0", 0) == 0 ? 1 : 0;
    EXPECT_EQ(models, 1u);
    EXPECT_EQ(node->ChildCount(), before + 2) << "the effect and one model added";
    // At level 5 the model stays and the price panel goes.
    item->RefreshFunBuilding(5);
    game.RunFrames(1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(item->Model()->Name(), "Level05");
}

TEST_F(ParkScene, APinchStopsAtTwiceAndHalfTheStartingScale) {
    OpenParkFrame();
    Node* root = park->GetNode();
    const glm::vec3 init = park->initScale;
    park->OnPinchAction(Pinch(100000.0f));
    EXPECT_EQ(root->LocalScale(), init * 2.0f);
    park->OnPinchAction(Pinch(-100000.0f));
    EXPECT_EQ(root->LocalScale(), init * 0.5f);
    park->OnPinchAction(Pinch(60.0f));  // 60 px * 1/30 s * 0.25 = 0.5
    EXPECT_NEAR(root->LocalScale().x, init.x * 0.5f + 0.5f, 1e-5f);
    // Outside the park frame the pinch does nothing.
    gm->SwitchWrapper(GuiFrameID::MainFrameWrapper);
    game.RunFrames(2);
    const glm::vec3 s = root->LocalScale();
    park->OnPinchAction(Pinch(60.0f));
    EXPECT_EQ(root->LocalScale(), s);
}

TEST_F(ParkScene, ADragRightAfterTwoFingersKeepsThePivot) {
    OpenParkFrame();
    Node* root = park->GetNode();
    Node* content = park->parkContent.Get();
    const glm::ivec2 screen = UIRenderSystem::Instance().ScreenSize();
    Gesture two;
    two.event = GestureEvent::TouchStart2Fingers;
    two.position = glm::vec2(screen.x * 0.3f, screen.y * 0.4f);
    const glm::vec3 contentBefore = content->Position();
    park->On_TouchStart2Fingers(two);
    const glm::vec3 pivot = root->Position();
    EXPECT_GT(glm::length(pivot), 0.5f) << "the pivot goes under the fingers";
    EXPECT_LT(glm::length(content->Position() - contentBefore), 1e-3f) << "the content stays where it is";
    Gesture drag;
    drag.event = GestureEvent::SwipeStart;
    drag.position = drag.startPosition = two.position;
    park->OnDragStart(drag);
    EXPECT_EQ(root->Position(), pivot) << "a drag during the two-finger gesture reset the pivot";
    Gesture up;
    up.event = GestureEvent::TouchUp2Fingers;
    park->On_TouchUp2Fingers(up);
    park->OnDragStart(drag);
    EXPECT_LT(glm::length(root->Position() - content->Position()), 1e-3f) << "a later drag brings the pivot back";
}

// A finger put down on a building's level-up button that then moves pans the
// park: the price panel follows its building, and so the finger, and is still
// under it when it is lifted; the press must not level the building up.
TEST_F(ParkScene, ADragThatStartsOnALevelUpButtonPansAndBuildsNothing) {
    OpenParkFrame();
    gm->SetTotalGold(100000);
    FunBuildingItem* item = nullptr;
    for (FunBuildingItem* f : park->funBuildingItems)
        if (f->buildingIndex == 0) item = f;
    ASSERT_NE(item, nullptr);
    Node* button = item->GetNode()->FindDeep("LevelUpBtn");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->ActiveInHierarchy());
    auto* rect = RectTransform::Of(button);
    ASSERT_NE(rect, nullptr);
    UIRenderSystem::Instance().UpdateLayout();
    const glm::vec2 from = rect->ScreenCenter();
    const glm::vec2 to = from + glm::vec2(90.0f, 30.0f);
    Node* content = park->parkContent.Get();
    const glm::vec3 contentBefore = content->Position();
    const int goldBefore = gm->TotalGold();
    auto& input = InputSystem::Instance();
    const int64_t start = Time::FrameCount() + 1;
    const int steps = 9;
    input.QueueTouch(start, 0, TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i)
        input.QueueTouch(start + i, 0, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
    // Held still a moment, so that the panel has followed the last move.
    input.QueueTouch(start + steps + 3, 0, TouchPhase::Ended, to);
    game.RunFrames(steps + 2);
    EXPECT_GT(glm::length(content->Position() - contentBefore), 0.5f) << "the drag panned the park";
    UIRenderSystem::Instance().UpdateLayout();
    EXPECT_TRUE(rect->ContainsScreenPoint(to)) << "the button followed the finger";
    game.RunFrames(4);
    EXPECT_EQ(gm->GetFunBuildingLevel(0), 0) << "a drag is not a tap on the button";
    EXPECT_EQ(gm->TotalGold(), goldBefore);
    // A tap on the same button still builds.
    UIRenderSystem::Instance().UpdateLayout();
    input.QueueTap(Time::FrameCount() + 1, rect->ScreenCenter());
    game.RunFrames(4);
    EXPECT_EQ(gm->GetFunBuildingLevel(0), 1);
}

}  // namespace
