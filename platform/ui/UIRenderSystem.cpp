/*
 * Turns the active root canvases into an ordered list of graphics and that list into draw batches.
 * UpdateLayout sorts the canvases and walks each tree, refreshing rectangles and recording one
 * entry per graphic with its inherited clip, alpha and raycast state. Prepare then updates the
 * meshes and refills the batches only if a mesh or the list changed, and Submit resolves textures
 * and draws. Raycast reads the same entries backwards, so hit order mirrors draw order.
 */
#include "platform/ui/UIRenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/InputSystem.h"
#include "platform/render/IRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIFonts.h"

namespace engine {

namespace {
// The layout the interface is written for, used until a screen size is known.
constexpr glm::ivec2 kFallbackScreen{1080, 1920};

// Depth-first, parent before children, so the first match in draw order is returned. An inactive
// node ends the search of its whole subtree.
Node* FindActiveByName(Node* node, std::string_view name) {
    if (!node->ActiveInHierarchy()) return nullptr;
    if (node->Name() == name) return node;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (Node* found = FindActiveByName(node->Child(i), name)) return found;
    return nullptr;
}
}  // namespace

UIRenderSystem::UIRenderSystem() {
    canvases_.reserve(16);
    entries_.reserve(512);
    // The two entry lists trade places on every walk, so both get the same capacity.
    previous_.reserve(512);
    batches_.reserve(64);
}

UIRenderSystem::~UIRenderSystem() {
    // engine_ is set when Instance() adds the system; without it there is nothing to remove.
    if (engine_) engine_->RemoveSystem(this);
}

UIRenderSystem& UIRenderSystem::Instance() {
    Engine& engine = Engine::Current();
    UIRenderSystem& s = engine.Singleton<UIRenderSystem>();
    if (!s.engine_) {
        s.engine_ = &engine;
        engine.AddSystem(&s);
    }
    return s;
}

UIRenderSystem* UIRenderSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSingleton<UIRenderSystem>() : nullptr;
}

void UIRenderSystem::MarkStructureChanged() {
    // Does nothing when no system is found, so components can report changes without bringing one
    // into being.
    if (UIRenderSystem* s = Find()) s->structureDirty_ = true;
}

void UIRenderSystem::SetScreenSize(int width, int height) {
    screen_ = {std::max(0, width), std::max(0, height)};
}

glm::ivec2 UIRenderSystem::ScreenSize() const {
    // Both sides must be positive: a size of 1080 by 0 counts as unknown and falls through to the
    // input system, then to the fallback.
    if (screen_.x > 0 && screen_.y > 0) return screen_;
    if (Engine* engine = Engine::CurrentOrNull()) {
        if (const InputSystem* input = engine->FindSingleton<InputSystem>()) {
            const glm::ivec2 s = input->ScreenSize();
            if (s.x > 0 && s.y > 0) return s;
        }
    }
    return kFallbackScreen;
}

uint64_t UIRenderSystem::RegisterCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    structureDirty_ = true;
    // Every call hands out a higher number, even for a canvas already listed. SortCanvases uses it
    // to break ties, so of two canvases with equal sort order the one with the later number is
    // drawn on top.
    return ++canvasSeq_;
}

void UIRenderSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
    structureDirty_ = true;
}

void UIRenderSystem::SortCanvases() {
    // Insertion sort: a handful of canvases, nearly always sorted already, and
    // unlike std::stable_sort it never allocates.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        size_t j = i;
        auto before = [](const Canvas* a, const Canvas* b) {
            return a->SortOrder() != b->SortOrder() ? a->SortOrder() < b->SortOrder()
                                                    : a->EnableSequence() < b->EnableSequence();
        };
        // Shifts larger canvases up until `c` fits: with sort orders 0, 10, 5, the 10 moves to
        // index 2 and the 5 lands at index 1.
        while (j > 0 && before(c, canvases_[j - 1])) {
            canvases_[j] = canvases_[j - 1];
            --j;
        }
        canvases_[j] = c;
    }
}

