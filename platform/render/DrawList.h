#pragma once
// DrawList: everything one camera may draw this frame — mesh draw items and
// particle batches. The component layer owns one per camera and refills it each
// frame; Clear keeps the capacity, so a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderHandles.h"

namespace engine {

class Material;
struct ParticleBatch;

struct DrawItem {
    MeshHandle mesh;
    const Material* material = nullptr;  // null draws with a plain white lit material
    glm::mat4 model{1.0f};
    int layer = 0;  // 0..31, tested against the camera's culling mask
    // Turns the mesh to face the camera, keeping its position and scale (world
    // sprites: a Quad faces -z, towards the camera once turned).
    bool billboard = false;
};

class DrawList {
  public:
    std::vector<DrawItem> items;
    std::vector<const ParticleBatch*> particles;  // batches live with their emitters

    void Clear() {
        items.clear();
        particles.clear();
    }
    DrawItem& Add(MeshHandle mesh, const Material* material, const glm::mat4& model, int layer = 0) {
        items.push_back(DrawItem{mesh, material, model, layer, false});
        return items.back();
    }
    void AddParticles(const ParticleBatch* batch) { particles.push_back(batch); }
};

}  // namespace engine
