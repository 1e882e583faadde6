#include "race/RacePlayer.h"

#include <vector>

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"
#include "race/RaceController.h"
#include "race/SprintLine.h"
#include "race/TrackController.h"

using namespace engine;

namespace {

// Body, trim and head colours of the three racers.
const glm::vec4 kLooks[3][2] = {
    {{1.0f, 0.36f, 0.55f, 1}, {1.0f, 0.85f, 0.3f, 1}},
    {{0.3f, 0.72f, 1.0f, 1}, {0.95f, 0.95f, 1.0f, 1}},
    {{0.55f, 0.9f, 0.35f, 1}, {0.2f, 0.25f, 0.45f, 1}},
};

void Piece(Node* parent, const char* mesh, glm::vec3 pos, glm::vec3 scale, glm::vec4 color) {
    Node* n = Node::Create(mesh, parent);
    n->SetLocalPosition(pos);
    n->SetLocalScale(scale);
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetColor(color);
}

}  // namespace

void RacePlayer::Make(const RaceCourse& course, const RaceSetting& setting, bool isPlayer, int look) {
    sim_.Attach(course, setting);
    sim_.SetPlayer(isPlayer);
    sim_.SetListener(this);
    sim_.Record().inputs.reserve(4096);
    const auto& c = kLooks[look % 3];
    Node* body = Node::Create("Body", GetNode());
    Piece(body, "Capsule", {0, 0.75f, 0}, {0.55f, 0.6f, 0.45f}, c[0]);
    Piece(body, "Sphere", {0, 1.45f, 0}, {0.42f, 0.42f, 0.42f}, {1.0f, 0.86f, 0.74f, 1});
    Piece(body, "Cube", {0, 1.62f, -0.02f}, {0.46f, 0.12f, 0.46f}, c[1]);
    Piece(body, "Cube", {-0.16f, 0.18f, 0}, {0.16f, 0.36f, 0.2f}, c[1]);
    Piece(body, "Cube", {0.16f, 0.18f, 0}, {0.16f, 0.36f, 0.2f}, c[1]);
    sim_.RaceReady();
    LateUpdate();
}

void RacePlayer::LateUpdate() { SyncBody(); }

void RacePlayer::SyncBody() {
    if (standing_) {
        GetNode()->SetPosition(stand_);
        GetNode()->SetLocalScale({1.0f, 1.0f, 1.0f});
        return;
    }
    const RacerState& s = sim_.State();
    const float beside = s.raceState == RaceState::Ready ? startOffset_ : 0.0f;
    GetNode()->SetPosition({s.x + beside, s.y, s.z});
    // A roll crouches the body; the simulation's box is low for the same frames.
    GetNode()->SetLocalScale({1.0f, sim_.IsRoll() ? 0.55f : 1.0f, 1.0f});
}

glm::vec3 RacePlayer::LabelPosition() const {
    const RacerState& s = sim_.State();
    const float beside = s.raceState == RaceState::Ready ? startOffset_ : 0.0f;
    return {s.x + beside, s.y + 2.2f, s.z};
}

void RacePlayer::SetTransparent(float alpha) {
    alpha_ = alpha;
    std::vector<MeshRenderer*> renderers;
    GetNode()->GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers) {
        glm::vec4 col = r->Color();
        col.a = alpha;
        r->SetShader(alpha < 1.0f ? ShaderKind::Transparent : ShaderKind::Lit);
        r->SetColor(col);
    }
}

void RacePlayer::OnSound(AudioID id) {
    if (GameManager* gm = GameManager::Instance()) gm->PlaySound(id);
}

void RacePlayer::OnItemHidden(int32_t itemIndex) {
    // Only the player's racer hides what it took; the opponents still find it there.
    if (!sim_.IsPlayer()) return;
    if (TrackController* track = TrackController::Instance()) track->HideItem(itemIndex);
}

void RacePlayer::StandAt(glm::vec3 position) {
    standing_ = true;
    stand_ = position;
    SyncBody();
}

void RacePlayer::OnEnergyChanged(float oldValue, float newValue) {
    if (!sim_.IsPlayer()) return;
    if (RaceController* race = RaceController::Instance()) race->OnEnergyChanged(oldValue, newValue);
}

void RacePlayer::OnEnergyReset(float value) {
    if (!sim_.IsPlayer()) return;
    if (RaceController* race = RaceController::Instance()) race->OnEnergyReset(value);
}

void RacePlayer::OnFinish() {
    // The player's crossing ends the sprint's speed lines (the opponents' do not).
    if (sim_.IsPlayer()) SprintLine::Hide();
}
