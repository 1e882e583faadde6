/*
 * Builds the renderer's draw order for one camera. Build culls mesh items by layer and bounding
 * sphere, picks their detail, then files each by its material's queue as opaque or transparent;
 * particle batches skip the frustum test and go to the transparent list. Entries hold an index
 * into the DrawList, so that list must stay unchanged until the draws are done. The next Build
 * overwrites the results and the counters.
 */
#include "platform/render/DrawSorter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/ParticleBatch.h"

namespace engine {
namespace {

// Must match the constant of the same name in GLRenderer.cpp: a larger value here would understate
// the bend and cull meshes still in view.
constexpr float kDefaultBendDistance = 100.0f;

bool OpaqueBefore(const SortedDraw& a, const SortedDraw& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.shader != b.shader) return a.shader < b.shader;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh.slot != b.mesh.slot) return a.mesh.slot < b.mesh.slot;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.index < b.index;
}

// Kind is compared before index because meshes and particles index different lists.
bool TransparentBefore(const SortedDraw& a, const SortedDraw& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.index < b.index;
}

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

}  // namespace

void DrawSorter::Build(const SortInputs& in, const DrawList& list) {
    opaque_.clear();
    transparent_.clear();
    maskCulled_ = frustumCulled_ = lowDetail_ = 0;
    const CameraView& view = *in.view;
    const Frustum frustum(view.ProjectionMatrix(in.aspect));
    const float bendLength = glm::length(glm::vec2(in.bend));
    // Pixels per world unit at view depth 1 (perspective) or at any depth (orthographic).
    const bool ortho = view.projection == ProjectionKind::Orthographic;
    // With 60 degrees and 1080 pixels this is 540 / tan(30), about 935, so a radius of 0.5 falls
    // under 20 pixels beyond a depth of about 23.
    const float pixelsPerUnit =
        ortho ? in.viewportHeight * 0.5f / std::max(view.orthographicSize, 1e-6f)
              : in.viewportHeight * 0.5f / std::tan(glm::radians(view.fieldOfView) * 0.5f);
    // Grows with the square of the distance to the sphere's far side: bend length 10, distance
    // 100, depth 45 and radius 5 give k = 0.5 and 2.5 units.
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

        const glm::vec3 center = glm::vec3(view.view * (item.model * glm::vec4(info->center, 1.0f)));
        const float radius = info->radius * MaxScale(item.model);
        const float depth = -center.z;
        float reach = radius;
        if (m->Shader() == ShaderKind::Track && bendLength > 0.0f)
            reach += bendReach(depth, radius, std::max(m->GetFloat("_Dist", kDefaultBendDistance), 1e-3f));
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
            // A centre level with or behind the camera keeps the full mesh, and so does a
            // low-detail handle that finds nothing.
            if (depth > 0.0f && onScreen < lowDetailPixels_ && in.meshes->FindMesh(info->lowDetail)) {
                d.mesh = info->lowDetail;
                ++lowDetail_;
            }
        }
        (m->IsTransparentQueue() ? transparent_ : opaque_).push_back(d);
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
        transparent_.push_back(d);
    }
    std::sort(opaque_.begin(), opaque_.end(), OpaqueBefore);
    std::sort(transparent_.begin(), transparent_.end(), TransparentBefore);
}

}  // namespace engine
