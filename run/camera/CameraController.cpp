/*
 * Moves the main camera: it follows the target during a run, shakes, glides between the park's two
 * views and swings to the race start. The follow runs once per late update, the other moves as
 * coroutines that write to the same camera node. Each kind of move keeps a handle, so that
 * starting it again stops the one under way, and the shake flag holds the follow back while a
 * shake places the camera. InitMainCamera has to find the camera first; until then the moves have
 * nothing to act on.
 */
#include "run/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/compatibility.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "run/runner/PlayerController.h"

using namespace engine;

CameraController& CameraController::Instance() {
    return Engine::Current().Singleton<CameraController>();
}

void CameraController::InitMainCamera() {
    cameraTransform = Engine::Current().Scenes().FindWithTag("MainCamera");
}

void CameraController::OnReset() {
    shake = false;
    parkourStartPos = glm::vec3(0.0f, height, distance);
    if (Node* cam = cameraTransform.Get()) {
        cam->SetPosition(parkourStartPos);
        cam->SetRotation(QuatFromEuler(parkourStartAng));
    }
}

// Only x and the height are eased; z is set outright, so the distance to the target stays the same
// at any speed.
void CameraController::OnLateUpdate(bool isPlaying) {
    Node* cam = cameraTransform.Get();
    Node* t = target.Get();
    if (!cam || !t || !isPlaying || shake) return;
    glm::vec3 tp = t->Position();
    if (tp.z < 0.0f) return;  // before the start line the camera waits at its start
    float dt = Time::DeltaTime();
    glm::vec3 p = cam->Position();
    // At 0.02 s a frame the camera closes a tenth of the gap; the clamp keeps a frame longer than
    // 0.2 s from overshooting.
    float x = glm::lerp(p.x, tp.x, std::clamp(5.0f * dt, 0.0f, 1.0f));
    float z = tp.z + distance;
    float y = p.y;
    // A runner as target flies while its flight time lasts; a racer never flies.
    const PlayerController* runner = t->GetComponent<PlayerController>();
    float fly = runner ? runner->TimeFly : 0.0f;
    if (fly > 0.0f) {
        // Hold the height while the runner climbs or sinks, within 1.75 to 3 above it.
        float above = p.y - tp.y;
        // With the runner at y 5 and the camera at 6 the gap is 1, so the camera is lifted to
        // 6.75.
        if (above <= 1.75f)
            y = tp.y + 1.75f;
        else if (above >= height)
            y = tp.y + height;
    } else {
        y = glm::lerp(p.y, tp.y + height, std::clamp(5.0f * dt, 0.0f, 1.0f));
    }
    parkourStartPos = glm::vec3(x, y, z);
    cam->SetPosition(parkourStartPos);
}

// The old shake must be stopped first, or its end would clear the flag while the new one still
// runs.
void CameraController::ShakeCamera() {
    if (shakeRoutine.IsRunning()) Engine::Current().Coroutines().Stop(shakeRoutine);
    shake = true;
    shakeRoutine = Engine::Current().Coroutines().Start(nullptr, Shake());
}

// Each offset is added to the target's position, not to the camera's last one, so the jolts do not
// add up to a drift.
Routine CameraController::Shake() {
    float elapsed = 0.0f;
    while (elapsed < 0.2f) {
        // Both nodes are looked up again every frame, as either may go away while the routine
        // waits.
        Node* cam = cameraTransform.Get();
        Node* t = target.Get();
        if (!cam || !t) break;
        glm::vec3 tp = t->Position();
        float u = Random::Range(-0.05f, 0.05f);
        float v = Random::Range(-0.05f, 0.05f);
        cam->SetPosition(glm::vec3(tp.x + u, tp.y + height + v, tp.z + distance));
        elapsed += Time::SmoothDeltaTime();
        co_await NextFrame();
    }
    if (Node* t = target.Get()) {
        glm::vec3 tp = t->Position();
        parkourStartPos = glm::vec3(tp.x, tp.y + height, tp.z + distance);
        if (Node* cam = cameraTransform.Get()) {
            cam->SetPosition(parkourStartPos);
            cam->SetRotation(QuatFromEuler(parkourStartAng));
        }
    }
    // Reached also when a node was lost, so the follow is not left switched off.
    shake = false;
}

