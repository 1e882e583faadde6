#include "platform/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/DrawSorter.h"
#include "platform/render/GLShaderProgram.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleBatch.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/render/SlotMap.h"
#include "platform/render/UIBatcher.h"

namespace engine {
namespace {

// The default distance of the world bend (see the track shader).
constexpr float kDefaultBendDistance = 100.0f;

// Interleaved mesh vertex as the mesh programs read it (locations 0..3).
struct GLVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    // Four bytes, read by the shader as 0..1 floats, keep the vertex at 36 bytes.
    glm::u8vec4 color;
};

// The struct frees nothing itself: DestroyMesh and the renderer's destructor delete the GL
// objects.
struct GLMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // What the sorter sees of the mesh. It is rebuilt at each upload, except for lowDetail, which
    // UpdateMesh carries over.
    MeshInfo info;
};

struct GLTexture {
    GLuint id = 0;
    // Kept so that UpdateTexture can check bounds, choose the pixel format and know whether to
    // rebuild mipmaps.
    TextureDesc desc;
};

// One mesh draw's transform as the instanced programs read it per instance
// (locations 4..7 and 8..10), and as the others take it in uniforms.
struct GLInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;  // inverse transpose of the linear part, for lit shading
};
static_assert(sizeof(GLInstance) == 25 * sizeof(float),
              "read by the vertex stage as 25 tightly packed floats");

// Consecutive opaque draws of one mesh in one material that are drawn at once.
struct InstanceRun {
    const GLMesh* mesh;
    const Material* material;
    uint32_t first;  // into the view's instances
    uint32_t count;
    bool mirrored;  // the transforms turn the winding (the same for all of a run)
};

// Uniform locations of one mesh program variant.
struct MeshProgram {
    GLShaderProgram program;
    GLint model = -1, normalMatrix = -1, view = -1, projection = -1, st = -1, qOffset = -1, dist = -1;
    GLint color = -1, cutoff = -1, premultiply = -1, cameraPos = -1;
    GLint fogOn = -1, fogColor = -1, fogRange = -1, lightDir = -1, lightColor = -1, ambient = -1;
    // Starts at 0, a stamp no view draws with, since RenderView raises the counter before drawing.
    uint64_t viewStamp = 0;                   // the view its per-view uniforms were set for
    const Material* boundMaterial = nullptr;  // whose uniforms it holds in this view
};

// A frame on its way from the GPU to the screenshot writer.
struct PendingShot {
    GLuint pbo = 0;
    // Signalled once the copy into pbo is complete; mapping the buffer earlier would make the CPU
    // wait.
    GLsync fence = nullptr;
    int width = 0, height = 0;
    // Several requests made in one frame share a single read-back.
    std::vector<std::string> paths;
};

GLenum ToGL(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only by a value not listed above.
    return GL_ONE;
}

// Mesh program variants: lit, unlit, track, each without and with a texture,
// each for one draw (transform in uniforms) and for instances, each without and
// with the alpha test. Transparent and Sprite are the unlit program with
// different default state (set by the material).
constexpr int kMeshPrograms = 24;
int MeshProgramIndex(ShaderKind kind, bool textured, bool instanced, bool alphaTest) {
    const int base = kind == ShaderKind::Lit ? 0 : (kind == ShaderKind::Track ? 2 : 1);
    return base + (textured ? 3 : 0) + (instanced ? 6 : 0) + (alphaTest ? 12 : 0);
}

}  // namespace

struct GLRenderer::State final : MeshInfoSource {
    // Frame pacing on the GPU side: a fence per frame in flight, and a ring of
    // time-elapsed queries long enough that a query is done before it is reused.
    static constexpr int kTimers = 4;
    // Slot frameIndex % kFramesInFlight holds the fence of the last frame that used it;
    // BeginFrameTiming waits on it before the slot is used again.
    GLsync inFlight[kFramesInFlight] = {};
    GLuint timers[kTimers] = {};
    // True from the end of a slot's query until its result has been read.
    bool timerPending[kTimers] = {};
    bool timerRunning = false;
    // Advances only in EndFrameTiming, so a frame that is never ended uses its slots again.
    uint64_t frameIndex = 0;
    // The newest GPU frame time read so far; -1 until the first result is in.
    double gpuMs = -1.0;
    // CPU time the latest BeginFrame spent waiting for the GPU, 0 if there was no fence to wait
    // for.
    double throttleSeconds = 0.0;
    void BeginFrameTiming();
    void EndFrameTiming();

    SlotMap<GLMesh, MeshHandle> meshes;
    const MeshInfo* FindMesh(MeshHandle mesh) const override {
        const GLMesh* m = meshes.Get(mesh);
        return m ? &m->info : nullptr;
    }
    SlotMap<GLTexture, TextureHandle> textures;
    MeshProgram meshPrograms[kMeshPrograms];

    GLShaderProgram skyProgram;
    GLint skyHorizon = -1, skyTop = -1, skyHorizonHeight = -1;
    GLuint skyVao = 0;
    void DrawSky(const CameraView& view, const glm::ivec4& viewport, bool behindDrawn);

    GLShaderProgram particleProgram;
    GLint pView = -1, pProjection = -1, pRight = -1, pUp = -1, pQOffset = -1, pDist = -1, pPremultiply = -1;
    GLuint particleVao = 0, particleQuadVbo = 0, particleQuadIbo = 0, particleInstanceVbo = 0;
    size_t particleCapacity = 0;  // bytes

    GLShaderProgram uiProgram;
    GLint uiProjection = -1;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    size_t uiIndexQuads = 0;  // quads the index buffer covers

    // Bound when a particle or UI texture handle finds nothing, so each of those programs needs
    // only a textured version.
    GLuint whiteTexture = 0;

    // The opaque draws of the current view as instances, streamed once per view.
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;  // bytes
    std::vector<GLInstance> instances;
    std::vector<InstanceRun> runs;

    DrawSorter sorter;
    UIBatcher ui;
    // Stands in for a null item material, so DrawMeshItem can take its material by reference.
    Material fallback{ShaderKind::Lit};
    RenderStats stats;
    int width = 0, height = 0;
    // Raised at each RenderView; a mesh program with another stamp has not yet received this
    // view's uniforms.
    uint64_t viewStamp = 0;
    // The renderer's lighting and globals, read by the draws of the current view.
    const RenderEnvironment* environment = nullptr;
    // Both pointers lead into the renderer and are set by RenderView before the draws that read
    // them.
    const ShaderGlobals* globals = nullptr;

