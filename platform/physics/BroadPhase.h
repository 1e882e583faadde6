#pragma once
// BroadPhase: the coarse stage of the physics world. Boxes (the colliders'
// world bounds, by slot id) are filed in a hashed uniform grid, so that a query
// looks only at the few cells it covers; a box too large for the grid (a long
// floor) sits on a short list that every query reads. Moving a box within its
// cells costs nothing but the copy. Owned by PhysicsWorld; no heap traffic once
// its pools have grown to the scene's size.
#include <cstdint>
#include <vector>

#include "platform/physics/Aabb.h"

namespace engine {

class BroadPhase {
  public:
    explicit BroadPhase(float cellSize = 4.0f, uint32_t bucketCount = 4096);

    // Files `id` under `box`, or moves it there.
    void Set(uint32_t id, const Aabb& box);
    void Remove(uint32_t id);
    bool Contains(uint32_t id) const { return id < proxies_.size() && proxies_[id].live; }
    const Aabb& BoxOf(uint32_t id) const { return proxies_[id].box; }

    // Appends every filed id whose box overlaps `box`, each once.
    void Query(const Aabb& box, std::vector<uint32_t>& out);

    // Pools sized for `ids` boxes of a few cells each.
    void Reserve(size_t ids);

  private:
    struct CellRange {
        int32_t lo[3];
        int32_t hi[3];
        bool operator==(const CellRange&) const = default;
    };
    struct Proxy {
        Aabb box;
        CellRange cells{};
        int32_t firstEntry = -1;  // this proxy's grid entries, linked by nextOfProxy
        int32_t largeIndex = -1;  // place on the large list, or -1
        uint32_t stamp = 0;       // last query that reported it
        bool live = false;
    };
    struct Entry {
        uint32_t id = 0;
        uint32_t bucket = 0;
        int32_t prev = -1, next = -1;  // in the bucket
        int32_t nextOfProxy = -1;
    };

    bool CellsOf(const Aabb& box, CellRange& out) const;  // false: too large for the grid
    uint32_t Bucket(int32_t x, int32_t y, int32_t z) const;
    void Unfile(uint32_t id);
    void File(uint32_t id);
    int32_t NewEntry();
    void NextStamp();

    float cellSize_;
    float invCellSize_;
    uint32_t bucketMask_;
    std::vector<int32_t> buckets_;  // first entry per bucket
    std::vector<Entry> entries_;
    int32_t freeEntry_ = -1;
    std::vector<Proxy> proxies_;   // by id
    std::vector<uint32_t> large_;  // ids too large for the grid
    uint32_t stamp_ = 0;
};

}  // namespace engine
