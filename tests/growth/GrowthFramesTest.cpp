// The grow-up frame and the fitting room in the booted game, over the park:
// the panels, the role and the role camera's interface root end each slide
// where the two frames' layouts put them (and are on their way half-way);
// a press on a fitting-room icon is a tap below half a second and a tip
// above it, and no tap when it moved; equipment models give way to another
// part of their type only while the fitting room shows; the free draw is
// offered only where adverts are; pet 05 sparkles only in the middle; the
// main camera is off while either frame shows and on again after, the
// character's layers are hidden for exactly one frame on the way back, and the
// way back from the park's fitting room leads to the park frame; every
// equipment row and pet row shows its texts whole and clear of one another in
// both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "growth/EquipCheckItem.h"
#include "growth/EquipController.h"
#include "growth/EquipIconItem.h"
#include "growth/EquipItem.h"
#include "growth/EquipTipItem.h"
#include "growth/EquipTipWindow.h"
#include "growth/FittingRoomFrameWrapper.h"
#include "growth/GrowUpFrameWrapper.h"
#include "growth/PetController.h"
#include "growth/PetItem.h"
#include "online/SDKManagerCopy.h"
#include "park/PlaygroundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "run/camera/CameraController.h"
#include "run/runner/PlayerController.h"
#include "tests/harness/BootedGame.h"
#include "ui/CommonTool.h"
#include "ui/GuiController.h"

namespace {

using engine::Node;
using engine::test::BootedGame;

class GrowthFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        game.Start();
        ASSERT_TRUE(game.UntilRunning());
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        DateTime t{};
        ASSERT_TRUE(TimeController::MakeDateTime(2026, 8, 1, 12, 0, 0, t));
        TimeController::Instance().InitTime(t);
        gm->GoToPlayground(false);
        for (int i = 0; i < 200 && !gm->IsWrapperActive(GuiFrameID::MainFrameWrapper); ++i)
            game.RunFrames(1);
        ASSERT_TRUE(gm->IsWrapperActive(GuiFrameID::MainFrameWrapper));
        game.RunFrames(2);
    }
    void TearDown() override {
        if (SDKManagerCopy* sdk = SDKManagerCopy::Instance()) sdk->OpenAD = true;
    }

    Node* Frame() const {
        GuiFrameWrapper* f = gm->GetFrameWrapper();
        return f ? f->GetNode() : nullptr;
    }
    Node* Find(const std::string& name) const { return Frame() ? CommonTool::GetNodeByName(Frame(), name) : nullptr; }
    bool Shown(const std::string& name) const {
        Node* n = Find(name);
        return n && n->ActiveInHierarchy();
    }
    void Press(const std::string& name) {
        Node* n = Find(name);
        ASSERT_NE(n, nullptr) << name;
        auto* b = n->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << name;
        b->onClick.Raise();
    }
    // A finger down at the element's centre, up `frames` frames later (moved by `dx` pixels).
    void Hold(Node* n, int frames, float dx = 0.0f) {
        glm::vec2 c;
        ASSERT_TRUE(engine::EventSystem::ScreenCenterOf(n, c));
        auto& in = engine::InputSystem::Instance();
        const int64_t f = engine::Time::FrameCount();
        in.QueueTouch(f + 1, 0, engine::TouchPhase::Began, c);
        if (dx != 0.0f) in.QueueTouch(f + 1 + frames / 2, 0, engine::TouchPhase::Moved, c + glm::vec2(dx, 0));
        in.QueueTouch(f + 1 + frames, 0, engine::TouchPhase::Ended, c + glm::vec2(dx, 0));
    }
    // Opens a frame as the main menu's buttons do and lets its slide-in finish.
    void Open(GuiFrameID id, bool pets = false) {
        if (id == GuiFrameID::GrowUpFrameWrapper) {
            if (pets)
                GrowUpFrameWrapper::InitPet();
            else
                GrowUpFrameWrapper::InitEquip();
        }
        gm->SwitchWrapper(id);
        game.RunFrames(20);
        ASSERT_TRUE(gm->IsWrapperActive(id));
    }
    engine::Camera* MainCamera() const {
        Node* n = CameraController::Instance().MainCamera();
        return n ? n->GetComponent<engine::Camera>() : nullptr;
    }
    Node* GrowUpRole() const { return game.GetEngine().Scenes().FindWithTag("GrowUpRole"); }
    glm::vec2 Anchored(const std::string& name) const {
        Node* n = Find(name);
        auto* rt = n ? engine::RectTransform::Of(n) : nullptr;
        return rt ? rt->AnchoredPosition() : glm::vec2(1e9f);
    }
    Node* UiRoot() const {
        Node* cam = game.GetEngine().Scenes().FindWithTag("GrowUpRoleCamera");
        return cam ? CommonTool::GetNodeByName(cam, "GrowUpRoleUIRoot") : nullptr;
    }
    static void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    }

    mutable BootedGame game{BootedGame::Options{}};
    GameManager* gm = nullptr;
};

