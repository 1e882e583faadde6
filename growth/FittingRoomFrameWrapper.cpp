/*
 * Shows the current role at scale 1 beside one page of items per part type, lets items be tried
 * on, and settles what is tried on but not owned before the player leaves. What is tried on is
 * read from the scene: the role's "Equip_" children are the list, and the buy-all button, the
 * price prompt and the purchase each derive it anew. Game manager events drive the refreshes, so a
 * change of equipment swaps a model on the role and a change of currency rewrites the counters.
 * The role and its camera are found by tag, which lets them pass to and from the grow-up frame;
 * the other ways out destroy them. While the buy-all button is shown, an exit goes through a
 * prompt, and the stored prompter decides where the answer leads.
 */
#include "growth/FittingRoomFrameWrapper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "growth/Equip.h"
#include "growth/EquipInfo.h"
#include "growth/GrowUpFrameWrapper.h"
#include "growth/RoleController.h"
#include "economy/ShopFrameWrapper.h"
#include "park/PlaygroundController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "run/camera/CameraController.h"
#include "ui/GuiController.h"
#include "run/runner/PlayerController.h"

using namespace engine;

namespace {
// The equipment models on a role: "Equip_" followed by the id.
std::vector<int> ModelIds(Node* role) {
    // The ids come in child order; a null role gives an empty list. A child renamed to "Removed"
    // no longer matches, so it drops out at once even if it is still attached to the role.
    std::vector<int> ids;
    if (!role) return ids;
    for (size_t i = 0; i < role->ChildCount(); ++i) {
        const std::string& n = role->Child(i)->Name();
        // rfind from position 0 tests the prefix only, and + 6 skips "Equip_": "Equip_203" gives
        // 203.
        if (n.rfind("Equip_", 0) == 0) ids.push_back(std::atoi(n.c_str() + 6));
    }
    return ids;
}
// Expects a role that isn't null. The tag is what both frames look the role up by, and the runner
// component is disabled because the role is here to be looked at, not to run.
void ShowRole(Node* role) {
    role->SetTag("GrowUpRole");
    if (auto* runner = role->GetComponent<PlayerController>()) runner->SetEnabled(false);
    if (auto* animator = role->GetComponent<Animator>()) animator->SetInteger("AniStatus", 11);
}
}  // namespace

void FittingRoomFrameWrapper::OnDestroy() {
    // Left for another frame than the grow-up frame (which shares them): the
    // role and its camera go, and the scene's camera is back.
    GameManager* gm = GameManager::Instance();
    // Reads the frame that is current at the moment of destruction, so it relies on a switch
    // having set the new frame's id before the old frame goes.
    if (gm && gm->guiCtrl && gm->guiCtrl->CurFrameID() != GuiFrameID::GrowUpFrameWrapper) {
        if (Node* c = camera_.Get()) Engine::Current().Destroy(c);
        // A role that has lost the tag has already been given up elsewhere and is left alone.
        if (Node* r = role_.Get(); r && r->CompareTag("GrowUpRole")) {
            // Untagged first, so that a lookup of "GrowUpRole" can't return this node while its
            // destruction is pending.
            r->SetTag("Untagged");
            Engine::Current().Destroy(r);
        }
        if (Node* main = CameraController::Instance().MainCamera())
            if (auto* c = main->GetComponent<Camera>()) c->SetEnabled(true);
    }
    GuiFrameWrapper::OnDestroy();
}

void FittingRoomFrameWrapper::Start() {
    id = GuiFrameID::FittingRoomFrameWrapper;
    InitGui();
}

