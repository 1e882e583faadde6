#include "platform/render/DrawSorter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/render/Material.h"
#include "platform/render/ParticleBatch.h"

namespace engine {
namespace {

// The full transparent order, for lists whose queues do not fit the packed keys.
struct TransparentBefore {
    bool operator()(const SortedDraw& a, const SortedDraw& b) const {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.index < b.index;
    }
};

// The six planes of the view volume in view space (a . p + w >= 0 inside),
// taken from the rows of the projection matrix.
struct Frustum {
    glm::vec4 planes[6];

    // Clip space keeps -w <= x <= w, so row 3 plus row 0 is the left plane and row 3 minus row 0
    // the right. Dividing by the normal's length makes the plane test a true distance.
    explicit Frustum(const glm::mat4& projection) {
        const glm::mat4 t = glm::transpose(projection);  // t[i] is row i
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (glm::vec4& p : planes)
            p /= glm::length(glm::vec3(p));
    }
    // Conservative: a sphere near a corner can pass every plane and still be out of view, which
    // costs a draw but loses nothing.
    bool Outside(const glm::vec3& center, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return true;
        return false;
    }
};

// The longest axis scales the bounding radius, so a non-uniform scale can't leave part of the mesh
// outside its sphere.
float MaxScale(const glm::mat4& m) {
    const float sx = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    const float sy = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    const float sz = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max(sx, std::max(sy, sz)));
}

// m * v, summed in the order glm's matrix product sums it (so results are the
// same to the bit), written out and forced inline: called, it returns through
// memory, which costs more than the arithmetic.
[[gnu::always_inline]] inline glm::vec4 Transform(const glm::mat4& m, const glm::vec4& v) {
    return (m[0] * v.x + m[1] * v.y) + (m[2] * v.z + m[3] * v.w);
}

// 32 bits that order as the floats do (NaN aside); -0 and +0 come out equal, as
// they compare.
uint32_t OrderedBits(float f) {
    if (f == 0.0f) f = 0.0f;
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// The packed transparent keys hold a queue in 16 bits; lists with queues beyond
// that are sorted by the full order instead.
bool QueueFits(int queue) {
    return queue >= -32768 && queue <= 32767;
}
uint64_t QueueBits(int queue) {
    return static_cast<uint64_t>(queue + 32768);
}

}  // namespace

void DrawSorter::Build(const SortInputs& in, const DrawList& list) {
    opaque_.clear();
    transparent_.clear();
    opaqueIn_.clear();
    transparentIn_.clear();
    maskCulled_ = frustumCulled_ = lowDetail_ = 0;
    // Room for all of the list as it may grow (its capacity), so that a frame
    // that keeps more of it than any before does not allocate.
    const size_t room = list.items.capacity() + list.particles.capacity();
    if (keys_.capacity() < room) {
        for (auto* v : {&opaque_, &transparent_, &opaqueIn_, &transparentIn_})
            v->reserve(room);
        keys_.reserve(room);
        groupOfDraw_.reserve(room);
        distinct_.reserve(room);
        order_.reserve(room);
        size_t slots = 64;
        while (slots < 2 * room)
            slots *= 2;
        if (groups_.size() < slots) {
            groups_.assign(slots, Group{});
            stamp_ = 0;
        }
    }
    const CameraView& view = *in.view;
    const Frustum frustum(view.ProjectionMatrix(in.aspect));
    const float bendLength = glm::length(glm::vec2(in.bend));
    // Pixels per world unit at view depth 1 (perspective) or at any depth (orthographic).
    const bool ortho = view.projection == ProjectionKind::Orthographic;
    const float pixelsPerUnit =
        ortho ? in.viewportHeight * 0.5f / std::max(view.orthographicSize, 1e-6f)
              : in.viewportHeight * 0.5f / std::tan(glm::radians(view.fieldOfView) * 0.5f);
    auto bendReach = [&](float depth, float radius, float distance) {
        const float k = (std::abs(depth) + radius) / distance;
        return bendLength * k * k;
    };

    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        if (!view.SeesLayer(item.layer)) {
            ++maskCulled_;
            continue;
        }
        const MeshInfo* info = in.meshes->FindMesh(item.mesh);
        if (!info) continue;  // a stale or empty handle draws nothing
        const Material* m = item.material ? item.material : in.fallback;

        const glm::vec3 center =
            glm::vec3(Transform(view.view, Transform(item.model, glm::vec4(info->center, 1.0f))));
        const float radius = info->radius * MaxScale(item.model);
        const float depth = -center.z;
        float reach = radius;
        if (m->Shader() == ShaderKind::Track && bendLength > 0.0f)
            reach += bendReach(depth, radius, m->BendDistance());
        if (frustum.Outside(center, reach)) {
            ++frustumCulled_;
            continue;
        }

        SortedDraw d;
        d.kind = SortedDraw::Kind::Mesh;
        d.shader = static_cast<uint8_t>(m->Shader());
        d.index = static_cast<uint32_t>(i);
        d.queue = m->RenderQueue();
        d.material = m;
        d.mesh = item.mesh;
        d.depth = depth;
        if (info->lowDetail.Valid()) {
            const float onScreen =
                ortho ? radius * pixelsPerUnit : radius * pixelsPerUnit / std::max(depth, 1e-3f);
            if (depth > 0.0f && onScreen < lowDetailPixels_ && in.meshes->FindMesh(info->lowDetail)) {
                d.mesh = info->lowDetail;
                ++lowDetail_;
            }
        }
        (d.queue > RenderQueues::TransparentThreshold ? transparentIn_ : opaqueIn_).push_back(d);
    }
    for (size_t i = 0; i < list.particles.size(); ++i) {
        const ParticleBatch* batch = list.particles[i];
        if (!batch || batch->particles.empty()) continue;
        if (!view.SeesLayer(batch->layer)) {
            ++maskCulled_;
            continue;
        }
        SortedDraw d;
        d.kind = SortedDraw::Kind::Particles;
        d.index = static_cast<uint32_t>(i);
        d.queue = batch->renderQueue;
        d.depth = -(view.view * glm::vec4(batch->center, 1.0f)).z;
        transparentIn_.push_back(d);
    }
    SortOpaque();
    SortTransparent();
}

