// The presentation utilities: name lookups over a subtree (inactive nodes
// included, "Can not find :" when nothing is found), the element index with its
// duplicate rule, bones onto a skeleton, the swipe angle, the list shuffle,
// clearing children and the material switches.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CommonTool.h"
#include "ui/ListExtensions.h"
#include "ui/MaterialExtensions.h"
#include "ui/TransformExtensions.h"

using namespace engine;

namespace {

// Builds a small node tree afresh for each test and runs the static helpers of CommonTool and the
// extension classes on it. What the helpers return is compared with the node pointers kept in the
// fixture, while what they log lands in logs and is counted by text. The tests that do not need
// the tree make their own nodes, lists or material and use the fixture for the engine and its log
// capture. Counts run over the whole test, so a check of a log count also covers the calls before
// it.
class CommonToolTest : public ::testing::Test {
  protected:
    // The capture keeps the text of each line and ignores its first argument, so tests match on
    // wording alone.
    CommonToolTest() {
        Log::SetVerbose(true);
        Log::SetCapture([this](auto, const std::string& l) { logs.push_back(l); });
        // Frame
        //   Title (Text)
        //   Hidden (inactive)
        //     HiddenButton (Image)
        //   Panel
        //     Title (Image)      a second "Title"
        //     QuestionMark, QuestionMark
        root = Node::Create("Frame");
        title = Node::Create("Title", root);
        title->AddComponent<Text>();
        hidden = Node::Create("Hidden", root);
        hiddenButton = Node::Create("HiddenButton", hidden);
        hiddenButton->AddComponent<Image>();
        // Switched off after its child is in place, so HiddenButton sits under an inactive parent
        // and is reachable only by a search that does not skip inactive nodes.
        hidden->SetActive(false);
        panel = Node::Create("Panel", root);
        secondTitle = Node::Create("Title", panel);
        secondTitle->AddComponent<Image>();
        Node::Create("QuestionMark", panel);
        Node::Create("QuestionMark", panel);
    }
    // The capture holds this fixture's pointer, so it is removed here, while logs still exists;
    // members are destroyed only after this body has run.
    ~CommonToolTest() override {
        Log::SetCapture(nullptr);
        Log::SetVerbose(false);
    }
    // Counts lines that contain the text, not occurrences: a line holding it twice still adds 1.
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& l : logs)
            n += l.find(s) != std::string::npos;
        return n;
    }
    // Declared first, so it is built before the constructor body creates nodes and destroyed after
    // the other members.
    Engine engine;
    std::vector<std::string> logs;
    // Plain pointers that own nothing; after a test destroys part of the tree, the matching ones
    // must not be followed.
    Node *root, *title, *hidden, *hiddenButton, *panel, *secondTitle;
};

