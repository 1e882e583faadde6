/*
 * Shows either the role with its worn items or a carousel of pets, and Init switches between the
 * two views. view_ tells which one is up, and curIndex holds a role id in the first and a pet
 * index in the second, so Init sets both before a refresh reads them. The role view shares its
 * role and camera with the fitting room by tag and slides between the two layouts, with SlideAt(0)
 * for this frame's and SlideAt(1) for the other's. The pet view keeps five models in slot order,
 * the middle one being the pet that the texts and buttons refer to. GoToFittingRoom leaves the
 * shared nodes standing, while Close tears them down.
 */
#include "growth/GrowUpFrameWrapper.h"

#include <cstdio>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "economy/Reward.h"
#include "economy/ShopFrameWrapper.h"
#include "growth/DragRotationPet.h"
#include "growth/EquipItem.h"
#include "growth/FittingRoomFrameWrapper.h"
#include "growth/PetController.h"
#include "growth/PetFixed.h"
#include "growth/PetItem.h"
#include "growth/RoleController.h"
#include "online/SDKManagerCopy.h"
#include "park/PlaygroundController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "run/camera/CameraController.h"
#include "ui/GuiController.h"
#include "run/runner/PlayerController.h"

using namespace engine;

namespace {
// Replaces the first "{0}" and the first "{1}", in whatever order they stand: "{1} x {0}" with
// "Gold" and "5" gives "5 x Gold". Without b, "{1}" becomes empty.
std::string Format(std::string f, const std::string& a, const std::string& b = {}) {
    if (auto p = f.find("{0}"); p != std::string::npos) f.replace(p, 3, a);
    if (auto p = f.find("{1}"); p != std::string::npos) f.replace(p, 3, b);
    return f;
}
// Pads the id to four digits: "Image_1" and 7 give "Image_10007". snprintf cuts off what doesn't
// fit into the 32 bytes.
std::string Key(const char* prefix, int id) {
    char b[32];
    std::snprintf(b, sizeof b, "%s%04d", prefix, id);
    return b;
}
// The remainder of a negative number is negative in C++, so n is added and the remainder taken
// again: -2 with n = 5 gives 3. An n of 0 or less gives 0, which is then not a valid index, so
// callers check for an empty list themselves.
int Wrap(int i, int n) {
    return n <= 0 ? 0 : ((i % n) + n) % n;
}
void SetMainCamera(bool on) {
    if (Node* main = CameraController::Instance().MainCamera())
        if (auto* c = main->GetComponent<Camera>()) c->SetEnabled(on);
}
}  // namespace

void GrowUpFrameWrapper::Start() {
    id = GuiFrameID::GrowUpFrameWrapper;
    InitGui();
}

void GrowUpFrameWrapper::OnDestroy() {
    // The pets and their camera belong to this frame alone and go whichever frame follows. After
    // Close or SlideToFittingRoom they are gone already, and these steps find nothing.
    DestroyPets();
    if (Node* c = petCamera_.Get()) Engine::Current().Destroy(c);
    // Left for another frame than the fitting room (which shares them): the
    // role and its camera go, and the scene's camera is back.
    GameManager* gm = GameManager::Instance();
    // As in the fitting room, this reads the frame that is current by now, so the switch must have
    // set the new id already.
    if (gm && gm->guiCtrl && gm->guiCtrl->CurFrameID() != GuiFrameID::FittingRoomFrameWrapper) {
        if (Node* c = roleCamera_.Get()) Engine::Current().Destroy(c);
        // The tag shows that the role is still the one on display; it is taken off before the role
        // is destroyed so that no lookup finds it afterwards.
        if (Node* r = role_.Get(); r && r->CompareTag("GrowUpRole")) {
            r->SetTag("Untagged");
            Engine::Current().Destroy(r);
        }
        SetMainCamera(true);
    }
    GuiFrameWrapper::OnDestroy();
}

