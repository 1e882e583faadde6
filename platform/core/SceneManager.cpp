/*
 * Keeps one active scene and one persistent scene, and swaps the active one when a load is
 * applied. A load goes through Build, which fills a scene that is not yet live, and then Activate,
 * which destroys the old roots, makes the new scene live and raises sceneLoaded. LoadScene and
 * LoadSceneAsync only record a request; ApplyPendingLoad and StepAsync carry it out when they are
 * called. Lookups try the active scene before the persistent one.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace engine {

// Both scenes exist and are live from the start, so the lookups and ActiveSceneName can
// dereference them without a null check.
SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    persistent_->SetLive(true);
    // Until a scene loads, nodes created by code land in an untitled live scene.
    active_ = std::make_unique<Scene>("");
    active_->SetLive(true);
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<std::string> names) {
    buildList_ = std::move(names);
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::ActiveSceneName() const {
    return active_->Name();
}

std::unique_ptr<Scene> SceneManager::Build(std::string_view name) {
    auto scene = std::make_unique<Scene>(std::string(name), BuildIndexOf(name));
    if (builder_) {
        // While building_ is set, CreationTarget answers this scene, so parentless nodes made by
        // the builder land here and not in the running scene. It must be cleared before the scene
        // is handed on.
        building_ = scene.get();
        bool built = builder_(*scene);
        building_ = nullptr;
        if (!built) Log::Debug("scene '{}' has no content; it loads empty", name);
    }
    return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> next) {
    Engine& engine = Engine::Current();
    // The old scene stays in active_ while its nodes are destroyed, so a parentless node created
    // during that teardown lands in it and is taken by the same loop.
    if (active_) {
        // Destroy the old scene's nodes with their lifecycle, last root first.
        while (active_->RootCount() > 0)
            engine.DestroyImmediate(active_->Root(active_->RootCount() - 1));
    }
    active_ = std::move(next);
    // Goes live only after active_ points at it, so code that runs on waking already sees the new
    // scene as the active one.
    active_->SetLive(true);
    sceneLoaded.Raise(*active_);
}

void SceneManager::LoadScene(std::string_view name) {
    // A second request before ApplyPendingLoad overwrites the first; only the last name is loaded.
    pendingLoad_ = std::string(name);
    hasPendingLoad_ = true;
}

void SceneManager::LoadSceneImmediate(std::string_view name) {
    Activate(Build(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    async_.push_back({op, nullptr, 0});
    return op;
}

void SceneManager::StepAsync() {
    // One step per load per frame: build (progress 0.9), then activate when allowed.
    for (size_t i = 0; i < async_.size();) {
        AsyncLoad& load = async_[i];
        if (load.step == 0) {
            load.scene = Build(load.op->sceneName);
            load.op->progress = 0.9f;
            load.step = 1;
            // A load built in this pass is activated in a later call at the earliest, even when
            // activation is already allowed.
            ++i;
            continue;
        }
        if (!load.op->allowSceneActivation) {
            ++i;
            continue;
        }
        // The operation and scene are moved out and the entry erased before Activate, because
        // sceneLoaded handlers may call LoadSceneAsync and grow async_, which would invalidate the
        // reference. i stays put, since the next entry has slid into its place.
        auto op = load.op;
        auto scene = std::move(load.scene);
        async_.erase(async_.begin() + static_cast<long>(i));
        Activate(std::move(scene));
        op->progress = 1.0f;
        op->isDone = true;
        if (op->completed) op->completed();
    }
}

void SceneManager::ApplyPendingLoad() {
    if (!hasPendingLoad_) return;
    // Cleared before activating, so a LoadScene call made while the new scene wakes is kept for
    // the next call.
    hasPendingLoad_ = false;
    std::string name = std::move(pendingLoad_);
    Activate(Build(name));
}

void SceneManager::DontDestroyOnLoad(Node* node) {
    if (!node) return;
    while (node->Parent())
        node = node->Parent();  // applies to the whole root
    if (node->GetScene() == persistent_.get()) return;
    Scene* from = node->GetScene();
    std::unique_ptr<Node> owned = from ? from->RemoveRoot(node) : nullptr;
    if (!owned) return;
    persistent_->AddRoot(std::move(owned));
    node->SetSceneRecursive(persistent_.get());
    node->UpdateActiveInHierarchy(true);
}

Node* SceneManager::Find(std::string_view name) const {
    if (Node* n = active_->FindByName(name)) return n;
    return persistent_->FindByName(name);
}

Node* SceneManager::FindWithTag(std::string_view tag) const {
    if (Node* n = active_->FindWithTag(tag)) return n;
    return persistent_->FindWithTag(tag);
}

void SceneManager::FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const {
    active_->FindAllWithTag(tag, out);
    persistent_->FindAllWithTag(tag, out);
}

void SceneManager::DestroyAll() {
    Engine& engine = Engine::Current();
    for (Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        while (s->RootCount() > 0)
            engine.DestroyImmediate(s->Root(s->RootCount() - 1));
    }
    // These scenes were never activated, so they are dropped without DestroyImmediate. Their
    // operations never reach isDone.
    for (auto& a : async_)
        a.scene.reset();
    async_.clear();
}

}  // namespace engine
