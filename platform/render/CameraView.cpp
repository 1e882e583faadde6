/*
 * Builds the matrices and the pixel rectangle a camera draws with, from a pose, lens settings and
 * a viewport given in fractions of the target.
 */
#include "platform/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 CameraView::ViewFromPose(const glm::vec3& pos, const glm::quat& rotation) {
    // Inverse of the camera's world transform, then z mirrored: the camera looks
    // along its +z, GL's view space looks along -z.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(rotation);
    // The mirror is applied last: for an unrotated camera at z = -10, the world origin lands at z
    // = 10 and then at -10, in front in GL terms.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

void CameraView::SetPose(const glm::vec3& pos, const glm::quat& rotation) {
    view = ViewFromPose(pos, rotation);
    position = pos;
}

// orthographicSize is half the height: size 5 at aspect 2 shows 20 by 10 units.
glm::mat4 CameraView::ProjectionMatrix(float aspect) const {
    aspect = aspect > 0.0f ? aspect : 1.0f;
    if (projection == ProjectionKind::Orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

// Rounds the edges, not the sizes, so neighbouring viewports share an edge without gap or overlap:
// two halves of a 101-pixel width become 0 to 51 and 51 to 101.
glm::ivec4 CameraView::PixelViewport(int width, int height) const {
    const glm::vec4 r = glm::clamp(viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    const int x0 = static_cast<int>(std::lround(r.x * static_cast<float>(width)));
    const int y0 = static_cast<int>(std::lround(r.y * static_cast<float>(height)));
    const int x1 = static_cast<int>(std::lround(std::min(r.x + r.z, 1.0f) * static_cast<float>(width)));
    const int y1 = static_cast<int>(std::lround(std::min(r.y + r.w, 1.0f) * static_cast<float>(height)));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

}  // namespace engine
