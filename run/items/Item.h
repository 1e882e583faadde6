#pragma once
// Item: the base of everything the runner can touch on the endless track —
// coins, score tokens, their columns, power-up pickups, theme doors and
// obstacles. Every item template carries one on its root. Items are pooled by
// the level generator (PatternController), which owns their nodes for the life
// of the run scene: it places an item on a floor, marks it `itemActive`, and on
// release stops its timed steps and parks it again.
//
// When a collider tagged "Item" enters the runner's trigger, the runner calls
// ItemGet(); each kind decides there what the contact does.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Template.h"
#include "platform/physics/Collider.h"

class GameManager;
class PlayerController;
class RacePlayer;

class Item : public engine::Component {
    RUNNER_FIELDS(itemActive, needRotate, moveSpeed, rollModel, groundCollider, moveTime);

  public:
    const char* TypeName() const override { return "Item"; }

    // Contact with the runner; each kind of item applies its effect here.
    virtual void ItemGet() {}
    // Contact with a racer of the race mode.
    virtual void RaceItemGet(RacePlayer* /*racePlayer*/) {}

    // Plays a hit effect at the runner: a pooled copy of `effect`, attached to the
    // runner half a unit up. Nothing without a template or a runner.
    void initEffect(const engine::AssetRef<engine::Template>& effect);
    // The template of the effect shown when the runner takes or hits this item, if any.
    virtual const engine::Template* HitEffect() const { return nullptr; }
    // Stops the item's timed steps (movement, absorption, look changes), and those
    // of the items it carries.
    virtual void StopTimedSteps() { StopAllCoroutines(); }

    // Hides the item (it stays on its floor until the floor is recycled).
    void HideObj();
    // Starts the timed movement toward the runner: `moveTime` seconds at `moveSpeed`.
    void MoveForward();
    bool IsMoving() const { return moveStep_.IsRunning(); }

    // The run's manager and runner, or null.
    static GameManager* Manager();
    static PlayerController* Runner();

    // Placed on a floor (pool bookkeeping of the level generator).
    bool itemActive = false;
    // While moving, spin rollModel.
    bool needRotate = false;
    // Given by the item pattern; above 0 the item runs toward the runner when triggered.
    float moveSpeed = 0.0f;
    engine::Ref<engine::Node> rollModel;
    // The item's ground part, used by the race mode.
    engine::Ref<engine::Collider> groundCollider;
    // Seconds a triggered item keeps moving.
    float moveTime = 3.0f;

  private:
    engine::Routine MoveForwardStep();
    engine::CoroutineHandle moveStep_;
};
