#pragma once
// DrawSorter: turns one camera's DrawList into the order it is drawn in.
//  - Items whose layer the culling mask leaves out are dropped, and so are items
//    whose bounding sphere lies outside the view frustum. For bent (track)
//    materials the sphere is first grown by the most the world bend can move it
//    at its depth, so nothing the bend swings into view is lost.
//  - Built-in shapes small on screen are swapped for their low-detail mesh.
//  - Opaque draws (queue up to 2500) go by queue, then shader and material
//    (fewer state changes), then front to back (less overdraw); transparent draws
//    (queue above 2500) go by queue, then back to front, so nearer glass blends
//    over farther glass. Equal keys keep list order: a frame sorts the same way
//    every time.
// Owned by a renderer and reused across views: its vectors keep their capacity.
#include <cstdint>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshInfo.h"

namespace engine {

class Material;

struct SortedDraw {
    enum class Kind : uint8_t { Mesh, Particles };
    Kind kind = Kind::Mesh;
    uint8_t shader = 0;
    uint32_t index = 0;  // into DrawList::items or DrawList::particles
    int queue = 0;
    const Material* material = nullptr;  // never null for meshes (the fallback stands in)
    MeshHandle mesh;                     // the item's, or its low-detail stand-in
    float depth = 0.0f;                  // view-space distance in front of the camera
};

struct SortInputs {
    const CameraView* view = nullptr;
    float aspect = 1.0f;          // of the view's pixel viewport
    float viewportHeight = 1.0f;  // pixels, for the on-screen size of objects
    glm::vec4 bend{0.0f};         // the global "_QOffset"
    const Material* fallback = nullptr;
    const MeshInfoSource* meshes = nullptr;
};

class DrawSorter {
  public:
    void Build(const SortInputs& in, const DrawList& list);

    const std::vector<SortedDraw>& Opaque() const { return opaque_; }
    const std::vector<SortedDraw>& Transparent() const { return transparent_; }
    uint32_t MaskCulled() const { return maskCulled_; }
    uint32_t FrustumCulled() const { return frustumCulled_; }
    uint32_t LowDetailUsed() const { return lowDetail_; }

    // Below this radius on screen (pixels) a shape with a low-detail mesh uses it.
    void SetLowDetailPixelRadius(float pixels) { lowDetailPixels_ = pixels; }

  private:
    // A draw's place among the transparent draws as two integers that compare as
    // the order does (most significant first); the low 32 bits of `lo` are the
    // draw's position in the unsorted list.
    struct SortKey {
        uint64_t hi;
        uint64_t lo;
        bool operator<(const SortKey& o) const { return hi != o.hi ? hi < o.hi : lo < o.lo; }
    };
    // One group of opaque draws: those of one material and one mesh, which the
    // opaque order keeps together (queue and shader follow from the material).
    struct Group {
        const Material* material;
        uint32_t meshSlot;
        uint32_t stamp;  // the Build that filled it; slots of older Builds count as empty
        int queue;
        uint8_t shader;
        uint32_t count;  // draws in it
        uint32_t next;   // where its next draw goes in order_
    };
    void SortOpaque();
    void SortTransparent();

    std::vector<SortedDraw> opaque_;
    std::vector<SortedDraw> transparent_;
    // Scratch, reused: the draws in list order, and the tables that sort them.
    std::vector<SortedDraw> opaqueIn_;
    std::vector<SortedDraw> transparentIn_;
    std::vector<SortKey> keys_;
    std::vector<Group> groups_;            // open-addressed by material and mesh, never cleared
    std::vector<uint32_t> groupOfDraw_;    // slot in groups_ per unsorted opaque draw
    std::vector<uint32_t> distinct_;       // slots of this Build's groups, then in order
    std::vector<uint64_t> order_;          // per draw: depth bits << 32 | position, by group
    uint32_t stamp_ = 0;
    uint32_t maskCulled_ = 0;
    uint32_t frustumCulled_ = 0;
    uint32_t lowDetail_ = 0;
    float lowDetailPixels_ = 20.0f;
};

}  // namespace engine