// The order matters: the role comes before the buy-all button, whose visibility is read from the
// role's models, and the button comes before CollectSlidePanels, which takes it only when it is
// active.
void FittingRoomFrameWrapper::OnStart(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    RefreshCounters();
    // A tagged role was left by the grow-up frame and is reused with the models it carries; only
    // when there is none is a new one made and dressed.
    Node* role = Engine::Current().Scenes().FindWithTag("GrowUpRole");
    const bool cameFromGrowUp = role != nullptr;
    if (!role) {
        // Without a model for the current id the role stays null, and the frame opens without one;
        // the later steps check for that.
        if (auto model = RoleController::Instance().GetRoleModel(gm->CurRoleID())) {
            role = Instantiate(model, glm::vec3(0.0f), glm::quat(glm::radians(glm::vec3(0, 180, 0))));
            gm->EquipAll(role);
        }
    }
    if (role) {
        role->SetActive(true);
        ShowRole(role);
        // From the grow-up frame the role steps forward into place in 0.4 s.
        if (cameFromGrowUp) {
            // The present position and scale are handed over as the start of the move. The x scale
            // stands for all three axes, since both frames scale the role uniformly.
            StartCoroutine(MoveRole(Ref<Node>(role), role->Position(), role->LocalScale().x));
        } else {
            role->SetPosition(posInFittingRoom);
            role->SetLocalScale(glm::vec3(1.0f));
        }
    }
    role_ = role;
    // The camera is shared by tag like the role. A new one gets the tag here so that the grow-up
    // frame finds it instead of making a second.
    Node* camera = Engine::Current().Scenes().FindWithTag("GrowUpRoleCamera");
    if (!camera)
        if ((camera = CameraController::Instance().InitGrowUpRoleCamera())) camera->SetTag("GrowUpRoleCamera");
    if (camera) {
        camera->SetActive(true);
        // Set on each opening, because the grow-up frame moves the same node under the same camera
        // during its slides.
        if (Node* ui = CommonTool::GetNodeByName(camera, "GrowUpRoleUIRoot"))
            ui->SetLocalPosition(glm::vec3(0.0f, 93.6f, 186.4f));
    }
    camera_ = camera;
    // The role camera takes over from the scene's camera; ToMainMenu and OnDestroy switch this one
    // on again.
    if (Node* main = CameraController::Instance().MainCamera())
        if (auto* c = main->GetComponent<Camera>()) c->SetEnabled(false);

    // A currency change touches the counters alone. The sums and colours in the prompt are worked
    // out again on onFittingRoomChanged, in ShowPrompt and in BuyAll.
    Subscribe(&GameManager::onGoldChanged, [this] { RefreshCounters(); });
    Subscribe(&GameManager::onDiamondChanged, [this] { RefreshCounters(); });
    Subscribe(&GameManager::onEquipChanged, [this] { RefreshRole(); });
    Subscribe(&GameManager::onFittingRoomChanged, [this] { ComputeBuyAll(); });

    if (Node* n = Element("FittingRoomBuyAllEquipTipBg")) n->SetActive(false);
    if (Node* n = Element("FittingRoomEquipTipBg")) n->SetActive(false);
    RefreshToggleIcons();
    if (Node* n = Element("FittingRoomBuyAllEquipBtn")) n->SetActive(AnyModelNotOwned());
    if (Node* n = Element("FittingRoomRoleSwitchBtn_redpoint")) n->SetActive(gm->EquipRedPoint());
    // All toggles off, then the page's on: its page is filled.
    const int page = std::clamp(equipType, 0, 5);
    // Set without notifying, so that opening the frame neither plays the click sound nor fills a
    // page through OnToggleClick; FillPage is called directly instead. Page k belongs to toggle k
    // + 1.
    for (int k = 0; k < 6; ++k)
        if (auto* t = ElementComponent<Toggle>("FittingRoomToggle0" + std::to_string(k + 1))) t->SetIsOnWithoutNotify(false);
    if (auto* t = ElementComponent<Toggle>("FittingRoomToggle0" + std::to_string(page + 1))) t->SetIsOnWithoutNotify(true);
    FillPage(page, true);
    // The panels slide in from their mirrored places; the arrows swing forever.
    CollectSlidePanels();
    // Puts the panels away at once, so that none shows at its final place before the coroutine
    // takes its first step.
    SlideAt(1.0f);
    StartCoroutine(SlideIn());
    // The opposite signs make the arrows swing toward each other: the left one by +100, the right
    // one by -100.
    StartCoroutine(SwingArrow(leftArrow, arrowSwing));
    StartCoroutine(SwingArrow(rigthArrow, -arrowSwing));
}

