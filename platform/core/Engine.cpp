/*
 * Runs the main loop, carries out destruction and holds the layer name table. RunFrame calls
 * systems, scenes, components and coroutines in a fixed order. An activated component waits in
 * pendingStart_ until RunStarts calls its Start and appends it to updateList_, which the
 * FixedUpdate, Update and LateUpdate passes walk. During a pass a destroyed component leaves a
 * null slot and a disabled one keeps its place; CompactUpdateList later closes the gaps. Destroy
 * queues an object for FlushDestroys, while DestroyImmediate acts at once. Current returns the
 * engine held in the current pointer.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace engine {

namespace {
Engine* current = nullptr;
}

// --- layers -----------------------------------------------------------------

LayerTable::LayerTable() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int LayerTable::IndexOf(std::string_view name) const {
    // An empty name is refused before the search, so it cannot match a slot that has no name.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& LayerTable::NameOf(int index) const {
    // A static string, so the reference returned for a bad index stays valid.
    static const std::string none;
    return index >= 0 && index < 32 ? names_[index] : none;
}

void LayerTable::Set(int index, std::string name) {
    if (index >= 0 && index < 32) names_[index] = std::move(name);
}

// Sets one bit per known name and skips unknown ones: "Default" and "UI" give 1 + 32 = 33.
uint32_t LayerTable::Mask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    for (auto n : names)
        if (int i = IndexOf(n); i >= 0) m |= 1u << i;
    return m;
}

// --- engine -----------------------------------------------------------------

Engine::Engine(EngineConfig config) : config_(config), rng_(config.seed), previous_(current) {
    // previous_ already holds the engine that was current, so the destructor can put it back.
    current = this;
    time_.fixedDeltaTime = config.fixedDeltaTime;
    scenes_ = std::make_unique<SceneManager>();
    updateList_.reserve(2048);
    pendingStart_.reserve(256);
    startScratch_.reserve(256);
    destroyQueue_.reserve(256);
    destroyScratch_.reserve(256);
}

Engine::~Engine() {
    Engine* outer = current;
    // Callbacks run during teardown must find this engine through Current, even if another one is
    // current now.
    current = this;
    scenes_->DestroyAll();
    FlushDestroys();
    coroutines_.StopAll();
    // Game singletons go last, newest first: later ones may use earlier ones.
    for (auto it = singletonOrder_.rbegin(); it != singletonOrder_.rend(); ++it) {
        auto& slot = singletons_[*it];
        slot.destroy(slot.ptr);
    }
    singletons_.clear();
    scenes_.reset();
    // If this engine was the current one, the one before it returns; otherwise the other engine
    // stays current.
    current = outer == this ? previous_ : outer;
}

// Needs a current engine, as the pointer is dereferenced unchecked; CurrentOrNull serves code that
// may run without one.
Engine& Engine::Current() {
    return *current;
}
Engine* Engine::CurrentOrNull() {
    return current;
}

void Engine::AddSystem(EngineSystem* system) {
    // A system added twice is kept once, so it gets each frame step once. Systems are called in
    // the order they were added.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

void Engine::OnComponentActivated(Component* c) {
    // A component switched off and on again before the next RunStarts is already queued, and must
    // not be queued twice.
    if (c->pendingStart_) return;
    c->pendingStart_ = true;
    pendingStart_.push_back(c);
}

void Engine::OnComponentDeactivated(Component* c) {
    // The entry stays in the update list (skipped while inactive) and is dropped
    // at the end of the frame, so nothing shifts while a pass is iterating.
    if (c->updateIndex_ >= 0) updateListHoles_ = true;
}

void Engine::RunStarts() {
    // Components enabled during this pass start in the next one.
    startScratch_.swap(pendingStart_);
    pendingStart_.clear();
    for (size_t i = 0; i < startScratch_.size(); ++i) {
        Component* c = startScratch_[i];
        if (!c) continue;
        // Cleared before Start runs, so a component that disables and re-enables itself there can
        // queue again.
        c->pendingStart_ = false;
        if (!c->activeAndEnabled_) continue;  // queued again when re-enabled
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!startScratch_[i]) continue;  // destroyed immediately inside Start
        }
        // A component re-enabled before compaction still has its old slot, and appending it again
        // would update it twice a frame.
        if (c->updateIndex_ < 0 && c->activeAndEnabled_) {
            if (!updateList_.empty()) {
                Component* last = updateList_.back();
                if (last &&
                    (last->ExecutionOrder() > c->ExecutionOrder() ||
                     (last->ExecutionOrder() == c->ExecutionOrder() && last->creationSeq_ > c->creationSeq_)))
                    updateListUnsorted_ = true;
            }
            c->updateIndex_ = static_cast<int>(updateList_.size());
            updateList_.push_back(c);
        }
    }
    startScratch_.clear();
    if (updateListUnsorted_) {
        // Null slots must go before the sort, because the comparison dereferences both components.
        CompactUpdateList();
        // The key (order, creation) is unique, so an unstable sort gives the same order without
        // the temporary buffer a stable sort allocates.
        std::sort(updateList_.begin(), updateList_.end(), [](Component* a, Component* b) {
            int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
            return oa != ob ? oa < ob : a->creationSeq_ < b->creationSeq_;
        });
        for (size_t i = 0; i < updateList_.size(); ++i)
            updateList_[i]->updateIndex_ = static_cast<int>(i);
        updateListUnsorted_ = false;
    }
}

// Closes gaps in place and keeps the order, renumbering each kept component. It moves entries, so
// it must not run while a pass is walking the list.
void Engine::CompactUpdateList() {
    size_t w = 0;
    for (size_t r = 0; r < updateList_.size(); ++r) {
        Component* c = updateList_[r];
        if (!c) continue;
        if (!c->activeAndEnabled_) {
            // Marks it as unlisted, so RunStarts appends it again after it is re-enabled.
            c->updateIndex_ = -1;
            continue;
        }
        c->updateIndex_ = static_cast<int>(w);
        updateList_[w++] = c;
    }
    updateList_.resize(w);
    updateListHoles_ = false;
}

void Engine::RunFrame(double realDelta) {
    // Saved and put back at the end, so a frame run while another engine is current leaves that
    // engine current.
    Engine* outer = current;
    current = this;
    time_.BeginFrame(realDelta);

    // 1. input
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->PollInput();
    // 2. async deliveries and scene-load steps
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->DeliverAsync();
    scenes_->StepAsync();

    // 3. fixed steps on scaled time
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 s, a 0.05 s frame runs two steps and carries 0.01 s over. The 1e-9
    // lets a step run when rounding leaves the sum a hair short.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < time_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        time_.fixedTime += time_.fixedDeltaTime;
        // Components join this list only in RunStarts, after their Start, so FixedUpdate is not
        // called on one that has not started.
        const size_t n = updateList_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = updateList_[i]; c && c->activeAndEnabled_) c->FixedUpdate();
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep();
        time_.inFixedStep = false;
    }
    if (steps == time_.maxFixedStepsPerFrame) fixedAccumulator_ = 0;  // do not spiral after a stall

    // 4. Start, then Update
    RunStarts();
    {
        const size_t n = updateList_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = updateList_[i]; c && c->activeAndEnabled_) c->Update();
    }
    // 5. coroutines
    coroutines_.ResumeDue();
    // 6. physics for what moved, then LateUpdate
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->AfterUpdate();
    {
        const size_t n = updateList_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = updateList_[i]; c && c->activeAndEnabled_) c->LateUpdate();
    }
    // 7. end of frame
    coroutines_.ResumeEndOfFrame();
    // Runs after the update passes and coroutines, so objects given to Destroy during them live
    // until here, and before Render, so they are gone when systems draw.
    FlushDestroys();
    scenes_->ApplyPendingLoad();
    if (updateListHoles_) CompactUpdateList();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->EndFrame();
    current = outer;
}

void Engine::Destroy(Object* object) {
    // A second Destroy on the same object does nothing, so it is queued once.
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    ObjectControl* c = object->Control();
    ++c->weakRefs;  // keeps the control block while queued
    destroyQueue_.push_back(c);
}

void Engine::FlushDestroys() {
    // OnDestroy may ask for more destroys; those are flushed in the same pass.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        // The loop walks the swapped-out list, so an OnDestroy that calls Destroy adds to the
        // other one, taken up in the next round. Whatever is left after 16 rounds stays queued for
        // the next flush.
        destroyScratch_.swap(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectControl* c : destroyScratch_) {
            // Null when the object went before its turn, for example with its parent node; then
            // only the queue's reference is dropped.
            if (Object* o = c->object) {
                if (auto* n = dynamic_cast<Node*>(o))
                    DestroyImmediate(n);
                else if (auto* comp = dynamic_cast<Component*>(o))
                    DestroyImmediate(comp);
            }
            if (--c->weakRefs == 0 && c->object == nullptr) delete c;
        }
        destroyScratch_.clear();
    }
}

namespace {
// Stops the routines of the whole subtree before the first OnDestroy, so none is still waiting
// when those callbacks run.
void CollectDestroy(Node* n) {
    for (size_t i = 0; i < n->ComponentCount(); ++i) {
        Component* c = n->ComponentAt(i);
        c->StopAllCoroutines();
    }
    for (size_t i = 0; i < n->ChildCount(); ++i)
        CollectDestroy(n->Child(i));
}
}  // namespace

void Engine::DestroyNodeNow(Node* node) {
    // Deactivate first (OnDisable), then OnDestroy on every woken component.
    if (node->activeInHierarchy_) node->UpdateActiveInHierarchy(false);
    CollectDestroy(node);
    // An explicit stack visits a node before its children, so a parent's OnDestroy comes before
    // its children's.
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (auto& c : n->components_) {
            // OnDestroy pairs with Awake: a component that was never woken gets neither.
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
            c->StopAllCoroutines();
            if (c->updateIndex_ >= 0) {
                // The slot is nulled, not erased, because an update pass may be walking the list
                // by index.
                updateList_[c->updateIndex_] = nullptr;
                c->updateIndex_ = -1;
                updateListHoles_ = true;
            }
            if (c->pendingStart_) {
                // Both lists are cleared of it, since RunStarts may be partway through the scratch
                // list when this node is destroyed.
                std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(),
                             static_cast<Component*>(nullptr));
                std::replace(startScratch_.begin(), startScratch_.end(), c.get(),
                             static_cast<Component*>(nullptr));
                c->pendingStart_ = false;
            }
        }
        for (auto& ch : n->children_)
            stack.push_back(ch.get());
        ++nodesDestroyed_;
    }
    // Ownership of the node comes back here, and the reset frees the subtree, after the engine's
    // lists have let go of its components.
    std::unique_ptr<Node> owned = node->DetachFromParent();
    owned.reset();
}

void Engine::DestroyImmediate(Node* node) {
    if (!node) return;
    Engine* outer = current;
    current = this;
    DestroyNodeNow(node);
    current = outer;
}

void Engine::DestroyImmediate(Component* c) {
    if (!c || !c->node_) return;
    Node* n = c->node_;
    if (c->activeAndEnabled_) {
        // Cleared before OnDisable, so a SetEnabled(false) made inside that callback does not call
        // it a second time.
        c->activeAndEnabled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    c->StopAllCoroutines();
    if (c->updateIndex_ >= 0) {
        updateList_[c->updateIndex_] = nullptr;
        c->updateIndex_ = -1;
        updateListHoles_ = true;
    }
    if (c->pendingStart_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
        std::replace(startScratch_.begin(), startScratch_.end(), c, static_cast<Component*>(nullptr));
    }
    auto& v = n->components_;
    // Looked up only now, because the callbacks above may have changed the node's component list.
    // After the erase c must not be used.
    auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);
}

// Reaches active components in the update list, so one still waiting for its Start is not told.
void Engine::SendApplicationPause(bool paused) {
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = updateList_[i]; c && c->activeAndEnabled_) c->OnApplicationPause(paused);
}

}  // namespace engine