void UIRenderSystem::UpdateLayout() {
    SortCanvases();
    // Keeps the last walk for the comparison below and reuses its buffer for the new one.
    previous_.swap(entries_);
    entries_.clear();
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* canvas = canvases_[i];
        // Canvases that are not roots are skipped here; their nodes are reached by the walk from
        // the root above them.
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        canvas->UpdateRootTransform();
        Walk(canvas->GetNode(), RectF{}, WalkState{});
    }
    // The list changed when any graphic, clip or visibility differs from the
    // last walk; that stays noted until the batches are refilled.
    if (entries_.size() != previous_.size()) {
        listChanged_ = true;
    } else {
        for (size_t i = 0; i < entries_.size() && !listChanged_; ++i)
            if (!entries_[i].SameDraw(previous_[i])) listChanged_ = true;
    }
    structureDirty_ = false;
}

// `state` is passed by value, so what a node changes reaches its descendants but not its siblings.
// The node's own rectangle has to be refreshed before its children are walked, because they are
// laid out against it.
void UIRenderSystem::Walk(Node* node, const RectF& parentRect, WalkState state) {
    const RectF* rect = &parentRect;
    if (RectTransform* rt = RectTransform::Of(node)) {
        rt->RefreshWith(parentRect);
        rect = &rt->CurrentRect();
        const RectTransform::Parts& parts = rt->GetParts();
        if (const CanvasGroup* g = parts.group) {
            // Nested groups multiply: alpha 0.5 inside 0.5 gives 0.25. A group that ignores its
            // parents starts afresh with its own 0.5, and can allow raycasts or interaction that
            // an outer group had turned off.
            if (g->IgnoreParentGroups()) {
                state.alpha = g->Alpha();
                state.blocks = g->BlocksRaycasts();
                state.interactable = g->Interactable();
            } else {
                state.alpha *= g->Alpha();
                state.blocks = state.blocks && g->BlocksRaycasts();
                state.interactable = state.interactable && g->Interactable();
            }
        }
        if (parts.selectable) parts.selectable->SetGroupsAllowInteraction(state.interactable);
        if (parts.graphic) {
            Entry e;
            e.graphic = parts.graphic;
            e.clip = state.clip;
            e.clipped = state.clipped;
            // A mask with a hidden graphic still gets an entry: it is not drawn, but Raycast does
            // not look at `visible` and can still hit it.
            e.visible = !(parts.mask && !parts.mask->ShowMaskGraphic());
            e.blocks = state.blocks;
            e.alpha = state.alpha;
            entries_.push_back(e);
        }
        // A mask's own graphic is drawn inside the masks above it; its children
        // inside its rectangle too.
        if (parts.mask || parts.rectMask) {
            const RectF bounds = rt->ScreenBounds();
            state.clip = state.clipped ? state.clip.Intersect(bounds) : bounds;
            state.clipped = true;
        }
        // Runs before the children are visited, so what the grid sets on them is picked up in this
        // same walk.
        if (parts.grid) parts.grid->ApplyLayout();
    }
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        Node* child = node->Child(i);
        if (child->ActiveSelf()) Walk(child, *rect, state);
    }
}

void UIRenderSystem::Prepare() {
    UpdateLayout();
    bool meshChanged = false;
    // The loop does not stop at the first change, since every visible graphic has to bring its
    // mesh up to date before the batches copy from it.
    for (const Entry& e : entries_)
        if (e.visible && e.graphic->UpdateMesh(e.alpha)) meshChanged = true;
    if (meshChanged || listChanged_) RebuildBatches();
    preparedFrame_ = engine_ ? engine_->GetTime().frameCount : preparedFrame_ + 1;
}

// Rounds outwards so that partly covered pixels stay inside the clip: x from 10.4 to 20.2 becomes
// 10 to 21, a width of 11. A rectangle with negative extent, if one arrives, ends up with size 0
// instead of a negative size.
UIRect UIRenderSystem::ToPixels(const RectF& r) {
    const int x = static_cast<int>(std::floor(r.min.x));
    const int y = static_cast<int>(std::floor(r.min.y));
    const int x1 = static_cast<int>(std::ceil(r.Max().x));
    const int y1 = static_cast<int>(std::ceil(r.Max().y));
    return UIRect{x, y, std::max(0, x1 - x), std::max(0, y1 - y)};
}