TEST_F(GrowthFrames, TheSlidesEndInEachFramesLayoutAndPassHalfWay) {
    Open(GuiFrameID::GrowUpFrameWrapper);
    // Settled in the grow-up layout: the role small and further back, the panels home.
    Node* role = GrowUpRole();
    ASSERT_NE(role, nullptr);
    ExpectNear(role->Position(), GrowUpFrameWrapper::posInGrowUp, "role in the grow-up frame");
    EXPECT_NEAR(role->LocalScale().x, GrowUpFrameWrapper::scaleInGrowUp, 1e-4f);
    ASSERT_NE(UiRoot(), nullptr);
    ExpectNear(UiRoot()->LocalPosition(), GrowUpFrameWrapper::uiRootInGrowUp, "interface root");
    const glm::vec2 title = Anchored("GrowUpTitle"), list = Anchored("GrowUpEquipScrollRect");
    const glm::vec2 btn3 = Anchored("GrowUpEquipBtn03"), btn4 = Anchored("GrowUpEquipBtn04");
    ASSERT_NE(title.y, 0.0f);
    ASSERT_NE(btn3.x, 0.0f);

    Press("GrowUpEquipBtn03");
    // Half-way (0.2 s of 0.4): everything is between its two places.
    game.RunFrames(6);
    ASSERT_TRUE(gm->IsWrapperActive(GuiFrameID::GrowUpFrameWrapper));
    EXPECT_LT(std::abs(Anchored("GrowUpTitle").y), std::abs(title.y) * 0.5f);
    EXPECT_LT(std::abs(Anchored("GrowUpEquipBtn03").x), std::abs(btn3.x) * 0.5f);
    EXPECT_GT(role->LocalScale().x, 0.75f);
    EXPECT_LT(role->LocalScale().x, 0.95f);
    // A second part-type tap on the way out changes nothing.
    Press("GrowUpEquipBtn05");
    game.RunFrames(8);
    ASSERT_TRUE(gm->IsWrapperActive(GuiFrameID::FittingRoomFrameWrapper));
    EXPECT_EQ(FittingRoomFrameWrapper::equipType, 2);
    EXPECT_EQ(GrowUpRole(), role) << "the fitting room takes over the same role";
    game.RunFrames(12);
    ExpectNear(role->Position(), FittingRoomFrameWrapper::posInFittingRoom, "role in the fitting room");
    EXPECT_NEAR(role->LocalScale().x, 1.0f, 1e-4f);
    ExpectNear(UiRoot()->LocalPosition(), GrowUpFrameWrapper::uiRootInFittingRoom, "interface root");
    auto* fr = dynamic_cast<FittingRoomFrameWrapper*>(gm->GetFrameWrapper());
    ASSERT_NE(fr, nullptr);
    EXPECT_EQ(fr->Page(), 2);
    EXPECT_FALSE(fr->IsSliding());
    // The fitting room's own panels are home (the left column inside the screen).
    const glm::vec2 left = Anchored("FittingRoomLeftToggles");
    EXPECT_GT(left.x, 0.0f) << "the left column is anchored at the left edge, inside it";

    Press("FittingRoomRoleSwitchBtn");
    game.RunFrames(4);
    // Sliding out: the left column is on its way past the edge.
    EXPECT_LT(Anchored("FittingRoomLeftToggles").x, left.x);
    game.RunFrames(10);
    ASSERT_TRUE(gm->IsWrapperActive(GuiFrameID::GrowUpFrameWrapper));
    game.RunFrames(15);
    ExpectNear(GrowUpRole()->Position(), GrowUpFrameWrapper::posInGrowUp, "role back in the grow-up frame");
    EXPECT_NEAR(GrowUpRole()->LocalScale().x, GrowUpFrameWrapper::scaleInGrowUp, 1e-4f);
    ExpectNear(UiRoot()->LocalPosition(), GrowUpFrameWrapper::uiRootInGrowUp, "interface root back");
    EXPECT_EQ(Anchored("GrowUpTitle"), title);
    EXPECT_EQ(Anchored("GrowUpEquipScrollRect"), list);
    EXPECT_EQ(Anchored("GrowUpEquipBtn04"), btn4);
}