    std::vector<std::string> shotRequests;
    std::vector<PendingShot> pendingShots;
    // Buffers of finished shots, used again by CaptureScreenshot before it makes new ones.
    std::vector<GLuint> freePbos;
    ScreenshotWriter writer;
    int failedReported = 0;

    std::vector<GLVertex> scratchVertices;  // mesh uploads (load time only)
    std::string description;
    int errorsLogged = 0;

    // GL state as last set, so redundant calls are skipped. Reset to "unknown"
    // at each BeginFrame in case anything else touched the context.
    struct Cache {
        // One texture entry is enough: samplers are set to unit 0 and nothing here changes the
        // active unit.
        GLuint program, vao, texture;
        int blend, depthTest, depthMask, cull, scissor;
        GLenum src, dst, srcAlpha, dstAlpha, cullFace, frontFace;
    } cache{};

    void InvalidateCache() {
        // ~0u stands for an unknown binding, so the next program, vertex array or texture bind
        // reaches GL even if it asks for the object bound last.
        cache.program = cache.vao = cache.texture = ~0u;
        cache.blend = cache.depthTest = cache.depthMask = cache.cull = cache.scissor = -1;
        cache.src = cache.dst = cache.srcAlpha = cache.dstAlpha = cache.cullFace = cache.frontFace = 0;
    }
    void UseProgram(GLuint p) {
        if (cache.program != p) glUseProgram(cache.program = p);
    }
    void BindVao(GLuint v) {
        if (cache.vao != v) glBindVertexArray(cache.vao = v);
    }
    void BindTexture(GLuint t) {
        if (cache.texture != t) glBindTexture(GL_TEXTURE_2D, cache.texture = t);
    }
    GLuint TextureId(TextureHandle h) const {
        const GLTexture* t = textures.Get(h);
        return t ? t->id : whiteTexture;
    }
    // `on` is 0 or 1 while `cached` may also be -1 for unknown, which matches neither and so
    // forces the call.
    void Enable(GLenum cap, int on, int& cached) {
        if (cached == on) return;
        cached = on;
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }
    // Factors are sent only with blending on. While it is off the cached ones still describe what
    // GL holds, so turning it back on with the same factors takes just the enable.
    void SetBlend(bool on, GLenum src, GLenum dst, GLenum srcA, GLenum dstA) {
        Enable(GL_BLEND, on ? 1 : 0, cache.blend);
        if (on &&
            (cache.src != src || cache.dst != dst || cache.srcAlpha != srcA || cache.dstAlpha != dstA)) {
            glBlendFuncSeparate(src, dst, srcA, dstA);
            cache.src = src, cache.dst = dst, cache.srcAlpha = srcA, cache.dstAlpha = dstA;
        }
    }
    // With the test off GL writes no depth either, whatever the mask says.
    void SetDepth(bool test, bool write) {
        Enable(GL_DEPTH_TEST, test ? 1 : 0, cache.depthTest);
        if (cache.depthMask != (write ? 1 : 0)) {
            cache.depthMask = write ? 1 : 0;
            glDepthMask(write ? GL_TRUE : GL_FALSE);
        }
    }
    void SetCull(CullMode mode, bool mirrored) {
        Enable(GL_CULL_FACE, mode == CullMode::Off ? 0 : 1, cache.cull);
        if (mode != CullMode::Off) {
            const GLenum face = mode == CullMode::Front ? GL_FRONT : GL_BACK;
            if (cache.cullFace != face) glCullFace(cache.cullFace = face);
        }
        // Meshes face where cross(b - a, c - a) points; a transform with a negative
        // determinant mirrors that, turning their screen winding clockwise.
        const GLenum front = mirrored ? GL_CW : GL_CCW;
        if (cache.frontFace != front) glFrontFace(cache.frontFace = front);
    }
    // Only the switch is cached; the rectangle is sent each time it is on. It is in pixels from
    // the bottom-left corner, as glScissor takes it.
    void SetScissor(bool on, const UIRect& r) {
        Enable(GL_SCISSOR_TEST, on ? 1 : 0, cache.scissor);
        if (on) glScissor(r.x, r.y, r.width, r.height);
    }

