#pragma once
// CameraController: places the scene's main camera — following the runner during
// a run (smoothed sideways, fixed height and distance, kept in view during a
// flight), shaking it on a costly hit and lifting it back after a revive, setting
// the race's starting view and gliding from it to the follow view behind the
// player's racer while the countdown runs. A plain
// object, one per engine context, reached through Instance(); the game manager
// calls its late step after all other per-frame work.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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

    // --- the park's two views ---
    // The ground view under the main menu and the overhead view of the park frame.
    glm::vec3 playgroundStartPos{-0.7f, 2.5f, -52.0f};
    glm::vec3 playgroundStartAng{-1.8f, 2.9f, 0.0f};
    glm::vec3 playgroundBuildingPos{0.0f, 30.0f, -52.0f};
    glm::vec3 playgroundBuildingAng{45.0f, 0.0f, 0.0f};
    // Turning speed of the park moves, degrees a second: the angle between the
    // two views, so that a move turns in about a second.
    float ParkTurnSpeed() const;
    // Puts the camera at the ground view at once (the park scene's start).
    void ToPlaygroundStart();
    // Ground view -> building view over 1 s; then "PlaygroundUI" is shown and
    // `arrived` runs (the park frame and the walk).
    void StartToBuildingCamera(std::function<void()> arrived);
    // Building view -> ground view: the park model glides back to the origin and
    // `initScale`, then the camera returns and `arrived` runs.
    void BuildingToStartCamera(engine::Node* model, glm::vec3 initScale, std::function<void()> arrived);
    bool IsMovingInPark() const { return parkRoutine.IsRunning(); }

    // The character cameras of the growth frames (and the result frame): a new
    // copy of "Camera/GrowUpPetCamera", "Camera/GrowUpRoleCamera" or
    // "Camera/ResultRoleCamera", or null when the template is missing.
    engine::Node* InitGrowUpPetCamera();
    engine::Node* InitGrowUpRoleCamera();
    engine::Node* InitResultRoleCamera();

    // --- the race's views ---
    // Where the camera waits while a race gets ready: beside the start line,
    // looking back at the racers as they drop in.
    glm::vec3 raceReadyPos{3.0f, 1.5f, 3.0f};
    glm::vec3 raceReadyAng{12.0f, 225.0f, 0.0f};
    // Puts the camera into the race-ready pose and ends any shake or race move.
    void OnResetRace();
    // The move to the start beside the countdown: from the current pose to the
    // run's start pose (0, height, distance), parkourStartAng, in 1 s, moving at
    // most the whole distance and turning at most the whole angle per second of
    // frame time, then snapping to the exact pose. `step` runs after every
    // frame's move (the racers' names turn to the camera), `arrived` after the snap.
    void MoveToRaceStart(std::function<void()> step, std::function<void()> arrived);
    bool IsMovingToRaceStart() const { return raceRoutine.IsRunning(); }

  private:
    engine::Routine RaceMove(std::function<void()> step, std::function<void()> arrived);
    engine::CoroutineHandle raceRoutine;
    engine::Routine Shake();
    engine::Routine MoveCamera(glm::vec3 pos, glm::vec3 ang, std::function<void()> arrived);
    engine::Routine ModelBack(engine::Ref<engine::Node> model, glm::vec3 initScale, std::function<void()> then);
    engine::CoroutineHandle parkRoutine;
    engine::Ref<engine::Node> cameraTransform;
    engine::CoroutineHandle shakeRoutine;
};