void GrowUpFrameWrapper::OnStart(ElementDict&) {
    // Refreshes only the view on show; the other one is refreshed by Init when it is opened. The
    // red points cover both views and are updated either way.
    Subscribe(&GameManager::onGrowUpInfoChanged, [this] {
        RefreshRedPoints();
        if (view_ == 0) RefreshRoleView(); else RefreshPetView();
    });
    Subscribe(&GameManager::onGoldChanged, [this] { RefreshCounters(); });
    Subscribe(&GameManager::onDiamondChanged, [this] { RefreshCounters(); });
    RefreshCounters();
    if (Node* n = Element("GrowUpPetLotteryResult")) n->SetActive(false);
    if (Node* n = Element("GrowUpEquipTipBg")) n->SetActive(false);
    // Must come before Init, which moves the panels away from the places the layout gave them. The
    // homes are taken once and serve each later slide.
    CollectSlidePanels();
    // The two view toggles: the view on show is checked; checking the other sets it up.
    const char* const toggles[2] = {"GrowUpToggle_Role", "GrowUpToggle_Pet"};
    for (int k = 0; k < 2; ++k)
        if (auto* t = ElementComponent<Toggle>(toggles[k])) {
            // Set without notifying and before the handler is added, so Init runs once, through
            // the direct call below.
            t->SetIsOnWithoutNotify(k == toggleIdx);
            t->onValueChanged.Add([this, k](bool on) {
                // The event also comes when a toggle is switched off, and checking the view
                // already on show would rebuild it for nothing.
                if (!on || k == view_) return;
                if (GameManager* gm = GameManager::Instance()) gm->PlaySound(AudioID::ClickButton);
                Init(k);
            });
        }
    Init(toggleIdx);
    RefreshRedPoints();
}

// The title, switch button and item list are mirrored in y, the six equipment buttons in x.
// Elements missing from the layout are left out.
void GrowUpFrameWrapper::CollectSlidePanels() {
    slidePanels_.clear();
    auto add = [this](Node* n, bool mirrorX) {
        RectTransform* rt = n ? RectTransform::Of(n) : nullptr;
        if (!rt) return;
        const glm::vec2 home = rt->AnchoredPosition();
        slidePanels_.push_back({Ref<Node>(n), home, mirrorX ? glm::vec2(-home.x, home.y) : glm::vec2(home.x, -home.y)});
    };
    for (const char* name : {"GrowUpTitle", "GrowUpRoleSwitchBtn", "GrowUpEquipScrollRect"})
        add(Element(name), false);
    for (int k = 1; k <= 6; ++k)
        add(Element("GrowUpEquipBtn0" + std::to_string(k)), true);
}

// One k moves the panels, the role and the UI root under the role camera, so that they set off and
// arrive together. In the pet view the role is hidden but may still be referenced.
void GrowUpFrameWrapper::SlideAt(float k) {
    for (const SlidePanel& p : slidePanels_)
        if (Node* n = p.node.Get())
            if (RectTransform* rt = RectTransform::Of(n)) rt->SetAnchoredPosition(glm::mix(p.home, p.away, k));
    if (Node* r = role_.Get()) {
        r->SetPosition(glm::mix(posInGrowUp, posInFittingRoom, k));
        r->SetLocalScale(glm::vec3(scaleInGrowUp + (scaleInFittingRoom - scaleInGrowUp) * k));
    }
    if (Node* c = roleCamera_.Get())
        if (Node* ui = CommonTool::GetNodeByName(c, "GrowUpRoleUIRoot"))
            ui->SetLocalPosition(glm::mix(uiRootInGrowUp, uiRootInFittingRoom, k));
}

Routine GrowUpFrameWrapper::SlideIn() {
    sliding_ = true;
    // Linear over 0.4 s from the fitting room's layout to this frame's.
    for (float t = 0.0f; t < moveTimeOfCamera; t += Time::DeltaTime()) {
        SlideAt(1.0f - t / moveTimeOfCamera);
        co_await NextFrame();
    }
    // The loop stops short of 0, so the resting place is set exactly.
    SlideAt(0.0f);
    sliding_ = false;
}

// The shared role and camera are left at the fitting room's end of the slide and not destroyed, so
// that the next frame can find them by tag.
Routine GrowUpFrameWrapper::SlideToFittingRoom(int page) {
    sliding_ = true;
    for (float t = 0.0f; t < moveTimeOfCamera; t += Time::DeltaTime()) {
        SlideAt(t / moveTimeOfCamera);
        co_await NextFrame();
    }
    SlideAt(1.0f);
    // Written before the switch, because the fitting room reads it when it starts. A page of -1
    // keeps the page that was set last.
    if (page >= 0) FittingRoomFrameWrapper::equipType = page;
    DestroyPets();
    if (Node* c = petCamera_.Get()) Engine::Current().Destroy(c);
    // Cleared so that OnDestroy doesn't destroy the camera a second time.
    petCamera_ = nullptr;
    // The switch destroys this frame at the frame's end, and its running steps with it.
    if (GameManager* gm = GameManager::Instance()) gm->SwitchWrapper(GuiFrameID::FittingRoomFrameWrapper);
}

void GrowUpFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    for (auto [name, key] : std::initializer_list<std::pair<const char*, const char*>>{
             {"GrowUpToggle_Role_Text", "Text_00078"}, {"GrowUpToggle_Pet_Text", "Text_00079"},
             {"GrowUpRoleSwitchBtn_Text", "Text_22216"}, {"GrowUpEquipSuitTip", "Text_00081"},
             {"RebuyBtn_Tip", "Text_00152"}, {"GrowUpPetFreeLotteryText", "Text_00166"}, {"EmptyText", "Text_20400"},
             {"GrowUpBoxDesc", "Text_22212"}, {"GrowUpTitle", "Text_22218"}, {"GrowUpPetSelectBtn_Text", "Text_32000"},
             {"GrowUpPetUnlockBtn_Text", "Text_32001"}, {"GrowUpPetLotteryBackBtn_Text", "Text_00017"}})
        if (auto* t = ElementComponent<Text>(name)) gm->InitText(t, key);
    // The labels show the same constant that PayDraw checks and charges, so price and label can't
    // differ.
    for (const char* name : {"RebuyBtn_Text", "GrowUpPetPayLotteryBtn_Text"})
        if (auto* t = ElementComponent<Text>(name)) t->SetText(std::to_string(petPayLotteryDiamond));
    if (auto* t = ElementComponent<Text>("GrowUpPetLeftBtn_Text")) t->SetText("<");
    if (auto* t = ElementComponent<Text>("GrowUpPetRightBtn_Text")) t->SetText(">");
}

void GrowUpFrameWrapper::RefreshCounters() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* t = ElementComponent<Text>("GoldCount_Text")) t->SetText(std::to_string(gm->TotalGold()));
    if (auto* t = ElementComponent<Text>("DiamondCount_Text")) t->SetText(std::to_string(gm->TotalDiamond()));
}

void GrowUpFrameWrapper::RefreshRedPoints() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Node* n = Element("RoleRedPoint")) n->SetActive(gm->EquipRedPoint());
    if (Node* n = Element("PetRedPoint")) n->SetActive(gm->PetRedPoint());
}

// Sets all three, as a role left by the fitting room has another place and scale. Init calls
// SlideAt(1) right after, which overrides position and scale; the rotation is what stays from
// here.
void GrowUpFrameWrapper::PlaceRole(Node* role) {
    role->SetPosition(posInGrowUp);
    role->SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
    role->SetLocalScale(glm::vec3(scaleInGrowUp));
}