void CameraController::AdjustCamera() {
    if (Node* cam = cameraTransform.Get()) {
        glm::vec3 p = cam->Position();
        cam->SetPosition(glm::vec3(p.x, height, p.z));
    }
}

// --- the park's two views ----------------------------------------------------

float CameraController::ParkTurnSpeed() const {
    // The angle between two rotations is twice the arc cosine of their dot product. The absolute
    // value is needed because q and -q are the same rotation, and the cap at 1 because rounding
    // above it would give NaN. Used as degrees a second, the result makes the whole turn last one
    // second.
    const glm::quat a = QuatFromEuler(playgroundStartAng), b = QuatFromEuler(playgroundBuildingAng);
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

void CameraController::ToPlaygroundStart() {
    if (Node* cam = cameraTransform.Get()) {
        cam->SetPosition(playgroundStartPos);
        cam->SetRotation(QuatFromEuler(playgroundStartAng));
    }
}

// The PlaygroundUI layer is added only on arrival and removed before the way back starts, so it is
// not drawn by this camera during either move.
void CameraController::StartToBuildingCamera(std::function<void()> arrived) {
    if (parkRoutine.IsRunning()) Engine::Current().Coroutines().Stop(parkRoutine);
    parkRoutine = Engine::Current().Coroutines().Start(
        nullptr, MoveCamera(playgroundBuildingPos, playgroundBuildingAng, [this, arrived = std::move(arrived)] {
            if (Node* cam = cameraTransform.Get())
                if (auto* c = cam->GetComponent<Camera>()) c->AddLayer("PlaygroundUI");
            if (arrived) arrived();
        }));
}

// Runs in two stages, first the model and then the camera. Both are kept in parkRoutine, so a
// later call can stop whichever is running.
void CameraController::BuildingToStartCamera(Node* model, glm::vec3 initScale, std::function<void()> arrived) {
    if (Node* cam = cameraTransform.Get())
        if (auto* c = cam->GetComponent<Camera>()) c->RemoveLayer("PlaygroundUI");
    if (parkRoutine.IsRunning()) Engine::Current().Coroutines().Stop(parkRoutine);
    parkRoutine = Engine::Current().Coroutines().Start(
        nullptr, ModelBack(Ref<Node>(model), initScale, [this, arrived = std::move(arrived)]() mutable {
            parkRoutine = Engine::Current().Coroutines().Start(
                nullptr, MoveCamera(playgroundStartPos, playgroundStartAng, std::move(arrived)));
        }));
}

Routine CameraController::ModelBack(Ref<Node> model, glm::vec3 initScale, std::function<void()> then) {
    // Position and scale arrive together, each moving by its whole distance a second.
    if (Node* m = model.Get()) {
        const float moveSpeed = glm::length(m->Position());
        const float scaleSpeed = glm::length(m->LocalScale() - initScale);
        // Only the position ends the loop. A model already at the origin skips it and gets its
        // scale at once below.
        while ((m = model.Get()) && glm::length(m->Position()) > 1e-3f) {
            const float dt = Time::DeltaTime();
            const glm::vec3 p = m->Position();
            // A model 4 units away moves 4 units a second; the minimum stops the last step at the
            // origin instead of beyond it.
            const float step = std::min(glm::length(p), moveSpeed * dt);
            m->SetPosition(p - glm::normalize(p) * step);
            const glm::vec3 d = initScale - m->LocalScale();
            const float len = glm::length(d);
            if (len > 1e-6f) m->SetLocalScale(m->LocalScale() + d / len * std::min(len, scaleSpeed * dt));
            co_await NextFrame();
        }
        if ((m = model.Get())) {
            m->SetPosition(glm::vec3(0.0f));
            m->SetLocalScale(initScale);
        }
    }
    // Called even if the model is gone, so the camera still makes its way back.
    if (then) then();
}

Routine CameraController::MoveCamera(glm::vec3 pos, glm::vec3 ang, std::function<void()> arrived) {
    const glm::quat to = QuatFromEuler(ang);
    const float turn = ParkTurnSpeed();
    float elapsed = 0.0f;
    while (elapsed < 1.0f) {
        Node* cam = cameraTransform.Get();
        if (!cam) break;
        const float dt = Time::DeltaTime();
        const glm::vec3 p = cam->Position();
        const glm::vec3 d = pos - p;
        const float len = glm::length(d);
        // At this speed one second covers at most about 27.5 units; whatever is left is closed by
        // setting the exact position after the loop. The length test avoids dividing by zero.
        if (len > 1e-6f) cam->SetPosition(p + d / len * std::min(len, 27.5f * dt));
        // Turn toward the target by at most `turn` degrees this frame.
        const glm::quat q = cam->Rotation();
        const float between = glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(q, to)))));
        // With a turn of 30 degrees a second, 0.02 s and 12 degrees left, the fraction is 0.6 / 12
        // = 0.05. It grows as the angle shrinks, which keeps the speed even.
        if (between > 1e-4f) cam->SetRotation(glm::slerp(q, to, std::min(1.0f, turn * dt / between)));
        elapsed += dt;
        co_await NextFrame();
    }
    if (Node* cam = cameraTransform.Get()) {
        cam->SetPosition(pos);
        cam->SetRotation(to);
    }
    if (arrived) arrived();
}

