#pragma once
// ItemScore: a score token. Taken, it adds `scoreAdd` (10) to the run's score,
// twice as much while double score runs. Like a coin it has a single look and a
// doubled look (shown while double score runs) with a 0.5 s switch, spins when
// the runner's look-ahead trigger reaches it, and is pulled in by the magnet.
// Pooled by the level generator.
#include <vector>

#include <glm/glm.hpp>

#include "run/items/Item.h"

class ItemScore : public Item {
    RUNNER_FIELDS_WITH_BASE(Item, singleScore, doubleScore, effectHit, scoreAdd);

  public:
    const char* TypeName() const override { return "ItemScore"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ItemGet() override;
    const engine::Template* HitEffect() const override { return effectHit.Get(); }
    void HitScore();
    void PlayScore();
    void OnReset();
    // Pulled toward `target` (the magnet) until within 0.1 of it.
    void StartAbsorb(engine::Node* target);
    void SwitchStatus(bool isDouble);

    bool IsAbsorbing() const { return absorbStep_.IsRunning(); }
    bool IsSpinning() const { return spinning_; }
    bool SingleShown() const;
    bool DoubleShown() const;

    engine::Ref<engine::Node> singleScore;
    std::vector<engine::Ref<engine::Node>> doubleScore;
    engine::AssetRef<engine::Template> effectHit;
    int scoreAdd = 10;
    std::vector<glm::vec3> doublePosList;

  private:
    engine::Routine Switch(bool isDouble);
    engine::Routine Absorb(engine::Ref<engine::Node> target);
    engine::CoroutineHandle switchStep_;
    engine::CoroutineHandle absorbStep_;
    bool spinning_ = false;
};
