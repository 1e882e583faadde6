#include "race/TrackController.h"

#include <glm/glm.hpp>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Resources.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

namespace {

TrackController* gInstance = nullptr;

Node* Block(Node* parent, const char* name, const char* mesh, glm::vec3 pos, glm::vec3 scale, glm::vec4 color,
            ShaderKind shader = ShaderKind::Lit) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(pos);
    n->SetLocalScale(scale);
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetShader(shader);
    r->SetColor(color);
    return n;
}

glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}

}  // namespace

TrackController* TrackController::Instance() { return gInstance; }

void TrackController::Awake() {
    gInstance = this;
    std::string why;
    if (!library_.Load(Resources::Instance().Root().string(), why)) Log::Error("race tracks: {}", why);
}

void TrackController::Start() { StartCoroutine(FinishLoading()); }

void TrackController::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
}

Routine TrackController::FinishLoading() {
    co_await WaitSeconds(1.0f);
    if (GameManager* gm = GameManager::Instance()) gm->LoadingPercent = 100.0f;
}

Node* TrackController::MakePiece(const RaceCourseItem& it, Node* parent) {
    const glm::vec3 size(it.halfX * 2.0f, it.sy, it.halfZ * 2.0f);
    const glm::vec3 centre(it.x, it.y + it.sy * 0.5f, it.z);
    switch (it.kind) {
        case RaceItemKind::Obstacle:
            if (it.y >= 0.8f) {  // a bar to roll under, on two posts
                Node* bar = Block(parent, "Bar", "Cube", centre, size, Hex(0xff5fa8));
                Block(bar, "PostL", "Cube", {-0.45f, -0.5f - it.y / it.sy * 0.5f, 0}, {0.08f, it.y / it.sy + 1.0f, 1},
                      Hex(0xfff2f8));
                Block(bar, "PostR", "Cube", {0.45f, -0.5f - it.y / it.sy * 0.5f, 0}, {0.08f, it.y / it.sy + 1.0f, 1},
                      Hex(0xfff2f8));
                return bar;
            }
            if (it.sy <= 1.0f) return Block(parent, "Barrier", "Cube", centre, size, Hex(0xffa23a));
            return Block(parent, "Wall", "Cube", centre, size, Hex(0x7a5cff));
        case RaceItemKind::PingPang:
            return Block(parent, "Mover", "Cube", centre, size, Hex(0xff3d6e));
        case RaceItemKind::AcceleratorUp:
            return Block(parent, "PadUp", "Cube", {it.x, 0.03f, it.z}, {size.x, 0.06f, size.z}, Hex(0x3dff9a),
                         ShaderKind::Unlit);
        case RaceItemKind::AcceleratorDown:
            return Block(parent, "PadDown", "Cube", {it.x, 0.03f, it.z}, {size.x, 0.06f, size.z}, Hex(0x9a2a4a),
                         ShaderKind::Unlit);
        case RaceItemKind::EnergyBean:
            return Block(parent, "Bean", "Sphere", centre, {0.45f, 0.45f, 0.45f}, Hex(0x4fe8ff), ShaderKind::Unlit);
        case RaceItemKind::Coin:
            return Block(parent, "Coin", "Cylinder", centre, {0.5f, 0.06f, 0.5f}, Hex(0xffc21a));
        case RaceItemKind::FinishLine: {
            Node* line = Node::Create("FinishLine", parent);
            line->SetLocalPosition({0, 0, it.z});
            Block(line, "PostL", "Cube", {-2.8f, 1.6f, 0}, {0.25f, 3.2f, 0.25f}, Hex(0xffffff));
            Block(line, "PostR", "Cube", {2.8f, 1.6f, 0}, {0.25f, 3.2f, 0.25f}, Hex(0xffffff));
            Block(line, "Banner", "Cube", {0, 3.0f, 0}, {5.8f, 0.6f, 0.1f}, Hex(0xff4f8b), ShaderKind::Unlit);
            Block(line, "Ground", "Cube", {0, 0.02f, 0}, {4.8f, 0.04f, 0.5f}, Hex(0xffffff), ShaderKind::Unlit);
            return line;
        }
    }
    return nullptr;
}