// Takes each panel's present position as its home, so it yields the layout's places only while the
// panels are at rest. The away place is the home mirrored at the anchor: (120, -60) becomes (-120,
// -60) when mirrored in x and (120, 60) when mirrored in y. Elements that are missing or have no
// RectTransform are skipped.
void FittingRoomFrameWrapper::CollectSlidePanels() {
    slidePanels_.clear();
    auto add = [this](Node* n, bool mirrorX) {
        RectTransform* rt = n ? RectTransform::Of(n) : nullptr;
        if (!rt) return;
        const glm::vec2 home = rt->AnchoredPosition();
        slidePanels_.push_back({Ref<Node>(n), home, mirrorX ? glm::vec2(-home.x, home.y) : glm::vec2(home.x, -home.y)});
    };
    for (const char* name : {"FittingRoomTitle", "FittingRoomRoleSwitchBtn", "FittingRoomScrollRect"})
        add(Element(name), false);
    for (const char* name : {"FittingRoomLeftToggles", "FittingRoomRightToggles"})
        add(Element(name), true);
    // The buy-all button slides only when it is shown.
    if (Node* n = Element("FittingRoomBuyAllEquipBtn"); n && n->ActiveSelf()) add(n, true);
}

// k is 0 at home and 1 away, linear between. Each node is resolved again on every call, since the
// list holds references that may have lost their node.
void FittingRoomFrameWrapper::SlideAt(float k) {
    for (const SlidePanel& p : slidePanels_)
        if (Node* n = p.node.Get())
            if (RectTransform* rt = RectTransform::Of(n)) rt->SetAnchoredPosition(glm::mix(p.home, p.away, k));
}

// Runs k from 1 down to 0 over moveTime: with 0.3 s, the panels are halfway after 0.15 s.
Routine FittingRoomFrameWrapper::SlideIn() {
    sliding_ = true;
    for (float t = 0.0f; t < moveTime; t += Time::DeltaTime()) {
        SlideAt(1.0f - t / moveTime);
        co_await NextFrame();
    }
    // The loop ends on whatever frame passes moveTime, seldom exactly at 0, so the final place is
    // set explicitly.
    SlideAt(0.0f);
    sliding_ = false;
}

Routine FittingRoomFrameWrapper::SlideOutToGrowUp() {
    sliding_ = true;
    // Collected again because the buy-all button may have appeared or gone since the frame opened.
    CollectSlidePanels();
    for (float t = 0.0f; t < moveTime; t += Time::DeltaTime()) {
        SlideAt(t / moveTime);
        co_await NextFrame();
    }
    SlideAt(1.0f);
    GameManager* gm = GameManager::Instance();
    if (!gm) co_return;
    // The grow-up frame's static state is prepared before the switch, while no instance of it is
    // needed.
    GrowUpFrameWrapper::InitEquip();
    GrowUpFrameWrapper::isFromFittingRoom = true;
    // The switch destroys this frame at the frame's end, and its running steps with it.
    gm->SwitchWrapper(GuiFrameID::GrowUpFrameWrapper);
}

Routine FittingRoomFrameWrapper::SwingArrow(Ref<Node> arrow, float dx) {
    RectTransform* rt = arrow ? RectTransform::Of(arrow.Get()) : nullptr;
    if (!rt) co_return;
    // Read once: each step sets home plus an offset, so the swing can't drift.
    const glm::vec2 home = rt->AnchoredPosition();
    // Linear out and back, 1 s each way, until the frame goes.
    for (float t = 0.0f;; t += Time::DeltaTime()) {
        Node* n = arrow.Get();
        // The arrow may be destroyed during a wait, which ends the otherwise endless loop.
        if (!n) co_return;
        // The remainder over a full swing of 2 s makes a triangle wave. At t = 3.25 the phase is
        // 1.25 and k is 0.75, so an arrow with dx 100 stands 75 from home on its way back.
        const float phase = std::fmod(t, 2.0f * arrowSwingTime) / arrowSwingTime;  // 0..2
        const float k = phase < 1.0f ? phase : 2.0f - phase;
        if (RectTransform* r = RectTransform::Of(n)) r->SetAnchoredPosition(home + glm::vec2(dx * k, 0.0f));
        co_await NextFrame();
    }
}

