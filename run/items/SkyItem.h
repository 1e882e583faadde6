#pragma once
// SkyItem: lays a trail of coins in the sky ahead of a flying runner, one coin
// per unit of the distance flown. The trail keeps to one side for a run of 3 to
// 14 coins, then changes side through the middle with one coin halfway between
// the two lanes. A scene component; the single instance is reachable through
// `instance` from the moment it starts. The coins are its children and go with
// it.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Template.h"

class SkyItem : public engine::Component {
    RUNNER_FIELDS(coin);

  public:
    const char* TypeName() const override { return "SkyItem"; }

    // The scene's spawner once it has started; null before and after.
    static SkyItem* instance;

    // Lane centres of the trail and the halfway point of a side change.
    static constexpr float kSideX = 1.5f;
    static constexpr float kStepX = 1.0f;
    // A run on one side lasts 3 to 14 coins.
    static constexpr int kRunMin = 3;
    static constexpr int kRunMax = 14;

    // The coin every trail is made of (authored).
    engine::AssetRef<engine::Template> coin;

    // Clears the trail, moves to z = zDistance (x and y kept) and lays
    // floor(speed * time) coins along local z, plus one per side change.
    void MakeItem(float speed, float time, float zDistance);
    // Destroys every coin.
    void ClearAll();
    // A trail as a flight of 15 s at speed 8 lays it, where the spawner stands.
    void Preview() { MakeItem(8.0f, 15.0f, 0.0f); }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void MakeCoin(float x, float z, const char* name, int index);
};