    // Clears `bits` inside `r` (clears ignore the viewport; the scissor keeps them
    // inside it). Depth writes must be on or the depth clear does nothing.
    void Clear(const UIRect& r, GLbitfield bits) {
        SetScissor(true, r);
        SetDepth(cache.depthTest == 1, true);
        glClear(bits);
        SetScissor(false, {});
        ++stats.clears;
    }
    // A view's depth-only clear waits here until a draw that tests depth needs it:
    // a view that draws nothing with depth (a canvas's camera) then costs nothing.
    // Mid-frame, a software rasterizer fills the whole depth buffer again for it.
    // Dropped at the end of the frame: once a frame is shown its depth buffer
    // holds nothing defined.
    bool depthClearPending = false;
    UIRect pendingDepthClear;
    void FlushDepthClear() {
        if (!depthClearPending) return;
        depthClearPending = false;
        // Depth and stencil share one buffer; see RenderView.
        Clear(pendingDepthClear, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    // Per-view values of one camera, shared by its draws.
    struct ViewContext {
        // The columns of inverseView are the camera's axes and position in world space; billboards
        // and particles take their orientation from them.
        glm::mat4 view, projection, inverseView;
        // -1 for a view that mirrors, as those from ViewFromPose do; times the model's determinant
        // it decides the front-face winding.
        float viewDeterminantSign;
        const CameraView* camera;
    };

    bool BuildPrograms(std::string& error);
    void CreateStreamingBuffers();
    static bool ItemTransform(const ViewContext& vc, const DrawItem& item, GLInstance& out, float& det);
    void DrawMeshItem(const ViewContext& vc, const DrawItem& item, MeshHandle meshHandle, const Material& m);
    void DrawOpaque(const ViewContext& vc, const DrawList& list);
    void DrawMesh(const ViewContext& vc, const GLMesh& mesh, const Material& m, const GLInstance& one,
                  bool mirrored, uint32_t count, uint32_t first);
    void DrawParticles(const ViewContext& vc, const ParticleBatch& batch);
    void BindMeshProgram(const ViewContext& vc, MeshProgram& p);
    void FlushUI();
    void CaptureScreenshot();
    void PollScreenshots(bool wait);
    void CheckErrors(const char* where);
};

bool GLRenderer::State::BuildPrograms(std::string& error) {
    static const char* const defines[3] = {"#define LIT 1\n", "", "#define LIT 1\n#define BEND 1\n"};
    static const char* const names[3] = {"lit", "unlit", "track"};
    for (int i = 0; i < kMeshPrograms; ++i) {
        MeshProgram& p = meshPrograms[i];
        const bool textured = (i / 3) % 2 != 0, instanced = (i / 6) % 2 != 0, alphaTest = i >= 12;
        const std::string define = std::string(defines[i % 3]) + (textured ? "#define TEXTURED 1\n" : "") +
                                   (instanced ? "#define INSTANCED 1\n" : "") +
                                   (alphaTest ? "#define ALPHA_TEST 1\n" : "");
        const std::string name = std::string(names[i % 3]) + (textured ? " textured" : "") +
                                 (instanced ? " instanced" : "") + (alphaTest ? " alpha-tested" : "");
        if (!p.program.Build(name, BuiltinShaders::MeshVertex(), BuiltinShaders::MeshFragment(), define,
                             error))
            return false;
        const GLShaderProgram& g = p.program;
        p.model = g.Uniform("uModel");
        p.normalMatrix = g.Uniform("uNormalMatrix");
        p.view = g.Uniform("uView");
        p.projection = g.Uniform("uProjection");
        p.st = g.Uniform("_MainTex_ST");
        p.qOffset = g.Uniform("_QOffset");
        p.dist = g.Uniform("_Dist");
        p.color = g.Uniform("_Color");
        p.cutoff = g.Uniform("_Cutoff");
        p.premultiply = g.Uniform("uPremultiply");
        p.cameraPos = g.Uniform("uCameraPos");
        p.fogOn = g.Uniform("uFogOn");
        p.fogColor = g.Uniform("uFogColor");
        p.fogRange = g.Uniform("uFogRange");
        p.lightDir = g.Uniform("uLightDir");
        p.lightColor = g.Uniform("uLightColor");
        p.ambient = g.Uniform("uAmbient");
        g.SetSamplerUnit("_MainTex", 0);
    }
    if (!particleProgram.Build("particle", BuiltinShaders::ParticleVertex(),
                               BuiltinShaders::ParticleFragment(), "", error))
        return false;
    pView = particleProgram.Uniform("uView");
    pProjection = particleProgram.Uniform("uProjection");
    pRight = particleProgram.Uniform("uCameraRight");
    pUp = particleProgram.Uniform("uCameraUp");
    pQOffset = particleProgram.Uniform("_QOffset");
    pDist = particleProgram.Uniform("_Dist");
    pPremultiply = particleProgram.Uniform("uPremultiply");
    particleProgram.SetSamplerUnit("uTexture", 0);

    if (!skyProgram.Build("sky", BuiltinShaders::SkyVertex(), BuiltinShaders::SkyFragment(), "", error))
        return false;
    skyHorizon = skyProgram.Uniform("uHorizon");
    skyTop = skyProgram.Uniform("uTop");
    skyHorizonHeight = skyProgram.Uniform("uHorizonHeight");
    glGenVertexArrays(1, &skyVao);  // core profile draws need a bound vertex array, even an empty one

    if (!uiProgram.Build("ui", BuiltinShaders::UIVertex(), BuiltinShaders::UIFragment(), "", error))
        return false;
    uiProjection = uiProgram.Uniform("uProjection");
    uiProgram.SetSamplerUnit("uTexture", 0);
    glUseProgram(0);
    return true;
}

void GLRenderer::State::CreateStreamingBuffers() {
    // Particles: one shared unit quad, per-particle attributes streamed straight
    // from ParticleBatch::particles (Particle is position, size, colour, rotation).
    static_assert(offsetof(Particle, size) == offsetof(Particle, position) + sizeof(glm::vec3),
                  "position and size are read as one vec4");
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    const uint16_t quad[] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glGenBuffers(1, &particleQuadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &particleQuadIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleQuadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glGenBuffers(1, &particleInstanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
    particleCapacity = 256 * sizeof(Particle);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity), nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Particle);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Particle, position)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Particle, color)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Particle, rotation)));
    glVertexAttribDivisor(3, 1);

    // Instances: streamed per view, read through the mesh's own vertex array (the
    // attributes are pointed at a run's first instance before its draw).
    glGenBuffers(1, &instanceVbo);

    // UI: vertices streamed per flush; the index buffer lists quads 0..n once.
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const GLsizei uiStride = sizeof(UIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride,
                          reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glGenBuffers(1, &uiIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBindVertexArray(0);
}

GLRenderer::GLRenderer() : s_(std::make_unique<State>()) {}

std::unique_ptr<GLRenderer> GLRenderer::Create(std::string& error) {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        error = "no current OpenGL context";
        return nullptr;
    }
#ifndef __EMSCRIPTEN__  // in the browser the context is WebGL 2 (ES 3.0) whenever there is one
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        error = std::string("OpenGL 3.3 core is needed, the context has ") +
                reinterpret_cast<const char*>(version);
        return nullptr;
    }
#endif
    std::unique_ptr<GLRenderer> r(new GLRenderer());
    if (!r->Init(error)) return nullptr;
    return r;
}

bool GLRenderer::Init(std::string& error) {
    State& s = *s_;
    if (!s.BuildPrograms(error)) return false;
    s.CreateStreamingBuffers();

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    // Alpha8 rows are not multiples of 4 bytes; every upload and readback is packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Under GL's default, GL_LESS, a second draw of the same surface would be rejected;
    // less-or-equal lets equal depths pass.
    glDepthFunc(GL_LEQUAL);

    s.sorter = DrawSorter{};
    s.shotRequests.reserve(4);
    s.description = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " | " +
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The setup above bound objects directly, so the cache must not claim to know the state.
    s.InvalidateCache();
    s.CheckErrors("init");
    Log::Info("Renderer: {}", s.description);
    return true;
}

