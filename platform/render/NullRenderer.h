#pragma once
// NullRenderer: the renderer of headless runs. It keeps meshes and textures as
// bookkeeping only, culls and sorts each view exactly as the GL renderer does,
// and counts what it would have drawn; tests read Stats() and DrawnItems(). It
// produces no pixels: screenshots are recorded, not written.
#include <string>
#include <vector>

#include "platform/render/DrawSorter.h"
#include "platform/render/IRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/SlotMap.h"
#include "platform/render/UIBatcher.h"

namespace engine {

class NullRenderer final : public IRenderer, private MeshInfoSource {
  public:
    // One mesh draw of the current frame, in draw order.
    struct DrawnItem {
        uint32_t view = 0;  // 0-based RenderView call of the frame
        MeshHandle mesh;    // as drawn: the item's, or its low-detail stand-in
        const Material* material = nullptr;
        int layer = 0;
    };

    NullRenderer();

    MeshHandle CreateMesh(const MeshData& data) override;
    bool UpdateMesh(MeshHandle mesh, const MeshData& data) override;
    void DestroyMesh(MeshHandle mesh) override;
    bool SetLowDetailMesh(MeshHandle mesh, MeshHandle lowDetail) override;
    TextureHandle CreateTexture(const TextureDesc& desc, const void* pixels) override;
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                       const void* pixels) override;
    void DestroyTexture(TextureHandle texture) override;
    glm::ivec2 TextureSize(TextureHandle texture) const override;

    void BeginFrame(int width, int height) override;
    void RenderView(const CameraView& view, const DrawList& list) override;
    void DrawUI(const UIBatch& batch) override;
    void EndFrame() override;

    void RequestScreenshot(const std::string& path) override;
    int FlushScreenshots() override { return 0; }
    bool ReadPixels(int, int, int, int, std::vector<uint8_t>&) override { return false; }

    const RenderStats& Stats() const override { return stats_; }
    bool IsHeadless() const override { return true; }

    const std::vector<DrawnItem>& DrawnItems() const { return drawn_; }
    const std::vector<std::string>& ScreenshotRequests() const { return screenshotRequests_; }
    size_t MeshCount() const { return meshes_.Size(); }
    size_t TextureCount() const { return textures_.Size(); }
    uint64_t FrameCount() const { return frames_; }

  private:
    const MeshInfo* FindMesh(MeshHandle mesh) const override { return meshes_.Get(mesh); }
    void FlushUI();

    SlotMap<MeshInfo, MeshHandle> meshes_;
    SlotMap<TextureDesc, TextureHandle> textures_;
    DrawSorter sorter_;
    UIBatcher ui_;
    Material fallback_;
    RenderStats stats_;
    std::vector<DrawnItem> drawn_;
    std::vector<std::string> screenshotRequests_;
    uint64_t frames_ = 0;
    int width_ = 1, height_ = 1;
};

}  // namespace engine
