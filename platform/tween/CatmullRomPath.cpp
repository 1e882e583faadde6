/*
 * Turns a list of points into two parallel arrays, the sampled positions and the distance
 * travelled up to each, and looks up positions by distance. Build fills both arrays from Evaluate
 * and the given points; PointAt then searches the distances and blends the two samples around the
 * target. Before the first Build, PointAt answers with the origin.
 */
#include "platform/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {

// At t = 0 the terms leave p1 and at t = 1 they sum to p2. The slope at p1 is (p2 - p0) / 2, so
// adjoining segments meet without a kink.
glm::vec3 CatmullRomPath::Evaluate(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                   const glm::vec3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

void CatmullRomPath::Build(std::span<const glm::vec3> points, int samplesPerSegment) {
    samples_.clear();
    lengths_.clear();
    if (points.empty()) {
        samples_.push_back(glm::vec3(0.0f));
        lengths_.push_back(0.0f);
        return;
    }
    const int steps = std::max(1, samplesPerSegment);
    const size_t n = points.size();
    // Three points with 10 steps give 2 * 10 + 1 = 21 samples.
    samples_.reserve((n - 1) * static_cast<size_t>(steps) + 1);
    samples_.push_back(points[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
        // Phantom neighbours past the ends mirror the first and last segments.
        const glm::vec3 p0 = i == 0 ? 2.0f * points[0] - points[1] : points[i - 1];
        const glm::vec3 p3 = i + 2 < n ? points[i + 2] : 2.0f * points[n - 1] - points[n - 2];
        for (int k = 1; k < steps; ++k)
            samples_.push_back(Evaluate(p0, points[i], points[i + 1], p3, static_cast<float>(k) / steps));
        samples_.push_back(points[i + 1]);  // exact, not evaluated: the path goes through every point
    }
    lengths_.reserve(samples_.size());
    float total = 0.0f;
    lengths_.push_back(0.0f);
    for (size_t i = 1; i < samples_.size(); ++i) {
        total += glm::length(samples_[i] - samples_[i - 1]);
        lengths_.push_back(total);
    }
}

glm::vec3 CatmullRomPath::PointAt(float s) const {
    if (samples_.empty()) return glm::vec3(0.0f);
    const float total = Length();
    if (s <= 0.0f || total <= 0.0f) return samples_.front();
    if (s >= 1.0f) return samples_.back();
    // With lengths 0, 1, 4 and s = 0.5, d is 2, so hi is 2, the piece is 3 long and f is 1/3.
    const float d = s * total;
    // The first sample at or beyond d; the point lies on the piece that ends there.
    const size_t hi =
        static_cast<size_t>(std::lower_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin());
    if (hi == 0) return samples_.front();
    if (hi >= samples_.size()) return samples_.back();
    const float piece = lengths_[hi] - lengths_[hi - 1];
    const float f = piece > 0.0f ? (d - lengths_[hi - 1]) / piece : 1.0f;
    return glm::mix(samples_[hi - 1], samples_[hi], f);
}

}  // namespace engine