// Holds the role by reference and resolves it after each wait, since leaving the frame or changing
// the role can destroy it in the meantime.
Routine FittingRoomFrameWrapper::MoveRole(Ref<Node> role, glm::vec3 from, float fromScale) {
    for (float t = 0.0f; t < 0.4f; t += Time::DeltaTime()) {
        Node* r = role.Get();
        if (!r) co_return;
        const float k = t / 0.4f;
        r->SetPosition(glm::mix(from, posInFittingRoom, k));
        // Scale runs from its starting value to 1: from 0.6, halfway through, it is 0.8.
        r->SetLocalScale(glm::vec3(fromScale + (1.0f - fromScale) * k));
        co_await NextFrame();
    }
    // Sets the exact end values, which the last step of the loop doesn't reach.
    if (Node* r = role.Get()) {
        r->SetPosition(posInFittingRoom);
        r->SetLocalScale(glm::vec3(1.0f));
    }
}

void FittingRoomFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Pairs an element with its text key; an element the layout doesn't have is skipped. The two
    // arrow labels below are plain signs and need no key.
    for (auto [name, key] : std::initializer_list<std::pair<const char*, const char*>>{
             {"FittingRoomRoleSwitchBtn_Text", "Text_22218"}, {"FittingRoomEquipSuitTip", "Text_00081"},
             {"FittingRoomBuyAllEquipTipTitle", "Text_00144"}, {"FittingRoomBuyAllEquipTip", "Text_00145"},
             {"FittingRoomBuyAllEquipTipConfirmBtn_Text", "Text_00017"},
             {"FittingRoomBuyAllEquipTipCancelBtn_Text", "Text_00016"}, {"FittingRoomTitle", "Text_22216"},
             {"FittingRoomBuyAllEquipBtn_Text", "Text_00144"}})
        if (auto* t = ElementComponent<Text>(name)) gm->InitText(t, key);
    if (auto* t = ElementComponent<Text>("FittingRoomRoleLeftSwitchBtn_Text")) t->SetText("<");
    if (auto* t = ElementComponent<Text>("FittingRoomRoleRightSwitchBtn_Text")) t->SetText(">");
}

void FittingRoomFrameWrapper::RefreshCounters() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* t = ElementComponent<Text>("GoldCount_Text")) t->SetText(std::to_string(gm->TotalGold()));
    if (auto* t = ElementComponent<Text>("DiamondCount_Text")) t->SetText(std::to_string(gm->TotalDiamond()));
}

void FittingRoomFrameWrapper::RefreshToggleIcons() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Toggle k + 1 shows the entry at index k, so this relies on the worn list being in part type
    // order. A shorter list leaves the remaining icons as they are.
    const std::vector<EquipInfo*> worn = gm->GetEquipInfo();
    for (size_t k = 0; k < 6 && k < worn.size(); ++k)
        if (auto* i = ElementComponent<Image>("FittingRoomToggle0" + std::to_string(k + 1) + "_Img"))
            gm->InitImage(i, worn[k]->icon);
}

// page counts from 0, part types from 1. Entries already in the grid are refilled, missing ones
// are created, and surplus ones are hidden for a later, longer page. A refresh of the page on show
// passes resize = false and leaves the grid's width alone.
void FittingRoomFrameWrapper::FillPage(int page, bool resize) {
    GameManager* gm = GameManager::Instance();
    Node* grid = Element("FittingRoomGrid");
    if (!gm || !grid) return;
    page_ = page;
    std::vector<EquipInfo*> items = gm->GetEquipInfoByType(page + 1);
    // Owned items come first, then lower ids: 201 not owned, 202 and 203 owned gives 202, 203,
    // 201.
    std::stable_sort(items.begin(), items.end(), [](const EquipInfo* a, const EquipInfo* b) {
        if (a->unlock != b->unlock) return a->unlock;
        return a->equipID < b->equipID;
    });
    std::vector<Equip*> entries;
    // The true argument takes in inactive entries too, so those hidden by a shorter page are
    // reused rather than created again.
    grid->GetComponentsInChildren(entries, true);
    for (size_t i = 0; i < items.size(); ++i) {
        Equip* entry = i < entries.size() ? entries[i] : nullptr;
        if (!entry) {
            Node* n = gm->GetGuiItem("Equip");
            if (!n) return;
            n->SetParent(grid, false);
            entry = n->GetComponent<Equip>();
        }
        // A reused entry may have been hidden by the page before.
        entry->GetNode()->SetActive(true);
        entry->InitDetailWin(Element("FittingRoomEquipTipBg"));
        entry->InitPrefabItem(items[i]->equipID);
    }
    for (size_t i = items.size(); i < entries.size(); ++i)
        entries[i]->GetNode()->SetActive(false);
    // Each item takes 270 of width, less 20 once: four items give 1060. The height is kept.
    if (resize)
        if (auto* rt = grid->GetComponent<RectTransform>())
            rt->SetSizeDelta(glm::vec2(static_cast<float>(items.size()) * 270.0f - 20.0f, rt->SizeDelta().y));
}

