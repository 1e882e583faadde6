#pragma once
// SkyFrameWrapper: a full-screen backdrop of four horizontally scrolling layers,
// near and far clouds and near and far city silhouettes, each at its own speed,
// that drift while a run is in progress. Every layer is a row of pictures
// anchored at the left edge of the screen; a picture whose right edge has passed
// that edge is mirrored to the right side, so the row wraps round. Created and
// destroyed by the frame registry.
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "ui/GuiFrameWrapper.h"

namespace engine {
class RectTransform;
}

class SkyFrameWrapper : public GuiFrameWrapper {
    RUNNER_FIELDS_WITH_BASE(GuiFrameWrapper, cloudNearSpeed, cloudFarSpeed, cityNearSpeed, cityFarSpeed);

  public:
    const char* TypeName() const override { return "SkyFrameWrapper"; }

    // Layer speeds in interface units per second (authored).
    float cloudNearSpeed = 0.0f;
    float cloudFarSpeed = 0.0f;
    float cityNearSpeed = 0.0f;
    float cityFarSpeed = 0.0f;
    // Set by the race, which shows the frame while a race gets ready (no run
    // is in progress then): the layers drift whatever the run's state.
    bool drift = false;

    // The frame's elements whose names contain "CloudNearBg", "CloudFarBg",
    // "CityNearBg" and "CityFarBg", collected when the frame starts.
    std::vector<engine::Ref<engine::RectTransform>> cloudNear;
    std::vector<engine::Ref<engine::RectTransform>> cloudFar;
    std::vector<engine::Ref<engine::RectTransform>> cityNear;
    std::vector<engine::Ref<engine::RectTransform>> cityFar;

    void OnStart(ElementDict& dict) override;

    // Moves one layer left by speed x dt, wrapping each picture that has left the screen.
    static void MoveLayer(std::vector<engine::Ref<engine::RectTransform>>& layer, float speed, float dt);

  protected:
    // After all other per-frame work, so that the layers move with the frame's final state.
    void LateUpdate() override;
};
