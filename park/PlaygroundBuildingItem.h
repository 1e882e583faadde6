#pragma once
// PlaygroundBuildingItem: a building of a park model — its level (0: not built)
// and the ways that leave it. The fun and food buildings derive from it and add
// their price panel, level-up button and level models; a plain building (the
// scenery of a park without levels) keeps the level its layout gives it. Owned
// by its node, under the park model's "ParkContent".
//
// Children of a levelled building: the level-up button, the price panel (a
// canvas), the unbuilt site "Site", the sign, and once built the level model,
// which the item remembers: a rebuild destroys exactly that model and nothing
// else (the build effect goes in front as the first child).
#include <optional>
#include <string>
#include <vector>

#include "park/ParkBuildingInfo.h"
#include "park/Way.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace engine {
class Template;
class Text;
}  // namespace engine

class PlaygroundBuildingItem : public engine::Component {
    RUNNER_FIELDS(buildingLevel, ways);

  public:
    const char* TypeName() const override { return "PlaygroundBuildingItem"; }

    int buildingLevel = 0;
    std::vector<Way> ways;

    // A way of this building, uniformly drawn; null when it has none.
    const Way* GetRandomWay() const;
    // Puts a copy of the build effect `name` under the building as its first
    // child, its particles scaled to the park; a missing effect logs a warning.
    void PlayEffect(const std::string& name);
    // The level-up burst over the building once its new level stands.
    void PlayLevelUpEffect();

    // The level model now shown (null at level 0 or for a plain building).
    engine::Node* Model() const { return model_.Get(); }
    // Fun and food buildings: the row of the current level, if the table has one.
    const std::optional<ParkBuildingInfo>& Info() const { return info; }

  protected:
    // Level, row and model: at level 0 the site stays; from level 1 the price
    // panel shows below level 5, the remembered model gives way to `model`.
    void RefreshBuilding(int level, const ParkBuildingInfo* row, const std::shared_ptr<const engine::Template>& model);
    // The price texts and their colours; the brick decoration only with bricks
    // to pay (food buildings name it "BrickPriceBg"). Without a row nothing changes.
    void RefreshPrice(bool foodStyle);
    // The panel's button calls this.
    virtual void OnLevelUpClicked() {}
    void Awake() override;

    std::optional<ParkBuildingInfo> info;

  private:
    engine::Ref<engine::Node> model_;
};
