/*
 * Collects what the enabled components draw and hands it to the current renderer once per frame.
 * Components enter plain pointer lists through Add and leave through Remove; Render walks those
 * lists and lets what a camera sees append itself to that camera's draw list. Textures and
 * materials are made on first request, cached here and dropped together by ReleaseResources. That
 * drop bumps generation_, so whoever holds a cached material pointer must compare generations
 * before using it again.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

namespace {

// A layer outside 0 to 31 is seen by no camera; the range test comes first because shifting a
// 32-bit mask by 32 or more is undefined. With mask 5 (binary 101), layers 0 and 2 pass and layer
// 1 does not.
bool Sees(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

// The part of the texture a sprite shows, as "_MainTex_ST" (scale, offset). The
// texture's rows are stored bottom-up, so v counts from the image's bottom edge.
glm::vec4 SpriteScaleOffset(const Sprite& s) {
    // An empty image or rect maps to the whole texture, which also keeps the divisions below away
    // from zero.
    if (s.width <= 0 || s.height <= 0 || s.rect.z <= 0.0f || s.rect.w <= 0.0f)
        return {1.0f, 1.0f, 0.0f, 0.0f};
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The rect counts y from the top, so its bottom edge is y + height. For a 100 x 200 image and
    // rect (10, 20, 50, 40) this gives scale (0.5, 0.2) and offset (0.1, 1 - 60/200 = 0.7).
    return {s.rect.z / w, s.rect.w / h, s.rect.x / w, 1.0f - (s.rect.y + s.rect.w) / h};
}

}  // namespace

RenderSystem::RenderSystem() : engine_(&Engine::Current()) {
    engine_->AddSystem(this);
    cameras_.reserve(8);
    drawOrder_.reserve(8);
    lights_.reserve(4);
    meshes_.reserve(1024);
    sprites_.reserve(128);
    particles_.reserve(64);
}

RenderSystem::~RenderSystem() {
    engine_->RemoveSystem(this);
    // Only the null renderer is sure to be alive here; an outside renderer that
    // was never handed back is left alone.
    if (renderer_ == &null_) ReleaseResources();
}

RenderSystem& RenderSystem::Instance() {
    return Engine::Current().Singleton<RenderSystem>();
}

RenderSystem* RenderSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindSingleton<RenderSystem>() : nullptr;
}

void RenderSystem::SetRenderer(IRenderer* renderer) {
    if (!renderer) renderer = &null_;
    if (renderer == renderer_) return;
    // The globals are copied and the old resources released while renderer_ still points at the
    // old renderer, since DestroyTexture has to reach the one that made the textures.
    renderer->Globals() = renderer_->Globals();
    ReleaseResources();
    renderer_ = renderer;
}

void RenderSystem::SetTargetSize(int width, int height) {
    // A window shrunk to 0 x 0 counts as 1 x 1, so a division by the height stays defined.
    target_ = {std::max(width, 1), std::max(height, 1)};
}

// Every pointer handed out by SharedMaterial dangles after this; the new generation number is what
// makes holders ask again.
void RenderSystem::ReleaseResources() {
    for (auto& [sprite, entry] : textures_)
        renderer_->DestroyTexture(entry.texture);
    textures_.clear();
    materials_.clear();
    ++generation_;
}

int RenderSystem::AddOverlayPass(OverlayPass pass, int order) {
    const int id = nextOverlayId_++;
    // upper_bound finds the place after all equal orders: adding order 0 to passes ordered 0, 0, 5
    // inserts at index 2, before the 5.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Overlay& e) { return o < e.order; });
    overlays_.insert(at, Overlay{id, order, std::move(pass)});
    return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

TextureHandle RenderSystem::TextureFor(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite) return {};
    // The cache is keyed by address, and the entry's shared_ptr keeps the sprite alive so that no
    // other sprite can take that address. A hit does not look at the pixels again.
    if (auto it = textures_.find(sprite.get()); it != textures_.end()) return it->second.texture;
    const Sprite& s = *sprite;
    // A negative width is raised to 0 before the cast, which would otherwise wrap to a huge size.
    // A 2 x 2 sprite needs 2 * 4 * 2 = 16 bytes; one with fewer gets no texture, and as that
    // result is not cached, the next call tries again.
    const size_t rowBytes = static_cast<size_t>(std::max(s.width, 0)) * 4;
    if (s.width <= 0 || s.height <= 0 || s.pixels.size() < rowBytes * static_cast<size_t>(s.height))
        return {};
    // Sprites keep their rows from the top; renderers take them from the bottom.
    std::vector<unsigned char> flipped(rowBytes * static_cast<size_t>(s.height));
    for (int y = 0; y < s.height; ++y)
        std::copy_n(
            s.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y)), rowBytes,
            flipped.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(s.height - 1 - y)));
    TextureDesc desc;
    desc.width = s.width;
    desc.height = s.height;
    desc.format = TextureFormat::RGBA8;
    desc.filter = TextureFilter::Linear;
    desc.wrap = TextureWrap::Clamp;
    const TextureHandle texture = renderer_->CreateTexture(desc, flipped.data());
    textures_.emplace(sprite.get(), SpriteTexture{sprite, texture});
    return texture;
}

const Material* RenderSystem::SharedMaterial(const MaterialKey& key,
                                             const std::shared_ptr<const Sprite>& sprite) {
    // A hit ignores the sprite argument, so the key alone must tell materials apart. Each material
    // sits behind a unique_ptr, so its address holds while the map grows.
    if (auto it = materials_.find(key); it != materials_.end()) return it->second.material.get();
    auto material = std::make_unique<Material>(key.shader);
    material->SetColor(key.color);
    material->SetRenderQueue(key.renderQueue);
    if (sprite) {
        material->SetMainTexture(TextureFor(sprite));
        material->SetVector("_MainTex_ST", SpriteScaleOffset(*sprite));
    }
    const Material* raw = material.get();
    materials_.emplace(key, SharedEntry{sprite, std::move(material)});
    return raw;
}

Camera* RenderSystem::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->GetNode()->CompareTag("MainCamera")) return c;
    return nullptr;
}

template <class T>
void RenderSystem::AddSlotted(std::vector<T*>& list, T* item) {
    // slot_ is both the item's index in its list and its "registered" mark (-1 when not), so
    // adding twice does nothing.
    if (item->slot_ >= 0) return;
    item->slot_ = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T>
void RenderSystem::RemoveSlotted(std::vector<T*>& list, T* item) {
    const int slot = item->slot_;
    if (slot < 0 || static_cast<size_t>(slot) >= list.size() || list[static_cast<size_t>(slot)] != item)
        return;
    // The last item fills the gap, which makes removal constant-time but changes the order:
    // removing B from A, B, C, D leaves A, D, C with D's slot now 1. The item's own slot is reset
    // last, because it may itself be the last item and would otherwise keep a stale index.
    T* last = list.back();
    list[static_cast<size_t>(slot)] = last;
    last->slot_ = slot;
    list.pop_back();
    item->slot_ = -1;
}

// Cameras and lights keep the order they were enabled in: it decides between
// equal depths and which light and main camera are taken.
void RenderSystem::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::Remove(Camera* c) {
    // Erasing shifts the later cameras down and so keeps their order, which RemoveSlotted would
    // not.
    std::erase(cameras_, c);
}
void RenderSystem::Add(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderSystem::Remove(Light* l) {
    std::erase(lights_, l);
}
void RenderSystem::Add(MeshRenderer* r) {
    AddSlotted(meshes_, r);
}
void RenderSystem::Remove(MeshRenderer* r) {
    RemoveSlotted(meshes_, r);
}
void RenderSystem::Add(SpriteRenderer* r) {
    AddSlotted(sprites_, r);
}
void RenderSystem::Remove(SpriteRenderer* r) {
    RemoveSlotted(sprites_, r);
}
void RenderSystem::Add(SkinnedMeshRenderer* r) {
    AddSlotted(skinned_, r);
}
void RenderSystem::Remove(SkinnedMeshRenderer* r) {
    RemoveSlotted(skinned_, r);
}
void RenderSystem::Add(ParticleSystem* p) {
    AddSlotted(particles_, p);
}
void RenderSystem::Remove(ParticleSystem* p) {
    RemoveSlotted(particles_, p);
}

void RenderSystem::UpdateEnvironment() {
    // Starts from the defaults each frame, so without an active scene the ambient colour and fog
    // fall back to them instead of staying at the last scene's values.
    RenderEnvironment env;
    if (const Light* light = MainLight()) {
        env.light.direction = light->Direction();
        env.light.color = glm::vec3(light->Color());
        env.light.intensity = light->Intensity();
        env.light.enabled = true;
    } else {
        env.light.enabled = false;  // ambient only, as an unlit scene looks
    }
    if (const Scene* scene = engine_->Scenes().ActiveScene()) {
        const SceneSettings& s = scene->Settings();
        env.ambient = glm::vec3(s.ambientColor);
        env.fog.enabled = s.fog;
        env.fog.color = glm::vec3(s.fogColor);
        env.fog.start = s.fogStart;
        env.fog.end = s.fogEnd;
    }
    renderer_->SetEnvironment(env);
}

void RenderSystem::FillDrawList(Camera& camera) {
    DrawList& list = camera.GetDrawList();
    list.Clear();
    // Room for every renderer at once, so that a camera turning towards more of
    // them does not grow the list in the middle of a run.
    size_t room = meshes_.size() + sprites_.size();
    // A skinned renderer adds up to one item per part, so its parts are counted, not the renderer.
    for (const SkinnedMeshRenderer* r : skinned_)
        room += r->Parts().size();
    // Reserving double spares a new allocation for each renderer added later: 300 possible items
    // in a list with room for 256 reserve 600.
    if (list.items.capacity() < room) list.items.reserve(room * 2);
    const uint32_t mask = camera.CullingMaskBits();
    for (MeshRenderer* r : meshes_)
        if (Sees(mask, r->GetNode()->Layer())) r->AppendTo(list, *renderer_, *this);
    for (SpriteRenderer* r : sprites_)
        if (Sees(mask, r->GetNode()->Layer())) r->AppendTo(list, *renderer_, *this);
    for (SkinnedMeshRenderer* r : skinned_)
        if (Sees(mask, r->GetNode()->Layer())) r->AppendTo(list, *renderer_, *this);
    for (ParticleSystem* p : particles_)
        if (Sees(mask, p->GetNode()->Layer())) p->AppendTo(list, *this);
}

void RenderSystem::Render() {
    IRenderer& r = *renderer_;
    UpdateEnvironment();
    r.BeginFrame(target_.x, target_.y);

    // Lowest depth first; an insertion sort keeps equal depths in enable order
    // and needs no scratch memory.
    drawOrder_.assign(cameras_.begin(), cameras_.end());
    for (size_t i = 1; i < drawOrder_.size(); ++i) {
        Camera* c = drawOrder_[i];
        size_t j = i;
        // The strict comparison stops at an equal depth: A, B, C with depths 1, 0, 1 come out as
        // B, A, C.
        for (; j > 0 && drawOrder_[j - 1]->Depth() > c->Depth(); --j)
            drawOrder_[j] = drawOrder_[j - 1];
        drawOrder_[j] = c;
    }
    CameraView view;
    for (Camera* c : drawOrder_) {
        c->FillView(view);
        FillDrawList(*c);
        r.RenderView(view, c->GetDrawList());
    }
    for (Overlay& o : overlays_)
        o.pass(r);
    r.EndFrame();

    // The main camera is where the ears are.
    if (const Camera* main = MainCamera()) {
        // Without a tagged camera the listener is not set this frame.
        const Node* node = main->GetNode();
        AudioSystem::Current().Backend().SetListener(node->Position(), node->Right());
    }
}

}  // namespace engine
