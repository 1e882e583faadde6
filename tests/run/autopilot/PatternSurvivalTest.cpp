// Every item pattern of both themes can be survived at the lowest and the
// highest speed of every bag that draws it: the autopilot runs each pattern
// alone (every floor gets it) at a fixed speed over three floors of it.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "tests/run/autopilot/AutopilotFixture.h"

using namespace autopilot_test;
using engine::Node;

namespace {

struct SpeedBand {
    int first, last;  // pattern indexes
    float low, high;  // the lowest and highest speed the bag is drawn at
};
// 0..11 come from the low bag (8 to 10) and the middle bag (to 13); 12..23 from
// the middle bag and the high bag's top; 24..35 from the high bag.
constexpr SpeedBand kBands[] = {{0, 11, 8.0f, 13.0f}, {12, 23, 10.0f, 15.0f}, {24, 35, 13.0f, 15.0f}};

// Runs pattern `index` at `speed` from a fresh reset until the runner is past
// three floors of it; returns an empty string, or what went wrong.
std::string RunPattern(PilotedGame& game, TestPattern& pin, int index, float speed) {
    pin.index = index;
    GameManager* gm = game.gm();
    gm->speed = speed;
    gm->OnReset();
    if (auto* frame = RunFrameWrapper::Current()) frame->runStep = false;
    game.pilot->Forget();
    PlayerController* runner = game.runner();
    // The pattern's floors start at 32; three of them end at 128.
    for (int frame = 0; frame < 3000; ++frame) {
        gm->speed = speed;
        game.engine.RunFrame(kFrame);
        if (gm->life <= 0.0f)
            return fmt::format("died at z {:.1f} x {:.2f}", runner->GetNode()->Position().z,
                               runner->GetNode()->Position().x);
        if (runner->GetNode()->Position().z > 132.0f) return {};
    }
    return "did not get through in 100 s";
}

void SurviveEveryPattern(int park) {
    PilotedGame game(7, park);
    ASSERT_TRUE(game.UntilRunning());
    Node* pinNode = Node::Create("TestPattern");
    TestPattern* pin = pinNode->AddComponent<TestPattern>();
    ASSERT_EQ(TestPattern::Instance(), pin);
    const int theme = PatternController::ThemeOfPark(park);
    std::vector<std::string> failures;
    for (const SpeedBand& band : kBands)
        for (int index = band.first; index <= band.last; ++index)
            for (float speed : {band.low, band.high}) {
                std::string why = RunPattern(game, *pin, index, speed);
                if (!why.empty())
                    failures.push_back(fmt::format("{} pattern {} at speed {}: {}",
                                                   PatternName(static_cast<PatternID>(theme)), index, speed,
                                                   why));
            }
    for (const std::string& f : failures)
        ADD_FAILURE() << f;
}

}  // namespace

TEST(PatternSurvivalTest, EveryCandyPatternIsSurvivableAtItsBagsSpeeds) {
    SurviveEveryPattern(0);
}

TEST(PatternSurvivalTest, EveryDuskCityPatternIsSurvivableAtItsBagsSpeeds) {
    SurviveEveryPattern(1);
}
