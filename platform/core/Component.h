#pragma once
// Component: behaviour attached to a node, owned by that node. The engine calls
// its lifecycle: Awake once when its node is first active, OnEnable/OnDisable as
// its node's activation or its enabled flag changes, Start once before its first
// Update, then Update, LateUpdate and FixedUpdate each frame while active and
// enabled, OnDestroy when it goes. Components of a type with a lower
// ExecutionOrder() update first; equal orders update in creation order.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace engine {

class Node;
class Collider;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    Node* GetNode() const { return node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its node active in the hierarchy.
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }

    // The type's place in the update order; lower runs first.
    virtual int ExecutionOrder() const { return 0; }
    // The registered type name ("Collider", "PlayerController"); for messages and dumps.
    virtual const char* TypeName() const { return "Component"; }

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Called when a trigger collider on this node and another collider begin to overlap.
    virtual void OnTriggerEnter(Collider* /*other*/) {}

    CoroutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Lookups on this component's node (see Node).
    template <class T>
    T* GetComponent() const;

  private:
    friend class Node;
    friend class Engine;
    friend class CoroutineScheduler;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool pendingStart_ = false;  // waiting in the engine's start list
    int updateIndex_ = -1;       // slot in the engine's update list, -1 when not listed
    uint64_t creationSeq_ = 0;
    CoroutineEntry* coroutines_ = nullptr;  // routines this component started
};

}  // namespace engine
