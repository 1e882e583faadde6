#pragma once
// UIRenderSystem: the interface pass. Once a frame (the engine's render step,
// and again on demand when something asks for fresh geometry) it walks the
// enabled root canvases in sort order and, depth first through each tree,
//
//   1. brings every RectTransform up to date from its parent and applies the
//      grid layouts to their children;
//   2. folds the canvas groups (alpha, interactable, blocks raycasts) and the
//      masks (clip rectangles) down the tree;
//   3. lists the graphics in drawing order, each with its clip, alpha and
//      whether pointers may hit it — the list the raycaster reads from the top.
//
// Then each listed graphic rebuilds its mesh if it changed, and only when some
// mesh or the list itself changed are the UI batches refilled: consecutive
// quads with the same texture and clip share one batch. A frame in which
// nothing changed walks the trees, compares, and allocates nothing.
//
// Drawing: Submit(renderer) hands the batches to the renderer with their
// textures (sprite textures and glyph atlas pages, made and updated here); the
// render system's overlay pass calls it after the cameras and before EndFrame,
// so the interface lands on top. Headless, layout and hit-testing work the
// same and nobody needs to submit.
//
// A node under a canvas without a RectTransform passes its parent's rectangle
// on to its children.
//
// The screen size is what SetScreenSize was given, else the input system's
// screen size, else the reference resolution 1080 x 1920. One per engine
// (Instance(); registered as an engine system on first use). It also keeps
// which EventSystem is the engine's.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/render/UIBatch.h"
#include "platform/ui/RectF.h"
#include "platform/ui/UIMesh.h"
#include "platform/ui/UITextureCache.h"

namespace engine {

class Canvas;
class Engine;
class EventSystem;
class Graphic;
class IRenderer;
class Node;

class UIRenderSystem : public EngineSystem {
  public:
    // One listed graphic: what it draws under and what may hit it.
    struct Entry {
        Graphic* graphic = nullptr;
        RectF clip;            // screen rectangle, when clipped
        bool clipped = false;  // a mask above it
        bool visible = true;   // false: a mask's own graphic that is not shown
        bool blocks = true;    // the canvas groups above let pointers hit it
        float alpha = 1.0f;    // the canvas groups' alpha
        bool SameDraw(const Entry& o) const {
            return graphic == o.graphic && clipped == o.clipped && visible == o.visible &&
                   (!clipped || clip == o.clip);
        }
    };

    UIRenderSystem();
    ~UIRenderSystem() override;
    UIRenderSystem(const UIRenderSystem&) = delete;
    UIRenderSystem& operator=(const UIRenderSystem&) = delete;

    // The current engine's system, made and registered on first use.
    static UIRenderSystem& Instance();
    // The current engine's system if it exists.
    static UIRenderSystem* Find();
    // Something was enabled, disabled or reordered: the next Submit walks again.
    static void MarkStructureChanged();

    // The screen in pixels (origin bottom-left, y up, as the input's positions).
    void SetScreenSize(int width, int height);
    glm::ivec2 ScreenSize() const;

    // --- canvases (called by Canvas) ---
    uint64_t RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);

    // Step 1-3 above: layout, groups, masks and the ordered list.
    void UpdateLayout();
    // UpdateLayout, then the meshes and, if anything changed, the batches.
    void Prepare();
    // Draws the batches on `renderer` (Prepare first when needed).
    void Submit(IRenderer& renderer);
    // Frees the textures made on the renderer last submitted to.
    void ReleaseTextures() { textures_.Release(); }

    // The topmost graphic that takes pointers at a screen point, after a fresh
    // layout: raycast targets in enabled, blocking groups, inside their masks.
    Graphic* Raycast(glm::vec2 screen);
    // The first node, depth first through the root canvases in drawing order,
    // active in the hierarchy and named exactly `name`.
    Node* FindElement(std::string_view name) const;

    // The graphics of the last layout in drawing order.
    const std::vector<Entry>& Entries() const { return entries_; }
    size_t BatchCount() const { return batchCount_; }
    const UIBatch& BatchAt(size_t i) const { return batches_[i].batch; }
    // How many times the batches were refilled (tests and benchmarks).
    uint64_t BatchRebuilds() const { return batchRebuilds_; }

    // --- the engine's event system (called by EventSystem) ---
    EventSystem* CurrentEventSystem() const;
    void SetCurrentEventSystem(EventSystem* system);

    // Prepares the frame unless a Submit earlier in this render step already did.
    void Render() override;

  private:
    struct WalkState {
        float alpha = 1.0f;
        bool blocks = true;
        bool interactable = true;
        bool clipped = false;
        RectF clip;
    };
    struct DrawBatch {
        UIBatch batch;
        UITextureKey key;
    };

    void SortCanvases();
    void Walk(Node* node, const RectF& parentRect, WalkState state);
    void RebuildBatches();
    static UIRect ToPixels(const RectF& r);

    Engine* engine_ = nullptr;
    glm::ivec2 screen_{0, 0};
    std::vector<Canvas*> canvases_;
    uint64_t canvasSeq_ = 0;
    std::vector<Entry> entries_;
    std::vector<Entry> previous_;
    bool listChanged_ = true;
    bool structureDirty_ = true;
    int64_t preparedFrame_ = -1;
    std::vector<DrawBatch> batches_;
    size_t batchCount_ = 0;
    uint64_t batchRebuilds_ = 0;
    UITextureCache textures_;
    Ref<EventSystem> eventSystem_;
};

}  // namespace engine
