// The race track as the scene shows it, against the course the racers collide
// with: the sections of a laid-out race track, the looks standing exactly
// where their items are, a shorter track after a longer one, the random mode
// recycling the passed section to the front with the course's next section
// (by the player's racer running into the section triggers, never by an
// opponent), and the looks of the moving obstacles and the taken beans.
#include <cmath>

#include "platform/core/Random.h"
#include "core/GameManager.h"
#include "race/TrackNextTrigger.h"
#include "race/RaceItemLook.h"
#include "run/track/ItemSlot.h"
#include "platform/data/Resources.h"
#include "tests/race/RaceSceneFixture.h"

using namespace race_test;

namespace {

int TrackIndexOf(const TrackController& t, int id) {
    for (int i = 0; i < t.TrackCount(); ++i)
        if (t.Library().Tracks()[static_cast<size_t>(i)].id == id) return i;
    return -1;
}

int RandomTrackIndex(const TrackController& t) {
    for (int i = 0; i < t.TrackCount(); ++i)
        if (t.Library().Tracks()[static_cast<size_t>(i)].isRandom) return i;
    return -1;
}

// Every course item whose section is laid out has a look at the item's place,
// the right way up and at the item's size; returns how many were checked.
int ExpectLooksWhereItemsAre(const TrackController& t) {
    int checked = 0;
    const RaceCourse& c = t.Course();
    for (size_t i = 0; i < c.items.size(); ++i) {
        const RaceCourseItem& it = c.items[i];
        Node* look = t.ItemLook(static_cast<int>(i));
        const bool laidOut = [&] {
            for (const auto& s : t.trackSections)
                if (s.Get() && s->Slot() == it.section) return true;
            return false;
        }();
        if (!laidOut) {
            EXPECT_EQ(look, nullptr) << "item " << i;
            continue;
        }
        if (!look) {
            ADD_FAILURE() << "item " << i << " (" << it.source->model << ") has no look";
            continue;
        }
        const glm::vec3 p = look->Position();
        EXPECT_FLOAT_EQ(p.z, it.z) << "item " << i;
        EXPECT_FLOAT_EQ(p.y, it.y) << "item " << i;
        if (it.mover < 0) {
            EXPECT_FLOAT_EQ(p.x, it.x) << "item " << i;
        }
        ++checked;
    }
    return checked;
}

}  // namespace

TEST_F(RaceSceneTest, ARaceTrackLaysItsSectionsInOrderWithEveryItemsLookWhereTheRacersMeetIt) {
    const int index = TrackIndexOf(*track, 2);
    ASSERT_GE(index, 0);
    track->BuildRaceTrack(index, 0);
    const RaceTrackPattern& t = *track->CurrentTrack();
    ASSERT_EQ(track->trackSections.size(), t.pattern.size());
    for (size_t k = 0; k < t.pattern.size(); ++k) {
        TrackSection* s = track->trackSections[k].Get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetNode()->Name(), "Track" + std::to_string(k));
        EXPECT_FLOAT_EQ(s->GetNode()->Position().z, 64.0f * static_cast<float>(k));
        ASSERT_NE(s->trackPattern, nullptr);
        EXPECT_EQ(s->trackPattern->id, t.pattern[k]) << "section " << k;
        EXPECT_NE(s->buildingPattern, nullptr) << "section " << k << " has no scenery";
        // The start line only on the first slot.
        EXPECT_EQ(s->GetNode()->FindChild("Start")->ActiveSelf(), k == 0);
    }
    EXPECT_EQ(ExpectLooksWhereItemsAre(*track), static_cast<int>(track->Course().items.size()));
    EXPECT_EQ(track->nextIndex, static_cast<int>(t.pattern.size()) - 1);
}

TEST_F(RaceSceneTest, AShorterTrackAfterALongerOneKeepsTheSurplusSectionsAfterItsLastSection) {
    track->BuildRaceTrack(TrackIndexOf(*track, 2), 0);  // 8 sections
    const TrackPatternData* lastOfLong = track->trackSections.back()->trackPattern;
    Frames(1);
    track->BuildRaceTrack(TrackIndexOf(*track, 1), 0);  // 6 sections
    const RaceTrackPattern& shorter = *track->CurrentTrack();
    ASSERT_EQ(track->trackSections.size(), 8u);
    for (size_t k = 0; k < track->trackSections.size(); ++k)
        EXPECT_FLOAT_EQ(track->trackSections[k]->GetNode()->Position().z, 64.0f * static_cast<float>(k));
    for (size_t k = 0; k < shorter.pattern.size(); ++k)
        EXPECT_EQ(track->trackSections[k]->trackPattern->id, shorter.pattern[k]);
    EXPECT_EQ(track->trackSections.back()->trackPattern, lastOfLong);
    // The course of the shorter track is shown whole; nothing of it maps past its end.
    EXPECT_EQ(ExpectLooksWhereItemsAre(*track), static_cast<int>(track->Course().items.size()));
}