TEST_F(GrowthFrames, AnIconPressIsATapBelowHalfASecondAndATipAbove) {
    // equipType 0: the hats; 103 is a hat with a skill and no suit (part tip), 101 of the blue suit.
    FittingRoomFrameWrapper::equipType = 0;
    Open(GuiFrameID::FittingRoomFrameWrapper);
    struct Case {
        int id;
        int frames;  // held, at 30 frames a second
        float dx;    // pixels moved sideways while held
        bool tap, tipShown;
        const char* tip;
    } cases[] = {
        {103, 2, 0, true, false, ""},
        {101, 13, 0, true, false, ""},                          // 0.43 s: still a tap
        {103, 20, 0, false, true, "FittingRoomEquipTip_Part"},  // 0.67 s: the tip, no try-on
        {101, 20, 0, false, true, "FittingRoomEquipTip_Suit"},
        {103, 4, 60, false, false, ""},   // moved well over 0.1 units: neither
        {101, 20, 60, false, false, ""},  // moved before the half second: no tip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " held " + std::to_string(c.frames) + " frames, moved " +
                     std::to_string(c.dx));
        gm->SetCurEquipID(-1);
        Node* icon = CommonTool::GetNodeByName(Find(std::to_string(c.id)), "Icon_");
        ASSERT_NE(icon, nullptr);
        Hold(icon, c.frames, c.dx);
        bool tipSeen = false;
        std::string tipKind;
        for (int f = 0; f <= c.frames + 1; ++f) {
            game.RunFrames(1);
            if (Shown("FittingRoomEquipTipBg")) {
                tipSeen = true;
                tipKind = Shown("FittingRoomEquipTip_Suit") ? "FittingRoomEquipTip_Suit" : "FittingRoomEquipTip_Part";
            }
        }
        game.RunFrames(2);
        EXPECT_EQ(tipSeen, c.tipShown);
        if (c.tipShown) {
            EXPECT_EQ(tipKind, c.tip);
        }
        EXPECT_FALSE(Shown("FittingRoomEquipTipBg")) << "released: the tip is gone";
        EXPECT_EQ(gm->CurEquipID(), c.tap ? c.id : -1);
        EXPECT_EQ(EquipIconItem::Pressed(), nullptr);
    }
    // The suit tip counts the suit's parts worn (none of the blue suit).
    Node* icon = CommonTool::GetNodeByName(Find("101"), "Icon_");
    Hold(icon, 30);
    game.RunFrames(20);
    ASSERT_TRUE(Shown("FittingRoomEquipTip_Suit"));
    auto* title = Find("FittingRoomEquipSuitName")->GetComponent<engine::Text>();
    EXPECT_NE(title->GetText().find("0/5"), std::string::npos) << title->GetText();
    game.RunFrames(15);
}