TEST_F(CommonToolTest, LookupsSearchTheWholeSubtreeInHierarchyOrder) {
    EXPECT_EQ(CommonTool::GetNodeByName(root, "Title"), title);
    EXPECT_EQ(CommonTool::GetNodeByName(root, "HiddenButton"), hiddenButton) << "inactive nodes count";
    EXPECT_EQ(CommonTool::GetNodeByName(root, "Frame"), root) << "the root itself counts";
    EXPECT_EQ(CommonTool::GetNodeContainsName(root, "Button"), hiddenButton);
    EXPECT_EQ(CommonTool::GetNodesContainName(root, "Title"), (std::vector<Node*>{title, secondTitle}));
    EXPECT_EQ(CommonTool::GetComponentByName<Image>(root, "HiddenButton"),
              hiddenButton->GetComponent<Image>());
    // The first "Title" also contains "Tit" but carries a Text, so the search has to go on to the
    // one under Panel.
    EXPECT_EQ(CommonTool::GetComponentContainsName<Image>(root, "Tit"), secondTitle->GetComponent<Image>())
        << "the first node whose name contains it and has the component";
    // Title, Hidden, HiddenButton, the second Title and both QuestionMark nodes contain an "i"; of
    // these just HiddenButton and the second Title have an Image, hence 2.
    EXPECT_EQ(CommonTool::GetComponentsContainName<Image>(root, "i").size(), 2u);
    EXPECT_EQ(CommonTool::GetParentByName(secondTitle, "Frame"), root);
    // Everything up to here was found, so the count starts from 0 for the misses below.
    EXPECT_EQ(Count("Can not find :"), 0);
    EXPECT_EQ(CommonTool::GetParentByName(secondTitle, "Title"), nullptr) << "the node itself is no ancestor";
    EXPECT_EQ(CommonTool::GetNodeByName(nullptr, "Title"), nullptr);
    EXPECT_EQ(CommonTool::GetNodeByName(root, "Nothing"), nullptr);
    EXPECT_EQ(CommonTool::GetComponentByName<Text>(root, "Panel"), nullptr);
    EXPECT_EQ(CommonTool::GetNodesContainName(root, "zzz").size(), 0u);
    // The five misses are the parent "Title", the null root, "Nothing", the Text on Panel and the
    // empty "zzz" list. A null root and an empty list are therefore logged like any other miss.
    EXPECT_EQ(Count("Can not find :"), 5);
    EXPECT_EQ(Count("Can not find :Nothing"), 1);
}

TEST_F(CommonToolTest, TheIndexKeepsTheFirstOfARepeatedNameAndLogsTheRest) {
    const CommonTool::NodeDict dict = CommonTool::InitNodeDict(root);
    EXPECT_EQ(dict.at("Title"), title);
    EXPECT_EQ(dict.at("HiddenButton"), hiddenButton);
    // The tree has eight nodes; the second Title and the second QuestionMark add no entry, which
    // leaves 6.
    EXPECT_EQ(dict.size(), 6u);  // Frame, Title, Hidden, HiddenButton, Panel, QuestionMark
    EXPECT_EQ(Count("duplicate element name: Title"), 1);
    // The repeat is still dropped from the index, it is just not reported.
    EXPECT_EQ(Count("QuestionMark"), 0) << "names with Question are not logged";
}

TEST_F(CommonToolTest, BonesMoveOntoTheSkeletonByName) {
    Node* skeleton = Node::Create("Hips");
    Node* spine = Node::Create("Spine", skeleton);
    Node* head = Node::Create("Head", spine);
    Node* inactiveArm = Node::Create("Arm", skeleton);
    inactiveArm->SetActive(false);
    // A separate tree with the same bone names, standing for a mesh that brings its own bones;
    // Tail has no partner in the skeleton.
    Node* meshBones = Node::Create("MeshBones");
    Node* ownSpine = Node::Create("Spine", meshBones);
    Node* ownHead = Node::Create("Head", meshBones);
    Node* ownArm = Node::Create("Arm", meshBones);
    Node* ownTail = Node::Create("Tail", meshBones);
    // The slots cover one case each: two bones with a match, an empty entry, a match that is
    // inactive, and a name the skeleton lacks. The positions must not shift, because the checks
    // below go by index.
    std::vector<Ref<Node>> bones{ownSpine, ownHead, Ref<Node>(), ownArm, ownTail};
    CommonTool::ApplyBones(bones, nullptr);
    EXPECT_EQ(bones[0].Get(), ownSpine) << "no root bone: nothing changes";
    CommonTool::ApplyBones(bones, skeleton);
    EXPECT_EQ(bones[0].Get(), spine);
    EXPECT_EQ(bones[1].Get(), head);
    EXPECT_EQ(bones[2].Get(), nullptr) << "empty entries stay empty";
    EXPECT_EQ(bones[3].Get(), ownArm) << "inactive skeleton bones are not taken";
    EXPECT_EQ(bones[4].Get(), ownTail) << "a bone the skeleton lacks stays";
    // This second Head hangs directly under Hips, after Spine, so the one below Spine comes first
    // in hierarchy order.
    Node::Create("Head", skeleton);
    CommonTool::ApplyBones(bones, skeleton);
    // The skeleton had no repeated names in the earlier calls, so this single line comes from the
    // last one.
    EXPECT_EQ(Count("bone existHead"), 1);
    EXPECT_EQ(bones[1].Get(), head) << "the first of a repeated name";
}

