// ItemSlot, the authoring slot of pattern templates: it holds one copy of its item.
#include "platform/core/Scene.h"
#include "run/track/ItemSlot.h"
#include "tests/run/track/TrackFixture.h"

using namespace track_test;

namespace {

class ItemSlotTest : public TrackFixture {
  protected:
    void SetUp() override {
        resources().SetRoot(std::filesystem::path(RUNNER_SOURCE_DIR) / "tests/run/track/fixtures");
    }
    static engine::AssetRef<engine::Template> Asset(const char* path) {
        return {path, resources().LoadTemplate(path)};
    }
};

TEST_F(ItemSlotTest, ImportReplacesTheSlotsCopyAtTheEndOfTheFrame) {
    Node* node = Node::Create("Slot");
    auto* slot = node->AddComponent<ItemSlot>();
    slot->ImportItem(Asset("Pattern/Candy/item/01_Crate"));
    EXPECT_TRUE(slot->isImport);
    ASSERT_EQ(node->ChildCount(), 1u);
    EXPECT_TRUE(node->Child(0)->GetComponent<Item>());

    slot->ImportItem(Asset("Pattern/Candy/Building/01_Block"));
    Frame();  // the old copy goes at the end of the frame
    ASSERT_EQ(node->ChildCount(), 1u);
    EXPECT_TRUE(node->Child(0)->GetComponent<Building>());

    slot->item.Reset();
    slot->Load();
    Frame();
    EXPECT_EQ(node->ChildCount(), 0u);
}

TEST_F(ItemSlotTest, ClearInASceneBeingBuiltRemovesAtOnce) {
    engine::Scene scene("Building");  // not live, as while a tool puts a pattern together
    Node* node = Node::CreateInScene(scene, "Slot");
    Node::Create("A", node);
    Node::Create("B", node);
    auto* slot = node->AddComponent<ItemSlot>();
    slot->Clear();
    EXPECT_EQ(node->ChildCount(), 0u);
}

}  // namespace
