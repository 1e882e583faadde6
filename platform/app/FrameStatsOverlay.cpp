/*
 * Turns per-frame timings into a small on-screen readout. Sample adds up frames until a window of
 * half a second is full, then publishes the figures and raises figuresChanged_. Draw takes it from
 * there: new text is formatted, quads are rebuilt if the text or the screen height changed,
 * changed atlas pages are uploaded, and the batches are submitted. Those steps depend on that
 * order, and two dirty flags let a frame with nothing new skip the formatting and layout. Textures
 * belong to the renderer last drawn on, until Release.
 */
#include "platform/app/FrameStatsOverlay.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "platform/render/IRenderer.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/FontLocator.h"

namespace engine {

namespace {
constexpr double kWindowSeconds = 0.5;  // figures are averaged over this long
constexpr int kFontPixels = 18;
constexpr int kAtlasPage = 256;  // a few dozen distinct glyphs fit easily
constexpr float kMargin = 8.0f;
constexpr float kPadding = 6.0f;
}  // namespace

FrameStatsOverlay::FrameStatsOverlay() {
    background_.vertices.reserve(8);
}

// Defined here because the header only forward-declares FontLibrary, and unique_ptr needs the full
// type to delete it.
FrameStatsOverlay::~FrameStatsOverlay() = default;

void FrameStatsOverlay::SetVisible(bool visible) {
    visible_ = visible;
    quadsDirty_ = true;
}

void FrameStatsOverlay::Sample(double now, double cpuMs, double gpuMs) {
    // A negative last_ means no frame yet. The first call only sets the starting point, since an
    // interval needs two ends; `now` is therefore expected to be 0 or more.
    if (last_ < 0.0) {
        last_ = windowStart_ = now;
        return;
    }
    windowWorst_ = std::max(windowWorst_, now - last_);
    last_ = now;
    ++windowFrames_;
    windowCpu_ += cpuMs;
    // Frames without a GPU time are left out of the sum and of its own count, so they do not pull
    // the mean down.
    if (gpuMs >= 0.0) {
        windowGpu_ += gpuMs;
        ++windowGpuFrames_;
    }
    const double span = now - windowStart_;
    // The window closes on the first frame at or past the limit, and the real span is used for the
    // division. At 40 ms a frame it closes after 13 frames: 0.52 s, 25 fps, mean 40 ms.
    if (span < kWindowSeconds) return;
    fps_ = static_cast<float>(windowFrames_ / span);
    meanMs_ = static_cast<float>(span * 1000.0 / windowFrames_);
    worstMs_ = static_cast<float>(windowWorst_ * 1000.0);
    cpuMs_ = static_cast<float>(windowCpu_ / windowFrames_);
    // -1 means no frame of the window had a GPU time; UpdateText then shows a dash.
    gpuMs_ = windowGpuFrames_ > 0 ? static_cast<float>(windowGpu_ / windowGpuFrames_) : -1.0f;
    windowStart_ = now;
    windowFrames_ = 0;
    windowWorst_ = 0.0;
    windowCpu_ = windowGpu_ = 0.0;
    windowGpuFrames_ = 0;
    figuresChanged_ = true;
}

void FrameStatsOverlay::UpdateText(const IRenderer& renderer) {
    const RenderStats& stats = renderer.Stats();
    std::array<char, 160> next{};
    const auto written =
        gpuMs_ >= 0.0f
            ? fmt::format_to_n(
                  next.data(), next.size() - 1,
                  "FPS {:.1f}  {:.1f} ms (max {:.1f})\ncpu {:.2f} ms  gpu {:.2f} ms\ndraws {}  tris {}", fps_,
                  meanMs_, worstMs_, cpuMs_, gpuMs_, stats.drawCalls, stats.triangles)
            : fmt::format_to_n(next.data(), next.size() - 1,
                               "FPS {:.1f}  {:.1f} ms (max {:.1f})\ncpu {:.2f} ms  gpu -\ndraws {}  tris {}",
                               fps_, meanMs_, worstMs_, cpuMs_, stats.drawCalls, stats.triangles);
    // format_to_n reports the length the full text would have had, even when it was cut. A text of
    // 170 characters gives 159 here, the most that was written.
    const size_t length = std::min(written.size, next.size() - 1);
    // Figures that round to the same text leave the quads alone.
    if (length == textLength_ && std::memcmp(next.data(), text_.data(), length) == 0) return;
    text_ = next;
    textLength_ = length;
    quadsDirty_ = true;
}

void FrameStatsOverlay::SyncPages(IRenderer& renderer) {
    GlyphAtlas& atlas = fonts_->Atlas();
    const int size = atlas.PageSize();
    while (static_cast<int>(pages_.size()) < atlas.PageCount()) {
        const int page = static_cast<int>(pages_.size());
        TextureDesc desc;
        desc.width = desc.height = size;
        desc.format = TextureFormat::Alpha8;
        // The atlas's row 0 is v = 0, as the glyph uvs count; it goes up as it is.
        pages_.push_back({renderer.CreateTexture(desc, atlas.PagePixels(page)), atlas.PageVersion(page)});
        // The whole page has just gone up, so its pending dirty area is taken and dropped;
        // otherwise it would be sent again with the next change.
        atlas.TakeDirty(page);
    }
    for (int page = 0; page < atlas.PageCount(); ++page) {
        PageTexture& entry = pages_[static_cast<size_t>(page)];
        if (entry.version == atlas.PageVersion(page)) continue;
        entry.version = atlas.PageVersion(page);
        const AtlasRect dirty = atlas.TakeDirty(page);
        if (dirty.Empty()) continue;
        // UpdateTexture gets tightly packed rows, while a page's rows are `size` bytes apart, so
        // the rectangle is copied out row by row. For x 10, y 20, w 12, h 16 on a 256 page, the
        // first row starts at byte 20 * 256 + 10 = 5130, and scratch_ holds 192 bytes.
        scratch_.resize(static_cast<size_t>(dirty.w) * static_cast<size_t>(dirty.h));
        for (int row = 0; row < dirty.h; ++row)
            std::memcpy(scratch_.data() + static_cast<size_t>(row) * static_cast<size_t>(dirty.w),
                        atlas.PagePixels(page) +
                            static_cast<size_t>(dirty.y + row) * static_cast<size_t>(size) +
                            static_cast<size_t>(dirty.x),
                        static_cast<size_t>(dirty.w));
        renderer.UpdateTexture(entry.texture, dirty.x, dirty.y, dirty.w, dirty.h, scratch_.data());
    }
}

void FrameStatsOverlay::BuildQuads(int height) {
    quadsDirty_ = false;
    builtHeight_ = height;
    background_.Clear();
    for (UIBatch& b : glyphs_)
        b.Clear();
    // Screen y runs upwards, so the top edge is at `height`: 720 gives 712.
    const float top = static_cast<float>(height) - kMargin;
    const glm::u8vec4 shade(0, 0, 0, 170);
    if (!fonts_) {
        // No font: a bar as long as the mean frame time (4 px per ms; 33 ms at 30 fps),
        // green within a 30 fps frame, red beyond.
        const float length = std::clamp(meanMs_, 1.0f, 100.0f) * 4.0f;
        const glm::u8vec4 color =
            meanMs_ <= 34.0f ? glm::u8vec4(60, 220, 90, 255) : glm::u8vec4(230, 60, 50, 255);
        // 408 is the longest bar, 100 ms at 4 px, plus 4 px on either side. Before any figures the
        // mean is 0 and the clamp leaves a 4 px green bar.
        background_.AddQuad({kMargin, top - 20.0f}, {kMargin + 408.0f, top}, {0, 0}, {1, 1}, shade);
        background_.AddQuad({kMargin + 4.0f, top - 16.0f}, {kMargin + 4.0f + length, top - 4.0f}, {0, 0},
                            {1, 1}, color);
        return;
    }
    if (textLength_ == 0) return;
    TextLayoutSettings settings;
    settings.style.size = kFontPixels;
    settings.style.color = glm::vec4(1.0f);
    settings.richText = false;
    settings.wrap = false;
    settings.verticalOverflow = VerticalOverflow::Overflow;
    settings.shadow.enabled = true;
    layout_.Layout(Text(), *fonts_, settings);

    const float left = kMargin + kPadding;
    const float textTop = top - kPadding;
    // Sized after the layout, which may have added atlas pages. It only grows.
    if (glyphs_.size() < static_cast<size_t>(fonts_->Atlas().PageCount()))
        glyphs_.resize(static_cast<size_t>(fonts_->Atlas().PageCount()));
    for (const GlyphQuad& q : layout_.Quads()) {
        if (q.page < 0 || static_cast<size_t>(q.page) >= glyphs_.size()) continue;
        // Layout space is y down from the text's top; the screen is y up.
        const glm::vec2 min(left + q.min.x, textTop - q.max.y);
        const glm::vec2 max(left + q.max.x, textTop - q.min.y);
        // The v coordinates are swapped along with y: the quad's lower edge on screen is the
        // glyph's bottom, uv1.y. Colours are clamped first so that they fit a byte.
        glyphs_[static_cast<size_t>(q.page)].AddQuad(min, max, {q.uv0.x, q.uv1.y}, {q.uv1.x, q.uv0.y},
                                                     glm::u8vec4(glm::clamp(q.color, 0.0f, 1.0f) * 255.0f));
    }
    const float w = layout_.PreferredWidth() + 2.0f * kPadding;
    const float h = layout_.PreferredHeight() + 2.0f * kPadding;
    // Added last because its size comes from the layout; Draw still submits it before the glyphs,
    // so it lies behind them.
    background_.AddQuad({kMargin, top - h}, {kMargin + w, top}, {0, 0}, {1, 1}, shade);
}

void FrameStatsOverlay::Draw(IRenderer& renderer, int height) {
    if (!visible_) return;
    if (renderer_ != &renderer) {
        // Another renderer: the textures of the last one are its own business.
        renderer_ = &renderer;
        pages_.clear();
    }
    if (!fontTried_) {
        // Set before the search, so a missing or invalid font is looked for once and not on every
        // frame.
        fontTried_ = true;
        const std::string path = FontLocator::FindCjkFont();
        if (!path.empty()) {
            auto fonts = std::make_unique<FontLibrary>(path, 0, kAtlasPage);
            if (fonts->IsValid()) fonts_ = std::move(fonts);
        }
        figuresChanged_ = true;
    }
    if (figuresChanged_) {
        figuresChanged_ = false;
        if (fonts_)
            UpdateText(renderer);
        else
            quadsDirty_ = true;
    }
    // The quads hang from the top edge, so a new height moves them all even when the text is the
    // same.
    if (quadsDirty_ || builtHeight_ != height) BuildQuads(height);
    // After BuildQuads, so that glyphs its layout put into the atlas are uploaded before they are
    // drawn.
    if (fonts_) SyncPages(renderer);

    renderer.DrawUI(background_);
    for (size_t page = 0; page < glyphs_.size() && page < pages_.size(); ++page) {
        UIBatch& batch = glyphs_[page];
        if (batch.vertices.empty()) continue;
        // Set on every draw because the quads can outlive the textures: after a change of renderer
        // the handles are new while the batches are kept.
        batch.texture = pages_[page].texture;
        renderer.DrawUI(batch);
    }
}

// The renderer must still be alive here. A second call does nothing, and a later Draw makes the
// textures again from the atlas, which is kept.
void FrameStatsOverlay::Release() {
    if (renderer_)
        for (const PageTexture& p : pages_)
            renderer_->DestroyTexture(p.texture);
    pages_.clear();
    renderer_ = nullptr;
}

}  // namespace engine
