#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr int kMaxContactIterations = 32;

// Closest points of segments p1-q1 and p2-q2 (either may be a point). The
// parallel case picks one valid pair.
void ClosestOnSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                       glm::vec3& c1, glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        s = t = 0.0f;
    } else if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Near-parallel segments: any s works; 0 keeps the result stable.
            s = denom > 1e-7f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Closest points of the segment a + u*d (u in [0, 1]) and the box [-h, h], both
// in the box's frame. The squared distance along the segment is a sum of
// per-axis terms that are each zero inside the slab and quadratic outside, so
// between the points where the segment crosses a slab face it is one
// quadratic: minimise it exactly on each such piece.
void ClosestOnSegmentBox(const glm::vec3& a, const glm::vec3& d, const glm::vec3& h, glm::vec3& onSegment,
                         glm::vec3& onBox) {
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) continue;
        for (float side : {-1.0f, 1.0f}) {
            const float u = (side * h[i] - a[i]) / d[i];
            if (u > 0.0f && u < 1.0f) cuts[n++] = u;
        }
    }
    cuts[n++] = 1.0f;
    // At most 8 cuts: an insertion sort (std::sort here trips a false -Warray-bounds in g++ 12).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);

    float best = INFINITY;
    for (int k = 0; k + 1 < n; ++k) {
        const float u0 = cuts[k], u1 = cuts[k + 1];
        const float um = 0.5f * (u0 + u1);
        float qa = 0.0f, qb = 0.0f;  // f(u) = qa u^2 + 2 qb u + const on this piece
        for (int i = 0; i < 3; ++i) {
            const float x = a[i] + um * d[i];
            float face;
            if (x > h[i])
                face = h[i];
            else if (x < -h[i])
                face = -h[i];
            else
                continue;
            qa += d[i] * d[i];
            qb += d[i] * (a[i] - face);
        }
        const float u = qa > 0.0f ? std::clamp(-qb / qa, u0, u1) : u0;
        const glm::vec3 p = a + u * d;
        const glm::vec3 q = glm::clamp(p, -h, h);
        const glm::vec3 gap = p - q;
        const float dist2 = glm::dot(gap, gap);
        if (dist2 < best) {
            best = dist2;
            onSegment = p;
            onBox = q;
        }
    }
}

// Box a moving by t * motion (t in [0, 1]) against box b at rest, by separating
// axes: along every candidate axis the projections overlap during one interval
// of t; the boxes touch when all intervals share a moment. With no motion this
// is the plain overlap test.
bool BoxesTouchDuring(const WorldShape& a, const WorldShape& b, const glm::vec3& motion) {
    const glm::vec3 between = b.Center() - a.Center();
    float enter = 0.0f, exit = 1.0f;
    auto along = [&](glm::vec3 axis) {
        const float len = glm::length(axis);
        if (len < 1e-5f) return true;  // parallel edges: the face axes decide
        axis /= len;
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i) {
            reach += std::abs(glm::dot(axis, a.Axes()[i])) * a.HalfExtents()[i];
            reach += std::abs(glm::dot(axis, b.Axes()[i])) * b.HalfExtents()[i];
        }
        reach += WorldShape::kContactBand;
        const float s = glm::dot(axis, between);
        const float v = glm::dot(axis, motion);
        // Overlap along this axis while |s - v t| <= reach.
        if (std::abs(v) < 1e-12f) return std::abs(s) <= reach;
        float t0 = (s - reach) / v, t1 = (s + reach) / v;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        return enter <= exit;
    };
    for (int i = 0; i < 3; ++i)
        if (!along(a.Axes()[i]) || !along(b.Axes()[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!along(glm::cross(a.Axes()[i], b.Axes()[j]))) return false;
    return true;
}

bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float k = glm::dot(m, m) - r * r;
    if (k > 0.0f && b > 0.0f) return false;
    const float disc = b * b - k;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return true;
}

}  // namespace