// --- the race's views ----------------------------------------------------------

void CameraController::OnResetRace() {
    // Both routines are stopped before the camera is placed, or their next frame would move it
    // away again. A stopped shake does not reach its own end, so the flag is cleared here.
    if (shakeRoutine.IsRunning()) Engine::Current().Coroutines().Stop(shakeRoutine);
    if (raceRoutine.IsRunning()) Engine::Current().Coroutines().Stop(raceRoutine);
    shake = false;
    if (Node* cam = cameraTransform.Get()) {
        cam->SetPosition(raceReadyPos);
        cam->SetRotation(QuatFromEuler(raceReadyAng));
    }
}

void CameraController::MoveToRaceStart(std::function<void()> step, std::function<void()> arrived) {
    if (raceRoutine.IsRunning()) Engine::Current().Coroutines().Stop(raceRoutine);
    raceRoutine = Engine::Current().Coroutines().Start(nullptr, RaceMove(std::move(step), std::move(arrived)));
}

// Calls step once a frame after the camera has moved, and arrived once at the end, also when the
// camera is missing.
Routine CameraController::RaceMove(std::function<void()> step, std::function<void()> arrived) {
    const glm::vec3 pos(0.0f, height, distance);
    const glm::quat to = QuatFromEuler(parkourStartAng);
    // The whole distance and angle, noted once: both are covered in one second.
    float d = 0.0f, a = 0.0f;
    if (Node* cam = cameraTransform.Get()) {
        d = glm::length(pos - cam->Position());
        a = glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(cam->Rotation(), to)))));
    }
    float elapsed = 0.0f;
    while (elapsed < 1.0f) {
        Node* cam = cameraTransform.Get();
        if (!cam) break;
        const float dt = Time::DeltaTime();
        const glm::vec3 p = cam->Position();
        const glm::vec3 toPos = pos - p;
        const float len = glm::length(toPos);
        // From 12 units away a frame of 0.02 s moves the camera 0.24 units.
        if (len > 1e-6f) cam->SetPosition(p + toPos / len * std::min(len, d * dt));
        const glm::quat q = cam->Rotation();
        const float between = glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(q, to)))));
        if (between > 1e-4f) cam->SetRotation(glm::slerp(q, to, std::min(1.0f, a * dt / between)));
        if (step) step();
        elapsed += dt;
        co_await NextFrame();
    }
    if (Node* cam = cameraTransform.Get()) {
        cam->SetPosition(pos);
        cam->SetRotation(to);
        // The follow's stored position is set to match, as OnReset does for a run.
        parkourStartPos = pos;
    }
    if (arrived) arrived();
}

// --- the character cameras ----------------------------------------------------

namespace {
// Every call makes another copy, and gives null when the template does not load, so callers have
// to check.
engine::Node* CopyOf(const char* path) {
    auto t = engine::Resources::Instance().LoadTemplate(path);
    return t ? engine::Instantiate(t) : nullptr;
}
}  // namespace

engine::Node* CameraController::InitGrowUpPetCamera() {
    return CopyOf("Camera/GrowUpPetCamera");
}
engine::Node* CameraController::InitGrowUpRoleCamera() {
    return CopyOf("Camera/GrowUpRoleCamera");
}
engine::Node* CameraController::InitResultRoleCamera() {
    return CopyOf("Camera/ResultRoleCamera");
}
