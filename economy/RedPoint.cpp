/*
 * Scales the node each frame by a looping, piecewise linear curve; an empty curve counts as a
 * constant 1, and one without a time span holds its first value.
 */
#include "economy/RedPoint.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"

float RedPoint::Evaluate(double t) const {
    if (curve.empty()) return 1.0f;
    if (curve.size() == 1) return curve.front().y;
    const double start = curve.front().x;
    const double span = curve.back().x - start;
    if (!(span > 0.0)) return curve.front().y;
    // fmod keeps the sign of its first argument, so times before the first key are shifted up by
    // one span. With the default keys, t = 1.0 wraps to 0.2, halfway from 1.5 to 1.9, giving 1.7
    // and a scale of 1.02.
    double local = std::fmod(t - start, span);
    if (local < 0.0) local += span;
    local += start;
    for (size_t i = 1; i < curve.size(); ++i) {
        const glm::vec2 a = curve[i - 1], b = curve[i];
        if (local > b.x) continue;
        const double width = b.x - a.x;
        const double k = width > 0.0 ? (local - a.x) / width : 1.0;
        return static_cast<float>(a.y + (b.y - a.y) * k);
    }
    return curve.back().y;
}

void RedPoint::Update() {
    const float s = 0.6f * Evaluate(engine::Time::TimeSinceStart());
    GetNode()->SetLocalScale(glm::vec3(s));
}
