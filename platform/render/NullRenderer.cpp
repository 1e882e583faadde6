/*
 * Keeps mesh and texture records behind handles and turns a frame into counters and a list of mesh
 * draws. BeginFrame clears the frame's state, RenderView and DrawUI follow in drawing order, and
 * EndFrame flushes leftover UI and counts the frame. UI batches gather in ui_ until the next view
 * or the frame's end, when their runs are counted as draw calls. Views share one sorter, so its
 * results are read before the next Build. Stats and drawn items stay readable until the next
 * BeginFrame.
 */
#include "platform/render/NullRenderer.h"

#include <algorithm>

#include "platform/render/ParticleBatch.h"

namespace engine {

NullRenderer::NullRenderer() : fallback_(ShaderKind::Lit) {
    drawn_.reserve(1024);
}

MeshHandle NullRenderer::CreateMesh(const MeshData& data) {
    if (!data.Validate()) return {};
    return meshes_.Add(MeshInfo::FromData(data));
}

bool NullRenderer::UpdateMesh(MeshHandle mesh, const MeshData& data) {
    MeshInfo* info = meshes_.Get(mesh);
    if (!info || !data.Validate()) return false;
    // Overwriting the record would lose the low-detail link, which isn't part of the mesh data, so
    // it is carried over.
    const MeshHandle low = info->lowDetail;
    *info = MeshInfo::FromData(data);
    info->lowDetail = low;
    return true;
}

bool NullRenderer::SetLowDetailMesh(MeshHandle mesh, MeshHandle lowDetail) {
    MeshInfo* info = meshes_.Get(mesh);
    if (!info) return false;
    info->lowDetail = lowDetail;
    return true;
}

void NullRenderer::DestroyMesh(MeshHandle mesh) {
    meshes_.Remove(mesh);
}

TextureHandle NullRenderer::CreateTexture(const TextureDesc& desc, const void*) {
    if (desc.width <= 0 || desc.height <= 0) return {};
    return textures_.Add(desc);
}

bool NullRenderer::UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                                 const void* pixels) {
    const TextureDesc* d = textures_.Get(texture);
    // Only the arguments are checked, no pixel is read: in a 64-wide texture, x = 60 takes width 4
    // but not 5.
    return d && pixels && x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= d->width &&
           y + height <= d->height;
}

void NullRenderer::DestroyTexture(TextureHandle texture) {
    textures_.Remove(texture);
}

glm::ivec2 NullRenderer::TextureSize(TextureHandle texture) const {
    const TextureDesc* d = textures_.Get(texture);
    return d ? glm::ivec2(d->width, d->height) : glm::ivec2(0);
}

void NullRenderer::BeginFrame(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    stats_ = RenderStats{};
    drawn_.clear();
    ui_.Clear();
}

void NullRenderer::RenderView(const CameraView& view, const DrawList& list) {
    // UI queued before this view is counted first, so its runs can't merge with UI drawn after the
    // view.
    FlushUI();
    const glm::ivec4 vp = view.PixelViewport(width_, height_);
    SortInputs in;
    in.view = &view;
    // z is the width and w the height; a zero-height viewport gets aspect 1 instead of a division
    // by zero.
    in.aspect = vp.w > 0 ? static_cast<float>(vp.z) / static_cast<float>(vp.w) : 1.0f;
    in.viewportHeight = static_cast<float>(vp.w);
    in.bend = globals_.GetVector("_QOffset");
    in.fallback = &fallback_;
    in.meshes = this;
    sorter_.Build(in, list);
    stats_.itemsSubmitted += static_cast<uint32_t>(list.items.size());
    stats_.itemsCulled += sorter_.MaskCulled();
    stats_.itemsOutside += sorter_.FrustumCulled();
    stats_.lowDetailDraws += sorter_.LowDetailUsed();
    auto draw = [&](const SortedDraw& d, bool transparent) {
        if (d.kind == SortedDraw::Kind::Particles) {
            const ParticleBatch* b = list.particles[d.index];
            ++stats_.particleBatches;
            stats_.particles += static_cast<uint32_t>(b->particles.size());
            ++stats_.drawCalls;
            // A particle counts as one quad, so a batch of 10 adds 20 triangles but one draw call.
            stats_.triangles += 2u * b->particles.size();
            return;
        }
        const DrawItem& item = list.items[d.index];
        const MeshInfo* mesh = meshes_.Get(d.mesh);
        ++(transparent ? stats_.transparentDrawn : stats_.opaqueDrawn);
        ++stats_.drawCalls;
        stats_.triangles += mesh->triangles;
        drawn_.push_back(DrawnItem{stats_.views, d.mesh, d.material, item.layer});
    };
    for (const SortedDraw& d : sorter_.Opaque())
        draw(d, false);
    for (const SortedDraw& d : sorter_.Transparent())
        draw(d, true);
    // Raised last, so the draws above carry this view's 0-based number.
    ++stats_.views;
}

void NullRenderer::DrawUI(const UIBatch& batch) {
    ++stats_.uiBatches;
    stats_.uiQuads += static_cast<uint32_t>(batch.QuadCount());
    ui_.Add(batch);
}

void NullRenderer::FlushUI() {
    stats_.uiDrawCalls += static_cast<uint32_t>(ui_.Runs().size());
    stats_.drawCalls += static_cast<uint32_t>(ui_.Runs().size());
    ui_.Clear();
}

void NullRenderer::EndFrame() {
    FlushUI();
    ++frames_;
}

// Requests outlive the frame: BeginFrame resets the counter but not this list.
void NullRenderer::RequestScreenshot(const std::string& path) {
    ++stats_.screenshots;
    screenshotRequests_.push_back(path);
}

}  // namespace engine
