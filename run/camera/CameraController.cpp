#include "run/camera/CameraController.h"

#include <glm/gtx/compatibility.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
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

void CameraController::OnLateUpdate(bool isPlaying) {
    Node* cam = cameraTransform.Get();
    Node* t = target.Get();
    if (!cam || !t || !isPlaying || shake) return;
    glm::vec3 tp = t->Position();
    if (tp.z < 0.0f) return;  // before the start line the camera waits at its start
    float dt = Time::DeltaTime();
    glm::vec3 p = cam->Position();
    float x = glm::lerp(p.x, tp.x, std::clamp(5.0f * dt, 0.0f, 1.0f));
    float z = tp.z + distance;
    float y = p.y;
    // A runner as target flies while its flight time lasts; a racer never flies.
    const PlayerController* runner = t->GetComponent<PlayerController>();
    float fly = runner ? runner->TimeFly : 0.0f;
    if (fly > 0.0f) {
        // Hold the height while the runner climbs or sinks, within 1.75 to 3 above it.
        float above = p.y - tp.y;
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

void CameraController::ShakeCamera() {
    if (shakeRoutine.IsRunning()) Engine::Current().Coroutines().Stop(shakeRoutine);
    shake = true;
    shakeRoutine = Engine::Current().Coroutines().Start(nullptr, Shake());
}

Routine CameraController::Shake() {
    float elapsed = 0.0f;
    while (elapsed < 0.2f) {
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
    shake = false;
}

void CameraController::AdjustCamera() {
    if (Node* cam = cameraTransform.Get()) {
        glm::vec3 p = cam->Position();
        cam->SetPosition(glm::vec3(p.x, height, p.z));
    }
}

// --- the character cameras ----------------------------------------------------

namespace {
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