// Decides whether the buy-all button is shown, and through it whether leaving asks first. An id
// without a record doesn't count, and a missing role gives false.
bool FittingRoomFrameWrapper::AnyModelNotOwned() {
    GameManager* gm = GameManager::Instance();
    for (int id : ModelIds(role_.Get()))
        if (EquipInfo* e = gm ? gm->GetEquipInfo(id) : nullptr; e && !e->unlock) return true;
    return false;
}

// Runs when the equipment changes: it brings icons and page up to date, then the role's model, and
// last the buy-all button, which must see the models as they end up.
void FittingRoomFrameWrapper::RefreshRole() {
    GameManager* gm = GameManager::Instance();
    Node* role = role_.Get();
    if (!gm || !role) return;
    RefreshToggleIcons();
    FillPage(page_, false);
    // A negative id means that no item is selected; the models on the role then stay as they are.
    const int cur = gm->CurEquipID();
    if (cur >= 0) {
        // The model of the selected item's part type gives way to the selected item.
        for (size_t i = 0; i < role->ChildCount(); ++i) {
            Node* child = role->Child(i);
            const std::string& n = child->Name();
            // The id divided by 100 identifies the part type: a worn 203 gives way to a selected
            // 207, as both yield 2, while 301 stays.
            if (n.rfind("Equip_", 0) == 0 && std::atoi(n.c_str() + 6) / 100 == cur / 100) {
                // Renamed and hidden before it is destroyed: otherwise ModelIds could still count
                // it in the button check below, and the old and new models could show together.
                child->SetName("Removed");
                child->SetActive(false);
                Engine::Current().Destroy(child);
            }
        }
        gm->EquipSingle(role);
    }
    if (Node* n = Element("FittingRoomBuyAllEquipBtn")) n->SetActive(AnyModelNotOwned());
}

// Rebuilds the list and both sums from zero, then writes them into the prompt whether it is open
// or not.
void FittingRoomFrameWrapper::ComputeBuyAll() {
    GameManager* gm = GameManager::Instance();
    unlockEquipList_.clear();
    totalGold_ = totalDiamond_ = 0;
    if (!gm) return;
    for (int id : ModelIds(role_.Get())) {
        EquipInfo* e = gm->GetEquipInfo(id);
        if (!e || e->unlock) continue;
        // Price type 0 adds to gold, any other to diamonds: items at 500 gold, 300 gold and 20
        // diamonds give sums of 800 and 20.
        unlockEquipList_.push_back(e);
        (e->priceType == 0 ? totalGold_ : totalDiamond_) += e->price;
    }
    // Index 0 is gold and belongs to PriceItem01, index 1 is diamonds and belongs to PriceItem02;
    // the two arrays must keep the same order.
    const int sums[2] = {totalGold_, totalDiamond_};
    const int balance[2] = {gm->TotalGold(), gm->TotalDiamond()};
    for (int k = 0; k < 2; ++k) {
        Node* item = Element("PriceItem0" + std::to_string(k + 1));
        if (!item) continue;
        // A currency in which nothing has to be paid shows no row.
        item->SetActive(sums[k] > 0);
        if (Node* label = CommonTool::GetNodeByName(item, "PriceItem_Text")) {
            auto* t = label->GetComponent<Text>();
            if (!t) continue;
            t->SetText("x" + std::to_string(sums[k]));
            // An exact balance is enough: a sum of 800 turns red at 799 and stays blue at 800.
            const bool short_ = balance[k] < sums[k];
            t->SetColor(short_ ? glm::vec4(1.0f, 0.44705883f, 0.44705883f, 1.0f)
                               : glm::vec4(0.35686275f, 0.8039216f, 0.99215686f, 1.0f));
            if (auto* shadow = label->GetComponent<Shadow>())
                shadow->SetEffectColor(short_ ? glm::vec4(0.68235296f, 0.047058824f, 0.047058824f, 1.0f)
                                              : glm::vec4(0.047058824f, 0.50980395f, 0.68235296f, 1.0f));
        }
    }
}

