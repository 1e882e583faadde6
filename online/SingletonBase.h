#pragma once
// SingletonBase<T>: a component of which one instance per engine context is
// registered, made on first use and kept across scene loads. T derives from
// SingletonBase<T> (HttpManager does).
//
// instance(): when the registered instance is already gone (the context is
// being torn down), logs a warning and answers null; otherwise, when none is
// registered, copies the template named after T (T::kSingletonName, resolved by
// the resource loader) or, without one, makes a node of that name carrying a T,
// whose Awake registers it. A second T made by other means destroys its own node
// with a warning. The registry lives in the engine context, so tests that make
// fresh contexts start from nothing; creation is guarded by a class-wide lock.
#include <mutex>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"

namespace Zentra {

template <class T>
class SingletonBase : public engine::Component {
  public:
    // The registered instance, made when needed; null while the context is torn down.
    static T* instance() {
        State& state = Registry();
        if (state.applicationIsQuitting) {
            engine::Log::Warning("get singleton instance fail, applition is quitting!");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(m_lock);
        if (!state.m_instance) {
            engine::Resources& resources = engine::Resources::Instance();
            if (resources.Locate(T::kSingletonName, {".json"})) {
                if (auto t = resources.LoadTemplate(T::kSingletonName)) engine::Instantiate(t);
            }
            if (!state.m_instance) {
                engine::Engine& engine = engine::Engine::Current();
                engine::Node* node =
                    engine::Node::CreateInScene(engine.Scenes().PersistentScene(), T::kSingletonName);
                node->AddComponent<T>();
            }
        }
        return state.m_instance;
    }

    // The registered instance if there is one; never makes one.
    static T* existing() { return Registry().m_instance; }
    static bool applicationIsQuitting() { return Registry().applicationIsQuitting; }

  protected:
    void Awake() override {
        State& state = Registry();
        if (!state.m_instance) {
            state.m_instance = static_cast<T*>(this);
            engine::Node* node = GetNode();
            if (node->Parent() == nullptr) engine::Engine::Current().Scenes().DontDestroyOnLoad(node);
        } else if (state.m_instance != this) {
            engine::Log::Warning("instance is not mine! destroy {}", GetNode()->Name());
            engine::Engine::Current().Destroy(GetNode());
        }
    }

    void OnDestroy() override {
        // Only the registered instance's end marks the context as going away; a
        // refused second instance leaves the flag alone.
        State& state = Registry();
        if (state.m_instance == this) {
            state.m_instance = nullptr;
            state.applicationIsQuitting = true;
        }
    }

  private:
    struct State {
        T* m_instance = nullptr;
        bool applicationIsQuitting = false;
    };
    static State& Registry() { return engine::Engine::Current().Singleton<State>(); }
    static inline std::mutex m_lock;
};

}  // namespace Zentra
