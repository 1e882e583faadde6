#pragma once
// RenderStats: what the renderer did in the current (or, after EndFrame, the
// last) frame. Tests read it from the null renderer; benchmarks and the debug
// overlay read it from the GL one.
#include <cstdint>

namespace engine {

struct RenderStats {
    uint32_t views = 0;           // RenderView calls
    uint32_t clears = 0;          // buffer clears done (a view's depth-only clear waits for a draw)
    uint32_t itemsSubmitted = 0;  // draw items handed in
    uint32_t itemsCulled = 0;     // left out by a culling mask
    uint32_t itemsOutside = 0;    // outside the view frustum
    uint32_t lowDetailDraws = 0;  // drawn with their low-detail mesh
    uint32_t opaqueDrawn = 0;
    uint32_t transparentDrawn = 0;
    uint32_t drawCalls = 0;       // every GL draw, UI included
    uint32_t instancedDraws = 0;  // of them, draws of several copies of one mesh at once
    uint64_t triangles = 0;
    uint32_t particleBatches = 0;
    uint32_t particles = 0;
    uint32_t uiBatches = 0;  // DrawUI calls
    uint32_t uiQuads = 0;
    uint32_t uiDrawCalls = 0;  // after merging runs of one texture and clip
    uint32_t screenshots = 0;  // requested this frame
};

}  // namespace engine