TEST_F(RaceSceneTest, RandomModeKeepsFourSectionsAndRecyclesThePassedOneWithTheCoursesNextSection) {
    const int index = RandomTrackIndex(*track);
    ASSERT_GE(index, 0);
    track->BuildRaceTrack(index, 42);
    const RaceCourse& c = track->Course();
    ASSERT_TRUE(c.isRandom);
    ASSERT_GT(c.sections.size(), 4u);
    ASSERT_EQ(track->trackSections.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(track->trackSections[static_cast<size_t>(k)]->trackPattern, c.sections[static_cast<size_t>(k)]);
    TrackSection* first = track->trackSections.front().Get();
    track->NextTrack();
    // The section at z = 0 went to z = 256 and shows the course's fifth section.
    EXPECT_EQ(track->trackSections.back().Get(), first);
    EXPECT_FLOAT_EQ(first->GetNode()->Position().z, 256.0f);
    EXPECT_EQ(first->trackPattern, c.sections[4]);
    EXPECT_FALSE(first->GetNode()->FindChild("Start")->ActiveSelf());
    for (int n = 0; n < 6; ++n) track->NextTrack();
    // Gap-free and without overlap; past the course's end the road is empty.
    for (size_t k = 0; k < track->trackSections.size(); ++k) {
        const int slot = track->nextIndex - 3 + static_cast<int>(k);
        TrackSection* s = track->trackSections[k].Get();
        EXPECT_EQ(s->Slot(), slot);
        EXPECT_EQ(s->trackPattern, static_cast<size_t>(slot) < c.sections.size() ? c.sections[static_cast<size_t>(slot)] : nullptr);
    }
    Frames(1);
    ExpectLooksWhereItemsAre(*track);
}

TEST_F(RaceSceneTest, RandomCoursesDependOnTheSeedAloneAndALaidOutTrackNeverRecycles) {
    const int index = RandomTrackIndex(*track);
    track->BuildRaceTrack(index, 7);
    const auto a = track->Course().sections;
    track->BuildRaceTrack(index, 7);
    EXPECT_EQ(track->Course().sections, a);
    track->BuildRaceTrack(TrackIndexOf(*track, 1), 7);
    const float z0 = track->trackSections.front()->GetNode()->Position().z;
    track->NextTrack();
    EXPECT_FLOAT_EQ(track->trackSections.front()->GetNode()->Position().z, z0);
    EXPECT_EQ(track->nextIndex, 5);
}

TEST_F(RaceSceneTest, ThePlayersRacerRunningThroughTheTriggersKeepsTheSectionsAheadOfIt) {
    track->BuildRaceTrack(RandomTrackIndex(*track), 3);
    const RaceCourse& course = track->Course();
    RacePlayer* player = MakeRacer(course, true);
    Start(course, {player});
    int recycled = 0;
    int lastNext = track->nextIndex;
    // Until the finish: the road always reaches from behind the camera to well
    // ahead of the racer, with no section missing in between.
    while (!player->Sim().IsFinished() && recycled < 40) {
        RaceFrame();
        if (track->nextIndex != lastNext) ++recycled, lastNext = track->nextIndex;
        const float z = player->Sim().State().z;
        float from = 1e9f, to = -1e9f;
        for (const auto& s : track->trackSections) {
            from = std::min(from, s->GetNode()->Position().z);
            to = std::max(to, s->GetNode()->Position().z + 64.0f);
        }
        ASSERT_EQ(to - from, 64.0f * static_cast<float>(track->trackSections.size())) << "a gap at z " << z;
        if (z > 12.0f) {
            ASSERT_LE(from, z - 5.5f) << "no road under the camera at z " << z;
        }
        ASSERT_GE(to, z + 64.0f) << "the road ends close ahead at z " << z;
    }
    EXPECT_TRUE(player->Sim().IsFinished());
    // One recycle per section entered after the first (the finish stands in the last).
    EXPECT_EQ(recycled, static_cast<int>(course.sections.size()) - 1);
}

TEST_F(RaceSceneTest, AnOpponentRunningThroughTheTriggersRecyclesNothing) {
    track->BuildRaceTrack(RandomTrackIndex(*track), 3);
    RacePlayer* opponent = MakeRacer(track->Course(), false);
    Start(track->Course(), {opponent});
    RaceUntil([&] { return opponent->Sim().State().z > 200.0f; }, 2000);
    EXPECT_GT(opponent->Sim().State().z, 200.0f);
    EXPECT_EQ(track->nextIndex, 3);
}

TEST_F(RaceSceneTest, MoversFollowTheirRaceFramesAndABeanThePlayerTookIsGoneOnlyForThePlayer) {
    track->BuildRaceTrack(TrackIndexOf(*track, 1), 0);
    const RaceCourse& course = track->Course();
    ASSERT_GT(course.moverCount, 0);
    RacePlayer* player = MakeRacer(course, true);
    Start(course, {player});
    for (int i = 0; i < 30; ++i) RaceFrame();
    for (size_t i = 0; i < course.items.size(); ++i) {
        const RaceCourseItem& it = course.items[i];
        if (it.mover < 0) continue;
        Node* look = track->ItemLook(static_cast<int>(i));
        ASSERT_NE(look, nullptr);
        EXPECT_FLOAT_EQ(look->Position().x, world.MoverX()[it.mover]);
        EXPECT_NE(world.MoverX()[it.mover], it.x) << "the mover has not moved";
    }
    // The first section starts with beans down the middle lane, where the racer runs.
    RaceUntil([&] { return player->Sim().State().z > 30.0f; });
    int taken = 0;
    for (size_t i = 0; i < course.items.size(); ++i) {
        if (course.items[i].kind != RaceItemKind::EnergyBean || !player->Sim().ItemHidden(static_cast<int>(i))) continue;
        ++taken;
        Node* look = track->ItemLook(static_cast<int>(i));
        ASSERT_NE(look, nullptr);
        EXPECT_FALSE(look->ActiveSelf());
    }
    EXPECT_GT(taken, 0);
}

TEST_F(RaceSceneTest, RandomPicksFollowTheRunSpeedAndAThemeSwitchKeepsTheSectionUnderTheRunner) {
    auto* gm = Node::Create("GameManager")->AddComponent<GameManager>();
    Frames(1);
    // The race's patterns are drawn at speeds 0 to 100.
    gm->speed = 8.0f;
    EXPECT_NE(track->GetThemeTrackRandom(Theme::Race), nullptr);
    gm->speed = 101.0f;
    EXPECT_EQ(track->GetThemeTrackRandom(Theme::Race), nullptr);
    EXPECT_EQ(track->GetThemeTrackRandom(Theme::Candy), nullptr) << "a theme without race patterns";
    EXPECT_EQ(track->GetThemeTrackByIndex(Theme::Race, 99), nullptr);
    ASSERT_NE(track->GetThemeTrackStart(Theme::Race), nullptr);
    EXPECT_TRUE(track->GetThemeTrackStart(Theme::Race)->isStart);
    EXPECT_TRUE(track->GetThemeTrackEnd(Theme::Race)->isEnd);
    EXPECT_EQ(track->GetTrackById(7)->name, "RaceTrack07");
    EXPECT_EQ(track->GetTrackById(42), nullptr);

    gm->speed = 8.0f;
    track->BuildRaceTrack(TrackIndexOf(*track, 2), 0);
    const TrackPatternData* under = track->trackSections.front()->trackPattern;
    track->SwitchTrackTheme(static_cast<int>(Theme::Race));
    EXPECT_EQ(track->trackSections[0]->trackPattern, under);
    EXPECT_EQ(track->trackSections[1]->trackPattern, track->GetThemeTrackStart(Theme::Race));
    for (size_t k = 2; k < track->trackSections.size(); ++k) EXPECT_NE(track->trackSections[k]->trackPattern, nullptr);
}

TEST_F(RaceSceneTest, LoadItemFillsEverySlotUnderTheTrackOnceAndClearItemEmptiesThem) {
    // A pattern being put together under the track: a filled slot deep down,
    // an inactive one, an empty one with a stale copy, and a plain child.
    const engine::AssetRef<engine::Template> wall(
        "Pattern/Race/Item/03_Wall", engine::Resources::Instance().LoadTemplate("Pattern/Race/Item/03_Wall"));
    ASSERT_TRUE(wall);
    Node* pattern = Node::Create("Pattern", track->GetNode());
    Node* row = Node::Create("Row", pattern);
    auto* deep = Node::Create("slot", row)->AddComponent<ItemSlot>();
    deep->item = wall;
    Node* hidden = Node::Create("slot", pattern);
    hidden->AddComponent<ItemSlot>()->item = wall;
    hidden->SetActive(false);
    Node* empty = Node::Create("slot", pattern);
    empty->AddComponent<ItemSlot>();
    Node::Create("stale", empty);
    Node* plain = Node::Create("Keep", Node::Create("Plain", pattern));

    for (int pass = 0; pass < 2; ++pass) {
        track->LoadItem();
        Frames(1);
        ASSERT_EQ(deep->GetNode()->ChildCount(), 1u) << "pass " << pass;
        EXPECT_NE(deep->GetNode()->Child(0)->GetComponent<RaceItemLook>(), nullptr) << "a copy of the wall";
        EXPECT_EQ(hidden->ChildCount(), 1u) << "inactive slots load too";
        EXPECT_EQ(empty->ChildCount(), 0u) << "a slot with no item holds nothing";
    }
    track->ClearItem();
    Frames(1);
    EXPECT_EQ(deep->GetNode()->ChildCount(), 0u);
    EXPECT_EQ(hidden->ChildCount(), 0u);
    EXPECT_EQ(plain->Parent()->ChildCount(), 1u) << "only slots are cleared";
}
