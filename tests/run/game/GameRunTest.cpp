// The real game booted headless from its login scene into a run: minutes of
// play with scripted swipes create and destroy no node after loading, and the
// same seed plays the same run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/InputSystem.h"
#include "run/runner/PlayerController.h"
#include "run/track/PatternController.h"
#include "tests/harness/BootedGame.h"

using namespace engine;

namespace {

class GameRun {
  public:
    explicit GameRun(uint64_t seed)
        : game(test::BootedGame::Options{.seed = seed}), engine(game.GetEngine()) {
        game.Start();
    }

    // The scripted swipes do not look at the track: obstacles are swept away as
    // by the start-of-run invincibility, so the run goes on.
    bool UntilRunning() {
        if (!game.UntilRunning()) return false;
        GameManager::Instance()->playerCtrl->InvincibleForDistance(1.0e9f);
        return true;
    }

    // A swipe every 1.5 s, cycling through lane changes, a jump and a roll.
    void Play(int frames, std::vector<std::string>* trace) {
        static const glm::vec2 kDeltas[] = {{-200, 0}, {200, 0}, {0, 200}, {200, 0}, {0, -200}, {-200, 0}};
        for (int i = 0; i < frames; ++i) {
            if (i % 45 == 0) {
                glm::vec2 from(360, 640);
                InputSystem::Instance().QueueSwipe(engine.GetTime().frameCount + 1, from,
                                                   from + kDeltas[(i / 45) % 6], 4,
                                                   InputSystem::Pointer::Finger);
            }
            engine.RunFrame(test::BootedGame::kFrame);
            if (trace && i % 30 == 0) {
                PlayerController* p = GameManager::Instance()->playerCtrl.Get();
                glm::vec3 pos = p->GetNode()->Position();
                trace->push_back(std::to_string(i) + " " + std::to_string(pos.x) + " " +
                                 std::to_string(pos.y) + " " + std::to_string(pos.z) + " " +
                                 std::to_string(static_cast<int>(p->playerStatus)) + " " +
                                 std::to_string(PatternController::Instance()->posFloorLast.z));
            }
        }
    }

    test::BootedGame game;
    Engine& engine;
};

TEST(GameRunTest, MinutesOfPlayCreateAndDestroyNoNode) {
    GameRun run(7);
    ASSERT_TRUE(run.UntilRunning());
    run.Play(60, nullptr);  // the starter placement finishes over the first frames
    const uint64_t created = run.engine.NodesCreated();
    const uint64_t destroyed = run.engine.NodesDestroyed();
    const float zBefore = GameManager::Instance()->playerCtrl->GetNode()->Position().z;

    run.Play(3 * 60 * 30, nullptr);  // three minutes

    PlayerController* runner = GameManager::Instance()->playerCtrl.Get();
    EXPECT_EQ(run.engine.NodesCreated(), created);
    EXPECT_EQ(run.engine.NodesDestroyed(), destroyed);
    EXPECT_GT(runner->GetNode()->Position().z,
              zBefore + 8.0f * 170.0f);                         // it ran at speed 8 or more the whole time
    EXPECT_NEAR(runner->GetNode()->Position().y, 0.0f, 0.05f);  // on the road, not fallen through
    // The track kept ahead of the runner: the next floor's place is beyond it.
    EXPECT_GT(PatternController::Instance()->posFloorLast.z, runner->GetNode()->Position().z + 64.0f);
}

TEST(GameRunTest, SameSeedPlaysTheSameRun) {
    std::vector<std::string> a, b;
    {
        GameRun run(11);
        ASSERT_TRUE(run.UntilRunning());
        run.Play(600, &a);
    }
    {
        GameRun run(11);
        ASSERT_TRUE(run.UntilRunning());
        run.Play(600, &b);
    }
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a, b);
}

}  // namespace
