#pragma once
// GrowUpFrameWrapper: the grow-up frame (GuiFrameID 6). Role view: the current
// role large (its own camera, far below the scene), one entry per worn skill
// part to level it with skill clips, six part-type buttons and the role-switch
// button into the fitting room. Pet view: a carousel of five pet models around
// the pet on show, its skills, selecting and unlocking it, and the pet lottery
// (a free draw a server day after an advert, paid draws for 60 diamonds). The
// frame owns the models and cameras it makes and destroys them when it closes.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "ui/GuiFrameWrapper.h"

class GameManager;
struct Reward;

class GrowUpFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "GrowUpFrameWrapper"; }

    // Shared with the other frames: the role or pet shown, and which view opens.
    static inline int curIndex = -1;
    static inline bool isFromFittingRoom = false;
    static inline int toggleIdx = 0;
    static void InitEquip() { toggleIdx = 0; }
    static void InitPet() { toggleIdx = 1; }

    static constexpr int petPayLotteryDiamond = 60;
    // Every slide between this frame and the fitting room.
    static constexpr float moveTimeOfCamera = 0.4f;
    static constexpr glm::vec3 posInGrowUp{0.0f, -400.0f, 2.5f};
    static constexpr float scaleInGrowUp = 0.7f;
    // Where the role and the role camera's interface root stand in either frame.
    static constexpr glm::vec3 posInFittingRoom{0.0f, -400.8f, 3.0f};
    static constexpr float scaleInFittingRoom = 1.0f;
    static constexpr glm::vec3 uiRootInGrowUp{0.0f, 141.8f, 277.9f};
    static constexpr glm::vec3 uiRootInFittingRoom{0.0f, 93.6f, 186.4f};
    static constexpr glm::vec3 petSlots[5] = {
        {-2.2f, -200.3f, 5.0f}, {-1.1f, -200.3f, 5.0f}, {0.0f, -200.8f, 5.0f}, {1.1f, -200.3f, 5.0f}, {2.2f, -200.3f, 5.0f}};
    // The outer pets at half the centred one's size. Our pet models are about half
    // a unit tall (they trot beside the runner), half of what these slots 1.1
    // apart were laid out for, so both scales are doubled: the centred pet is a
    // unit tall, and its top and the small pets' tops line up (0.5 lower, twice
    // as tall).
    static constexpr float smallScale = 1.0f, bigScale = 2.0f;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;
    // Does nothing (beyond the base's log of a missing toggle): the two view
    // toggles are wired when the frame starts.
    void OnToggleClick(engine::Toggle* tgl) override {
        if (!tgl) GuiFrameWrapper::OnToggleClick(tgl);
    }

    // The view now set up (0 role, 1 pet) and the centred pet model.
    int View() const { return view_; }
    engine::Node* CenterPet() const;
    // The five carousel models, left to right (none in the role view).
    const std::vector<engine::Ref<engine::Node>>& Pets() const { return pets_; }
    bool IsMoving() const { return moving_; }
    // A slide to or from the fitting room is running.
    bool IsSliding() const { return sliding_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void Init(int index);
    void RefreshCounters();
    void RefreshRoleView();
    void RefreshPetView();
    void RefreshRedPoints();
    void PlaceRole(engine::Node* role);
    // The title, role-switch button and list (mirrored in y) and the six
    // part-type buttons (mirrored in x), with where the layout puts them.
    struct SlidePanel {
        engine::Ref<engine::Node> node;
        glm::vec2 home{0.0f}, away{0.0f};
    };
    void CollectSlidePanels();
    // One step of the slide at progress k (0 this frame's layout, 1 the fitting room's).
    void SlideAt(float k);
    engine::Routine SlideIn();
    engine::Routine SlideToFittingRoom(int page);
    void SwitchParticle();
    void BuildPets();
    void DestroyPets();
    void StepCarousel(int dir);
    engine::Routine MovePets();
    void OpenResult(const Reward* reward);
    engine::Routine ShowReward(Reward reward);
    void FreeDraw();
    void PayDraw();
    void GoToFittingRoom(int page);
    void Close(GuiFrameID to);
    void ReturnToMenu(GameManager& gm);

    int view_ = -1;
    bool moving_ = false;
    bool sliding_ = false;
    bool leaving_ = false;  // sliding out to the fitting room
    std::vector<SlidePanel> slidePanels_;
    engine::Ref<engine::Node> role_, roleCamera_, petCamera_;
    std::vector<engine::Ref<engine::Node>> pets_;  // the five carousel models, left to right
};