TEST_F(GrowthFrames, ADragFromAnIconScrollsThePageAndTriesNothingOn) {
    // The gloves: sixteen items, a page wider than the screen.
    FittingRoomFrameWrapper::equipType = 3;
    Open(GuiFrameID::FittingRoomFrameWrapper);
    Node* grid = Find("FittingRoomGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(grid)->SizeDelta().x, 16 * 270.0f - 20.0f);
    const float before = grid->Position().x;
    Node* icon = CommonTool::GetNodeByName(Find("401"), "Icon_");
    ASSERT_NE(icon, nullptr);
    glm::vec2 c;
    ASSERT_TRUE(engine::EventSystem::ScreenCenterOf(icon, c));
    gm->SetCurEquipID(-1);
    engine::InputSystem::Instance().QueueSwipe(engine::Time::FrameCount() + 1, c, c - glm::vec2(250.0f, 0.0f), 10);
    game.RunFrames(30);
    EXPECT_LT(grid->Position().x, before - 100.0f) << "the list followed the finger";
    EXPECT_EQ(gm->CurEquipID(), -1);
    EXPECT_FALSE(Shown("FittingRoomEquipTipBg"));
    EXPECT_EQ(EquipIconItem::Pressed(), nullptr);
}

TEST_F(GrowthFrames, ModelsGiveWayToAnotherPartOfTheirTypeOnlyInTheFittingRoom) {
    EquipCheckItem check;
    check.equipID = 301;
    EXPECT_TRUE(check.GivesWayTo(300));
    EXPECT_TRUE(check.GivesWayTo(307));
    EXPECT_FALSE(check.GivesWayTo(301));
    EXPECT_FALSE(check.GivesWayTo(201));
    EXPECT_FALSE(check.GivesWayTo(-1));

    // On the park's character while the main menu shows: a selection does nothing to it.
    Node* parkRole = gm->playerCtrl ? gm->playerCtrl->GetNode() : nullptr;
    ASSERT_NE(parkRole, nullptr);
    ASSERT_NE(CommonTool::GetNodeByName(parkRole, "Equip_300"), nullptr);
    gm->SetCurEquipID(302);
    game.RunFrames(2);
    EXPECT_NE(CommonTool::GetNodeByName(parkRole, "Equip_300"), nullptr);

    // In the fitting room the tried-on trousers replace the worn ones on its role.
    gm->SetCurEquipID(-1);
    FittingRoomFrameWrapper::equipType = 2;
    Open(GuiFrameID::FittingRoomFrameWrapper);
    Node* role = GrowUpRole();
    ASSERT_NE(role, nullptr);
    Node* icon = CommonTool::GetNodeByName(Find("302"), "Icon_");
    ASSERT_NE(icon, nullptr);
    Hold(icon, 1);
    game.RunFrames(4);
    EXPECT_EQ(gm->CurEquipID(), 302);
    EXPECT_EQ(CommonTool::GetNodeByName(role, "Equip_300"), nullptr);
    EXPECT_NE(CommonTool::GetNodeByName(role, "Equip_302"), nullptr);
    EXPECT_EQ(CommonTool::GetNodesContainName(role, "Equip_3").size(), 1u);
    // A model with its check and nobody else to take it off: the check does.
    EXPECT_EQ(CommonTool::GetNodeByName(parkRole, "Equip_300"), nullptr);
    EXPECT_NE(CommonTool::GetNodeByName(role, "Equip_100"), nullptr) << "other part types stay";
}

TEST_F(GrowthFrames, TheFreeDrawIsOfferedOnlyWhereAdvertsAre) {
    SDKManagerCopy* sdk = SDKManagerCopy::Instance();
    ASSERT_NE(sdk, nullptr);
    for (bool offered : {false, true}) {
        SCOPED_TRACE(offered ? "adverts" : "no adverts");
        sdk->OpenAD = offered;
        Open(GuiFrameID::GrowUpFrameWrapper, true);
        EXPECT_EQ(Shown("GrowUpPetFreeLotteryBtn"), offered);
        EXPECT_EQ(Shown("RedPoint"), offered) << "the free draw's mark goes with it";
        EXPECT_TRUE(Shown("GrowUpPetPayLotteryBtn"));
        Press("CloseGrowUp");
        game.RunFrames(3);
    }
}

TEST_F(GrowthFrames, Pet05SparklesOnlyInTheMiddle) {
    Open(GuiFrameID::GrowUpFrameWrapper, true);
    auto* frame = dynamic_cast<GrowUpFrameWrapper*>(gm->GetFrameWrapper());
    ASSERT_NE(frame, nullptr);
    auto sparkling = [frame] {
        int n = 0;
        for (const auto& pet : frame->Pets())
            if (Node* s = pet ? CommonTool::GetNodeByName(pet.Get(), "Sparkle") : nullptr)
                n += s->ActiveInHierarchy() ? 1 : 0;
        return n;
    };
    bool seenInMiddle = false;
    for (int step = 0; step < 12; ++step) {
        Node* centre = frame->CenterPet();
        ASSERT_NE(centre, nullptr);
        const bool is05 = centre->Name().find("05") != std::string::npos;
        SCOPED_TRACE("centre " + centre->Name());
        if (is05) {
            seenInMiddle = true;
            Node* sparkle = CommonTool::GetNodeByName(centre, "Sparkle");
            ASSERT_NE(sparkle, nullptr);
            EXPECT_TRUE(sparkle->ActiveInHierarchy());
            EXPECT_TRUE(sparkle->GetComponent<engine::ParticleSystem>()->IsPlaying());
        }
        EXPECT_EQ(sparkling(), is05 ? 1 : 0);
        Press("GrowUpPetRightBtn");
        game.RunFrames(18);
        EXPECT_FALSE(frame->IsMoving());
    }
    EXPECT_TRUE(seenInMiddle);
}

TEST_F(GrowthFrames, TheMainCameraIsOffWhileEitherFrameShowsAndTheCharacterIsShownAgain) {
    engine::Camera* cam = MainCamera();
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(cam->Enabled());
    struct Way {
        const char* name;
        GuiFrameID open;
        std::vector<const char*> through;  // buttons pressed in between, each followed by its slide
        const char* close;
    } ways[] = {
        {"menu to fitting room", GuiFrameID::FittingRoomFrameWrapper, {}, "CloseFittingRoom"},
        {"menu to grow-up", GuiFrameID::GrowUpFrameWrapper, {}, "CloseGrowUp"},
        {"grow-up, fitting room, grow-up", GuiFrameID::GrowUpFrameWrapper,
         {"GrowUpRoleSwitchBtn", "FittingRoomRoleSwitchBtn"}, "CloseGrowUp"},
        {"grow-up to fitting room", GuiFrameID::GrowUpFrameWrapper, {"GrowUpEquipBtn02"}, "CloseFittingRoom"},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        Open(w.open);
        EXPECT_FALSE(cam->Enabled());
        for (const char* b : w.through) {
            Press(b);
            game.RunFrames(25);
            EXPECT_FALSE(cam->Enabled()) << "after " << b;
        }
        ASSERT_NE(GrowUpRole(), nullptr);
        Press(w.close);
        // Closed: the camera is back; the character's layers are off for this one frame.
        EXPECT_TRUE(cam->Enabled());
        EXPECT_FALSE(cam->SeesLayer("Player"));
        EXPECT_FALSE(cam->SeesLayer("Equip"));
        game.RunFrames(2);
        EXPECT_TRUE(cam->SeesLayer("Player"));
        EXPECT_TRUE(cam->SeesLayer("Equip"));
        EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::MainFrameWrapper));
        EXPECT_EQ(GrowUpRole(), nullptr) << "the shown role is gone";
        EXPECT_EQ(game.GetEngine().Scenes().FindWithTag("GrowUpRoleCamera"), nullptr);
        game.RunFrames(2);
    }
}