// index is 0 for the role view and 1 for the pet view. Runs on opening and at each change of view,
// so it reuses the cameras and the role where they exist.
void GrowUpFrameWrapper::Init(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Set first, because the change handlers and GoToFittingRoom go by it.
    view_ = index;
    SetMainCamera(false);
    // The pet camera is this frame's own; the role camera is shared with the fitting room.
    if (!petCamera_)
        petCamera_ = CameraController::Instance().InitGrowUpPetCamera();
    // Finds the camera that the fitting room left as well as one made by an earlier call.
    Node* roleCamera = Engine::Current().Scenes().FindWithTag("GrowUpRoleCamera");
    if (!roleCamera)
        if ((roleCamera = CameraController::Instance().InitGrowUpRoleCamera())) roleCamera->SetTag("GrowUpRoleCamera");
    roleCamera_ = roleCamera;
    if (Node* c = petCamera_.Get()) c->SetActive(index == 1);
    if (roleCamera) roleCamera->SetActive(index == 0);
    for (auto [name, show] : std::initializer_list<std::pair<const char*, bool>>{
             {"GrowUpPetContentBg", index == 1}, {"GrowUpPetImg", index == 1}, {"GrowUpEquipContentBg", index == 0},
             {"GrowUpRoleSwitchBtn", index == 0}})
        if (Node* n = Element(name)) n->SetActive(show);
    // The search matches parts of names and so also returns the "GrowUpEquipBtnImg" icons inside
    // the buttons. The length test keeps names with a two-character ending, such as
    // "GrowUpEquipBtn01".
    for (Node* n : CommonTool::GetNodesContainName(GetNode(), "GrowUpEquipBtn"))
        if (n->Name().size() == std::string("GrowUpEquipBtn01").size()) n->SetActive(index == 0);

    if (index == 1) {
        // The carousel opens on the pet in use.
        curIndex = gm->CurPetID();
        // Hidden, not destroyed, so that a return to the role view gets the same role back with
        // its models.
        if (Node* r = role_.Get()) r->SetActive(false);
        // The models come first, since RefreshPetView hands the middle one to the drag component.
        BuildPets();
        RefreshPetView();
        return;
    }
    DestroyPets();
    curIndex = gm->CurRoleID();
    // The role this frame hid for the pet view, or the one the fitting room left.
    Node* role = role_.Get();
    if (!role) role = Engine::Current().Scenes().FindWithTag("GrowUpRole");
    if (!role) {
        auto model = RoleController::Instance().GetRoleModel(curIndex);
        if (model) {
            role = Instantiate(model, glm::vec3(0.0f), glm::quat(glm::radians(glm::vec3(0, 180, 0))));
            // Only a new role is dressed; a reused one already carries its models.
            gm->EquipAll(role);
        }
    }
    if (role) {
        role->SetActive(true);
        role->SetTag("GrowUpRole");
        // Shown, not run: its swipe and run steps stay off here.
        if (auto* runner = role->GetComponent<PlayerController>()) runner->SetEnabled(false);
        if (auto* animator = role->GetComponent<Animator>()) animator->SetInteger("AniStatus", 12);
        PlaceRole(role);
    }
    // Stored before SlideAt below, which moves the role through this reference.
    role_ = role;
    RefreshRoleView();
    // Everything slides in from the fitting room's layout.
    SlideAt(1.0f);
    StartCoroutine(SlideIn());
}

// Fills the name, the six part buttons and the list of worn items that have a skill.
void GrowUpFrameWrapper::RefreshRoleView() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* t = ElementComponent<Text>("GrowUpName")) gm->InitText(t, curIndex == 0 ? "Text_00003" : "Text_00004");
    const std::vector<EquipInfo*> worn = gm->GetEquipInfo();
    for (size_t k = 0; k < 6; ++k) {
        // Button k + 1 shows the worn item at index k, which relies on the list being in part type
        // order.
        Node* btn = Element("GrowUpEquipBtn0" + std::to_string(k + 1));
        Node* img = btn ? CommonTool::GetNodeByName(btn, "GrowUpEquipBtnImg") : nullptr;
        if (img && k < worn.size())
            if (auto* i = img->GetComponent<Image>()) gm->InitImage(i, worn[k]->icon);
    }
    Node* grid = Element("GrowUpEquipGrid");
    if (!grid) return;
    std::vector<EquipItem*> entries;
    grid->GetComponentsInChildren(entries, true);
    // Counts the entries filled, not the items visited: when only the first and the fourth worn
    // item have a skill, they take entries 0 and 1.
    size_t used = 0;
    for (EquipInfo* e : worn) {
        if (!e->HasSkill()) continue;
        EquipItem* item = used < entries.size() ? entries[used] : nullptr;
        if (!item) {
            Node* n = gm->GetGuiItem("EquipItem");
            // Without the entry's prefab the list stays as far as it got.
            if (!n) break;
            n->SetParent(grid, false);
            item = n->GetComponent<EquipItem>();
        }
        ++used;
        if (item) {
            item->InitDetailWin(Element("GrowUpEquipTipBg"));
            item->InitPrefabItem(e->equipID);
        }
    }
}