TEST_F(CommonToolTest, TheSwipeAngleGoesCounterClockwiseFromPlusX) {
    struct Case {
        float dx, dy, angle;
    };
    // No movement has no direction and gives -1, which cannot be mistaken for an angle because the
    // others here start at 0. Below the x axis the angle keeps growing instead of turning
    // negative: (-1, -1) is 225, not -135. The length of the swipe does not matter, so (3, 4)
    // gives atan(4/3), about 53.13.
    for (const Case& c : {Case{0, 0, -1}, Case{1, 0, 0}, Case{1, 1, 45}, Case{0, 1, 90}, Case{-1, 1, 135},
                          Case{-1, 0, 180}, Case{-1, -1, 225}, Case{0, -1, 270}, Case{1, -1, 315},
                          Case{3, 4, 53.1301f}, Case{-200, 10, 177.1376f}})
        EXPECT_NEAR(CommonTool::GetAngle(c.dx, c.dy), c.angle, 1e-3f) << c.dx << ", " << c.dy;
}

TEST_F(CommonToolTest, ShufflingDrawsFromTheEngineGeneratorAndKeepsTheElements) {
    std::vector<int> one{7};
    Random::InitState(5);
    // Draws from a copy, so the engine's generator does not advance. If the shuffle below drew
    // anything, the real generator would be a step ahead and its next value would differ from this
    // one.
    const float before = Pcg32(Random::Generator()).Value();
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(Random::Generator().Value(), before) << "a list of one draws nothing";
    std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, b = a;
    Random::InitState(42);
    ListExtensions::Shuffle(a);
    // Seeded again because the first shuffle moved the generator on; without this the two lists
    // would be shuffled from different states.
    Random::InitState(42);
    ListExtensions::Shuffle(b);
    EXPECT_EQ(a, b) << "same seed, same order";
    // Sorting the result back to 0 to 9 shows that no element was lost or doubled.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The seed is fixed, so this gives the same result on each run and does not depend on luck.
    EXPECT_NE(a, sorted);
}

TEST_F(CommonToolTest, ChildrenAreDestroyedAtTheEndOfTheFrameOrAtOnce) {
    // Panel holds the second Title and two QuestionMark nodes. They stay attached until the frame
    // has run, so code that counts children right after this call still sees all 3.
    TransformExtensions::DestroyAllChildren(panel);
    EXPECT_EQ(panel->ChildCount(), 3u) << "deferred";
    engine.RunFrame(1.0 / 30);
    EXPECT_EQ(panel->ChildCount(), 0u);
    // No frame is run after this one: Title, Hidden and Panel have to be gone when the call
    // returns.
    TransformExtensions::DestroyAllChildrenImmediate(root);
    EXPECT_EQ(root->ChildCount(), 0u);
}

TEST_F(CommonToolTest, MaterialSwitchesSetBlendDepthKeywordsAndQueue) {
    Material m;
    MaterialExtensions::RenderingModeTransparent1(m);
    EXPECT_EQ(m.GetFloat("_SrcBlend"), 1.0f);
    EXPECT_EQ(m.GetFloat("_DstBlend"), 10.0f);
    EXPECT_EQ(m.GetFloat("_ZWrite"), 1.0f);
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.RawRenderQueue(), 3000);
    // Applied to the same material on purpose. The switch has to undo what the transparent one
    // left: the destination blend goes from 10 to 0, the keyword goes off and the queue goes from
    // 3000 to -1.
    MaterialExtensions::RenderingModeOpaque(m);
    EXPECT_EQ(m.GetFloat("_DstBlend"), 0.0f);
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(m.RawRenderQueue(), -1);
}

}  // namespace
