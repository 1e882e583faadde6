#include "platform/render/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// One ring of a surface of revolution: radius and height of the profile point,
// the profile's outward normal in the (radius, y) plane, and the v coordinate.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadius;
    float normalY;
    float v;
};

bool SamePosition(const MeshData& m, uint32_t a, uint32_t b) {
    return m.positions[a] == m.positions[b];
}

// Adds a triangle unless two of its corners coincide (the rings at a pole or a
// cap centre collapse to one point; those triangles would have no area).
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    if (SamePosition(m, a, b) || SamePosition(m, b, c) || SamePosition(m, a, c)) return;
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Sweeps `profile` (listed from the top of the outside surface to its bottom)
// around y. With that order and x = r cos(phi), z = r sin(phi), the triangles
// below face outward. Angles are taken modulo `segments` so the seam's two
// vertex columns have bit-identical positions. `planarUv` maps uvs from x and z
// (for caps) instead of around the shape.
void AddRevolution(MeshData& m, int segments, const std::vector<ProfilePoint>& profile, bool planarUv = false,
                   float uvRadius = 1.0f) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const uint32_t rows = static_cast<uint32_t>(profile.size());
    for (int i = 0; i <= segments; ++i) {
        const float phi =
            glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
        const float c = std::cos(phi), s = std::sin(phi);
        for (const ProfilePoint& p : profile) {
            m.positions.emplace_back(p.radius * c, p.y, p.radius * s);
            m.normals.push_back(glm::normalize(glm::vec3(p.normalRadius * c, p.normalY, p.normalRadius * s)));
            if (planarUv)
                m.uvs.emplace_back(0.5f + 0.5f * p.radius * c / uvRadius,
                                   0.5f + 0.5f * p.radius * s / uvRadius);
            else
                m.uvs.emplace_back(static_cast<float>(i) / static_cast<float>(segments), p.v);
        }
    }
    for (int i = 0; i < segments; ++i) {
        for (uint32_t j = 0; j + 1 < rows; ++j) {
            const uint32_t a = base + static_cast<uint32_t>(i) * rows + j;
            const uint32_t b = a + rows;  // next column
            const uint32_t cc = b + 1;    // next column, next ring down
            const uint32_t d = a + 1;     // next ring down
            AddTriangle(m, a, b, cc);
            AddTriangle(m, a, cc, d);
        }
    }
}

// A flat rectangle of `cols` x `rows` quads facing `normal`. `up` is the texture's
// v axis; u runs along cross(normal, up), which is "to the right" for a viewer
// looking at the face from outside in the engine's (mirrored) view convention.
// Both axes are half extents.
void AddFace(MeshData& m, glm::vec3 center, glm::vec3 normal, glm::vec3 up, float halfU, float halfV,
             int cols, int rows) {
    const glm::vec3 u = glm::normalize(glm::cross(normal, up)) * halfU;
    const glm::vec3 v = glm::normalize(up) * halfV;
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            const float fu = static_cast<float>(i) / static_cast<float>(cols);
            const float fv = static_cast<float>(j) / static_cast<float>(rows);
            m.positions.push_back(center + u * (2.0f * fu - 1.0f) + v * (2.0f * fv - 1.0f));
            m.normals.push_back(normal);
            m.uvs.emplace_back(fu, fv);
        }
    }
    // cross(u, v) points along -normal, so the corners go a, c, b to face +normal.
    const uint32_t stride = static_cast<uint32_t>(cols) + 1;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const uint32_t a = base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
            const uint32_t b = a + 1, c = a + stride + 1, d = a + stride;
            m.indices.insert(m.indices.end(), {a, c, b, a, d, c});
        }
    }
}

}  // namespace

MeshData PrimitiveMeshes::Cube(float size) {
    MeshData m;
    const float h = size * 0.5f;
    struct Face {
        glm::vec3 normal, up;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}},   {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                          {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}};
    for (const Face& f : faces)
        AddFace(m, f.normal * h, f.normal, f.up, h, h, 1, 1);
    return m;
}

MeshData PrimitiveMeshes::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings; ++j) {
        const float theta = glm::pi<float>() * static_cast<float>(j) / static_cast<float>(rings);
        // The poles are set exactly so their collapsed triangles are recognised.
        const float sn = (j == 0 || j == rings) ? 0.0f : std::sin(theta);
        const float cs = j == 0 ? 1.0f : (j == rings ? -1.0f : std::cos(theta));
        profile.push_back(
            {radius * sn, radius * cs, sn, cs, 1.0f - static_cast<float>(j) / static_cast<float>(rings)});
    }
    MeshData m;
    AddRevolution(m, segments, profile);
    return m;
}