// The same confirm and cancel buttons serve three occasions, so the asker is stored for
// PromptAnswer.
void FittingRoomFrameWrapper::ShowPrompt(Prompter by) {
    prompter_ = by;
    ComputeBuyAll();
    if (Node* n = Element("FittingRoomBuyAllEquipTipBg")) n->SetActive(true);
}

// Returns true once everything tried on is bought, which also holds for an empty list. On false
// nothing was bought and the prompt stays open, so a caller must leave the frame only on true.
bool FittingRoomFrameWrapper::BuyAll() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    // Worked out again, because the role's models or the ownership may have changed since the
    // prompt was opened.
    ComputeBuyAll();
    // Being short in either currency refuses the whole purchase.
    if (gm->TotalGold() < totalGold_ || gm->TotalDiamond() < totalDiamond_) {
        // The shop comes over this frame: its gold page when the diamonds
        // suffice, else its first page, which is the gold page too (gold packs
        // are where the shop starts; it sells no diamonds).
        ShopFrameWrapper::shopType = 1;
        gm->AddWrapper(GuiFrameID::ShopFrameWrapper);
        return false;
    }
    // Items first, then the currencies: the last currency write saves the
    // record with both, so the purchase is stored whole or not at all.
    for (EquipInfo* e : unlockEquipList_)
        gm->BuyEquip(*e);
    // With no item selected, a later RefreshRole leaves the role's models alone.
    gm->SetCurEquipID(-1);
    // Both balances are worked out before either is written: 1000 gold and 50 diamonds with sums
    // of 800 and 20 leave 200 and 30.
    const int gold = gm->TotalGold() - totalGold_, diamond = gm->TotalDiamond() - totalDiamond_;
    if (totalDiamond_ > 0) gm->SetTotalDiamond(diamond);
    if (totalGold_ > 0) gm->SetTotalGold(gold);
    // When the sums are both 0, neither setter above runs, so the record is saved here.
    if (totalGold_ == 0 && totalDiamond_ == 0) gm->SaveRecord();
    unlockEquipList_.clear();
    if (Node* n = Element("FittingRoomBuyAllEquipTipBg")) n->SetActive(false);
    if (Node* n = Element("FittingRoomBuyAllEquipBtn")) n->SetActive(false);
    RefreshToggleIcons();
    // Ownership decides the order of the entries, so the page is filled again; the number of items
    // is unchanged and the width can stay.
    FillPage(page_, false);
    return true;
}

// The selection is dropped whatever the answer. Both exits go ahead on a refusal or a completed
// purchase, and wait when the purchase fails for want of currency.
void FittingRoomFrameWrapper::PromptAnswer(bool confirm) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->SetCurEquipID(-1);
    Node* prompt = Element("FittingRoomBuyAllEquipTipBg");
    switch (prompter_) {
        case Prompter::BuyAll:
            // A refusal here only closes the prompt; the tried-on models stay on the role.
            if (confirm)
                BuyAll();
            else if (prompt)
                prompt->SetActive(false);
            break;
        case Prompter::Close:
            // A refusal short-circuits past BuyAll. The role needs no undressing on this way out,
            // since ToMainMenu destroys it.
            if (!confirm || BuyAll()) {
                if (prompt) prompt->SetActive(false);
                ToMainMenu();
            }
            break;
        case Prompter::RoleSwitch:
            if (confirm) {
                if (BuyAll()) ToGrowUp();
            } else {
                // Back in what is worn: the tried-on models come off.
                if (Node* role = role_.Get()) {
                    gm->RemoveAllEquip(role);
                    gm->EquipAll(role);
                }
                if (prompt) prompt->SetActive(false);
                ToGrowUp();
            }
            break;
    }
}

