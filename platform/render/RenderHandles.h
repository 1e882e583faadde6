#pragma once
// Handles to GPU-side resources made by a renderer (meshes and textures). A handle
// is a slot number plus the slot's generation, so a handle kept after its resource
// was destroyed reads as invalid instead of reaching whatever took the slot next.
// Value types: copy them freely; the renderer that made them owns the resources.
#include <cstdint>

namespace engine {

struct MeshHandle {
    uint32_t slot = 0;  // 1-based; 0 is "no mesh"
    uint32_t generation = 0;

    bool Valid() const { return slot != 0; }
    explicit operator bool() const { return Valid(); }
    friend bool operator==(const MeshHandle&, const MeshHandle&) = default;
};

struct TextureHandle {
    uint32_t slot = 0;  // 1-based; 0 is "no texture" (samples as opaque white)
    uint32_t generation = 0;

    bool Valid() const { return slot != 0; }
    explicit operator bool() const { return Valid(); }
    friend bool operator==(const TextureHandle&, const TextureHandle&) = default;
};

}  // namespace engine
