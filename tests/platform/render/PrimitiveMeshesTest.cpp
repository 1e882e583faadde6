// The CPU shape generators: every primitive is well formed, faces outward, is
// closed where a solid should be, and has the size the scenes are written for.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/render/MeshData.h"
#include "platform/render/PrimitiveMeshes.h"

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// Signed volume by the divergence theorem: positive when triangles face outward.
double SignedVolume(const MeshData& m) {
    double v = 0.0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::dvec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                         c = m.positions[m.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Welds vertices that share a position (uv seams split them) and counts, for
// every directed edge, how often it appears. A closed, consistently wound
// surface uses each edge exactly once in each direction.
std::string ClosedSurfaceProblem(const MeshData& m) {
    std::vector<uint32_t> weld(m.positions.size());
    std::vector<glm::vec3> unique;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        size_t k = 0;
        while (k < unique.size() && glm::distance(unique[k], m.positions[i]) > 1e-5f)
            ++k;
        if (k == unique.size()) unique.push_back(m.positions[i]);
        weld[i] = static_cast<uint32_t>(k);
    }
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = weld[m.indices[t + e]], b = weld[m.indices[t + (e + 1) % 3]];
            if (a == b) return "degenerate triangle " + std::to_string(t / 3);
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        if (count != 1) return "edge used " + std::to_string(count) + " times in one direction";
        if (!edges.contains({edge.second, edge.first})) return "open edge (hole or flipped neighbour)";
    }
    return "";
}

struct ShapeCase {
    PrimitiveType type;
    bool lowDetail;
    bool closed;
    double volume;  // of the ideal shape; the mesh is a polyhedron inside it
    double volumeTolerance;
    glm::vec3 boundsMin, boundsMax;
};

class PrimitiveShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapeTest, IsWellFormedFacesOutwardAndHasItsSize) {
    const ShapeCase& c = GetParam();
    const MeshData m = c.lowDetail ? PrimitiveMeshes::BuildLowDetail(c.type) : PrimitiveMeshes::Build(c.type);

    std::string error;
    ASSERT_TRUE(m.Validate(&error)) << error;
    ASSERT_GT(m.TriangleCount(), 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());

    for (const glm::vec3& n : m.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const glm::vec2& uv : m.uvs) {
        ASSERT_GE(uv.x, -1e-5f);
        ASSERT_LE(uv.x, 1.0f + 1e-5f);
        ASSERT_GE(uv.y, -1e-5f);
        ASSERT_LE(uv.y, 1.0f + 1e-5f);
    }
    // Each triangle's winding agrees with the normals of its corners, and no
    // triangle is degenerate (their normals would be meaningless).
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], cc = m.indices[t + 2];
        const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[cc] - m.positions[a]);
        ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t / 3;
        const glm::vec3 avg = m.normals[a] + m.normals[b] + m.normals[cc];
        ASSERT_GT(glm::dot(face, avg), 0.0f) << "triangle " << t / 3 << " winds against its normals";
    }

    const MeshBounds b = m.Bounds();
    EXPECT_NEAR(b.min.x, c.boundsMin.x, 1e-4f);
    EXPECT_NEAR(b.min.y, c.boundsMin.y, 1e-4f);
    EXPECT_NEAR(b.min.z, c.boundsMin.z, 1e-4f);
    EXPECT_NEAR(b.max.x, c.boundsMax.x, 1e-4f);
    EXPECT_NEAR(b.max.y, c.boundsMax.y, 1e-4f);
    EXPECT_NEAR(b.max.z, c.boundsMax.z, 1e-4f);

    if (c.closed) {
        EXPECT_EQ(ClosedSurfaceProblem(m), "");
        const double v = SignedVolume(m);
        EXPECT_LE(v, c.volume * (1.0 + 1e-5));  // inscribed: never more than the ideal shape
        EXPECT_NEAR(v, c.volume, c.volume * c.volumeTolerance);
    }
}

