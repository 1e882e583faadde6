#pragma once
// RenderSystem: feeds the renderer each frame from the scene. It keeps the
// enabled cameras, lights, mesh renderers, sprite renderers and particle systems
// (they register themselves while enabled), and in the engine's render step
//
//   1. sets the environment: the first enabled light, the active scene's
//      ambient colour and fog;
//   2. draws every enabled camera, lowest depth first (equal depths in the order
//      they were enabled), each from its own reused draw list holding what its
//      culling mask lets through;
//   3. runs the overlay passes (the interface, debug overlays), lowest order first;
//   4. ends the frame, and puts the audio listener on the main camera.
//
// It draws through the renderer it is given (the application's GL renderer) or,
// by default, its own null renderer, so headless runs count draws and make no
// pixels. Textures made from sprites and the materials shared by unchanged
// renderers belong to the current renderer; switching renderers drops them and
// bumps ResourceGeneration(), which tells the components to fetch fresh ones.
// One per engine (Instance(); registered as an engine system on first use).
// A steady frame allocates nothing: every list keeps its capacity.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/render/Material.h"
#include "platform/render/NullRenderer.h"

namespace engine {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class SkinnedMeshRenderer;
struct Sprite;

class RenderSystem final : public EngineSystem {
  public:
    using OverlayPass = std::function<void(IRenderer&)>;

    // What a shared material is made from; renderers with equal keys share one.
    struct MaterialKey {
        ShaderKind shader = ShaderKind::Lit;
        glm::vec4 color{1.0f};
        const Sprite* sprite = nullptr;
        int renderQueue = RenderQueues::ShaderDefault;

        bool operator<(const MaterialKey& o) const {
            return std::tie(shader, color.r, color.g, color.b, color.a, sprite, renderQueue) <
                   std::tie(o.shader, o.color.r, o.color.g, o.color.b, o.color.a, o.sprite, o.renderQueue);
        }
    };

    RenderSystem();
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The current engine's system, made and registered on first use.
    static RenderSystem& Instance();
    // The current engine's system if it exists.
    static RenderSystem* Find();

    // --- the renderer ---
    IRenderer& Renderer() { return *renderer_; }
    // Draws through `renderer` from now on; not owned, so give nullptr (back to
    // the built-in null renderer) before it goes. The shader globals carry over.
    void SetRenderer(IRenderer* renderer);
    NullRenderer& HeadlessRenderer() { return null_; }
    // The drawable size in pixels (the window's; 720 x 1280 until told).
    void SetTargetSize(int width, int height);
    glm::ivec2 TargetSize() const { return target_; }
    // Bumps whenever the renderer changes.
    uint32_t ResourceGeneration() const { return generation_; }
    // A global shader vector of the current renderer ("_QOffset", the world bend).
    void SetGlobalVector(std::string_view name, const glm::vec4& v) { renderer_->SetGlobalVector(name, v); }

    // --- overlay passes, run after the last camera and before the frame ends.
    // Returns an id for RemoveOverlayPass. Lower orders run first; equal orders
    // in the order added. A pass must not add or remove passes while it runs.
    int AddOverlayPass(OverlayPass pass, int order = 0);
    void RemoveOverlayPass(int id);

    // --- resources of the current renderer ---
    // The texture of a sprite's image (made on first use; rows flipped to the
    // renderer's bottom-up order); none for a null sprite or an empty image.
    TextureHandle TextureFor(const std::shared_ptr<const Sprite>& sprite);
    // The shared material for `key`, made on first use; `sprite` must be the
    // key's sprite (kept alive by the cache). Valid until the renderer changes.
    const Material* SharedMaterial(const MaterialKey& key, const std::shared_ptr<const Sprite>& sprite);
    size_t SharedMaterialCount() const { return materials_.size(); }

    // --- what is registered ---
    // Enabled cameras, in the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    // The first enabled camera whose node is tagged "MainCamera", or null.
    Camera* MainCamera() const;
    // The first enabled light, or null.
    Light* MainLight() const { return lights_.empty() ? nullptr : lights_.front(); }

    // Called by the components from OnEnable / OnDisable.
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(SpriteRenderer* r);
    void Remove(SpriteRenderer* r);
    void Add(SkinnedMeshRenderer* r);
    void Remove(SkinnedMeshRenderer* r);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

    void Render() override;

  private:
    struct Overlay {
        int id;
        int order;
        OverlayPass pass;
    };
    struct SharedEntry {
        std::shared_ptr<const Sprite> sprite;  // keeps the key's pointer meaningful
        std::unique_ptr<Material> material;
    };
    struct SpriteTexture {
        std::shared_ptr<const Sprite> sprite;
        TextureHandle texture;
    };

    template <class T>
    static void AddSlotted(std::vector<T*>& list, T* item);
    template <class T>
    static void RemoveSlotted(std::vector<T*>& list, T* item);
    void ReleaseResources();
    void UpdateEnvironment();
    void FillDrawList(Camera& camera);

    Engine* engine_ = nullptr;
    NullRenderer null_;
    IRenderer* renderer_ = &null_;
    glm::ivec2 target_{720, 1280};
    uint32_t generation_ = 1;

    std::vector<Camera*> cameras_;
    std::vector<Camera*> drawOrder_;  // scratch: cameras sorted by depth
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<SkinnedMeshRenderer*> skinned_;
    std::vector<ParticleSystem*> particles_;

    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;

    std::map<MaterialKey, SharedEntry> materials_;
    std::map<const Sprite*, SpriteTexture> textures_;
};

}  // namespace engine
