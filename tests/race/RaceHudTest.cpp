// The race HUD's pieces on real nodes: the mini-map's markers climb from the
// start line to the finish line and the player's badge follows its place, the
// podium puts the racers on their blocks by time (equal times in list order),
// the places pay their gold, the countdown images and the energy bar's fade
// keep their timing, and the sprint line only shows while it has an instance.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "race/SprintLine.h"
#include "race/UIRace.h"
#include "race/WidgetAvatar.h"
#include "race/WidgetMiniMap.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30;

TEST(RaceHudTest, MarkerHeightIsTheShareOfTheWayClampedToTheMap) {
    struct Case {
        float z, start, end, want;
    } cases[] = {
        {0, 0, 400, 0},      {100, 0, 400, 180},  {400, 0, 400, 720},  {-5, 0, 400, 0},
        {450, 0, 400, 720},  {60, 20, 120, 288},  {50, 50, 50, 0},     // start and finish at one z
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WidgetMiniMap::MarkerHeight(c.z, c.start, c.end, 720), c.want)
            << "z " << c.z << " from " << c.start << " to " << c.end;
}

TEST(RaceHudTest, ThePlayersPlaceCountsOnlyOpponentsStrictlyAhead) {
    EXPECT_EQ(WidgetMiniMap::PlayerPlace({10, 5, 5}), 0);
    EXPECT_EQ(WidgetMiniMap::PlayerPlace({10, 10, 10}), 0);  // level is not ahead
    EXPECT_EQ(WidgetMiniMap::PlayerPlace({10, 11, 5}), 1);
    EXPECT_EQ(WidgetMiniMap::PlayerPlace({10, 11, 12}), 2);
}

class MiniMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Node* root = Node::Create("MiniMap");
        auto* rt = root->AddComponent<RectTransform>();
        rt->SetSizeDelta({20, 720});
        map = root->AddComponent<WidgetMiniMap>();
        for (int i = 0; i < 3; ++i) {
            Node* m = Node::Create("Avatar" + std::to_string(i), root);
            auto* mrt = m->AddComponent<RectTransform>();
            mrt->SetAnchoredPosition({-16.0f + 16.0f * static_cast<float>(i), 55.0f});
            map->avatars.emplace_back(mrt);
            if (i == 0) {
                avatar = m->AddComponent<WidgetAvatar>();
                Node* b = Node::Create("Badge", m);
                b->AddComponent<RectTransform>();
                avatar->badge = b->AddComponent<Image>();
                for (int k = 0; k < 3; ++k) {
                    sprites[k] = std::make_shared<Sprite>();
                    avatar->numberSprites.emplace_back("Place" + std::to_string(k + 1), sprites[k]);
                }
                map->playerAvatar = avatar;
            }
        }
        engine.RunFrame(kFrame);  // Start: the map's height and the reset
    }
    float Y(int i) const { return map->avatars[static_cast<size_t>(i)]->AnchoredPosition().y; }
    float X(int i) const { return map->avatars[static_cast<size_t>(i)]->AnchoredPosition().x; }
    const Sprite* Badge() const { return avatar->badge->GetSprite(); }

    Engine engine;
    WidgetMiniMap* map = nullptr;
    WidgetAvatar* avatar = nullptr;
    std::shared_ptr<Sprite> sprites[3];
};

TEST_F(MiniMapTest, MarkersClimbWithTheirRacersAndKeepTheirSide) {
    EXPECT_FLOAT_EQ(map->mapDistance, 720);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Y(i), 0) << "marker " << i << " back at the start";
    EXPECT_EQ(Badge(), sprites[0].get());
    map->UpdatePosition({50, 60, 40}, 0, 100);
    EXPECT_FLOAT_EQ(Y(0), 360);
    EXPECT_FLOAT_EQ(Y(1), 432);
    EXPECT_FLOAT_EQ(Y(2), 288);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(X(i), -16.0f + 16.0f * static_cast<float>(i));
}