void FittingRoomFrameWrapper::ToGrowUp() {
    // Keeps a second slide from starting. The flag is not reset, because the slide ends in a
    // switch that destroys the frame; until then buttons and toggles do nothing.
    if (leaving_) return;
    leaving_ = true;
    // The panels slide out first; the models list is the grow-up frame's concern now.
    if (Node* n = Element("FittingRoomBuyAllEquipTipBg")) n->SetActive(false);
    if (Node* n = Element("FittingRoomEquipTipBg")) n->SetActive(false);
    StartCoroutine(SlideOutToGrowUp());
}

void FittingRoomFrameWrapper::ToMainMenu() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Node* r = role_.Get()) {
        r->SetTag("Untagged");
        Engine::Current().Destroy(r);
    }
    if (Node* c = camera_.Get()) Engine::Current().Destroy(c);
    // Cleared so that OnDestroy, which runs after the switch, has neither of them left to destroy.
    role_ = camera_ = nullptr;
    if (Node* main = CameraController::Instance().MainCamera())
        if (auto* c = main->GetComponent<Camera>()) c->SetEnabled(true);
    gm->SwitchRole();
    if (PlayerController* runner = gm->playerCtrl.Get()) runner->ChangePlayerStatus(AniStatus::Idle, false);
    // Opened from the park's building view, the park frame is where the player
    // goes back to, its character walking again; otherwise the main menu.
    const bool toPark = gm->guiCtrl && gm->guiCtrl->GetTargetGuiFrameID() == GuiFrameID::PlaygroundFrameWrapper;
    if (toPark)
        if (PlaygroundController* park = gm->playgroundCtrl.Get()) park->StartMovingRole();
    // The character's layers go off for one frame and on again, on the manager
    // (this frame is destroyed by the switch).
    gm->StartCoroutine(gm->ShowPlayerCoroutine());
    gm->SwitchWrapper(toPark ? GuiFrameID::Null : GuiFrameID::MainFrameWrapper);
    gm->PlaySound(AudioID::Back);
}

// left sets the side the new role comes in from; the old one leaves toward the other side. The id
// wraps round: with two roles, 1 is followed by 0.
void FittingRoomFrameWrapper::SwitchRole(bool left) {
    GameManager* gm = GameManager::Instance();
    const int count = RoleController::Instance().RoleCount();
    // The count is tested before it serves as a divisor below. While an arrival is running,
    // further taps are ignored, so there is one departing role at a time.
    if (!gm || isLock_ || count == 0) return;
    isLock_ = true;
    // Hidden because the next role comes dressed by EquipAll, without what was tried on here.
    if (Node* n = Element("FittingRoomBuyAllEquipBtn")) n->SetActive(false);
    gm->SetCurRoleID((gm->CurRoleID() + 1) % count);
    Node* old = role_.Get();
    // The old role loses the tag before the new one gets it, so a lookup by tag finds a single
    // role.
    if (old) old->SetTag("Untagged");
    // Starts 2 units to the side of posInFittingRoom and 0.2 below it.
    Node* role = Instantiate(RoleController::Instance().GetRoleModel(gm->CurRoleID()),
                             glm::vec3(left ? -2.0f : 2.0f, -401.0f, 3.0f), glm::quat(glm::radians(glm::vec3(0, 180, 0))));
    ShowRole(role);
    gm->EquipAll(role);
    // Drops the item selected on the old role, so that a later RefreshRole doesn't put it on this
    // one.
    gm->SetCurEquipID(-1);
    role_ = role;
    StartCoroutine(ArriveRole(Ref<Node>(role), Ref<Node>(old), left));
}