// Default sizes are those of a game engine's primitives. Curved shapes are
// polyhedra inscribed in the ideal surface, so their volume falls short of it by
// a few percent at full detail and more for the low-detail stand-ins.
constexpr double kSphereVolume = 4.0 / 3.0 * kPi * 0.125;
constexpr double kCylinderVolume = kPi * 0.25 * 2.0;
constexpr double kCapsuleVolume = kPi * 0.25 * 1.0 + kSphereVolume;
constexpr double kConeVolume = kPi * 0.25 * 1.0 / 3.0;
constexpr double kTorusVolume = 2.0 * kPi * kPi * 0.4 * 0.01;
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShapeTest,
    ::testing::Values(
        ShapeCase{PrimitiveType::Cube, false, true, 1.0, 1e-5, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ShapeCase{PrimitiveType::Sphere,
                  false,
                  true,
                  kSphereVolume,
                  0.06,
                  {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f}},
        ShapeCase{
            PrimitiveType::Cylinder, false, true, kCylinderVolume, 0.03, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{
            PrimitiveType::Capsule, false, true, kCapsuleVolume, 0.06, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{
            PrimitiveType::Cone, false, true, kConeVolume, 0.03, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ShapeCase{
            PrimitiveType::Torus, false, true, kTorusVolume, 0.12, {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}},
        ShapeCase{PrimitiveType::Plane, false, false, 0, 0, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        ShapeCase{PrimitiveType::Quad, false, false, 0, 0, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
        // Low-detail stand-ins keep the size (bounds) of the full shape.
        ShapeCase{
            PrimitiveType::Sphere, true, true, kSphereVolume, 0.3, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ShapeCase{
            PrimitiveType::Cylinder, true, true, kCylinderVolume, 0.12, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{
            PrimitiveType::Capsule, true, true, kCapsuleVolume, 0.3, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{
            PrimitiveType::Cone, true, true, kConeVolume, 0.12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ShapeCase{
            PrimitiveType::Torus, true, true, kTorusVolume, 0.4, {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        return std::string(PrimitiveMeshes::Name(info.param.type)) +
               (info.param.lowDetail ? "LowDetail" : "");
    });

TEST(PrimitiveMeshesTest, OnlyShapesWithDetailToDropHaveALowDetailMesh) {
    for (PrimitiveType t : {PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad})
        EXPECT_TRUE(PrimitiveMeshes::BuildLowDetail(t).positions.empty()) << PrimitiveMeshes::Name(t);
    for (PrimitiveType t : {PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule,
                            PrimitiveType::Cone, PrimitiveType::Torus})
        EXPECT_LE(PrimitiveMeshes::BuildLowDetail(t).TriangleCount() * 2,
                  PrimitiveMeshes::Build(t).TriangleCount())
            << PrimitiveMeshes::Name(t);
}

// The flat shapes face where the scenes expect: the ground plane up, the quad
// towards a camera looking along +z; and the plane is subdivided so the world
// bend has vertices to move.
TEST(PrimitiveMeshesTest, FlatShapesFaceTheirWayAndThePlaneIsAGrid) {
    const MeshData plane = PrimitiveMeshes::Plane(10.0f, 200.0f, 4, 100);
    EXPECT_EQ(plane.VertexCount(), 5u * 101u);
    EXPECT_EQ(plane.TriangleCount(), 2u * 4u * 100u);
    for (size_t t = 0; t < plane.indices.size(); t += 3) {
        const glm::vec3 a = plane.positions[plane.indices[t]], b = plane.positions[plane.indices[t + 1]],
                        c = plane.positions[plane.indices[t + 2]];
        ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f);
        // Quads of 2.5 x 2 units: no long sliver that would bend as a straight line.
        ASSERT_LE(glm::distance(a, b), std::sqrt(2.5f * 2.5f + 2.0f * 2.0f) + 1e-4f);
    }
    const MeshData quad = PrimitiveMeshes::Quad();
    for (size_t t = 0; t < quad.indices.size(); t += 3) {
        const glm::vec3 a = quad.positions[quad.indices[t]], b = quad.positions[quad.indices[t + 1]],
                        c = quad.positions[quad.indices[t + 2]];
        EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f);
    }
    // The texture's u runs along +x on the quad, so pictures are not mirrored.
    for (size_t i = 0; i < quad.VertexCount(); ++i)
        EXPECT_EQ(quad.uvs[i].x > 0.5f, quad.positions[i].x > 0.0f);
}

TEST(PrimitiveMeshesTest, ParametersChangeSizeAndDetail) {
    const MeshData coarse = PrimitiveMeshes::Sphere(2.0f, 8, 6);
    const MeshData fine = PrimitiveMeshes::Sphere(2.0f, 48, 32);
    EXPECT_LT(coarse.TriangleCount(), fine.TriangleCount());
    EXPECT_NEAR(coarse.Bounds().max.y, 2.0f, 1e-5f);
    // Finer tessellation approaches the true volume from below.
    const double ideal = 4.0 / 3.0 * kPi * 8.0;
    EXPECT_LT(SignedVolume(coarse), SignedVolume(fine));
    EXPECT_LT(SignedVolume(fine), ideal);
    EXPECT_NEAR(SignedVolume(fine), ideal, ideal * 0.01);
    // A capsule no taller than its width is a sphere.
    EXPECT_EQ(ClosedSurfaceProblem(PrimitiveMeshes::Capsule(0.5f, 0.5f, 12, 4)), "");
}

TEST(MeshDataTest, ValidateNamesTheInconsistency) {
    MeshData m = PrimitiveMeshes::Quad();
    std::string error;
    ASSERT_TRUE(m.Validate(&error));

    struct Case {
        const char* what;
        void (*breakIt)(MeshData&);
    };
    const Case cases[] = {
        {"normal", [](MeshData& d) { d.normals.pop_back(); }},
        {"uv", [](MeshData& d) { d.uvs.push_back({}); }},
        {"colour", [](MeshData& d) { d.colors.resize(1); }},
        {"multiple of 3", [](MeshData& d) { d.indices.pop_back(); }},
        {"out of range", [](MeshData& d) { d.indices[1] = 4; }},
    };
    for (const Case& c : cases) {
        MeshData broken = m;
        c.breakIt(broken);
        EXPECT_FALSE(broken.Validate(&error)) << c.what;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
    // Absent optional arrays are fine.
    m.uvs.clear();
    m.colors.clear();
    EXPECT_TRUE(m.Validate());
}

TEST(MeshDataTest, RecalculatedNormalsFollowTheWinding) {
    MeshData m = PrimitiveMeshes::Sphere(1.0f, 16, 12);
    const std::vector<glm::vec3> original = m.normals;
    m.RecalculateNormals();
    ASSERT_EQ(m.normals.size(), original.size());
    std::vector<bool> used(original.size(), false);
    for (uint32_t i : m.indices)
        used[i] = true;
    for (size_t i = 0; i < original.size(); ++i) {
        if (!used[i]) continue;  // a pole's spare uv copy: no face, no normal to derive
        EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
        // Smooth normals of a sphere point out from the centre (poles included).
        EXPECT_GT(glm::dot(m.normals[i], original[i]), 0.95f) << i;
    }
}

}  // namespace
}  // namespace engine
