#pragma once
// IRenderer: the drawing interface the engine talks to — resources (meshes,
// textures), the frame's lighting and shader globals, and the frame itself:
//
//   BeginFrame(width, height);
//   for each camera, lowest depth first:  RenderView(cameraView, drawList);
//   DrawUI(batch) ...;                    // drawn on top, in call order
//   EndFrame();
//
// UI batches are drawn in the order given, merged into one draw per run of equal
// texture and clip; they are flushed by the next RenderView or by EndFrame, so UI
// given between two cameras lands between them. Two implementations: GLRenderer
// (OpenGL 3.3, main thread only) and NullRenderer (headless: counts what it was
// asked to draw). The application owns the renderer; nothing here names SDL or GL.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshData.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderHandles.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/TextureDesc.h"
#include "platform/render/UIBatch.h"

namespace engine {

class IRenderer {
  public:
    virtual ~IRenderer() = default;

    // --- meshes: copied to the renderer; the MeshData may go away afterwards.
    // An invalid MeshData (see MeshData::Validate) gives an invalid handle.
    virtual MeshHandle CreateMesh(const MeshData& data) = 0;
    virtual bool UpdateMesh(MeshHandle mesh, const MeshData& data) = 0;
    virtual void DestroyMesh(MeshHandle mesh) = 0;
    // Draws `lowDetail` in place of `mesh` where `mesh` is small on screen
    // (an invalid `lowDetail` turns that off). Both stay owned by their maker.
    virtual bool SetLowDetailMesh(MeshHandle mesh, MeshHandle lowDetail) = 0;
    // A built-in shape at its default size (with its low-detail stand-in), made on
    // first use and kept for the renderer's life: do not destroy it.
    MeshHandle PrimitiveMesh(PrimitiveType type);

    // --- textures: `pixels` holds width x height pixels of the format, rows
    // bottom-up (GL order), tightly packed; null leaves the contents undefined.
    virtual TextureHandle CreateTexture(const TextureDesc& desc, const void* pixels) = 0;
    // Replaces a sub-rectangle (glyph atlas growth); same layout as CreateTexture.
    virtual bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                               const void* pixels) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;
    // Zero for an invalid handle.
    virtual glm::ivec2 TextureSize(TextureHandle texture) const = 0;

    // --- lighting and globals, used by every view until changed.
    void SetEnvironment(const RenderEnvironment& env) { environment_ = env; }
    const RenderEnvironment& Environment() const { return environment_; }
    ShaderGlobals& Globals() { return globals_; }
    const ShaderGlobals& Globals() const { return globals_; }
    void SetGlobalVector(std::string_view name, const glm::vec4& v) { globals_.SetVector(name, v); }
    glm::vec4 GetGlobalVector(std::string_view name) const { return globals_.GetVector(name); }
    void SetGlobalFloat(std::string_view name, float v) { globals_.SetFloat(name, v); }
    float GetGlobalFloat(std::string_view name) const { return globals_.GetFloat(name); }

    // --- the frame. `width` x `height` is the drawable size in pixels.
    virtual void BeginFrame(int width, int height) = 0;
    virtual void RenderView(const CameraView& view, const DrawList& list) = 0;
    virtual void DrawUI(const UIBatch& batch) = 0;
    virtual void EndFrame() = 0;

    // --- pictures.
    // Writes the next finished frame to a PNG at `path` (folders made as needed),
    // without waiting: pixels are copied at EndFrame and encoded on a worker thread.
    virtual void RequestScreenshot(const std::string& path) = 0;
    // Blocks until every requested screenshot is written. Returns how many failed.
    virtual int FlushScreenshots() = 0;
    // Reads back the current frame now (after EndFrame, before the window swaps):
    // RGBA8, rows bottom-up, origin bottom-left. False when there are no pixels.
    virtual bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) = 0;

    virtual const RenderStats& Stats() const = 0;
    // The GPU time of the latest frame whose timing has come back, in
    // milliseconds; negative when the renderer does not measure it.
    virtual double GpuFrameMs() const { return -1.0; }
    // Seconds the last BeginFrame waited for the GPU so as to keep at most two
    // frames queued (0 when it did not wait).
    virtual double ThrottleSeconds() const { return 0.0; }
    virtual bool IsHeadless() const = 0;

  protected:
    RenderEnvironment environment_;
    ShaderGlobals globals_;

  private:
    std::array<MeshHandle, static_cast<size_t>(PrimitiveType::Count)> primitives_{};
};

}  // namespace engine
