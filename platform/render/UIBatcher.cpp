/*
 * Joins batches into one vertex list and extends the last run when texture and clip match;
 * comparing only with the last run keeps the drawing order.
 */
#include "platform/render/UIBatcher.h"

namespace engine {

void UIBatcher::Add(const UIBatch& batch) {
    const uint32_t quads = static_cast<uint32_t>(batch.QuadCount());
    if (quads == 0) return;
    if (batch.clipEnabled && (batch.clip.width <= 0 || batch.clip.height <= 0)) return;  // clipped away
    const uint32_t first = static_cast<uint32_t>(vertices_.size() / 4);
    // Copies whole quads only: 10 vertices count as 2 quads, so 8 are taken.
    vertices_.insert(vertices_.end(), batch.vertices.begin(), batch.vertices.begin() + quads * 4);
    if (!runs_.empty()) {
        UIRun& last = runs_.back();
        const bool sameClip =
            last.clipEnabled == batch.clipEnabled && (!batch.clipEnabled || last.clip == batch.clip);
        if (last.texture == batch.texture && sameClip) {
            last.quadCount += quads;
            return;
        }
    }
    runs_.push_back(UIRun{batch.texture, batch.clipEnabled, batch.clip, first, quads});
}

}  // namespace engine
