#pragma once
// CameraView: what one camera hands the renderer for one frame — its view matrix
// and projection, where on the screen it draws, what it clears, which layers it
// sees and where it stands. Filled each frame by the camera component; a plain
// value the renderer reads during RenderView.
//
// Conventions: the world is the game engine's (+x right, +y up, a camera with no
// rotation looks along +z). `view` maps world space into GL view space (looking
// down -z); ViewFromPose builds it for a camera pose, mirroring z, which is why
// the renderer decides front faces from the sign of the view-model transform.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class ClearFlags : uint8_t { SolidColor, DepthOnly, Nothing };
enum class ProjectionKind : uint8_t { Perspective, Orthographic };

struct CameraView {
    glm::mat4 view{1.0f};
    ProjectionKind projection = ProjectionKind::Perspective;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the vertical extent, world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in 0..1, origin bottom-left
    ClearFlags clearFlags = ClearFlags::SolidColor;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // With a solid-colour clear: a sky from clearColor (the horizon, which is the
    // fog's colour too, so far things melt into it) up to skyTopColor at the top
    // of the viewport, the blend starting skyHorizonHeight (0..1) up the viewport.
    bool skyGradient = false;
    glm::vec4 skyTopColor{0.19f, 0.30f, 0.47f, 1.0f};
    float skyHorizonHeight = 0.45f;
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: layer n is drawn
    glm::vec3 position{0.0f};            // world position (fog distance, sorting)

    // Sets `view` and `position` for a camera at `pos` turned by `rotation`.
    void SetPose(const glm::vec3& pos, const glm::quat& rotation);
    static glm::mat4 ViewFromPose(const glm::vec3& pos, const glm::quat& rotation);

    glm::mat4 ProjectionMatrix(float aspect) const;
    // The viewport in pixels of a `width` x `height` target: x, y, w, h.
    glm::ivec4 PixelViewport(int width, int height) const;
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }
};

}  // namespace engine
