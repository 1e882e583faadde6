#pragma once
// PhysicsWorld: the physics of one engine — the registered colliders, the
// broad phase over their world bounds, the layer collision matrix, the ignored
// collider pairs, the overlapping trigger pairs, and the queries (ray, line,
// sphere overlap). Get it with Engine::Current().Singleton<PhysicsWorld>(); it
// adds itself to the engine's systems when made and removes itself when
// destroyed with the engine.
//
// Trigger passes run after each fixed step and after Update and the coroutines
// (before LateUpdate): colliders whose node moved since the last pass are
// tested against their neighbours, and each pair with at least one trigger that
// begins to overlap is told once through Component::OnTriggerEnter — the
// active, enabled components of the lower-registered collider's node first,
// then the other's.
// Within a pass the pairs are told in the order of their registration numbers
// (lower number first, then the higher), so the order does not depend on
// positions or hashing. A pair that stops overlapping, or one whose collider is
// disabled or deactivated, is dropped and can begin again. A character
// controller's Move reports the triggers its path crosses at once.
//
// A collider's registration number is new each time it is enabled. Colliders
// on the same node, or on nodes of which one is the other's ancestor, belong to
// one body and never touch each other. A node's layer is read when its
// colliders are tested: a new layer counts for a resting pair once either moves.
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WorldShape.h"

namespace engine {

class Collider;
class CharacterController;
class Engine;
class Node;
enum class CollisionFlags : uint8_t;

class PhysicsWorld final : public EngineSystem {
  public:
    // Layer masks: every layer, and every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A value for game code that applies its own gravity; nothing here uses it.
    const glm::vec3& Gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g) { gravity_ = g; }

    // The layer collision matrix: all pairs collide until told otherwise. It
    // governs triggers and controller blocking, not the queries (they take masks).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Two colliders that neither block nor trigger each other, until undone.
    // Kept while either is disabled; forgotten when either is destroyed.
    void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;

    // The nearest collider hit by a ray from `origin` along `direction` (any
    // length but zero) within `maxDistance`. Triggers are left out unless asked
    // for; a collider the ray starts inside is not hit.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 uint32_t layerMask = kDefaultRaycastLayers, bool includeTriggers = false);
    // The first collider on the line from `start` to `end`.
    bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                  uint32_t layerMask = kDefaultRaycastLayers, bool includeTriggers = false);
    // The colliders overlapping a sphere, in registration order, into `out`
    // (cleared first); returns how many.
    size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                         uint32_t layerMask = kAllLayers, bool includeTriggers = false);

    // Brings every collider's world shape up to its node's transform (those whose
    // transform version changed). Queries and Move do this themselves.
    void SyncTransforms();

    size_t ColliderCount() const { return liveCount_; }
    // How many colliders `c` is tracked as overlapping (pairs with a trigger).
    size_t OverlapCount(const Collider* c) const;

    // EngineSystem: the trigger passes.
    void FixedStep() override { RunTriggerPass(); }
    void AfterUpdate() override { RunTriggerPass(); }

    // --- used by the colliders ---
    void Register(Collider* c);
    void Unregister(Collider* c);
    void ShapeChanged(Collider* c);
    void ForgetIgnores(Collider* c);
    CollisionFlags MoveController(CharacterController& controller, const glm::vec3& motion);

  private:
    struct Slot {
        Collider* collider = nullptr;
        const Node* node = nullptr;  // the collider's, read on every sync
        uint64_t seq = 0;            // registration number, 0 when free
        WorldShape shape;
        uint32_t version = 0;
        bool synced = false;  // shape matches version
        bool moved = false;   // listed in moved_
        bool trigger = false;
        uint32_t mark = 0;
        std::vector<uint32_t> partners;  // overlapping pair partners (slots)
    };
    struct Enter {
        uint64_t seqLo, seqHi;
        uint32_t slotLo, slotHi;
    };

    void RunTriggerPass();
    void Refresh(uint32_t slot);
    void MarkMoved(uint32_t slot);
    void UpdatePairsOf(uint32_t slot);
    bool CanTouch(uint32_t a, uint32_t b) const;
    bool IsIgnoredPair(const Collider* a, const Collider* b) const;
    bool HasPair(uint32_t a, uint32_t b) const;
    void AddPair(uint32_t a, uint32_t b);
    void RemovePair(uint32_t a, uint32_t b);
    void QueueEnter(uint32_t a, uint32_t b);
    void DispatchEnters();
    static void TellNode(const Ref<Collider>& self, const Ref<Collider>& other);

    Engine* engine_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint32_t layerCollides_[32];

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveCount_ = 0;
    uint64_t nextSeq_ = 0;
    uint32_t markCounter_ = 0;
    BroadPhase broad_;
    std::vector<uint32_t> moved_;
    std::vector<std::pair<uint64_t, uint64_t>> ignored_;  // instance ids, lower first, sorted

    std::vector<uint32_t> candidates_;
    std::vector<uint32_t> solids_;
    std::vector<uint32_t> triggers_;
    std::vector<Enter> pending_;
    std::vector<Enter> dispatching_;
    bool inDispatch_ = false;
};

}  // namespace engine