TEST_F(GrowthFrames, TheParkFramesFittingRoomLeadsBackToTheWalkingPark) {
    gm->SwitchToBuildingStatus();
    for (int i = 0; i < 200 && !gm->IsWrapperActive(GuiFrameID::PlaygroundFrameWrapper); ++i)
        game.RunFrames(1);
    ASSERT_TRUE(gm->IsWrapperActive(GuiFrameID::PlaygroundFrameWrapper));
    game.RunFrames(3);
    Press("GrowUpImg");
    game.RunFrames(20);
    ASSERT_TRUE(gm->IsWrapperActive(GuiFrameID::FittingRoomFrameWrapper));
    PlaygroundController* park = gm->playgroundCtrl.Get();
    ASSERT_NE(park, nullptr);
    park->StopMovingRole();
    ASSERT_FALSE(park->IsWalking());
    Press("CloseFittingRoom");
    EXPECT_TRUE(park->IsWalking()) << "the character sets off again at once";
    game.RunFrames(3);
    EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::PlaygroundFrameWrapper));
    EXPECT_TRUE(MainCamera()->Enabled());
    EXPECT_TRUE(MainCamera()->SeesLayer("Player"));
}


// What a row's texts cover on the canvas: for every visible text, the box of its
// laid-out characters (spaces left out, they hang past a line's end), and
// whether some of its characters were dropped for want of room.
struct Ink {
    std::string name;
    engine::RectF box;
    bool truncated = false;
    bool empty = true;
};
std::vector<Ink> InkOf(Node* root) {
    std::vector<engine::Text*> texts;
    root->GetComponentsInChildren(texts, false);
    std::vector<Ink> out;
    for (engine::Text* t : texts) {
        Ink ink{t->GetNode()->Name(), {}, false, true};
        const auto& chars = t->Characters();
        ink.truncated = static_cast<int>(chars.size()) < t->VisibleCharCount();
        const glm::mat4& m = t->GetNode()->LocalToWorld();
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < chars.size(); ++i) {
            const char c = t->GetText()[chars[i].byteOffset];
            if (c == ' ') continue;
            const engine::RectF r = t->CharacterRect(static_cast<int>(i));
            for (glm::vec2 p : {r.min, r.Max()}) {
                const glm::vec2 w(m * glm::vec4(p, 0.0f, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            ink.empty = false;
        }
        if (!ink.empty) ink.box = engine::RectF::FromMinMax(lo, hi);
        out.push_back(ink);
    }
    return out;
}
bool Overlap(const engine::RectF& a, const engine::RectF& b) {
    // A pixel of slack: boxes that only touch do not overlap.
    return a.min.x < b.Max().x - 1 && b.min.x < a.Max().x - 1 && a.min.y < b.Max().y - 1 &&
           b.min.y < a.Max().y - 1;
}
// Every text of a list row is whole, inside the row, clear of the other texts
// and of every picture that is not its own backing (an ancestor).
void ExpectRowTextsFit(Node* row, const std::string& what) {
    SCOPED_TRACE(what);
    const engine::RectF rowBox = engine::RectTransform::Of(row)->ScreenBounds();
    const std::vector<Ink> inks = InkOf(row);
    std::vector<engine::Image*> images;
    row->GetComponentsInChildren(images, false);
    for (size_t i = 0; i < inks.size(); ++i) {
        const Ink& a = inks[i];
        if (a.empty) continue;
        EXPECT_FALSE(a.truncated) << a.name << " is cut short";
        EXPECT_GE(a.box.min.x, rowBox.min.x - 1) << a.name << " leaves the row on the left";
        EXPECT_LE(a.box.Max().x, rowBox.Max().x + 1) << a.name << " leaves the row on the right";
        for (size_t j = i + 1; j < inks.size(); ++j)
            if (!inks[j].empty) {
                EXPECT_FALSE(Overlap(a.box, inks[j].box)) << a.name << " runs into " << inks[j].name;
            }
    }
    std::vector<engine::Text*> texts;
    row->GetComponentsInChildren(texts, false);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (inks[i].empty) continue;
        for (engine::Image* img : images) {
            Node* n = img->GetNode();
            if (n == row) continue;
            // A text may lie on its own backing (an ancestor) and on whatever that
            // backing itself lies on wholly (an icon set on a button).
            Node* parent = texts[i]->GetNode()->Parent();
            bool beneath = false;
            for (Node* p = parent; p && !beneath; p = p->Parent())
                beneath = p == n;
            const engine::RectF box = engine::RectTransform::Of(n)->ScreenBounds();
            if (!beneath && parent && parent != row) {
                const engine::RectF pb = engine::RectTransform::Of(parent)->ScreenBounds();
                beneath = box.Contains(pb.min) && box.Contains(pb.Max());
            }
            if (beneath) continue;
            EXPECT_FALSE(Overlap(inks[i].box, box)) << inks[i].name << " is drawn over " << n->Name();
        }
    }
}

TEST_F(GrowthFrames, EveryEquipmentAndPetRowsTextsFitInBothLanguages) {
    for (LanguageID lang : {LanguageID::Chinese, LanguageID::English}) {
        gm->CurLanguageID = lang;
        const std::string langName = lang == LanguageID::Chinese ? "zh " : "en ";
        Open(GuiFrameID::GrowUpFrameWrapper);
        Node* grid = Find("GrowUpEquipGrid");
        ASSERT_NE(grid, nullptr);
        std::vector<EquipItem*> rows;
        grid->GetComponentsInChildren(rows, false);
        ASSERT_FALSE(rows.empty());
        int checked = 0;
        for (EquipInfo& e : EquipController::Instance().Items()) {
            if (!e.HasSkill()) continue;
            // The last row of the list, the one nearest the toggles below it.
            rows.back()->InitPrefabItem(e.equipID);
            game.RunFrames(2);
            ExpectRowTextsFit(rows.back()->GetNode(), langName + std::to_string(e.equipID));
            ++checked;
        }
        EXPECT_GT(checked, 40);
        // The tip's rows: a part's alone, a suit's with the suit's other parts.
        Node* tipBg = Find("GrowUpEquipTipBg");
        Node* icon = CommonTool::GetNodeByName(rows.front()->GetNode(), "EquipIcon_");
        ASSERT_NE(tipBg, nullptr);
        for (EquipInfo& e : EquipController::Instance().Items()) {
            if (!e.HasSkill()) continue;
            ASSERT_TRUE(
                EquipTipWindow::Show(tipBg, "GrowUp", e.equipID, icon, EquipTipWindow::Place::LowerRight));
            game.RunFrames(2);
            std::vector<EquipTipItem*> tipRows;
            tipBg->GetComponentsInChildren(tipRows, false);
            EXPECT_FALSE(tipRows.empty());
            for (EquipTipItem* r : tipRows)
                ExpectRowTextsFit(r->GetNode(), langName + "tip of " + std::to_string(e.equipID));
            EquipTipWindow::Hide(tipBg);
        }
        if (auto* t = Find("GrowUpToggle_Pet")->GetComponent<engine::Toggle>()) t->SetIsOn(true);
        game.RunFrames(3);
        Node* petGrid = Find("GrowUpPetGrid");
        ASSERT_NE(petGrid, nullptr);
        std::vector<PetItem*> petRows;
        petGrid->GetComponentsInChildren(petRows, false);
        ASSERT_FALSE(petRows.empty());
        for (int p = 0; p < PetController::Instance().PetCount(); ++p)
            for (const PetSkillInfo& s : PetController::Instance().GetPetInfo(p)->skillInfoList) {
                petRows.front()->InitPrefabItem(PetItem::Data{p, s.id});
                game.RunFrames(2);
                ExpectRowTextsFit(petRows.front()->GetNode(), langName + "pet " + std::to_string(p) +
                                                                  " skill " + std::to_string(int(s.id)));
            }
        Press("CloseGrowUp");
        game.RunFrames(3);
    }
}

}  // namespace