void GrowUpFrameWrapper::BuildPets() {
    // Clears first, so that pets_ holds either five models or none.
    DestroyPets();
    const auto& models = PetController::Instance().GetAllPetModels();
    const int n = static_cast<int>(models.size());
    if (n == 0) return;
    for (int s = 0; s < 5; ++s) {
        // Slot 2 gets curIndex and its neighbours wrap round: with 6 models and curIndex 0 the
        // slots show 4, 5, 0, 1, 2. Fewer than five models repeat: 3 models give 1, 2, 0, 1, 2.
        Node* pet = Instantiate(models[static_cast<size_t>(Wrap(curIndex - 2 + s, n))]);
        pet->SetPosition(petSlots[s]);
        pet->SetLocalScale(glm::vec3(s == 2 ? bigScale : smallScale));
        if (auto* fixed = pet->GetComponent<PetFixed>()) fixed->Init();
        pets_.push_back(pet);
    }
    SwitchParticle();
}

// Needs all five pets in place and does nothing otherwise.
void GrowUpFrameWrapper::SwitchParticle() {
    Node* centre = CenterPet();
    if (!centre) return;
    // Pet 05 sparkles in the middle; elsewhere the first effect found goes off.
    if (centre->Name().find("05") != std::string::npos) {
        std::vector<ParticleSystem*> effects;
        // Inactive effects are included here, since the one to switch on may have been switched
        // off when the pet left the middle.
        centre->GetComponentsInChildren(effects, true);
        if (!effects.empty()) effects.front()->GetNode()->SetActive(true);
        return;
    }
    for (auto& p : pets_) {
        Node* pet = p.Get();
        if (!pet) continue;
        std::vector<ParticleSystem*> effects;
        // Only active effects are asked for, so the first one found is one that is still running;
        // the search ends there.
        pet->GetComponentsInChildren(effects, false);
        if (effects.empty()) continue;
        effects.front()->GetNode()->SetActive(false);
        return;
    }
}

// Emptying the list also makes CenterPet return null and StepCarousel do nothing until BuildPets
// has run again.
void GrowUpFrameWrapper::DestroyPets() {
    for (auto& p : pets_)
        if (Node* n = p.Get()) Engine::Current().Destroy(n);
    pets_.clear();
}

Node* GrowUpFrameWrapper::CenterPet() const {
    return pets_.size() == 5 ? pets_[2].Get() : nullptr;
}

// Writes everything that depends on the pet in the middle. An index without a pet leaves the view
// as it was.
void GrowUpFrameWrapper::RefreshPetView() {
    GameManager* gm = GameManager::Instance();
    PetInfo* pet = gm ? gm->GetPetInfo(curIndex) : nullptr;
    if (!pet) return;
    const bool freeTaken = gm->IsFreeLotteryRewardReceived();
    // The free draw is paid for by an advert: offered only where the build shows adverts.
    const SDKManagerCopy* sdk = SDKManagerCopy::Instance();
    const bool adverts = sdk && sdk->OpenAD;
    // Hidden altogether where there are no adverts; otherwise shown, but not clickable once the
    // free draw is taken.
    if (Node* n = Element("GrowUpPetFreeLotteryBtn")) {
        n->SetActive(adverts);
        if (auto* b = n->GetComponent<Button>()) b->SetInteractable(!freeTaken);
    }
    if (Node* n = Element("RedPoint")) n->SetActive(adverts && !freeTaken);
    if (auto* t = ElementComponent<Text>("GrowUpName")) gm->InitText(t, pet->name);
    // The pet already in use can't be selected again.
    if (auto* b = ElementComponent<Button>("GrowUpPetSelectBtn")) b->SetInteractable(curIndex != gm->CurPetID());
    // The pet's count is held against its price, and an equal count is enough: at a price of 30,
    // "12/30" leaves the unlock button greyed and "30/30" enables it. Button, icon and count
    // disappear once the pet is unlocked.
    const int clips = gm->GetTotalPetCount(pet->id);
    if (Node* n = Element("GrowUpPetUnlockBtn")) {
        n->SetActive(!pet->unlock);
        if (auto* b = n->GetComponent<Button>()) b->SetInteractable(clips >= pet->price);
    }
    if (Node* n = Element("GrowUpPetInfoIconCenter")) {
        n->SetActive(!pet->unlock);
        if (auto* i = n->GetComponent<Image>()) gm->InitImage(i, Key("Image_1", pet->petID));
    }
    if (Node* n = Element("GrowUpPetInfoTextCenter")) {
        n->SetActive(!pet->unlock);
        if (auto* t = n->GetComponent<Text>()) t->SetText(std::to_string(clips) + "/" + std::to_string(pet->price));
    }
    if (Node* grid = Element("GrowUpPetGrid")) {
        std::vector<PetItem*> entries;
        // Takes in hidden entries too, so that a pet with more skills than the last one reuses
        // them.
        grid->GetComponentsInChildren(entries, true);
        size_t used = 0;
        for (const PetSkillInfo& s : pet->skillInfoList) {
            PetItem* item = used < entries.size() ? entries[used] : nullptr;
            if (!item) {
                Node* n = gm->GetGuiItem("PetItem");
                if (!n) break;
                n->SetParent(grid, false);
                item = n->GetComponent<PetItem>();
            }
            item->GetNode()->SetActive(true);
            item->InitPrefabItem(PetItem::Data{pet->id, s.id});
            ++used;
        }
        // Hides the entries left over from a pet with more skills.
        for (size_t i = used; i < entries.size(); ++i)
            entries[i]->GetNode()->SetActive(false);
    }
    if (Node* n = Element("EmptyImage")) n->SetActive(pet->skillInfoList.size() < 2);
    // Set on each refresh, because stepping the carousel puts another model in the middle.
    if (auto* drag = ElementComponent<DragRotationPet>("GrowUpPetImg")) drag->target = CenterPet();
    RefreshRedPoints();
}