void TrackController::BuildRaceTrack(int index, uint64_t seed) {
    const auto& tracks = library_.Tracks();
    if (tracks.empty()) return;
    curRaceTrackPatternIndex = std::clamp(index, 0, static_cast<int>(tracks.size()) - 1);
    track_ = &tracks[static_cast<size_t>(curRaceTrackPatternIndex)];
    course_ = track_->isRandom ? RaceCourse::BuildRandom(library_, Theme::Race, track_->randomSections, seed)
                               : RaceCourse::Build(library_, *track_);
    for (Node* s : sections_) Engine::Current().DestroyImmediate(s);
    for (Node* p : pieces_)
        if (p) Engine::Current().DestroyImmediate(p);
    sections_.clear();
    pieces_.assign(course_.items.size(), nullptr);
    // The sections: cloud platforms in the sky, a lane stripe each side of the middle.
    for (size_t n = 0; n < course_.sections.size(); ++n) {
        Node* s = Node::Create("Track" + std::to_string(n), GetNode());
        const float z = static_cast<float>(n) * RaceTrackLibrary::kSectionLength;
        s->SetLocalPosition({0, 0, z});
        Block(s, "Floor", "Cube", {0, -0.25f, 32}, {5.2f, 0.5f, 64}, Hex(0xf4f8ff));
        Block(s, "StripeL", "Cube", {-0.75f, 0.005f, 32}, {0.06f, 0.01f, 64}, Hex(0xc7d7ff), ShaderKind::Unlit);
        Block(s, "StripeR", "Cube", {0.75f, 0.005f, 32}, {0.06f, 0.01f, 64}, Hex(0xc7d7ff), ShaderKind::Unlit);
        for (int k = 0; k < 4; ++k) {  // puffs of cloud along the edges
            const float pz = 8.0f + 16.0f * static_cast<float>(k);
            const float side = (k % 2 == 0) ? -3.4f : 3.4f;
            Block(s, "Cloud", "Sphere", {side, -0.6f, pz}, {2.6f, 1.4f, 3.4f}, Hex(0xffffff));
            Block(s, "Cloud", "Sphere", {-side * 1.2f, -1.0f, pz + 6.0f}, {2.0f, 1.1f, 2.6f}, Hex(0xeef3ff));
        }
        if (n == 0) {  // the start: a stretch of cloud behind the line, where the camera looks from
            Block(s, "StartFloor", "Cube", {0, -0.25f, -12}, {5.2f, 0.5f, 24}, Hex(0xf4f8ff));
            Block(s, "StartLine", "Cube", {0, 0.01f, 0.3f}, {4.8f, 0.02f, 0.25f}, Hex(0xff4f8b), ShaderKind::Unlit);
        }
        sections_.push_back(s);
    }
    for (size_t i = 0; i < course_.items.size(); ++i) {
        const RaceCourseItem& it = course_.items[i];
        pieces_[i] = MakePiece(it, GetNode());
    }
}

void TrackController::MoveMovers(const float* moverX) {
    for (size_t i = 0; i < course_.items.size(); ++i) {
        const RaceCourseItem& it = course_.items[i];
        if (it.mover < 0 || !pieces_[i]) continue;
        glm::vec3 p = pieces_[i]->LocalPosition();
        p.x = moverX[it.mover];
        pieces_[i]->SetLocalPosition(p);
    }
}

void TrackController::HideItem(int index) {
    if (index >= 0 && static_cast<size_t>(index) < pieces_.size() && pieces_[static_cast<size_t>(index)])
        pieces_[static_cast<size_t>(index)]->SetActive(false);
}