// Opaque order: queue, shader, material, mesh slot, depth (nearer first), list
// order. The first four are the same for all draws of one material and mesh, so
// the draws are put in buckets by material and mesh (a hash table), the few
// buckets are sorted by those four, and only the draws inside a bucket are sorted
// by depth and list order: that is the full order at a fraction of the cost of
// comparing every pair on every field.
void DrawSorter::SortOpaque() {
    const size_t n = opaqueIn_.size();
    size_t size = std::max<size_t>(groups_.size(), 64);
    while (size < 2 * n)
        size *= 2;
    if (groups_.size() < size) {
        groups_.assign(size, Group{});
        stamp_ = 0;
    }
    if (++stamp_ == 0) {  // wrapped: forget every slot once
        for (Group& g : groups_)
            g.stamp = 0;
        stamp_ = 1;
    }
    const size_t mask = groups_.size() - 1;
    groupOfDraw_.resize(n);
    distinct_.clear();
    const Material* lastMaterial = nullptr;
    uint32_t lastMesh = 0, lastSlot = 0;
    for (size_t i = 0; i < n; ++i) {
        const SortedDraw& d = opaqueIn_[i];
        if (distinct_.empty() || d.material != lastMaterial || d.mesh.slot != lastMesh) {
            const uint64_t h =
                ((reinterpret_cast<uintptr_t>(d.material) >> 4) ^ (uint64_t{d.mesh.slot} << 40)) *
                0x9E3779B97F4A7C15ull;
            size_t at = static_cast<size_t>(h >> 32) & mask;
            while (groups_[at].stamp == stamp_ &&
                   (groups_[at].material != d.material || groups_[at].meshSlot != d.mesh.slot))
                at = (at + 1) & mask;
            Group& g = groups_[at];
            if (g.stamp != stamp_) {
                g = Group{d.material, d.mesh.slot, stamp_, d.queue, d.shader, 0, 0};
                distinct_.push_back(static_cast<uint32_t>(at));
            }
            lastMaterial = d.material;
            lastMesh = d.mesh.slot;
            lastSlot = static_cast<uint32_t>(at);
        }
        ++groups_[lastSlot].count;
        groupOfDraw_[i] = lastSlot;
    }
    std::sort(distinct_.begin(), distinct_.end(), [this](uint32_t a, uint32_t b) {
        const Group& x = groups_[a];
        const Group& y = groups_[b];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.shader != y.shader) return x.shader < y.shader;
        if (x.material != y.material) return std::less<const Material*>()(x.material, y.material);
        return x.meshSlot < y.meshSlot;
    });
    uint32_t start = 0;
    for (uint32_t slot : distinct_) {
        groups_[slot].next = start;
        start += groups_[slot].count;
    }
    order_.resize(n);
    for (size_t i = 0; i < n; ++i)
        order_[groups_[groupOfDraw_[i]].next++] = uint64_t{OrderedBits(opaqueIn_[i].depth)} << 32 | i;
    // Each group now ends where the next begins; sort inside each.
    uint32_t begin = 0;
    for (uint32_t slot : distinct_) {
        const uint32_t end = groups_[slot].next;
        if (end - begin > 1) std::sort(order_.begin() + begin, order_.begin() + end);
        begin = end;
    }
    for (uint64_t k : order_)
        opaque_.push_back(opaqueIn_[k & 0xFFFFFFFFu]);
}

// Transparent order: queue, depth (farther first), meshes before particle
// batches, list order (meshes come before batches in transparentIn_, each in
// list order, so the position there stands for the index).
void DrawSorter::SortTransparent() {
    bool packed = transparentIn_.size() < (1ull << 32);
    keys_.clear();
    for (size_t i = 0; packed && i < transparentIn_.size(); ++i) {
        const SortedDraw& d = transparentIn_[i];
        if (!QueueFits(d.queue)) {
            packed = false;
            break;
        }
        keys_.push_back(SortKey{QueueBits(d.queue) << 48 | uint64_t{~OrderedBits(d.depth)} << 16 |
                                    static_cast<uint64_t>(d.kind),
                                i});
    }
    if (!packed) {
        transparent_.assign(transparentIn_.begin(), transparentIn_.end());
        std::sort(transparent_.begin(), transparent_.end(), TransparentBefore{});
        return;
    }
    std::sort(keys_.begin(), keys_.end());
    for (const SortKey& k : keys_)
        transparent_.push_back(transparentIn_[k.lo & 0xFFFFFFFFu]);
}

}  // namespace engine