GLRenderer::~GLRenderer() {
    State& s = *s_;
    FlushScreenshots();
    s.meshes.ForEach([](GLMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    });
    s.textures.ForEach([](GLTexture& t) { glDeleteTextures(1, &t.id); });
    for (GLuint pbo : s.freePbos)
        glDeleteBuffers(1, &pbo);
    const GLuint buffers[] = {s.particleQuadVbo, s.particleQuadIbo, s.particleInstanceVbo,
                              s.uiVbo,           s.uiIbo,           s.instanceVbo};
    glDeleteBuffers(6, buffers);
    const GLuint vaos[] = {s.particleVao, s.uiVao, s.skyVao};
    glDeleteVertexArrays(3, vaos);
    glDeleteTextures(1, &s.whiteTexture);
#ifndef __EMSCRIPTEN__
    if (s.timerRunning) glEndQuery(GL_TIME_ELAPSED);
    if (s.timers[0] != 0) glDeleteQueries(State::kTimers, s.timers);
#endif
    for (GLsync& fence : s.inFlight)
        if (fence) glDeleteSync(fence);
}

const std::string& GLRenderer::Description() const {
    return s_->description;
}
const RenderStats& GLRenderer::Stats() const {
    return s_->stats;
}
double GLRenderer::GpuFrameMs() const {
    return s_->gpuMs;
}
double GLRenderer::ThrottleSeconds() const {
    return s_->throttleSeconds;
}

// Drawn over the cleared colour with depth off: everything of the scene covers it.
void GLRenderer::State::DrawSky(const CameraView& view, const glm::ivec4& viewport, bool behindDrawn) {
    SetBlend(false, GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    // Behind what is drawn: the sky lies on the far plane (depth 1, what the clear
    // wrote), so the depth test passes only where nothing was drawn, and a
    // software rasterizer then shades none of the covered pixels.
    SetDepth(behindDrawn, false);
    SetCull(CullMode::Off, false);
    // Below the horizon height the gradient is the horizon colour, which is the
    // clear colour: the clear has coloured those rows already. Only the rows above
    // (from one row under the first that blends, to be safe) are drawn.
    const float h = view.skyHorizonHeight;
    if (h >= 0.0f && h < 1.0f) {
        const int first = std::max(static_cast<int>(std::floor(h * static_cast<float>(viewport.w))) - 1, 0);
        SetScissor(true, UIRect{viewport.x, viewport.y + first, viewport.z, viewport.w - first});
    }
    UseProgram(skyProgram.Id());
    glUniform4fv(skyHorizon, 1, &view.clearColor.x);
    glUniform4fv(skyTop, 1, &view.skyTopColor.x);
    glUniform1f(skyHorizonHeight, view.skyHorizonHeight);
    BindVao(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    SetScissor(false, {});
    ++stats.drawCalls;
}

// WebGL 2 has neither GPU timers nor waits on fences: in the browser the page
// paces the frames it draws, and the GPU time is not known (both steps are empty).
void GLRenderer::State::BeginFrameTiming() {
#ifndef __EMSCRIPTEN__
    if (timerRunning) {  // a frame begun and never ended: its timing is dropped
        glEndQuery(GL_TIME_ELAPSED);
        timerRunning = false;
    }
    // Two frames may be queued: wait for the one before the previous to finish.
    throttleSeconds = 0.0;
    GLsync& fence = inFlight[frameIndex % kFramesInFlight];
    if (fence) {
        const auto start = std::chrono::steady_clock::now();
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 2'000'000'000);  // 2 s at most
        glDeleteSync(fence);
        fence = nullptr;
        throttleSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (timers[0] == 0) glGenQueries(kTimers, timers);
    // The oldest first, so that gpuMs ends up the newest result that is in.
    for (uint64_t age = kTimers; age >= 1; --age) {
        if (frameIndex < age) continue;
        const int t = static_cast<int>((frameIndex - age) % kTimers);
        if (!timerPending[t]) continue;
        GLint available = 0;
        glGetQueryObjectiv(timers[t], GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available && age < kTimers) continue;
        GLuint64 ns = 0;
        glGetQueryObjectui64v(timers[t], GL_QUERY_RESULT, &ns);  // the oldest is done: frames in flight <= 2
        timerPending[t] = false;
        gpuMs = static_cast<double>(ns) / 1.0e6;
    }
    glBeginQuery(GL_TIME_ELAPSED, timers[frameIndex % kTimers]);
    timerRunning = true;
#endif
}

void GLRenderer::State::EndFrameTiming() {
#ifndef __EMSCRIPTEN__
    if (!timerRunning) return;
    glEndQuery(GL_TIME_ELAPSED);
    timerRunning = false;
    timerPending[frameIndex % kTimers] = true;
    inFlight[frameIndex % kFramesInFlight] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ++frameIndex;
#endif
}

// ---------------------------------------------------------------- meshes

namespace {

// Fills the GL objects for both CreateMesh and UpdateMesh. The data must have passed Validate:
// normals, uvs and colours are read at each position's index unless they are empty. It leaves
// vertex array 0 bound, so callers must reset cache.vao.
bool UploadMesh(GLMesh& m, const MeshData& data, std::vector<GLVertex>& scratch) {
    // The caller's vector keeps its capacity, so a later upload of the same size or less allocates
    // nothing here.
    scratch.resize(data.positions.size());
    for (size_t i = 0; i < data.positions.size(); ++i) {
        GLVertex& v = scratch[i];
        v.position = data.positions[i];
        v.normal = data.normals.empty() ? glm::vec3(0, 1, 0) : data.normals[i];
        v.uv = data.uvs.empty() ? glm::vec2(0.0f) : data.uvs[i];
        // Clamped, then rounded: 0.5 gives 127.5 and so 128, where a plain cast would give 127.
        v.color = data.colors.empty()
                      ? glm::u8vec4(255)
                      : glm::u8vec4(glm::round(glm::clamp(data.colors[i], 0.0f, 1.0f) * 255.0f));
    }
    // An update keeps the names and replaces only the storage behind them.
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(GLVertex)), scratch.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(GLVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GLVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GLVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GLVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GLVertex, color)));
    // Bound while the mesh's vertex array is, which ties the index buffer to it for the draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    return true;
}

}  // namespace

