#pragma once
// GLRenderer: the OpenGL 3.3 core renderer. Meshes become vertex arrays,
// materials become uniforms and blend/depth/cull state per draw, particles are
// instanced quads, UI runs share one streamed vertex buffer, screenshots are read
// into pixel-pack buffers and written by a worker thread.
//
// Each frame is timed on the GPU (a time-elapsed query, read back a few frames
// later without waiting) and fenced: BeginFrame waits for the frame before the
// previous one to finish, so the driver never queues more than two frames
// however fast frames are submitted.
//
// Made after the window's GL context is current, used and destroyed on that
// thread with the context still alive (destroy it before the Window). The
// application owns it. GL types stay in the .cpp so headless code can include it.
#include <memory>
#include <string>

#include "platform/render/IRenderer.h"

namespace engine {

class GLRenderer final : public IRenderer {
  public:
    // Null with `error` set when the current context cannot run it (no context,
    // below GL 3.3, or a shader that does not build).
    static std::unique_ptr<GLRenderer> Create(std::string& error);
    ~GLRenderer() override;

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
    int FlushScreenshots() override;
    bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) override;

    const RenderStats& Stats() const override;
    double GpuFrameMs() const override;
    double ThrottleSeconds() const override;
    bool IsHeadless() const override { return false; }

    static constexpr int kFramesInFlight = 2;

    // "OpenGL <version> | <renderer>" of the context, for the log.
    const std::string& Description() const;

  private:
    struct State;
    GLRenderer();
    bool Init(std::string& error);

    std::unique_ptr<State> s_;
};

}  // namespace engine
