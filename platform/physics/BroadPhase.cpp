/*
 * Files boxes in a hashed grid and answers overlap queries from it. Set works out a box's cells,
 * and File links one pooled entry per cell into that cell's bucket; a box that CellsOf refuses
 * goes on the large list instead. An entry sits in two lists at once, its bucket's and its
 * proxy's, so Unfile removes a box without searching. Query tests the real boxes, since different
 * cells can share a bucket.
 */
#include "platform/physics/BroadPhase.h"

#include <cmath>

namespace engine {

namespace {
// A box over more cells than this goes on the large list, and a query over more
// reads every box instead: both keep a frame's cost bounded by what is near.
constexpr int64_t kMaxCells = 64;
// Cell coordinates are clamped here, far beyond any playable distance, so that
// the integer arithmetic cannot overflow.
constexpr float kMaxCoord = 1 << 20;

int32_t CellCoord(float v, float inv) {
    // Floor rather than truncation keeps cells equally wide across zero: with 4-unit cells, -1
    // falls in cell -1 and 5 in cell 1.
    const float c = std::floor(v * inv);
    return static_cast<int32_t>(c < -kMaxCoord ? -kMaxCoord : (c > kMaxCoord ? kMaxCoord : c));
}
}  // namespace

BroadPhase::BroadPhase(float cellSize, uint32_t bucketCount)
    : cellSize_(cellSize), invCellSize_(1.0f / cellSize) {
    // Rounded up to a power of two so that Bucket can mask instead of divide: 5000 becomes 8192,
    // with mask 8191.
    uint32_t n = 1;
    while (n < bucketCount)
        n <<= 1;
    bucketMask_ = n - 1;
    buckets_.assign(n, -1);
}

void BroadPhase::Reserve(size_t ids) {
    proxies_.reserve(ids);
    entries_.reserve(ids * 4);
    large_.reserve(64);
}

bool BroadPhase::CellsOf(const Aabb& box, CellRange& out) const {
    int64_t count = 1;
    for (int i = 0; i < 3; ++i) {
        // An infinite or NaN bound has no cell, so such a box is treated as too large, and out may
        // be left incomplete.
        if (!std::isfinite(box.min[i]) || !std::isfinite(box.max[i])) return false;
        out.lo[i] = CellCoord(box.min[i], invCellSize_);
        out.hi[i] = CellCoord(box.max[i], invCellSize_);
        count *= int64_t(out.hi[i]) - out.lo[i] + 1;
    }
    return count <= kMaxCells;
}

uint32_t BroadPhase::Bucket(int32_t x, int32_t y, int32_t z) const {
    const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
                       (static_cast<uint32_t>(z) * 83492791u);
    return (h ^ (h >> 15)) & bucketMask_;
}

int32_t BroadPhase::NewEntry() {
    // Freed entries, chained through their next field, are used up before the pool grows.
    if (freeEntry_ >= 0) {
        const int32_t e = freeEntry_;
        freeEntry_ = entries_[e].next;
        return e;
    }
    entries_.emplace_back();
    return static_cast<int32_t>(entries_.size() - 1);
}

void BroadPhase::File(uint32_t id) {
    Proxy& p = proxies_[id];
    if (!CellsOf(p.box, p.cells)) {
        p.largeIndex = static_cast<int32_t>(large_.size());
        large_.push_back(id);
        return;
    }
    for (int32_t x = p.cells.lo[0]; x <= p.cells.hi[0]; ++x)
        for (int32_t y = p.cells.lo[1]; y <= p.cells.hi[1]; ++y)
            for (int32_t z = p.cells.lo[2]; z <= p.cells.hi[2]; ++z) {
                const int32_t e = NewEntry();  // may grow entries_: index, never hold references
                const uint32_t b = Bucket(x, y, z);
                Entry& en = entries_[e];
                en.id = id;
                en.bucket = b;
                en.prev = -1;
                en.next = buckets_[b];
                if (en.next >= 0) entries_[en.next].prev = e;
                buckets_[b] = e;
                en.nextOfProxy = proxies_[id].firstEntry;
                proxies_[id].firstEntry = e;
            }
}

void BroadPhase::Unfile(uint32_t id) {
    Proxy& p = proxies_[id];
    if (p.largeIndex >= 0) {
        // The last id fills the gap, so nothing is shifted. When the removed id is itself the
        // last, it is written over itself and the -1 below still clears its place.
        const uint32_t moved = large_.back();
        large_[p.largeIndex] = moved;
        proxies_[moved].largeIndex = p.largeIndex;
        large_.pop_back();
        p.largeIndex = -1;
    }
    for (int32_t e = p.firstEntry; e >= 0;) {
        Entry& en = entries_[e];
        const int32_t following = en.nextOfProxy;
        if (en.prev >= 0)
            entries_[en.prev].next = en.next;
        else
            buckets_[en.bucket] = en.next;
        if (en.next >= 0) entries_[en.next].prev = en.prev;
        en.next = freeEntry_;
        freeEntry_ = e;
        e = following;
    }
    p.firstEntry = -1;
}

void BroadPhase::Set(uint32_t id, const Aabb& box) {
    if (id >= proxies_.size()) proxies_.resize(id + 1);
    Proxy& p = proxies_[id];
    if (p.live) {
        CellRange cells;
        const bool fits = CellsOf(box, cells);
        const bool wasLarge = p.largeIndex >= 0;
        if (fits && !wasLarge && cells == p.cells) {
            p.box = box;  // same cells: nothing to refile
            return;
        }
        // The old entries have to go before File adds new ones, or the id would stay linked in
        // cells it has left.
        Unfile(id);
    }
    p.live = true;
    p.box = box;
    File(id);
}

void BroadPhase::Remove(uint32_t id) {
    if (!Contains(id)) return;
    Unfile(id);
    proxies_[id].live = false;
}

// Starts a new query number. Zero is kept for proxies not yet reported, so that a fresh one is not
// taken as already seen.
void BroadPhase::NextStamp() {
    if (++stamp_ == 0) {  // wrapped: forget every old stamp
        for (auto& p : proxies_)
            p.stamp = 0;
        stamp_ = 1;
    }
}

void BroadPhase::Query(const Aabb& box, std::vector<uint32_t>& out) {
    NextStamp();
    CellRange cells;
    if (!CellsOf(box, cells)) {
        for (uint32_t id = 0; id < proxies_.size(); ++id)
            if (proxies_[id].live && proxies_[id].box.Overlaps(box)) out.push_back(id);
        return;
    }
    for (uint32_t id : large_)
        if (proxies_[id].box.Overlaps(box)) {
            proxies_[id].stamp = stamp_;
            out.push_back(id);
        }
    for (int32_t x = cells.lo[0]; x <= cells.hi[0]; ++x)
        for (int32_t y = cells.lo[1]; y <= cells.hi[1]; ++y)
            for (int32_t z = cells.lo[2]; z <= cells.hi[2]; ++z)
                for (int32_t e = buckets_[Bucket(x, y, z)]; e >= 0; e = entries_[e].next) {
                    Proxy& p = proxies_[entries_[e].id];
                    // A box is met once per shared cell, and again when two cells hash to one
                    // bucket; the stamp lets it out once.
                    if (p.stamp == stamp_ || !p.box.Overlaps(box)) continue;
                    p.stamp = stamp_;
                    out.push_back(entries_[e].id);
                }
}

}  // namespace engine
