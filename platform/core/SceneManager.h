#pragma once
// SceneManager: the build list of named scenes (the first is the splash), the
// active scene, loading by name (synchronously at the end of the frame, or
// asynchronously over frames with progress and an activation gate), and the
// persistent scene holding the nodes kept alive across loads. One per engine.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace engine {

// The state of an asynchronous scene load, polled by game code.
struct AsyncOperation {
    float progress = 0.0f;  // reaches 0.9 when loaded and waiting for activation, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string sceneName;
    // Called once the scene is active: after its nodes woke (Awake, OnEnable),
    // before their Start.
    std::function<void()> completed;
};

// Fills a new scene with its content; returns false if the scene has none to give.
using SceneBuilder = std::function<bool(Scene&)>;

class SceneManager {
  public:
    SceneManager();
    ~SceneManager();

    void SetBuildList(std::vector<std::string> names);
    const std::vector<std::string>& BuildList() const { return buildList_; }
    int BuildIndexOf(std::string_view name) const;

    // The source of scene content: scene files, or code in tests. Without a
    // builder, or when it has nothing, a scene loads empty with its name.
    void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }

    Scene* ActiveScene() const { return active_.get(); }
    const std::string& ActiveSceneName() const;
    Scene& PersistentScene() { return *persistent_; }

    // Loads at the end of the current frame; the new scene is active from the next frame on.
    void LoadScene(std::string_view name);
    // Builds over the next frames; activates when allowed (progress 0.9 until then).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Loads now (tools, tests and start-up before the first frame).
    void LoadSceneImmediate(std::string_view name);

    // Moves a root node into the persistent scene, so that loads do not destroy it.
    void DontDestroyOnLoad(class Node* node);

    // Searches the active scene, then the persistent one.
    class Node* Find(std::string_view name) const;
    class Node* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<class Node*>& out) const;

    // The scene that Node::Create without a parent puts nodes into.
    Scene* CreationTarget() const { return building_ ? building_ : active_.get(); }

    // Raised after a scene became active.
    Event<Scene&> sceneLoaded;

    // Main-loop steps.
    void StepAsync();
    void ApplyPendingLoad();
    void DestroyAll();

  private:
    std::unique_ptr<Scene> Build(std::string_view name);
    void Activate(std::unique_ptr<Scene> next);

    std::vector<std::string> buildList_;
    SceneBuilder builder_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    std::string pendingLoad_;
    bool hasPendingLoad_ = false;
    struct AsyncLoad {
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> scene;
        int step = 0;
    };
    std::vector<AsyncLoad> async_;
};

}  // namespace engine
