#pragma once
// UIBatcher: collects the UI batches given between two flushes into one vertex
// array and a list of runs — consecutive quads sharing a texture and a clip
// rectangle, each one draw call. Owned by a renderer; keeps its capacity, so a
// steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/render/UIBatch.h"

namespace engine {

struct UIRun {
    TextureHandle texture;
    bool clipEnabled = false;
    UIRect clip;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

class UIBatcher {
  public:
    // Appends the batch's whole quads (a trailing partial quad is dropped).
    void Add(const UIBatch& batch);
    void Clear() {
        vertices_.clear();
        runs_.clear();
    }
    bool Empty() const { return runs_.empty(); }
    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<UIRun>& Runs() const { return runs_; }

  private:
    std::vector<UIVertex> vertices_;
    std::vector<UIRun> runs_;
};

}  // namespace engine
