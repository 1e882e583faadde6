// The sky coins and the sky frame on the real game booted headless into a run:
// the trail's count and shape over many seeds, a flight of no time, and the
// frame's layers scrolling, wrapping and standing still outside a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/data/Resources.h"
#include "platform/ui/RectTransform.h"
#include "run/frames/SkyFrameWrapper.h"
#include "run/items/SkyItem.h"
#include "tests/harness/BootedGame.h"
#include "ui/GuiController.h"

using namespace engine;

namespace {

class SkyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.Start();
        ASSERT_TRUE(game.UntilRunning());
        Node* n = Node::Create("SkyItem");
        n->SetLocalPosition({0.5f, 6.0f, 0.0f});
        sky = n->AddComponent<SkyItem>();
        const std::string path = "Pattern/Candy/item/01_Coin";
        sky->coin = AssetRef<Template>(path, Resources::Instance().Load<Template>(path));
        ASSERT_TRUE(sky->coin);
        game.RunFrames(1);
    }
    test::BootedGame game;
    SkyItem* sky = nullptr;
};

TEST_F(SkyTest, TheSpawnerIsReachableOnceStarted) { EXPECT_EQ(SkyItem::instance, sky); }

// For each seed: one coin on every unit of z (the extra coin of a side change
// takes the unit after the run), runs of 3 to 14 on a side, sides joined only
// through the middle with one coin at +-1, and 80 or 81 coins for 10 s at speed 8.
TEST_F(SkyTest, ATenSecondFlightAtSpeedEightLaysOneCoinPerUnit) {
    bool saw80 = false, saw81 = false;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        Random::InitState(seed);
        sky->MakeItem(8.0f, 10.0f, 42.0f);
        Node* self = sky->GetNode();
        ASSERT_EQ(self->LocalPosition(), glm::vec3(0.5f, 6.0f, 42.0f));
        const size_t n = self->ChildCount();
        ASSERT_TRUE(n == 80 || n == 81) << "seed " << seed << ": " << n;
        saw80 = saw80 || n == 80;
        saw81 = saw81 || n == 81;
        std::map<int, Node*> byZ;
        for (size_t i = 0; i < n; ++i) {
            Node* c = self->Child(i);
            const glm::vec3 p = c->LocalPosition();
            ASSERT_EQ(p.y, 0.0f);
            ASSERT_EQ(p.z, std::floor(p.z));
            ASSERT_TRUE(byZ.emplace(static_cast<int>(p.z), c).second) << "two coins at z " << p.z;
        }
        ASSERT_EQ(byZ.begin()->first, 0);
        ASSERT_EQ(byZ.rbegin()->first, static_cast<int>(n) - 1);
        int run = 0;
        float prevX = 0.0f;
        bool first = true;
        for (const auto& [z, c] : byZ) {
            const float x = c->LocalPosition().x;
            const bool extra = c->Name().rfind("extra", 0) == 0;
            if (extra) {
                ASSERT_EQ(std::abs(x), 1.0f) << "seed " << seed << " z " << z;
                ASSERT_GE(run, SkyItem::kRunMin);
                ASSERT_LE(run, SkyItem::kRunMax);
                ASSERT_EQ(c->Name(), "extra" + std::to_string(z - 1));
                run = 0;
            } else {
                ASSERT_TRUE(x == 0.0f || std::abs(x) == 1.5f) << x;
                ASSERT_LE(std::abs(x - prevX), first ? 0.0f : 1.5f) << "seed " << seed << " z " << z;
                ++run;
            }
            ASSERT_LE(std::abs(x - prevX), 1.5f);
            prevX = x;
            first = false;
        }
    }
    EXPECT_TRUE(saw80);
    EXPECT_TRUE(saw81);
}

TEST_F(SkyTest, AFlightOfNoTimeOnlyClears) {
    sky->Preview();
    EXPECT_GE(sky->GetNode()->ChildCount(), 120u);
    sky->MakeItem(12.0f, 0.0f, 7.0f);
    EXPECT_EQ(sky->GetNode()->ChildCount(), 0u);
    EXPECT_EQ(sky->GetNode()->LocalPosition().z, 7.0f);
    sky->MakeItem(8.0f, 0.2f, 7.0f);  // 1.6 units: one coin
    EXPECT_EQ(sky->GetNode()->ChildCount(), 1u);
    sky->ClearAll();
    EXPECT_EQ(sky->GetNode()->ChildCount(), 0u);
}

// A picture whose right edge passes the left edge of the screen is mirrored
// to the right; one still partly on screen is not.
TEST(SkyFrameLayer, APictureThatLeftTheScreenGoesToTheRight) {
    Engine engine;
    struct Case {
        float start, speed, dt, after;
    } cases[] = {{0, 100, 1, -100}, {-1000, 79, 1, -1079}, {-1000, 81, 1, 1081},
                 {1080, 100, 0.5f, 1030}, {-1079, 2, 1, 1081}, {300, -50, 1, 350}};
    for (const Case& c : cases) {
        Node* n = Node::Create("CityNearBg1");
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({1080, 300});
        rt->SetAnchoredPosition({c.start, 40});
        std::vector<Ref<RectTransform>> layer{Ref<RectTransform>(rt)};
        SkyFrameWrapper::MoveLayer(layer, c.speed, c.dt);
        EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(c.after, 40)) << "from " << c.start;
    }
}

TEST_F(SkyTest, TheLayersScrollAtTheirSpeedsOnlyWhileARunIsOn) {
    Node* node = GuiController::Instance().AddWrapper(GuiFrameID::SkyFrameWrapper);
    ASSERT_NE(node, nullptr);
    auto* frame = node->GetComponent<SkyFrameWrapper>();
    ASSERT_NE(frame, nullptr);
    game.RunFrames(1);
    struct Layer {
        std::vector<Ref<RectTransform>>* list;
        float speed;
    } layers[] = {{&frame->cloudNear, frame->cloudNearSpeed},
                  {&frame->cloudFar, frame->cloudFarSpeed},
                  {&frame->cityNear, frame->cityNearSpeed},
                  {&frame->cityFar, frame->cityFarSpeed}};
    std::vector<float> before;
    for (const Layer& l : layers) {
        ASSERT_EQ(l.list->size(), 2u);
        ASSERT_GT(l.speed, 0.0f);
        for (auto& r : *l.list) before.push_back(r->AnchoredPosition().x);
    }
    const int frames = 30;
    game.RunFrames(frames);
    size_t k = 0;
    for (const Layer& l : layers)
        for (auto& r : *l.list)
            EXPECT_NEAR(r->AnchoredPosition().x, before[k++] - l.speed * frames * test::BootedGame::kFrame, 0.05);

    GameManager::Instance()->isPlaying = false;
    const float still = frame->cityNear[0]->AnchoredPosition().x;
    game.RunFrames(10);
    EXPECT_EQ(frame->cityNear[0]->AnchoredPosition().x, still);
}

}  // namespace
