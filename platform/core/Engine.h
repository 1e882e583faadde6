#pragma once
// Engine: the context that holds all engine state — the clock, the random
// generator, the scenes, the coroutine scheduler, the component update lists,
// the deferred destroys, the subsystems and the game's singletons. Creating an
// Engine makes it the current context; tests make fresh ones and throw them
// away, so nothing leaks between them.
//
// A display frame, in order (RunFrame):
//   1. systems poll the window and input into this frame's snapshot;
//   2. finished async work is delivered (replies, host messages, scene-load steps);
//   3. fixed steps (scaled time, capped per frame): FixedUpdate, then the systems'
//      fixed step (the physics pass);
//   4. Start for components enabled since the last pass, then Update on active,
//      enabled components in execution order, then creation order;
//   5. coroutines that are due resume, in the order they began waiting;
//   6. systems' after-update pass (physics for colliders moved this frame), then LateUpdate;
//   7. end of frame: end-of-frame waits, deferred destroys, a pending scene load,
//      then the systems render and play;
//   8. pacing is the caller's (MainLoop): the target frame rate windowed, a
//      fixed step as fast as possible headless.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace engine {

class Component;
class Node;
class Object;

struct EngineConfig {
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    bool headless = true;
};

// The names of the 32 layers; the usual ones are predefined.
class LayerTable {
  public:
    LayerTable();
    int IndexOf(std::string_view name) const;  // -1 when unknown
    const std::string& NameOf(int index) const;
    void Set(int index, std::string name);
    // A culling/collision mask from layer names; unknown names are ignored.
    uint32_t Mask(std::initializer_list<std::string_view> names) const;

  private:
    std::string names_[32];
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineConfig& Config() const { return config_; }
    bool Headless() const { return config_.headless; }
    TimeState& GetTime() { return time_; }
    Pcg32& Rng() { return rng_; }
    SceneManager& Scenes() { return *scenes_; }
    CoroutineScheduler& Coroutines() { return coroutines_; }
    LayerTable& Layers() { return layers_; }

    // Subsystems, called in the order added. Not owned.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // Runs one display frame of `realDelta` seconds.
    void RunFrame(double realDelta);

    // Destroy at the end of the frame; DestroyImmediate now (tools and tests).
    void Destroy(Object* object);
    void DestroyImmediate(Node* node);
    void DestroyImmediate(Component* component);

    // Tells every active component that the application paused or resumed.
    void SendApplicationPause(bool paused);

    // Game singletons resolve through the current engine: Singleton<T>() makes
    // one T on first use and keeps it as long as this engine.
    template <class T>
    T& Singleton() {
        auto it = singletons_.find(std::type_index(typeid(T)));
        if (it != singletons_.end()) return *static_cast<T*>(it->second.ptr);
        T* t = new T();
        singletonOrder_.push_back(std::type_index(typeid(T)));
        singletons_[std::type_index(typeid(T))] = {t, [](void* p) { delete static_cast<T*>(p); }};
        return *t;
    }
    template <class T>
    T* FindSingleton() {
        auto it = singletons_.find(std::type_index(typeid(T)));
        return it == singletons_.end() ? nullptr : static_cast<T*>(it->second.ptr);
    }

    // Counters for tests and benchmarks.
    size_t UpdateListSize() const { return updateList_.size(); }
    uint64_t NodesCreated() const { return nodesCreated_; }
    uint64_t NodesDestroyed() const { return nodesDestroyed_; }

    // --- used by Node and Component ---
    void OnComponentActivated(Component* c);
    void OnComponentDeactivated(Component* c);
    uint64_t NextCreationSeq() { return ++creationSeq_; }
    void CountNodeCreated() { ++nodesCreated_; }

  private:
    void RunStarts();
    void CompactUpdateList();
    void FlushDestroys();
    void DestroyNodeNow(Node* node);

    EngineConfig config_;
    TimeState time_;
    Pcg32 rng_;
    LayerTable layers_;
    CoroutineScheduler coroutines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineSystem*> systems_;

    std::vector<Component*> updateList_;  // sorted by (ExecutionOrder, creation); null = removed
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startScratch_;
    bool updateListUnsorted_ = false;
    bool updateListHoles_ = false;
    std::vector<ObjectControl*> destroyQueue_;
    std::vector<ObjectControl*> destroyScratch_;
    uint64_t creationSeq_ = 0;
    uint64_t nodesCreated_ = 0;
    uint64_t nodesDestroyed_ = 0;
    double fixedAccumulator_ = 0;

    struct SingletonSlot {
        void* ptr;
        void (*destroy)(void*);
    };
    std::unordered_map<std::type_index, SingletonSlot> singletons_;
    std::vector<std::type_index> singletonOrder_;
    Engine* previous_ = nullptr;
};

}  // namespace engine