MeshHandle GLRenderer::CreateMesh(const MeshData& data) {
    std::string why;
    // Checked before any GL object exists, so a refusal leaves nothing to delete and returns an
    // empty handle.
    if (!data.Validate(&why)) {
        Log::Error("CreateMesh: {}", why);
        return {};
    }
    GLMesh m;
    UploadMesh(m, data, s_->scratchVertices);
    m.info = MeshInfo::FromData(data);
    s_->cache.vao = ~0u;
    return s_->meshes.Add(m);
}

bool GLRenderer::UpdateMesh(MeshHandle mesh, const MeshData& data) {
    GLMesh* m = s_->meshes.Get(mesh);
    std::string why;
    if (!m || !data.Validate(&why)) {
        // A handle that finds no mesh fails quietly; only bad data is logged. In both cases
        // nothing has been uploaded yet.
        if (m) Log::Error("UpdateMesh: {}", why);
        return false;
    }
    UploadMesh(*m, data, s_->scratchVertices);
    // Saved across the rebuild of info, which would otherwise lose the link made by
    // SetLowDetailMesh.
    const MeshHandle low = m->info.lowDetail;
    m->info = MeshInfo::FromData(data);
    m->info.lowDetail = low;
    s_->cache.vao = ~0u;
    return true;
}

// lowDetail isn't checked here: the sorter looks it up at each use and keeps the full mesh if it
// finds nothing. Only a missing main mesh returns false.
bool GLRenderer::SetLowDetailMesh(MeshHandle mesh, MeshHandle lowDetail) {
    GLMesh* m = s_->meshes.Get(mesh);
    if (!m) return false;
    m->info.lowDetail = lowDetail;
    return true;
}

void GLRenderer::DestroyMesh(MeshHandle mesh) {
    if (auto m = s_->meshes.Remove(mesh)) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
        s_->cache.vao = ~0u;
    }
}

// ---------------------------------------------------------------- textures

#ifdef __EMSCRIPTEN__
namespace {
// One-channel pixels (tightly packed rows) as RGBA: white, the channel as alpha.
std::vector<uint8_t> WhiteWithAlpha(const void* pixels, int width, int height) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> rgba(count * 4, 255);
    if (!pixels) return rgba;
    const auto* a = static_cast<const uint8_t*>(pixels);
    for (size_t i = 0; i < count; ++i)
        rgba[i * 4 + 3] = a[i];
    return rgba;
}
}  // namespace
#endif

TextureHandle GLRenderer::CreateTexture(const TextureDesc& desc, const void* pixels) {
    if (desc.width <= 0 || desc.height <= 0) {
        Log::Error("CreateTexture: bad size {}x{}", desc.width, desc.height);
        return {};
    }
    GLTexture t;
    t.desc = desc;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    s_->cache.texture = t.id;
    const bool alpha = desc.format == TextureFormat::Alpha8;
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no texture swizzle: a one-channel texture is kept as white with
    // the channel as alpha, which is what the swizzle gives on the desktop.
    const std::vector<uint8_t> white = alpha ? WhiteWithAlpha(pixels, desc.width, desc.height)
                                             : std::vector<uint8_t>();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 alpha && pixels ? white.data() : pixels);
#else
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, desc.width, desc.height, 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (alpha) {
        // Read as white with the one channel as alpha, by every shader.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
#endif
    const bool linear = desc.filter == TextureFilter::Linear;
    const GLint minFilter = desc.mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                         : (linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = desc.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return s_->textures.Add(t);
}

bool GLRenderer::UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                               const void* pixels) {
    const GLTexture* t = s_->textures.Get(texture);
    if (!t || !pixels || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t->desc.width ||
        y + height > t->desc.height)
        return false;
    glBindTexture(GL_TEXTURE_2D, t->id);
    s_->cache.texture = t->id;
#ifdef __EMSCRIPTEN__
    if (t->desc.format == TextureFormat::Alpha8) {
        const std::vector<uint8_t> white = WhiteWithAlpha(pixels, width, height);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
#else
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height,
                    t->desc.format == TextureFormat::Alpha8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
#endif
    if (t->desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return true;
}

void GLRenderer::DestroyTexture(TextureHandle texture) {
    if (auto t = s_->textures.Remove(texture)) {
        glDeleteTextures(1, &t->id);
        // As with meshes, the deleted name can come back for a new texture.
        s_->cache.texture = ~0u;
    }
}

// Gives 0 x 0 for a handle that finds no texture.
glm::ivec2 GLRenderer::TextureSize(TextureHandle texture) const {
    const GLTexture* t = s_->textures.Get(texture);
    return t ? glm::ivec2(t->desc.width, t->desc.height) : glm::ivec2(0);
}

// ---------------------------------------------------------------- frame

void GLRenderer::BeginFrame(int width, int height) {
    State& s = *s_;
    s.stats = RenderStats{};
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    s.ui.Clear();
    s.depthClearPending = false;  // one left by the last frame is not needed (see FlushDepthClear)
    s.InvalidateCache();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.PollScreenshots(false);
    s.BeginFrameTiming();
}

// Uniform values stay with their program, so each variant receives the view's values once, at its
// first draw in that view, and a variant no item uses costs nothing.
void GLRenderer::State::BindMeshProgram(const ViewContext& vc, MeshProgram& p) {
    UseProgram(p.program.Id());
    if (p.viewStamp == viewStamp) return;
    // First use in this view: camera, lighting, fog and globals.
    p.viewStamp = viewStamp;
    // A material may change between views while keeping its address, so its uniforms must be sent
    // again.
    p.boundMaterial = nullptr;
    glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(vc.view));
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(vc.projection));
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(vc.camera->position));
    const RenderEnvironment& env = *environment;
    glUniform1i(p.fogOn, env.fog.enabled ? 1 : 0);
    glUniform3fv(p.fogColor, 1, glm::value_ptr(env.fog.color));
    glUniform2f(p.fogRange, env.fog.start, env.fog.end);
    if (p.lightDir >= 0) {
        const float len = glm::length(env.light.direction);
        // A zero direction can't be normalised; straight down stands in for it.
        const glm::vec3 dir = len > 1e-6f ? env.light.direction / len : glm::vec3(0, -1, 0);
        // A light that is off is sent as black, so the program needs no switch for it.
        const glm::vec3 color = env.light.enabled ? env.light.color * env.light.intensity : glm::vec3(0.0f);
        glUniform3fv(p.lightDir, 1, glm::value_ptr(dir));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(color));
        glUniform3fv(p.ambient, 1, glm::value_ptr(env.ambient));
    }
    // The same global the sorter gets as SortInputs::bend, so culling and drawing bend alike.
    if (p.qOffset >= 0) glUniform4fv(p.qOffset, 1, glm::value_ptr(globals->GetVector("_QOffset")));
}

