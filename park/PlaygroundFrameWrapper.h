#pragma once
// PlaygroundFrameWrapper: the park frame, shown while the park is in building
// mode. It shows the player's gold, diamonds and bricks, the two coefficients
// and the current park's construction progress, and holds the settings and
// instructions panels, the park list and the ways to the shop, the run, the
// race and the fitting room. The level-up controls are the buildings' own
// (FunBuildingItem, FoodBuildingItem). Made and destroyed by the frame registry.
#include "ui/GuiFrameWrapper.h"

namespace engine {
class Node;
class RectTransform;
class Text;
}  // namespace engine
class SwitchParkItem;

class PlaygroundFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "PlaygroundFrameWrapper"; }

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;

    void RefreshData();
    void RefreshGold();
    void RefreshDiamond();
    void RefreshBrick();
    void RefreshCoefficient();
    void RefreshParkProgress(int park);
    void RefreshConstructionProgress(int index);
    void RefreshRedPiont();
    void ChangeGrowUpImage();

    // "+15%".
    static std::string CoefficientText(int coefficient);

    engine::Ref<engine::Node> setUpContentBg, musicBgOn, musicEffectOn, playgroundSelectItemBg;
    engine::Ref<engine::Node> instructionContentBg, growUpRedPoint, growUpImage;
    engine::Ref<engine::Text> goldCount_Text, diamondCount_Text, brickCount_Text;
    engine::Ref<engine::Text> goldCoefficient_Text, scoreCoefficient_Text;
    engine::Ref<engine::RectTransform> constructionProgressBar;
    glm::vec2 initOffsetMax{0.0f};
    std::vector<engine::Ref<SwitchParkItem>> parkList;
    bool isLock = false;

  protected:
    void OnDestroy() override;

  private:
    engine::Routine GrowUpAnimation();
    void SetText(const engine::Ref<engine::Text>& text, const std::string& value);
};