MeshData PrimitiveMeshes::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    MeshData m;
    AddRevolution(m, segments, {{0.0f, h, 0, 1, 0}, {radius, h, 0, 1, 0}}, true, radius);
    AddRevolution(m, segments, {{radius, h, 1, 0, 1}, {radius, -h, 1, 0, 0}});
    AddRevolution(m, segments, {{radius, -h, 0, -1, 0}, {0.0f, -h, 0, -1, 0}}, true, radius);
    return m;
}

MeshData PrimitiveMeshes::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    const float c = std::max(height * 0.5f - radius, 0.0f);  // hemisphere centres at +-c
    const float total = 2.0f * (c + radius);
    std::vector<ProfilePoint> profile;
    auto add = [&](float theta, float centerY, int poleMark) {
        const float sn = poleMark != 0 ? 0.0f : std::sin(theta);
        const float cs = poleMark > 0 ? 1.0f : (poleMark < 0 ? -1.0f : std::cos(theta));
        const float y = centerY + radius * cs;
        profile.push_back({radius * sn, y, sn, cs, (y + total * 0.5f) / total});
    };
    const float halfPi = glm::half_pi<float>();
    for (int j = 0; j <= capRings; ++j)
        add(halfPi * static_cast<float>(j) / static_cast<float>(capRings), c, j == 0 ? 1 : 0);
    for (int j = 0; j <= capRings; ++j)
        add(halfPi + halfPi * static_cast<float>(j) / static_cast<float>(capRings), -c,
            j == capRings ? -1 : 0);
    MeshData m;
    AddRevolution(m, segments, profile);
    return m;
}

MeshData PrimitiveMeshes::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // The side's outward normal is perpendicular to the slant (radius, -height).
    const float len = std::sqrt(height * height + radius * radius);
    const float nr = height / len, ny = radius / len;
    MeshData m;
    AddRevolution(m, segments, {{0.0f, h, nr, ny, 1}, {radius, -h, nr, ny, 0}});
    AddRevolution(m, segments, {{radius, -h, 0, -1, 0}, {0.0f, -h, 0, -1, 0}}, true, radius);
    return m;
}

MeshData PrimitiveMeshes::Plane(float width, float depth, int xDivisions, int zDivisions) {
    MeshData m;
    AddFace(m, glm::vec3(0.0f), {0, 1, 0}, {0, 0, 1}, width * 0.5f, depth * 0.5f, std::max(xDivisions, 1),
            std::max(zDivisions, 1));
    return m;
}

MeshData PrimitiveMeshes::Quad(float width, float height) {
    MeshData m;
    AddFace(m, glm::vec3(0.0f), {0, 0, -1}, {0, 1, 0}, width * 0.5f, height * 0.5f, 1, 1);
    return m;
}

MeshData PrimitiveMeshes::Torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    // The tube's cross-section walked from its top over the outer equator, the
    // bottom and the inner equator back to the top; taken modulo `sides` so the
    // first and last rings coincide exactly.
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= sides; ++j) {
        const float a = glm::half_pi<float>() -
                        glm::two_pi<float>() * static_cast<float>(j % sides) / static_cast<float>(sides);
        const float c = std::cos(a), s = std::sin(a);
        profile.push_back({majorRadius + minorRadius * c, minorRadius * s, c, s,
                           1.0f - static_cast<float>(j) / static_cast<float>(sides)});
    }
    MeshData m;
    AddRevolution(m, segments, profile);
    return m;
}

MeshData PrimitiveMeshes::Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cone:
            return Cone();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
        case PrimitiveType::Torus:
            return Torus();
        case PrimitiveType::Count:
            break;
    }
    return {};
}

MeshData PrimitiveMeshes::BuildLowDetail(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return Sphere(0.5f, 8, 6);
        case PrimitiveType::Cylinder:
            return Cylinder(0.5f, 2.0f, 8);
        case PrimitiveType::Capsule:
            return Capsule(0.5f, 2.0f, 8, 2);
        case PrimitiveType::Cone:
            return Cone(0.5f, 1.0f, 8);
        case PrimitiveType::Torus:
            return Torus(0.4f, 0.1f, 12, 4);  // a diamond tube keeps the extremes
        default:
            return {};
    }
}

const char* PrimitiveMeshes::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cone:
            return "Cone";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
        case PrimitiveType::Torus:
            return "Torus";
        case PrimitiveType::Count:
            break;
    }
    return "?";
}

}  // namespace engine