// The item's transform as drawn (turned to the camera for billboards); false
// when it is scaled to nothing.
bool GLRenderer::State::ItemTransform(const ViewContext& vc, const DrawItem& item, GLInstance& out,
                                      float& det) {
    glm::mat4& model = out.model;
    model = item.model;
    if (item.billboard) {
        // Keep position and scale, take the camera's axes; the quad's -z (its
        // front) turns towards the camera.
        const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                              glm::length(glm::vec3(model[2])));
        model[0] = glm::vec4(glm::normalize(glm::vec3(vc.inverseView[0])) * scale.x, 0.0f);
        model[1] = glm::vec4(glm::normalize(glm::vec3(vc.inverseView[1])) * scale.y, 0.0f);
        model[2] = glm::vec4(-glm::normalize(glm::vec3(vc.inverseView[2])) * scale.z, 0.0f);
    }
    const glm::mat3 linear(model);
    det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
    out.normalMatrix = glm::transpose(glm::inverse(linear));
    return true;
}

void GLRenderer::State::DrawMeshItem(const ViewContext& vc, const DrawItem& item, MeshHandle meshHandle,
                                     const Material& m) {
    const GLMesh* mesh = meshes.Get(meshHandle);
    if (!mesh || mesh->indexCount == 0) return;
    GLInstance one;
    float det = 0.0f;
    if (!ItemTransform(vc, item, one, det)) return;
    DrawMesh(vc, *mesh, m, one, det * vc.viewDeterminantSign < 0.0f, 1, 0);
}