// dir is 1 or -1. Ignored while a move is running, so the slots are settled when a step begins.
void GrowUpFrameWrapper::StepCarousel(int dir) {
    if (moving_ || pets_.size() != 5) return;
    const auto& models = PetController::Instance().GetAllPetModels();
    const int n = static_cast<int>(models.size());
    // With 8 models and curIndex 3 the slots hold 1 to 5. A step of 1 makes curIndex 4, drops
    // model 1 and brings in model 4 + 2 = 6, which gives 2 to 6.
    curIndex = Wrap(curIndex + dir, n);
    // The model leaving on the far side goes; a new one comes in 1.1 beyond the other end.
    if (dir > 0) {
        if (Node* gone = pets_.front().Get()) Engine::Current().Destroy(gone);
        pets_.erase(pets_.begin());
    } else {
        if (Node* gone = pets_.back().Get()) Engine::Current().Destroy(gone);
        pets_.pop_back();
    }
    Node* pet = Instantiate(models[static_cast<size_t>(Wrap(curIndex + 2 * dir, n))]);
    const glm::vec3 edge = dir > 0 ? petSlots[4] + glm::vec3(1.1f, 0, 0) : petSlots[0] - glm::vec3(1.1f, 0, 0);
    pet->SetPosition(edge);
    pet->SetLocalScale(glm::vec3(smallScale));
    if (auto* fixed = pet->GetComponent<PetFixed>()) fixed->Init();
    // Added at the end it comes in from, so that a pet's position in pets_ is again its slot,
    // which MovePets and CenterPet count on.
    if (dir > 0)
        pets_.push_back(pet);
    else
        pets_.insert(pets_.begin(), pet);
    // The texts and buttons change at once, while the models are still on their way.
    RefreshPetView();
    StartCoroutine(MovePets());
}

// Moves each pet from where it stands to the slot of its new index, and so serves both directions.
Routine GrowUpFrameWrapper::MovePets() {
    moving_ = true;
    std::vector<glm::vec3> from, fromScale;
    for (auto& p : pets_) {
        // A pet that is gone still gets an entry, which keeps these lists in step with pets_.
        from.push_back(p ? p->Position() : glm::vec3(0));
        fromScale.push_back(p ? p->LocalScale() : glm::vec3(1));
    }
    // Progress grows by twice the frame time: 0.5 s from start to end.
    for (float t = 0.0f; t < 1.0f; t += 2.0f * Time::DeltaTime()) {
        // The size is read anew at each step, because a change of view can empty pets_ during a
        // wait.
        for (size_t s = 0; s < pets_.size(); ++s)
            if (Node* p = pets_[s].Get()) {
                p->SetPosition(glm::mix(from[s], petSlots[s], t));
                // Only slot 2 is large, so the pet leaving the middle shrinks while the one
                // arriving grows.
                p->SetLocalScale(glm::mix(fromScale[s], glm::vec3(s == 2 ? bigScale : smallScale), t));
            }
        co_await NextFrame();
    }
    // Sets the exact slots and scales, which the last step of the loop falls short of.
    for (size_t s = 0; s < pets_.size(); ++s)
        if (Node* p = pets_[s].Get()) {
            p->SetPosition(petSlots[s]);
            p->SetLocalScale(glm::vec3(s == 2 ? bigScale : smallScale));
        }
    moving_ = false;
    if (auto* drag = ElementComponent<DragRotationPet>("GrowUpPetImg")) drag->target = CenterPet();
    // The effect changes only after the move, when the new pet stands in the middle.
    SwitchParticle();
}