Routine FittingRoomFrameWrapper::ArriveRole(Ref<Node> role, Ref<Node> old, bool left) {
    const glm::vec3 from = role ? role->Position() : posInFittingRoom;
    const glm::vec3 oldFrom = old ? old->Position() : posInFittingRoom;
    const glm::vec3 oldTo = posInFittingRoom + glm::vec3(left ? 2.0f : -2.0f, 0.0f, 0.0f);
    // 0.4 s with a cubic ease-in; the old role steps aside after 0.35 s, in 0.2 s.
    for (float t = 0.0f; t < 0.55f; t += Time::DeltaTime()) {
        // The two moves overlap: the new role arrives at 0.4 s, while the old one leaves from 0.35
        // to 0.55 s. Cubing makes a slow start: at 0.2 s k is 0.5 and the role has covered an
        // eighth of the way. At 0.45 s the old role is halfway out.
        const float k = std::min(1.0f, t / 0.4f);
        if (Node* r = role.Get()) r->SetPosition(glm::mix(from, posInFittingRoom, k * k * k));
        if (Node* o = old.Get(); o && t > 0.35f) o->SetPosition(glm::mix(oldFrom, oldTo, std::min(1.0f, (t - 0.35f) / 0.2f)));
        co_await NextFrame();
    }
    if (Node* r = role.Get()) {
        r->SetPosition(posInFittingRoom);
        if (auto* runner = r->GetComponent<PlayerController>())
            runner->ChangePlayerStatus(left ? AniStatus::JumpLeft : AniStatus::JumpRight, true);
    }
    // Destroyed only now that it has stepped aside; the lock opens after that, ready for the next
    // change of role.
    if (Node* o = old.Get()) Engine::Current().Destroy(o);
    isLock_ = false;
}

// Dispatches on the name of the button's node, so renaming a node in the layout cuts its button
// off from its action.
void FittingRoomFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    const std::string& name = btn->GetNode()->Name();
    const bool back = name == "CloseFittingRoom" || name == "FittingRoomBuyAllEquipTipCancelBtn";
    gm->PlaySound(back ? AudioID::Back : AudioID::ClickButton);
    Node* buyAll = Element("FittingRoomBuyAllEquipBtn");
    // The visible button is the sign that something on the role isn't owned; both exits below
    // choose between prompt and departure by it.
    const bool buyAllShown = buyAll && buyAll->ActiveSelf();
    // On its way to the grow-up frame the frame takes no more taps.
    if (leaving_) return;
    if (name == "FittingRoomBuyAllEquipBtn") {
        ShowPrompt(Prompter::BuyAll);
    } else if (name == "CloseFittingRoom") {
        if (buyAllShown)
            ShowPrompt(Prompter::Close);
        else
            ToMainMenu();
    } else if (name == "FittingRoomRoleSwitchBtn") {
        if (buyAllShown)
            ShowPrompt(Prompter::RoleSwitch);
        else
            ToGrowUp();
    } else if (name == "FittingRoomBuyAllEquipTipConfirmBtn") {
        PromptAnswer(true);
    } else if (name == "FittingRoomBuyAllEquipTipCancelBtn") {
        PromptAnswer(false);
    } else if (name == "FittingRoomRoleLeftSwitchBtn") {
        SwitchRole(true);
    } else if (name == "FittingRoomRoleRightSwitchBtn") {
        SwitchRole(false);
    } else if (name == "GoldDetailBg") {
        ShopFrameWrapper::shopType = 1;
        // Added over this frame rather than switched to, so the role, the page and the tried-on
        // models are still there afterwards.
        gm->AddWrapper(GuiFrameID::ShopFrameWrapper);
    } else if (name == "FittingRoomEquipTipBg") {
        if (Node* n = Element("FittingRoomEquipTipBg")) n->SetActive(false);
    } else {
        LogUnknownButton(btn);
    }
}

void FittingRoomFrameWrapper::OnToggleClick(Toggle* tgl) {
    // A toggle being switched off is ignored; the one switched on fills the page.
    if (!tgl || !tgl->IsOn() || leaving_) return;
    const std::string& name = tgl->GetNode()->Name();
    // The prefix is 18 characters long, so index 18 is the digit: "FittingRoomToggle03" opens page
    // 2. Other names go to the base class.
    if (name.rfind("FittingRoomToggle0", 0) == 0 && name.size() == 19 && name[18] >= '1' && name[18] <= '6') {
        if (GameManager* gm = GameManager::Instance()) gm->PlaySound(AudioID::ClickButton);
        FillPage(name[18] - '1', true);
    } else {
        GuiFrameWrapper::OnToggleClick(tgl);
    }
}