// The opaque draws in the sorter's order. The sorter keeps the draws of one
// material and mesh together; each such run is one instanced draw. For a software
// rasterizer most of the cost of a small mesh is the draw itself (state checks,
// vertex set-up), not its few triangles, and a run of track pieces or coins is
// then paid once.
void GLRenderer::State::DrawOpaque(const ViewContext& vc, const DrawList& list) {
    const std::vector<SortedDraw>& opaque = sorter.Opaque();
    instances.clear();
    runs.clear();
    if (instances.capacity() < opaque.capacity()) {  // the sorter's room: no frame allocates after the first
        instances.reserve(opaque.capacity());
        runs.reserve(opaque.capacity());
    }
    for (const SortedDraw& d : opaque) {
        const GLMesh* mesh = meshes.Get(d.mesh);
        if (!mesh || mesh->indexCount == 0) continue;
        GLInstance one;
        float det = 0.0f;
        if (!ItemTransform(vc, list.items[d.index], one, det)) continue;
        const bool mirrored = det * vc.viewDeterminantSign < 0.0f;
        if (runs.empty() || runs.back().mesh != mesh || runs.back().material != d.material ||
            runs.back().mirrored != mirrored)
            runs.push_back(
                InstanceRun{mesh, d.material, static_cast<uint32_t>(instances.size()), 0, mirrored});
        ++runs.back().count;
        instances.push_back(one);
    }
    if (runs.size() < instances.size()) {  // some run has more than one: stream them
        const size_t bytes = instances.size() * sizeof(GLInstance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
        // Orphaned, as the particles' buffer is, so the driver need not wait for the last view.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    }
    for (const InstanceRun& run : runs) {
        DrawMesh(vc, *run.mesh, *run.material, instances[run.first], run.mirrored, run.count, run.first);
        stats.opaqueDrawn += run.count;
    }
}

// `count` copies of the mesh: one from `one` in uniforms, more from the view's
// instances from `first` on.
void GLRenderer::State::DrawMesh(const ViewContext& vc, const GLMesh& mesh, const Material& m,
                                 const GLInstance& one, bool mirrored, uint32_t count, uint32_t first) {
    const bool instanced = count > 1;
    const GLTexture* texture = textures.Get(m.MainTexture());
    MeshProgram& p = meshPrograms[MeshProgramIndex(m.Shader(), texture != nullptr, instanced, m.AlphaTest())];
    BindMeshProgram(vc, p);
    if (p.boundMaterial != &m) {
        p.boundMaterial = &m;
        glUniform4fv(p.color, 1, glm::value_ptr(m.Color()));
        glUniform4fv(p.st, 1, glm::value_ptr(m.MainTextureScaleOffset()));
        if (p.cutoff >= 0) glUniform1f(p.cutoff, m.AlphaCutoff());
        glUniform1i(p.premultiply, m.AlphaPremultiply() ? 1 : 0);
        if (p.dist >= 0) glUniform1f(p.dist, m.BendDistance());
    }
    if (texture) BindTexture(texture->id);
    const GLenum src = ToGL(m.SrcBlend()), dst = ToGL(m.DstBlend());
    SetBlend(m.BlendEnabled(), src, dst, src, dst);
    SetDepth(true, m.ZWrite());
    SetCull(m.Cull(), mirrored);

    BindVao(mesh.vao);
    if (instanced) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const GLsizei stride = sizeof(GLInstance);
        const size_t base = static_cast<size_t>(first) * sizeof(GLInstance);
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(4 + c);
            glVertexAttribPointer(
                4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(base + offsetof(GLInstance, model) + c * sizeof(glm::vec4)));
            glVertexAttribDivisor(4 + c, 1);
        }
        for (GLuint c = 0; c < 3; ++c) {
            glEnableVertexAttribArray(8 + c);
            glVertexAttribPointer(
                8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(base + offsetof(GLInstance, normalMatrix) + c * sizeof(glm::vec3)));
            glVertexAttribDivisor(8 + c, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++stats.instancedDraws;
    } else {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(one.model));
        if (p.normalMatrix >= 0)  // lit variants only
            glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(one.normalMatrix));
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    ++stats.drawCalls;
    stats.triangles += static_cast<uint64_t>(mesh.indexCount / 3) * count;
}

// Draws the whole batch with one instanced call, the six quad indices repeated for each particle.
// Empty batches never get here, as the sorter drops them.
void GLRenderer::State::DrawParticles(const ViewContext& vc, const ParticleBatch& batch) {
    const size_t bytes = batch.particles.size() * sizeof(Particle);
    UseProgram(particleProgram.Id());
    // Sent for each batch: this program has no view stamp like the mesh programs.
    glUniformMatrix4fv(pView, 1, GL_FALSE, glm::value_ptr(vc.view));
    glUniformMatrix4fv(pProjection, 1, GL_FALSE, glm::value_ptr(vc.projection));
    // The camera's right and up axes span the quads, so they face it without a matrix per
    // particle.
    glUniform3fv(pRight, 1, glm::value_ptr(glm::normalize(glm::vec3(vc.inverseView[0]))));
    glUniform3fv(pUp, 1, glm::value_ptr(glm::normalize(glm::vec3(vc.inverseView[1]))));
    const glm::vec4 bend = batch.bend ? globals->GetVector("_QOffset") : glm::vec4(0.0f);
    glUniform4fv(pQOffset, 1, glm::value_ptr(bend));
    glUniform1f(pDist, kDefaultBendDistance);
    glUniform1i(pPremultiply, batch.blend == ParticleBlend::Premultiplied ? 1 : 0);

    BindVao(particleVao);
    // The array buffer binding is not part of the vertex array, so the uploads below need this
    // bind of their own.
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
    // Grows to at least double: from room for 256, a batch of 300 gives 512, while one of 600
    // gives 600 at once.
    if (bytes > particleCapacity) particleCapacity = std::max(bytes, particleCapacity * 2);
    // Orphan the old storage so the driver need not wait for the previous batch.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.particles.data());

    BindTexture(TextureId(batch.texture));
    switch (batch.blend) {
        case ParticleBlend::Alpha:
            SetBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case ParticleBlend::Additive:
            // A destination factor of 1 adds to what is already there, so overlapping additive
            // particles need no order among themselves.
            SetBlend(true, GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE);
            break;
        case ParticleBlend::Premultiplied:
            SetBlend(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
    // Tested against the scene but not written, or the see-through edges of a quad would hide
    // particles drawn behind it later.
    SetDepth(true, false);
    SetCull(CullMode::Off, false);
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.particles.size()));
    ++stats.drawCalls;
    ++stats.particleBatches;
    stats.particles += static_cast<uint32_t>(batch.particles.size());
    stats.triangles += 2u * batch.particles.size();
}

void GLRenderer::RenderView(const CameraView& view, const DrawList& list) {
    State& s = *s_;
    s.FlushUI();
    ++s.stats.views;
    ++s.viewStamp;
    s.environment = &environment_;
    s.globals = &globals_;

    const glm::ivec4 vp = view.PixelViewport(s.width, s.height);
    if (vp.z <= 0 || vp.w <= 0) return;
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // Where the target has a stencil it shares the depth buffer; nothing draws
    // with it, and clearing both at once lets the driver fill the buffer outright
    // instead of rewriting each pixel's depth around its stencil bits (a software
    // rasterizer spent a tenth of a run frame in that). The window asks for none.
    const GLbitfield depthBits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    const UIRect rect{vp.x, vp.y, vp.z, vp.w};
    const auto within = [](const UIRect& inner, const UIRect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    };
    if (view.clearFlags == ClearFlags::DepthOnly) {
        if (s.depthClearPending && !(s.pendingDepthClear == rect)) s.FlushDepthClear();
        s.depthClearPending = true;
        s.pendingDepthClear = rect;
    } else if (view.clearFlags == ClearFlags::SolidColor) {
        // This clear's depth covers a held one inside it.
        if (s.depthClearPending && !within(s.pendingDepthClear, rect)) s.FlushDepthClear();
        s.depthClearPending = false;
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
        s.Clear(rect, depthBits | GL_COLOR_BUFFER_BIT);
    }

    State::ViewContext vc;
    vc.view = view.view;
    vc.projection = view.ProjectionMatrix(static_cast<float>(vp.z) / static_cast<float>(vp.w));
    vc.inverseView = glm::inverse(view.view);
    vc.viewDeterminantSign = glm::determinant(glm::mat3(view.view)) < 0.0f ? -1.0f : 1.0f;
    vc.camera = &view;

    SortInputs in;
    in.view = &view;
    in.aspect = static_cast<float>(vp.z) / static_cast<float>(vp.w);
    in.viewportHeight = static_cast<float>(vp.w);
    in.bend = globals_.GetVector("_QOffset");
    in.fallback = &s.fallback;
    in.meshes = &s;
    s.sorter.Build(in, list);
    s.stats.itemsSubmitted += static_cast<uint32_t>(list.items.size());
    s.stats.itemsCulled += s.sorter.MaskCulled();
    s.stats.itemsOutside += s.sorter.FrustumCulled();
    s.stats.lowDetailDraws += s.sorter.LowDetailUsed();
    // The sky is drawn after the opaque draws, behind them, when each of them
    // writes depth and replaces the colour (nothing of the sky under them would
    // show); otherwise first, under everything.
    const bool sky = view.clearFlags == ClearFlags::SolidColor && view.skyGradient;
    if (sky || !s.sorter.Opaque().empty() || !s.sorter.Transparent().empty()) s.FlushDepthClear();
    const bool skyLast = sky && std::all_of(s.sorter.Opaque().begin(), s.sorter.Opaque().end(),
                                            [](const SortedDraw& d) {
                                                return d.material->ZWrite() && !d.material->BlendEnabled();
                                            });
    if (sky && !skyLast) s.DrawSky(view, vp, false);
    s.DrawOpaque(vc, list);
    if (skyLast) s.DrawSky(view, vp, true);
    for (const SortedDraw& d : s.sorter.Transparent()) {
        if (d.kind == SortedDraw::Kind::Particles) {
            s.DrawParticles(vc, *list.particles[d.index]);
        } else {
            s.DrawMeshItem(vc, list.items[d.index], d.mesh, *d.material);
            ++s.stats.transparentDrawn;
        }
    }
}

// Nothing is drawn yet: the batch waits for the next RenderView or EndFrame, which keeps UI in its
// place between camera views.
void GLRenderer::DrawUI(const UIBatch& batch) {
    ++s_->stats.uiBatches;
    s_->stats.uiQuads += static_cast<uint32_t>(batch.QuadCount());
    s_->ui.Add(batch);
}

// Draws the queued UI over the whole window and empties the queue. It uses the size given to
// BeginFrame, and it leaves the viewport covering the window.
void GLRenderer::State::FlushUI() {
    if (ui.Empty()) return;
    const std::vector<UIVertex>& verts = ui.Vertices();
    const size_t quads = verts.size() / 4;
    // Must come before the index buffer grows: that binding belongs to the vertex array, so
    // glBufferData would otherwise act on another object's indices.
    BindVao(uiVao);
    // The first flush makes room for at least 1024 quads and later growth at least doubles it:
    // 1100 quads give 1100, and 1200 after that give 2200.
    if (quads > uiIndexQuads) {
        // Grows rarely (more UI than ever before); indices list quads 0..n-1.
        uiIndexQuads = std::max(quads, std::max<size_t>(uiIndexQuads * 2, 1024));
        std::vector<uint32_t> indices(uiIndexQuads * 6);
        for (size_t q = 0; q < uiIndexQuads; ++q) {
            // Quad 2 starts at vertex 8 and gets the indices 8 9 10 and 8 10 11.
            const uint32_t b = static_cast<uint32_t>(q * 4);
            const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // New storage at each flush, so the driver need not wait for a draw still reading the old
    // vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(UIVertex)), verts.data(),
                 GL_STREAM_DRAW);

    UseProgram(uiProgram.Id());
    // One unit is one pixel, with the origin at the bottom-left and y up, which agrees with the
    // scissor rectangles.
    const glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glUniformMatrix4fv(uiProjection, 1, GL_FALSE, glm::value_ptr(projection));
    glViewport(0, 0, width, height);
    // Without depth the order of the runs alone decides what covers what.
    SetDepth(false, false);
    SetCull(CullMode::Off, false);
    // Straight alpha for colour; destination alpha accumulates coverage.
    SetBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const UIRun& run : ui.Runs()) {
        SetScissor(run.clipEnabled, run.clip);
        BindTexture(TextureId(run.texture));
        // The last argument is a byte offset into the index buffer: a run starting at quad 10
        // begins at index 60, byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(run.firstQuad) * 6 * sizeof(uint32_t)));
        ++stats.uiDrawCalls;
        ++stats.drawCalls;
    }
    // Keeps the last run's clip from cropping what is drawn next.
    SetScissor(false, {});
    ui.Clear();
}

// The order matters: UI is flushed before the capture so that screenshots show it, and the capture
// comes before EndFrameTiming so that the frame's fence and timer cover it.
void GLRenderer::EndFrame() {
    State& s = *s_;
    s.FlushUI();
    if (!s.shotRequests.empty()) s.CaptureScreenshot();
    s.EndFrameTiming();
    s.PollScreenshots(false);
    s.CheckErrors("frame");
}

// ---------------------------------------------------------------- pictures

void GLRenderer::RequestScreenshot(const std::string& path) {
    // Only noted here; the next EndFrame does the reading, after all views and UI are drawn.
    s_->shotRequests.push_back(path);
    ++s_->stats.screenshots;
}

void GLRenderer::State::CaptureScreenshot() {
#ifdef __EMSCRIPTEN__
    // The page has no threads for the writer and WebGL 2 cannot map a buffer to
    // read it back: the frame is read straight into memory (still this frame's
    // drawing buffer, before the browser presents it) and written at once.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<std::string> paths;
    paths.swap(shotRequests);
    for (const std::string& path : paths)
        writer.WriteNow(path, width, height, pixels);
#else
    PendingShot shot;
    if (!freePbos.empty()) {
        shot.pbo = freePbos.back();
        freePbos.pop_back();
    } else {
        glGenBuffers(1, &shot.pbo);
    }
    shot.width = width;
    shot.height = height;
    shot.paths.swap(shotRequests);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, shot.pbo);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr, GL_STREAM_READ);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    shot.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    pendingShots.push_back(std::move(shot));