namespace {

// The pet carousel as its camera shows it on a 9:16 screen (1080 x 1920): all five
// pets, each with a margin either side of its middle, inside the screen's width
// and above the pet panel (whose top is 1100 units up), before and after a step.
TEST_F(GrowthFrames, TheFivePetsOfTheCarouselAreOnScreenAboveThePetPanel) {
    Open(GuiFrameID::GrowUpFrameWrapper, true);
    auto* frame = dynamic_cast<GrowUpFrameWrapper*>(gm->GetFrameWrapper());
    ASSERT_NE(frame, nullptr);
    Node* camNode = game.GetEngine().Scenes().Find("GrowUpPetCamera");
    ASSERT_NE(camNode, nullptr);
    auto* cam = camNode->GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "opened" : "after a step right");
        ASSERT_EQ(frame->Pets().size(), 5u);
        for (const auto& ref : frame->Pets()) {
            Node* pet = ref.Get();
            ASSERT_NE(pet, nullptr);
            // A small pet is about a third of a unit wide at its scale of 1.
            const float half = 0.2f * pet->LocalScale().x;
            for (float dx : {-half, half}) {
                const glm::vec3 s =
                    cam->WorldToScreenPoint(pet->Position() + glm::vec3(dx, 0, 0), 1080, 1920);
                EXPECT_GT(s.z, 0.0f) << pet->Name();
                EXPECT_GE(s.x, 0.0f) << pet->Name() << " leaves the screen on the left";
                EXPECT_LE(s.x, 1080.0f) << pet->Name() << " leaves the screen on the right";
                EXPECT_GT(s.y, 1100.0f) << pet->Name() << " stands behind the pet panel";
                EXPECT_LT(s.y, 1920.0f - 300.0f) << pet->Name() << " stands behind the name";
            }
        }
        Press("GrowUpPetRightBtn");
        game.RunFrames(18);
    }
}

}  // namespace
