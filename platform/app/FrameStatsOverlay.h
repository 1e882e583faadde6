#pragma once
// FrameStatsOverlay: the F3 debug readout in the top-left corner — frames per
// second, the mean and worst frame interval of the last half second, what a
// frame itself costs (its CPU time: the work from input to end of frame, without
// the pacing sleep or the wait for the GPU; its GPU time, measured by the
// renderer), and the draw calls and triangles of the frame. The interval shows
// the pacing (33 ms at 30 per second); the costs show how much room is left. Drawn as UI quads through the
// renderer after the cameras (an overlay pass of the render system), with its own font library and glyph
// textures so it never disturbs the interface's atlas; without a font it shows a frame-time bar instead. The
// text is rebuilt only when a shown value changes, twice a second at most, so a shown overlay allocates
// nothing per frame. Owned by the application shell, which calls Release before its renderer goes.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderHandles.h"
#include "platform/render/UIBatch.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class FontLibrary;
class IRenderer;

class FrameStatsOverlay {
  public:
    FrameStatsOverlay();
    ~FrameStatsOverlay();
    FrameStatsOverlay(const FrameStatsOverlay&) = delete;
    FrameStatsOverlay& operator=(const FrameStatsOverlay&) = delete;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Toggle() { SetVisible(!visible_); }

    // Counts a frame that ended at `now` (real seconds); every frame, shown or not,
    // so the figures are current the moment it is shown.
    // `cpuMs`: the frame's own work; `gpuMs`: the renderer's latest GPU frame
    // time (negative when not measured).
    void Sample(double now, double cpuMs = 0.0, double gpuMs = -1.0);
    // Draws on `renderer`, whose target is `height` pixels tall (when visible).
    void Draw(IRenderer& renderer, int height);
    // Destroys the textures made on the renderer last drawn on.
    void Release();

    // The text shown now ("" before the first half second).
    std::string_view Text() const { return {text_.data(), textLength_}; }
    float FramesPerSecond() const { return fps_; }
    float MeanFrameMs() const { return meanMs_; }
    float WorstFrameMs() const { return worstMs_; }
    float CpuFrameMs() const { return cpuMs_; }
    float GpuFrameMs() const { return gpuMs_; }

  private:
    struct PageTexture {
        TextureHandle texture;
        uint64_t version = 0;
    };
    void UpdateText(const IRenderer& renderer);
    void SyncPages(IRenderer& renderer);
    void BuildQuads(int height);

    bool visible_ = false;
    bool fontTried_ = false;
    std::unique_ptr<FontLibrary> fonts_;
    TextLayout layout_;
    IRenderer* renderer_ = nullptr;
    std::vector<PageTexture> pages_;
    std::vector<uint8_t> scratch_;
    UIBatch background_;
    std::vector<UIBatch> glyphs_;  // one per atlas page
    bool quadsDirty_ = true;
    int builtHeight_ = 0;

    double last_ = -1.0;
    double windowStart_ = -1.0;
    int windowFrames_ = 0;
    double windowWorst_ = 0.0;
    double windowCpu_ = 0.0;
    double windowGpu_ = 0.0;
    int windowGpuFrames_ = 0;
    float fps_ = 0.0f, meanMs_ = 0.0f, worstMs_ = 0.0f, cpuMs_ = 0.0f, gpuMs_ = -1.0f;
    bool figuresChanged_ = false;
    std::array<char, 160> text_{};
    size_t textLength_ = 0;
};

}  // namespace engine