TEST_F(MiniMapTest, AnOpponentPassingThePlayerChangesItsBadge) {
    map->UpdatePosition({50, 40, 30}, 0, 400);
    EXPECT_EQ(avatar->Number(), 0);
    map->UpdatePosition({60, 61, 30}, 0, 400);
    EXPECT_EQ(avatar->Number(), 1);
    EXPECT_EQ(Badge(), sprites[1].get());
    map->UpdatePosition({70, 71, 72}, 0, 400);
    EXPECT_EQ(Badge(), sprites[2].get());
    // A place without its picture keeps the picture shown.
    avatar->SetNumber(3);
    EXPECT_EQ(avatar->Number(), 2);
    EXPECT_EQ(Badge(), sprites[2].get());
    map->ResetMiniMap();
    EXPECT_EQ(Badge(), sprites[0].get());
    EXPECT_FLOAT_EQ(Y(2), 0);
}

TEST(RaceHudTest, ThePodiumStandsTheRacersByTimeWithEqualTimesInListOrder) {
    const glm::vec3 o(0, -300, 0);
    const glm::vec3 first = o + UIRace::kPodiumOffsets[0], second = o + UIRace::kPodiumOffsets[1],
                    third = o + UIRace::kPodiumOffsets[2];
    struct Case {
        std::vector<int32_t> times;
        std::vector<glm::vec3> want;
    } cases[] = {
        {{4000, 3900, 4100}, {second, first, third}},
        {{4000, 4000, 3990}, {second, third, first}},  // the player level with opponent 1 stands above it
        {{4000, 4000, 4000}, {first, second, third}},
        {{3000, 4000, 3500}, {first, third, second}},
    };
    for (const Case& c : cases) {
        const auto at = UIRace::StandPositions(c.times, o);
        ASSERT_EQ(at.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(at[i], c.want[i]) << "racer " << i << " of " << c.times[0] << "/" << c.times[1] << "/"
                                        << c.times[2];
    }
    // The blocks: first in the middle and highest, second to its one side, third to the other and lowest.
    EXPECT_GT(first.y, second.y);
    EXPECT_GT(second.y, third.y);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(second.x, -third.x);
}

TEST(RaceHudTest, NamesOfRacersInOneSpotStackAboveEachOtherAndStayOnTheScreen) {
    const glm::vec2 box(360, 60), screen(1080, 1920);
    std::vector<glm::vec4> placed;
    // Three racers in one lane at one z (the start): the player's name where it
    // was meant, the others each lifted above the one before.
    EXPECT_EQ(UIRace::PlaceName({540, 900}, box, screen, placed), glm::vec2(540, 900));
    EXPECT_EQ(UIRace::PlaceName({540, 900}, box, screen, placed), glm::vec2(540, 960));
    EXPECT_EQ(UIRace::PlaceName({560, 930}, box, screen, placed), glm::vec2(560, 1020));
    // Names that do not meet stay where they were meant.
    placed.clear();
    EXPECT_EQ(UIRace::PlaceName({300, 900}, box, screen, placed), glm::vec2(300, 900));
    EXPECT_EQ(UIRace::PlaceName({700, 900}, box, screen, placed), glm::vec2(700, 900));
    EXPECT_EQ(UIRace::PlaceName({500, 700}, box, screen, placed), glm::vec2(500, 700));
    // A racer at the screen's edge (or beyond) keeps its whole name inside, 24 units from the side.
    placed.clear();
    EXPECT_EQ(UIRace::PlaceName({-400, 500}, box, screen, placed).x, 204);
    EXPECT_EQ(UIRace::PlaceName({1070, 500}, box, screen, placed).x, 876);
}

TEST(RaceHudTest, PlacesOneToThreePayGoldAndOtherPlacesNothing) {
    Engine engine;  // no game manager in it: nothing is credited
    struct Case {
        int rank, gold;
    } cases[] = {{1, 400}, {2, 200}, {3, 100}, {0, 0}, {4, 0}};
    for (const Case& c : cases) {
        const auto rewards = UIRace::GetRaceAward(c.rank);
        if (c.gold == 0) {
            EXPECT_TRUE(rewards.empty()) << "place " << c.rank;
            continue;
        }
        ASSERT_EQ(rewards.size(), 1u) << "place " << c.rank;
        EXPECT_EQ(rewards[0].id, 0);
        EXPECT_EQ(rewards[0].count, c.gold);
    }
}

// A HUD with no race: its countdown images, energy bar group and sprint button.
class HudTimingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Node* root = Node::Create("RaceHud");
        root->AddComponent<RectTransform>();
        hud = root->AddComponent<UIRace>();
        for (int n = 0; n < 4; ++n) {
            Node* img = Node::Create("CountDown" + std::to_string(n), root);
            img->AddComponent<RectTransform>();
            hud->countDownImg.emplace_back(img);
        }
        Node* energy = Node::Create("Energy", root);
        energy->AddComponent<RectTransform>();
        group = energy->AddComponent<CanvasGroup>();
        hud->energyRoot = group;
        Node* bar = Node::Create("EnergyBar", energy);
        bar->AddComponent<RectTransform>();
        hud->energyBar = bar->AddComponent<Image>();
        Node* sprint = Node::Create("BtnSprint", root);
        sprint->AddComponent<RectTransform>();
        hud->btnSprint = sprint->AddComponent<Button>();
        Node* line = Node::Create("SprintLine", root);
        Node* fx = Node::Create("fx", line);
        auto* sl = line->AddComponent<SprintLine>();
        sl->fx = fx;
        engine.RunFrame(kFrame);
    }
    bool Shown(int n) const { return hud->countDownImg[static_cast<size_t>(n)]->ActiveSelf(); }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5); ++i) engine.RunFrame(kFrame);
    }
    Engine engine;
    UIRace* hud = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(HudTimingTest, EachCountShowsItsImageAndTheStartSignalGoesASecondLater) {
    for (int n = 0; n < 4; ++n) EXPECT_FALSE(Shown(n));
    for (int n : {3, 2, 1}) {
        hud->OnCountDown(n);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(k), k == n) << "count " << n << ", image " << k;
        Run(1.0);
        EXPECT_TRUE(Shown(n)) << "a count stays until the next one";
    }
    hud->OnCountDown(0);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    Run(0.9);
    EXPECT_TRUE(Shown(0));
    Run(0.2);
    EXPECT_FALSE(Shown(0));
}