void GrowUpFrameWrapper::OpenResult(const Reward* reward) {
    Node* panel = Element("GrowUpPetLotteryResult");
    if (!reward) {
        // No prize: nothing was charged and nothing is shown.
        if (panel) panel->SetActive(false);
        return;
    }
    if (panel) panel->SetActive(true);
    StartCoroutine(ShowReward(*reward));
}

// Takes the reward by value: the caller's object is gone when the routine resumes after its wait.
Routine GrowUpFrameWrapper::ShowReward(Reward reward) {
    auto* text = ElementComponent<Text>("GrowUpPetLotteryResult_Text");
    Node* icon = Element("RewardIcon01");
    // Blanks the panel first, so that a repeated draw doesn't show the previous prize during the
    // 0.2 s.
    if (text) text->SetText("");
    if (icon) icon->SetActive(false);
    co_await WaitSeconds(0.2f);
    GameManager* gm = GameManager::Instance();
    if (!gm) co_return;
    // The text's "{0}" becomes the name of the prize and "{1}" its count; id 3 looks its name up
    // under "Text_10003".
    if (text) text->SetText(Format(gm->GetLanguage("Text_00007"), gm->GetLanguage(Key("Text_1", reward.id)),
                                   std::to_string(reward.count)));
    if (icon) {
        icon->SetActive(true);
        if (auto* i = icon->GetComponent<Image>()) gm->InitImage(i, Key("Image_1", reward.id));
    }
}

// Works in three steps, each started by the one before: ask whether an advert is ready, show it,
// and draw the prize once it has ended with OK.
void GrowUpFrameWrapper::FreeDraw() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->IsFreeLotteryRewardReceived()) return;
    // The answers may come after the frame has closed, so the callbacks hold a reference and check
    // it instead of relying on this.
    Ref<GrowUpFrameWrapper> self(this);
    gm->IsAdsReady([self](bool ready) {
        GameManager* m = GameManager::Instance();
        if (!self || !m) return;
        if (!ready) {
            m->ShowCommonTip("Text_00061");
            return;
        }
        m->ShowAd([self](PlayResult result) {
            GameManager* m2 = GameManager::Instance();
            // An advert that doesn't end with OK earns no draw, and neither does one that ends
            // after the frame has gone.
            if (!self || !m2 || result != PlayResult::OK) return;
            // A second draw the same day (a late second advert) finds none: ignored.
            std::optional<Reward> reward = m2->GetPetFreeLotteryReward();
            if (!reward) return;
            self->OpenResult(&*reward);
            self->RefreshPetView();
        });
    });
}

void GrowUpFrameWrapper::PayDraw() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Tested before the draw; a balance equal to the price is enough.
    if (gm->TotalDiamond() < petPayLotteryDiamond) {
        gm->ShowCommonTip("Text_00034");
        return;
    }
    // The price goes in with the request, as the draw does the charging. An empty result reaches
    // OpenResult as null.
    std::optional<Reward> reward = gm->GetPetPayLotteryReward(petPayLotteryDiamond);
    OpenResult(reward ? &*reward : nullptr);
}

// page is 0 to 5 for a part type, or -1 to keep the fitting room's last page.
void GrowUpFrameWrapper::GoToFittingRoom(int page) {
    // One slide at a time; the pet view has no role to slide.
    if (leaving_ || view_ != 0) return;
    leaving_ = true;
    StartCoroutine(SlideToFittingRoom(page));
}