WorldShape WorldShape::Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
    WorldShape s;
    s.kind_ = Kind::Box;
    s.center_ = center;
    s.axes_ = glm::mat3_cast(glm::normalize(rotation));
    s.half_ = glm::abs(halfExtents);
    return s;
}

WorldShape WorldShape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
    WorldShape s;
    s.kind_ = Kind::Capsule;
    s.a_ = a;
    s.b_ = b;
    s.radius_ = std::abs(radius);
    return s;
}

Aabb WorldShape::Bounds() const {
    if (IsBox()) {
        glm::vec3 ext(0.0f);
        for (int j = 0; j < 3; ++j)
            ext += glm::abs(axes_[j]) * half_[j];
        return {center_ - ext, center_ + ext};
    }
    const glm::vec3 r(radius_);
    return {glm::min(a_, b_) - r, glm::max(a_, b_) + r};
}

WorldShape WorldShape::Translated(const glm::vec3& d) const {
    WorldShape s = *this;
    s.center_ += d;
    s.a_ += d;
    s.b_ += d;
    return s;
}

bool WorldShape::Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
                         glm::vec3& normal) const {
    if (IsBox()) {
        const glm::mat3 toLocal = glm::transpose(axes_);
        const glm::vec3 o = toLocal * (origin - center_);
        const glm::vec3 d = toLocal * dir;
        float t0 = -INFINITY, t1 = INFINITY;
        int enterAxis = -1;
        float enterSign = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-12f) {
                if (std::abs(o[i]) > half_[i]) return false;
                continue;
            }
            float a = (-half_[i] - o[i]) / d[i];
            float b = (half_[i] - o[i]) / d[i];
            // Entering through the face that faces the ray: -x when moving along +x.
            float sign = d[i] > 0.0f ? -1.0f : 1.0f;
            if (a > b) std::swap(a, b);
            if (a > t0) {
                t0 = a;
                enterAxis = i;
                enterSign = sign;
            }
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        if (enterAxis < 0 || t0 < 0.0f || t0 > maxDistance) return false;  // inside, or too far
        distance = t0;
        normal = axes_[enterAxis] * enterSign;
        return true;
    }

    // Capsule: starting inside reports nothing; otherwise the nearest of the side
    // and the two end spheres.
    const glm::vec3 axis = b_ - a_;
    const float len2 = glm::dot(axis, axis);
    {
        const float u = len2 > 0.0f ? std::clamp(glm::dot(origin - a_, axis) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 c = a_ + axis * u;
        if (glm::dot(origin - c, origin - c) <= radius_ * radius_) return false;
    }
    float best = INFINITY;
    float t;
    if (RaySphere(origin, dir, a_, radius_, t) && t >= 0.0f) best = std::min(best, t);
    if (len2 > 0.0f && RaySphere(origin, dir, b_, radius_, t) && t >= 0.0f) best = std::min(best, t);
    if (len2 > 0.0f) {
        const glm::vec3 u = axis / std::sqrt(len2);
        const glm::vec3 m = origin - a_;
        const glm::vec3 dp = dir - u * glm::dot(dir, u);
        const glm::vec3 mp = m - u * glm::dot(m, u);
        const float qa = glm::dot(dp, dp);
        if (qa > 1e-12f) {
            const float qb = glm::dot(mp, dp);
            const float qc = glm::dot(mp, mp) - radius_ * radius_;
            const float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                t = (-qb - std::sqrt(disc)) / qa;
                const float along = glm::dot(m + dir * t, u);
                if (t >= 0.0f && along >= 0.0f && along * along <= len2) best = std::min(best, t);
            }
        }
    }
    if (!(best <= maxDistance)) return false;
    distance = best;
    const glm::vec3 p = origin + dir * best;
    const float u = len2 > 0.0f ? std::clamp(glm::dot(p - a_, axis) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 out = p - (a_ + axis * u);
    const float outLen = glm::length(out);
    normal = outLen > 0.0f ? out / outLen : -dir;
    return true;
}

