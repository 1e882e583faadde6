#pragma once
// ItemGold: a coin. Taken, it adds gold and as much score to the run (twice as
// much while double gold runs). It shows its single look, or its doubled look of
// several coins side by side while double gold runs, switching between them in a
// 0.5 s animation. A high coin (placed 5 units above a slot) shows only during a
// flight, though it can be taken at any time. Pooled by the level generator.
#include <vector>

#include <glm/glm.hpp>

#include "run/items/Item.h"

class ItemGold : public Item {
    RUNNER_FIELDS_WITH_BASE(Item, singleGold, doubleGold, effectHit, isHigh, goldAdd);

  public:
    const char* TypeName() const override { return "ItemGold"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ItemGet() override;
    const engine::Template* HitEffect() const override { return effectHit.Get(); }
    void HitGold();
    // The spin of the looks, started by the runner's look-ahead trigger.
    void PlayGold();
    // Back to the single look, parts in place, not spinning.
    void OnReset();
    // Pulled toward `target` (the magnet) until within 0.2 of it.
    void StartAbsorb(engine::Node* target);
    void ShowHighGold(bool isShow);
    void SwitchStatus(bool isDouble);

    bool IsAbsorbing() const { return absorbStep_.IsRunning(); }
    bool IsSpinning() const { return spinning_; }
    // Which look shows now.
    bool SingleShown() const;
    bool DoubleShown() const;

    engine::Ref<engine::Node> singleGold;
    std::vector<engine::Ref<engine::Node>> doubleGold;
    engine::AssetRef<engine::Template> effectHit;
    bool isHigh = false;
    int goldAdd = 1;
    std::vector<glm::vec3> doublePosList;

  private:
    // The look the double-gold state asks for.
    void ShowMatchingLook();
    engine::Routine Switch(bool isDouble);
    engine::Routine Absorb(engine::Ref<engine::Node> target);
    engine::CoroutineHandle switchStep_;
    engine::CoroutineHandle absorbStep_;
    bool spinning_ = false;
};
