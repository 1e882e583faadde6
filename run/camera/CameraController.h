#pragma once
// CameraController: places the scene's main camera — following the runner during
// a run (smoothed sideways, fixed height and distance, kept in view during a
// flight), shaking it on a costly hit and lifting it back after a revive. A plain
// object, one per engine context, reached through Instance(); the game manager
// calls its late step after all other per-frame work.
#include <glm/glm.hpp>

#include "platform/core/Coroutine.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

class CameraController {
  public:
    static CameraController& Instance();

    // What the run camera follows: the current role model, or the race's player racer.
    engine::Ref<engine::Node> target;
    bool shake = false;
    float distance = -5.5f;
    float height = 3.0f;
    glm::vec3 parkourStartPos{0.0f, 3.0f, -5.5f};
    glm::vec3 parkourStartAng{5.0f, 0.0f, 0.0f};

    // Takes the scene's main camera (the node tagged "MainCamera").
    void InitMainCamera();
    engine::Node* MainCamera() const { return cameraTransform.Get(); }
    void SetMainCamera(engine::Node* camera) { cameraTransform = camera; }

    // Puts the run camera at its start: (0, height, distance), rotation parkourStartAng.
    void OnReset();
    // Follows the target while a run is playing (see the .cpp for the rules).
    void OnLateUpdate(bool isPlaying);
    // A 0.2 s shake around the follow position.
    void ShakeCamera();
    // After a revive: back to `height`, x and z unchanged.
    void AdjustCamera();

    // The character cameras of the growth frames (and the result frame): a new
    // copy of "Camera/GrowUpPetCamera", "Camera/GrowUpRoleCamera" or
    // "Camera/ResultRoleCamera", or null when the template is missing.
    engine::Node* InitGrowUpPetCamera();
    engine::Node* InitGrowUpRoleCamera();
    engine::Node* InitResultRoleCamera();

  private:
    engine::Routine Shake();
    engine::Ref<engine::Node> cameraTransform;
    engine::CoroutineHandle shakeRoutine;
};