bool WorldShape::CoreDistance(const WorldShape& other, Separation& out) const {
    if (IsBox() && other.IsBox()) return false;
    if (IsBox()) {
        if (!other.CoreDistance(*this, out)) return false;
        std::swap(out.pointSelf, out.pointOther);
        out.normal = -out.normal;
        return true;
    }
    if (other.IsBox()) {
        const glm::mat3 toLocal = glm::transpose(other.axes_);
        const glm::vec3 a = toLocal * (a_ - other.center_);
        const glm::vec3 d = toLocal * (b_ - a_);
        glm::vec3 onSegment = a, onBox = glm::clamp(a, -other.half_, other.half_);
        ClosestOnSegmentBox(a, d, other.half_, onSegment, onBox);
        out.pointSelf = other.center_ + other.axes_ * onSegment;
        out.pointOther = other.center_ + other.axes_ * onBox;
        const glm::vec3 gap = other.axes_ * (onSegment - onBox);  // rotate the local gap: no cancellation
        out.distance = glm::length(gap);
        out.normal = out.distance > 0.0f ? gap / out.distance : glm::vec3(0.0f);
        return true;
    }
    ClosestOnSegments(a_, b_, other.a_, other.b_, out.pointSelf, out.pointOther);
    const glm::vec3 gap = out.pointSelf - out.pointOther;
    out.distance = glm::length(gap);
    out.normal = out.distance > 0.0f ? gap / out.distance : glm::vec3(0.0f);
    return true;
}

bool WorldShape::Overlaps(const WorldShape& other) const {
    if (IsBox() && other.IsBox()) return BoxesTouchDuring(*this, other, glm::vec3(0.0f));
    Separation sep;
    CoreDistance(other, sep);
    return sep.distance - radius_ - other.radius_ <= kContactBand;
}

bool WorldShape::FirstContact(const WorldShape& other, const glm::vec3& motion, float& t,
                              glm::vec3& normal) const {
    if (IsBox() && other.IsBox()) return false;
    // Work near this shape, so that far from the world origin the small gaps keep their precision.
    const glm::vec3 origin = Center();
    const WorldShape self = Translated(-origin);
    const WorldShape them = other.Translated(-origin);
    const float reach = radius_ + other.radius_;
    // Moving in at less than this (per whole motion) is sliding along, not into.
    const float slopeFloor = -1e-5f * glm::length(motion);
    // The gap is convex in t (the distance of a moving convex shape to a fixed
    // one), so Newton steps from t = 0 never pass its first zero: each step
    // lands short of the contact, and a gap that stops shrinking never closes.
    float at = 0.0f;
    Separation sep;
    for (int i = 0; i < kMaxContactIterations; ++i) {
        self.Translated(motion * at).CoreDistance(them, sep);
        const float gap = sep.distance - reach;
        const float slope = glm::dot(motion, sep.normal);
        if (slope >= slopeFloor) return false;  // parting, sliding along, or cores inside each other
        if (gap <= kContactBand) break;
        if (at == 1.0f) return false;
        // Past the end: the end itself may still be within touching distance.
        at = std::min(1.0f, at + (gap - kContactGap) / -slope);
    }
    t = at;
    normal = sep.normal;
    return true;
}

bool WorldShape::TouchesDuring(const WorldShape& other, const glm::vec3& motion) const {
    if (IsBox() && other.IsBox()) return BoxesTouchDuring(*this, other, motion);
    const glm::vec3 origin = Center();
    const WorldShape self = Translated(-origin);
    const WorldShape them = other.Translated(-origin);
    const float reach = radius_ + other.radius_;
    const float slopeFloor = -1e-5f * glm::length(motion);
    float at = 0.0f;
    Separation sep;
    for (int i = 0; i < kMaxContactIterations; ++i) {
        self.Translated(motion * at).CoreDistance(them, sep);
        const float gap = sep.distance - reach;
        if (gap <= kContactBand) return true;
        const float slope = glm::dot(motion, sep.normal);
        if (slope >= slopeFloor || at == 1.0f) return false;
        at = std::min(1.0f, at + gap / -slope);
    }
    return false;
}

}  // namespace engine