// The target only sets the shop apart: for any other value ReturnToMenu chooses between the park
// and the main menu.
void GrowUpFrameWrapper::Close(GuiFrameID to) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Node* c = roleCamera_.Get()) Engine::Current().Destroy(c);
    if (Node* c = petCamera_.Get()) Engine::Current().Destroy(c);
    if (Node* r = Engine::Current().Scenes().FindWithTag("GrowUpRole")) {
        r->SetTag("Untagged");
        Engine::Current().Destroy(r);
    }
    // Cleared so that OnDestroy, which follows the switch, finds nothing left to destroy.
    roleCamera_ = petCamera_ = role_ = nullptr;
    isFromFittingRoom = false;
    DestroyPets();
    SetMainCamera(true);
    // The way to the shop replaces this frame, so it needs the teardown above but skips the steps
    // that bring the player's character back.
    if (to == GuiFrameID::ShopFrameWrapper) {
        ShopFrameWrapper::shopType = 1;  // the gold page
        gm->SwitchWrapper(to);
        return;
    }
    gm->SwitchRole();
    if (PlayerController* runner = gm->playerCtrl.Get()) runner->ChangePlayerStatus(AniStatus::Idle, false);
    ReturnToMenu(*gm);
    // Played here because OnButtonClick leaves out the click sound for the close button.
    gm->PlaySound(AudioID::Back);
}

void GrowUpFrameWrapper::ReturnToMenu(GameManager& gm) {
    // Opened from the park's building view, the park frame is where the player
    // goes back to, its character walking again; otherwise the main menu.
    const bool toPark = gm.guiCtrl && gm.guiCtrl->GetTargetGuiFrameID() == GuiFrameID::PlaygroundFrameWrapper;
    if (toPark)
        if (PlaygroundController* park = gm.playgroundCtrl.Get()) park->StartMovingRole();
    // The character's layers go off for one frame and on again, on the manager
    // (this frame is destroyed by the switch).
    gm.StartCoroutine(gm.ShowPlayerCoroutine());
    gm.SwitchWrapper(toPark ? GuiFrameID::Null : GuiFrameID::MainFrameWrapper);
}

// Dispatches on the name of the button's node, which therefore has to match the layout.
void GrowUpFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    const std::string& name = btn->GetNode()->Name();
    // While the panels slide to the fitting room the frame is on its way out.
    if (leaving_) return;
    if (name != "CloseGrowUp") gm->PlaySound(AudioID::ClickButton);
    if (name == "CloseGrowUp") {
        Close(GuiFrameID::MainFrameWrapper);
    } else if (name == "GoldDetailBg") {
        Close(GuiFrameID::ShopFrameWrapper);
    } else if (name.rfind("GrowUpEquipBtn", 0) == 0 && name.size() == 16) {
        // The prefix is 14 characters long and the last two must be digits, as stoi throws
        // otherwise: "GrowUpEquipBtn03" opens page 2.
        GoToFittingRoom(std::stoi(name.substr(14)) - 1);
    } else if (name == "GrowUpRoleSwitchBtn") {
        GoToFittingRoom(-1);
    } else if (name == "GrowUpEquipTipBg") {
        if (Node* n = Element("GrowUpEquipTipBg")) n->SetActive(false);
    } else if (name == "GrowUpPetLeftBtn") {
        StepCarousel(-1);
    } else if (name == "GrowUpPetRightBtn") {
        StepCarousel(1);
    } else if (name == "GrowUpPetSelectBtn") {
        gm->SetCurPetID(curIndex);
        // Greyed at once, matching what RefreshPetView does for the pet in use.
        btn->SetInteractable(false);
    } else if (name == "GrowUpPetUnlockBtn") {
        // Repeats the conditions that enable the button, so a tap on a button that is out of date
        // unlocks nothing.
        if (PetInfo* pet = gm->GetPetInfo(curIndex); pet && !pet->unlock && gm->GetTotalPetCount(pet->id) >= pet->price)
            gm->SetPetUnlock(pet->id, pet->price);
    } else if (name == "GrowUpPetFreeLotteryBtn") {
        FreeDraw();
    } else if (name == "GrowUpPetPayLotteryBtn" || name == "RebuyBtn") {
        PayDraw();
    } else if (name == "GrowUpPetLotteryBackBtn") {
        if (Node* n = Element("GrowUpPetLotteryResult")) n->SetActive(false);
        if (auto* b = ElementComponent<Button>("GrowUpPetFreeLotteryBtn")) b->SetInteractable(false);
        RefreshPetView();
    } else if (name == "GrowUpToggle_Pet") {
        // The toggle itself changes the view.
    } else {
        LogUnknownButton(btn);
    }
}