#endif
}

void GLRenderer::State::PollScreenshots(bool wait) {
    for (size_t i = 0; i < pendingShots.size();) {
        PendingShot& shot = pendingShots[i];
        const GLenum status = glClientWaitSync(shot.fence, wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0,
                                               wait ? GLuint64(5'000'000'000) : GLuint64(0));
        if (status != GL_ALREADY_SIGNALED && status != GL_CONDITION_SATISFIED) {
            if (status == GL_WAIT_FAILED) Log::Error("Screenshot read-back failed");
            if (status != GL_WAIT_FAILED) {
                ++i;
                continue;
            }
        }
        glDeleteSync(shot.fence);
        const size_t bytes = static_cast<size_t>(shot.width) * shot.height * 4;
        std::vector<uint8_t> pixels(bytes);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, shot.pbo);
#ifndef __EMSCRIPTEN__  // never reached there (see RequestScreenshot)
        if (const void* mapped =
                glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT)) {
            std::memcpy(pixels.data(), mapped, bytes);
            glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        } else {
            pixels.clear();  // the writer reports the failure
        }
#endif
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        for (size_t p = 0; p < shot.paths.size(); ++p) {
            const bool last = p + 1 == shot.paths.size();
            writer.Submit(shot.paths[p], shot.width, shot.height, last ? std::move(pixels) : pixels);
        }
        freePbos.push_back(shot.pbo);
        pendingShots.erase(pendingShots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Collects what is pending, waits for the writer and returns the failures since the previous call.
// The writer's count is a running total: at 3 with 2 already reported, this returns 1.
int GLRenderer::FlushScreenshots() {
    State& s = *s_;
    s.PollScreenshots(true);
    s.writer.WaitIdle();
    const int failed = s.writer.Failed() - s.failedReported;
    s.failedReported = s.writer.Failed();
    return failed;
}

// Unlike a screenshot this waits for the GPU: with no pack buffer bound, glReadPixels writes
// straight into rgba. Rows come bottom first without padding, and y counts from the bottom.
bool GLRenderer::ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

// glGetError hands out one recorded error per call, so the loop runs until none is left. After
// eight lines errors are still taken off but no longer logged.
void GLRenderer::State::CheckErrors(const char* where) {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        // A broken state repeats every frame; a few lines say enough.
        if (errorsLogged < 8) {
            ++errorsLogged;
            Log::Error("OpenGL error 0x{:04x} ({})", e, where);
        }
    }
}

}  // namespace engine
