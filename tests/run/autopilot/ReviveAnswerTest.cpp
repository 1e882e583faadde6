// The autopilot's answer to the revive offer, through the real input path: a
// tap on the offer's button as a player's finger would make it.
#include "online/DesktopHost.h"
#include "online/SDKManagerCopy.h"
#include "run/frames/ResultFrameWrapper.h"
#include "run/frames/RunFrameWrapper.h"
#include "tests/run/autopilot/AutopilotFixture.h"
#include "ui/GuiController.h"

using namespace autopilot_test;

namespace {

TEST(ReviveAnswerTest, ThePilotRevivesAsToldAndDeclinesWhatIsNotOpen) {
    struct Case {
        Autopilot::Revive revive;
        int diamonds;
        bool revived;
    } cases[] = {{Autopilot::Revive::Never, 100, false},
                 {Autopilot::Revive::Diamonds, 100, true},
                 {Autopilot::Revive::Diamonds, 5, false},  // the first revive costs 10
                 {Autopilot::Revive::Advert, 0, true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n++));
        PilotedGame game(21, 0);
        // The desktop host answers at once; its test advert lasts a second.
        ASSERT_EQ(DesktopHost::Set("delay", "0"), "");
        ASSERT_EQ(DesktopHost::Set("ad-seconds", "1"), "");
        SDKManagerCopy::Instance()->StartBridge(&DesktopHost::Instance());
        ASSERT_TRUE(game.UntilRunning());
        game.pilot->revive = c.revive;
        GameManager* gm = game.gm();
        gm->SetTotalDiamond(c.diamonds);
        game.Frames(30);
        gm->life = 0.0f;
        bool revived = false, over = false;
        for (int i = 0; i < 400 && !revived && !over; ++i) {
            game.Frames(1);
            revived = gm->life > 0.0f;
            over = GuiController::Instance().CurFrameID() == GuiFrameID::ResultFrameWrapper;
        }
        EXPECT_EQ(revived, c.revived);
        EXPECT_EQ(over, !c.revived) << "declined, the run ends in the result frame";
        EXPECT_EQ(game.pilot->revives, c.revived ? 1 : 0);
        if (c.revive == Autopilot::Revive::Diamonds && c.revived) {
            EXPECT_EQ(gm->TotalDiamond(), c.diamonds - 10);
        }
    }
}

}  // namespace