TEST_F(HudTimingTest, TheEndOfASprintFadesTheEnergyBarOutAndBackToExactlyOne) {
    SprintLine::Show();
    EXPECT_TRUE(SprintLine::IsShown());
    hud->OnEnergyReset(2.0f);
    EXPECT_FALSE(SprintLine::IsShown());
    EXPECT_FLOAT_EQ(hud->energyBar->FillAmount(), 0.4f);
    EXPECT_FALSE(hud->btnSprint->GetNode()->ActiveSelf());  // not full: the bar stays
    Run(0.5);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.05f);
    Run(0.6);  // out after 1 s, then away for half a second
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    Run(0.35);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    Run(0.6);
    EXPECT_GT(group->Alpha(), 0.2f);
    EXPECT_LT(group->Alpha(), 0.8f);
    Run(0.7);
    EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(HudTimingTest, FullEnergyOffersTheSprintButtonInPlaceOfTheBar) {
    hud->OnEnergyChanged(4.0f, 4.99f);
    EXPECT_FALSE(hud->btnSprint->GetNode()->ActiveSelf());
    EXPECT_TRUE(group->GetNode()->ActiveSelf());
    hud->OnEnergyChanged(4.99f, 5.0f);
    EXPECT_TRUE(hud->btnSprint->GetNode()->ActiveSelf());
    EXPECT_FALSE(group->GetNode()->ActiveSelf());
    hud->ShowSprintButton(false);
    EXPECT_FALSE(hud->btnSprint->GetNode()->ActiveSelf());
    EXPECT_TRUE(group->GetNode()->ActiveSelf());
}

TEST(SprintLineTest, ShowAndHideNeedAnInstance) {
    Engine engine;
    SprintLine::Show();  // nothing to show: no effect, no crash
    EXPECT_FALSE(SprintLine::IsShown());
    Node* line = Node::Create("SprintLine");
    Node* fx = Node::Create("fx", line);
    line->AddComponent<SprintLine>()->fx = fx;
    engine.RunFrame(kFrame);
    EXPECT_FALSE(fx->ActiveSelf());
    SprintLine::Show();
    EXPECT_TRUE(fx->ActiveSelf());
    SprintLine::Hide();
    EXPECT_FALSE(fx->ActiveSelf());
    engine.DestroyImmediate(line);
    SprintLine::Show();
    EXPECT_FALSE(SprintLine::IsShown());
}

}  // namespace
