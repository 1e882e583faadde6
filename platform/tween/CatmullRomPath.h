#pragma once
// CatmullRomPath: a smooth curve through a list of points, sampled into a
// polyline so that a tween can move along it at constant speed. The curve is the
// uniform Catmull-Rom spline; its two ends get mirrored phantom points, so it
// starts at the first point heading for the second and ends at the last. Each
// segment between two points is cut into `samplesPerSegment` straight pieces;
// every given point is a sample, so the path passes exactly through all of them.
// Owned by the tween that moves along it; Build reuses the buffers.
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {

class CatmullRomPath {
  public:
    // Samples the curve through `points`; fewer than two points make a path that
    // stays on the one point (or at the origin when there is none).
    void Build(std::span<const glm::vec3> points, int samplesPerSegment);

    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    size_t SampleCount() const { return samples_.size(); }
    const glm::vec3& Sample(size_t i) const { return samples_[i]; }

    // The point at fraction `s` of the path's length (clamped to [0, 1]).
    glm::vec3 PointAt(float s) const;

    // The spline between p1 and p2 at parameter t in [0, 1], with p0 and p3 as
    // the neighbours.
    static glm::vec3 Evaluate(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                              const glm::vec3& p3, float t);

  private:
    std::vector<glm::vec3> samples_;
    std::vector<float> lengths_;  // distance along the polyline to each sample
};

}  // namespace engine
