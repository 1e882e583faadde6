// What the runner meets: items tagged "Item" decide what their contact does;
// and outside runs, a tap that presses and releases over the model reaches the
// game manager's onPlayerClicked.
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "run/items/Item.h"
#include "tests/run/runner/RunnerFixture.h"

using namespace runner_test;

namespace {

struct CountingItem : Item {
    int gets = 0;
    void ItemGet() override { ++gets; }
};

class ContactAndTapTest : public RunnerTest {
  protected:
    CountingItem* PlaceItem(const char* tag, glm::vec3 at) {
        Node* n = Node::Create("Item");
        n->SetTag(tag);
        n->SetPosition(at);
        auto* box = n->AddComponent<engine::BoxCollider>();
        box->SetSize(glm::vec3(1.0f));
        box->SetIsTrigger(true);
        return n->AddComponent<CountingItem>();
    }
};

TEST_F(ContactAndTapTest, RunningIntoAnItemLetsTheItemAct) {
    StartRunPastStart();
    const float z = player->Position().z;
    CountingItem* coin = PlaceItem("Item", glm::vec3(0.0f, 0.6f, z + 3.0f));
    CountingItem* scenery = PlaceItem("Untagged", glm::vec3(0.0f, 0.6f, z + 3.5f));
    Frames(30);
    ASSERT_GT(player->Position().z, z + 5.0f);
    EXPECT_EQ(coin->gets, 1);
    EXPECT_EQ(scenery->gets, 0);
}

TEST_F(ContactAndTapTest, ATapOnTheModelRaisesPlayerClicked) {
    int clicks = 0;
    gm->onPlayerClicked.Add([&] { ++clicks; });
    Input().SetScreenSize(800, 600);
    Node* camera = CameraController::Instance().MainCamera();
    camera->AddComponent<engine::Camera>();
    camera->SetPosition(glm::vec3(0.0f, 0.9f, -4.0f));  // looking along +z at the model
    Frames(1);

    Input().QueueTap(Next(), glm::vec2(400, 300));  // the middle of the screen: the model
    Frames(3);
    EXPECT_EQ(clicks, 1);
    Input().QueueTap(Next(), glm::vec2(30, 570));  // a corner: nothing there
    Frames(3);
    EXPECT_EQ(clicks, 1);
    // Pressed on the model, released away from it: not a tap on the model.
    Input().QueueSwipe(Next(), glm::vec2(400, 300), glm::vec2(780, 300), 4);
    Frames(6);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