void UIRenderSystem::RebuildBatches() {
    // Only the count is reset. The DrawBatch objects stay in batches_ and are cleared one by one
    // as they are used again, so entries past batchCount_ are stale and must not be drawn.
    batchCount_ = 0;
    for (const Entry& e : entries_) {
        if (!e.visible) continue;
        const UIMesh& mesh = e.graphic->Mesh();
        if (mesh.Empty()) continue;
        const UIRect clip = e.clipped ? ToPixels(e.clip) : UIRect{};
        for (const UIMeshSegment& seg : mesh.segments) {
            DrawBatch* cur = batchCount_ ? &batches_[batchCount_ - 1] : nullptr;
            // Only the latest batch is a candidate for joining, because reaching further back
            // would change the draw order: textures A, B, A give three batches. The clip rectangle
            // is compared only when clipping is on.
            if (!cur || !(cur->key == seg.texture) || cur->batch.clipEnabled != e.clipped ||
                (e.clipped && !(cur->batch.clip == clip))) {
                if (batchCount_ == batches_.size()) batches_.emplace_back();
                cur = &batches_[batchCount_++];
                cur->batch.Clear();
                cur->key = seg.texture;
                cur->batch.clipEnabled = e.clipped;
                cur->batch.clip = clip;
            }
            const auto first = mesh.vertices.begin() + seg.firstVertex;
            cur->batch.vertices.insert(cur->batch.vertices.end(), first, first + seg.vertexCount);
        }
    }
    listChanged_ = false;
    ++batchRebuilds_;
}

void UIRenderSystem::Render() {
    const int64_t frame = engine_ ? engine_->GetTime().frameCount : -2;
    // A second call in the same frame does no work unless the structure was marked dirty in
    // between.
    if (frame != preparedFrame_ || structureDirty_) Prepare();
}

void UIRenderSystem::Submit(IRenderer& renderer) {
    const int64_t frame = engine_ ? engine_->GetTime().frameCount : -2;
    if (frame != preparedFrame_ || structureDirty_) Prepare();
    textures_.Bind(renderer);
    textures_.SyncGlyphPages(UIFonts::Instance());
    for (size_t i = 0; i < batchCount_; ++i) {
        DrawBatch& b = batches_[i];
        // Batches keep the key between frames rather than a texture, so the texture is looked up
        // at each submit even when the batches were not rebuilt.
        b.batch.texture = textures_.Resolve(b.key);
        renderer.DrawUI(b.batch);
    }
}

Graphic* UIRenderSystem::Raycast(glm::vec2 screen) {
    UpdateLayout();
    // Last drawn is topmost, so the search runs from the end. Testing before decrementing keeps
    // the unsigned index from wrapping into the loop when the list is empty.
    for (size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        Graphic* g = e.graphic;
        if (!e.blocks || !g->RaycastTarget()) continue;
        if (e.clipped && !e.clip.Contains(screen)) continue;
        RectTransform* rt = g->Rect();
        glm::vec2 local;
        // The order matters: ScreenToLocal fills `local`, which HitTest then reads. A failed
        // conversion counts as a miss and the search goes on to the graphic below.
        if (!rt || !rt->ScreenToLocal(screen, local) || !g->HitTest(local, rt->CurrentRect())) continue;
        return g;
    }
    return nullptr;
}

Node* UIRenderSystem::FindElement(std::string_view name) const {
    // Goes through canvases_ in its current order, which is that of the last sort plus any
    // canvases registered since.
    for (Canvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        if (Node* found = FindActiveByName(canvas->GetNode(), name)) return found;
    }
    return nullptr;
}

EventSystem* UIRenderSystem::CurrentEventSystem() const {
    return eventSystem_.Get();
}

void UIRenderSystem::SetCurrentEventSystem(EventSystem* system) {
    eventSystem_ = system;
}

}  // namespace engine
