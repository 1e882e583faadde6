// Image geometry: fill amounts for horizontal, vertical and radial fills from
// every origin, nine-slicing with borders that shrink, preserved aspect,
// native size, and the colour a vertex gets through tints and canvas groups.
#include <cmath>
#include <memory>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Outline.h"
#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

std::shared_ptr<Sprite> MakeSprite(int w, int h, glm::vec4 border = glm::vec4(0.0f)) {
    auto s = std::make_shared<Sprite>();
    s->width = w;
    s->height = h;
    s->pixels.assign(static_cast<size_t>(w * h * 4), 255);
    s->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    s->border = border;
    return s;
}

// The area the mesh covers: each quad is a convex outline.
float MeshArea(const UIMesh& mesh) {
    float area = 0.0f;
    for (size_t q = 0; q + 3 < mesh.vertices.size(); q += 4) {
        float twice = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 a = mesh.vertices[q + k].position, b = mesh.vertices[q + (k + 1) % 4].position;
            twice += a.x * b.y - b.x * a.y;
        }
        area += std::abs(twice) * 0.5f;
    }
    return area;
}

RectF MeshBounds(const UIMesh& mesh) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UIVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return RectF::FromMinMax(lo, hi);
}

class ImageMeshTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        // 200 x 100 centred on the screen: x 440..640, y 910..1010.
        node = MakeBox(canvas, "Image", {0, 0}, {200, 100});
        image = node->GetComponent<Image>();
    }
    const UIMesh& Mesh() {
        ui.Prepare();
        return image->Mesh();
    }
    Node* canvas = nullptr;
    Node* node = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageMeshTest, LinearFillsCoverTheirShareFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        glm::vec2 lo, hi;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {440, 910}, {490, 1010}},
        {FillMethod::Horizontal, 1, 0.25f, {590, 910}, {640, 1010}},
        {FillMethod::Horizontal, 0, 1.0f, {440, 910}, {640, 1010}},
        {FillMethod::Vertical, 0, 0.3f, {440, 910}, {640, 940}},
        {FillMethod::Vertical, 1, 0.3f, {440, 980}, {640, 1010}},
    };
    image->SetSprite(MakeSprite(64, 64));
    image->SetType(ImageType::Filled);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        const UIMesh& m = Mesh();
        EXPECT_NEAR(MeshArea(m), c.amount * 200 * 100, 0.5f);
        const RectF b = MeshBounds(m);
        EXPECT_NEAR(b.min.x, c.lo.x, 1e-3f);
        EXPECT_NEAR(b.min.y, c.lo.y, 1e-3f);
        EXPECT_NEAR(b.Max().x, c.hi.x, 1e-3f);
        EXPECT_NEAR(b.Max().y, c.hi.y, 1e-3f);
    }
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(Mesh().Empty());
    image->SetFillAmount(7.0f);  // clamped
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
}

TEST_F(ImageMeshTest, RadialFillSweepsItsShareFromTheOriginInTheChosenDirection) {
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Radial360);
    // The amount is a share of the turn, like a clock hand: the area swept in
    // the rectangle's square-mapped space is that of the angle, octant by octant
    // (from an axis the swept triangle grows with tan, from a diagonal it shrinks).
    auto expectedArea = [](float amount) {
        const float sweep = 360.0f * amount;
        const int full = static_cast<int>(sweep / 45.0f);
        const float rest = (sweep - 45.0f * static_cast<float>(full)) * 3.14159265f / 180.0f;
        const float partial =
            full % 2 == 0 ? 0.5f * std::tan(rest) : 0.5f - 0.5f * std::tan(0.78539816f - rest);
        return (0.5f * static_cast<float>(full) + partial) / 4.0f * 200 * 100;  // the square [-1, 1]^2 is 4
    };
    for (float amount : {0.1f, 0.125f, 0.25f, 0.3f, 0.5f, 0.6f, 0.75f, 0.99f, 1.0f}) {
        SCOPED_TRACE(amount);
        image->SetFillAmount(amount);
        EXPECT_NEAR(MeshArea(Mesh()), expectedArea(amount), 1.0f);
    }
    EXPECT_NEAR(expectedArea(0.25f), 5000.0f, 0.01f);
    // Direction: a quarter from each origin lands in one quadrant around the centre (540, 960).
    struct Case {
        int origin;
        bool clockwise;
        glm::vec2 quadrant;  // signs of x and y from the centre
    };
    const Case cases[] = {
        {0, true, {-1, -1}}, {0, false, {1, -1}}, {1, true, {1, -1}},
        {2, true, {1, 1}},   {3, true, {-1, 1}},  {3, false, {-1, -1}},
    };
    image->SetFillAmount(0.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "origin " << c.origin << (c.clockwise ? " clockwise" : " anticlockwise"));
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        const RectF b = MeshBounds(Mesh());
        const glm::vec2 mid = b.Center() - glm::vec2(540, 960);
        EXPECT_GT(mid.x * c.quadrant.x, 0.0f);
        EXPECT_GT(mid.y * c.quadrant.y, 0.0f);
        EXPECT_NEAR(b.size.x, 100, 1e-3f);
        EXPECT_NEAR(b.size.y, 50, 1e-3f);
    }
}

TEST_F(ImageMeshTest, SlicedKeepsBordersAndShrinksThemWhenTheRectIsTooSmall) {
    image->SetSprite(MakeSprite(30, 30, {10, 10, 10, 10}));
    image->SetType(ImageType::Sliced);
    const UIMesh& m = Mesh();
    ASSERT_EQ(m.vertices.size(), 9u * 4);
    // Bottom-left corner quad: 10 x 10 at the rectangle's corner, the sprite's corner uvs.
    EXPECT_EQ(m.vertices[0].position, glm::vec2(440, 910));
    EXPECT_EQ(m.vertices[2].position, glm::vec2(450, 920));
    EXPECT_NEAR(m.vertices[2].uv.x, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(m.vertices[0].uv.y, 1.0f, 1e-6f);  // v counts from the image's top row
    EXPECT_NEAR(MeshArea(m), 200 * 100, 0.5f);

    image->SetFillCenter(false);
    EXPECT_NEAR(MeshArea(Mesh()), 200 * 100 - 180 * 80, 0.5f);

    // 12 x 12 holds borders of 6.
    image->SetFillCenter(true);
    RectTransform::Of(node)->SetSizeDelta({12, 12});
    const UIMesh& small = Mesh();
    EXPECT_EQ(small.vertices[2].position - small.vertices[0].position, glm::vec2(6, 6));
}

TEST_F(ImageMeshTest, PreserveAspectAndNativeSize) {
    image->SetSprite(MakeSprite(50, 100));
    image->SetPreserveAspect(true);
    const RectF b = MeshBounds(Mesh());
    EXPECT_NEAR(b.size.x, 50, 1e-3f);  // 1:2 in a 200 x 100 rectangle
    EXPECT_NEAR(b.size.y, 100, 1e-3f);
    EXPECT_NEAR(b.Center().x, 540, 1e-3f);

    auto sprite = MakeSprite(64, 32);
    sprite->pixelsPerUnit = 50;  // two units per pixel
    image->SetSprite(sprite);
    image->SetNativeSize();
    EXPECT_EQ(RectTransform::Of(node)->SizeDelta(), glm::vec2(128, 64));
}

TEST_F(ImageMeshTest, VertexColourCombinesColourTintGroupsAndEffects) {
    image->SetColor({1.0f, 0.5f, 1.0f, 1.0f});
    image->SetTint({0.5f, 1.0f, 1.0f, 1.0f});
    auto* outer = canvas->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    Node* inner = MakeRect(canvas, "Inner", {0, 0}, {1, 1}, {}, {});
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    node->SetParent(inner, false);
    const UIMesh m = Mesh();  // a copy: the image rebuilds its own below
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0].color, glm::u8vec4(128, 128, 255, 64));

    // An outline draws four copies under the image, in its colour with the image's alpha.
    auto* outline = node->AddComponent<Outline>();
    outline->SetEffectColor({0, 0, 0, 1});
    outline->SetEffectDistance({2, 3});
    const UIMesh& outlined = Mesh();
    ASSERT_EQ(outlined.vertices.size(), 5u * 4);
    EXPECT_EQ(outlined.vertices[0].color, glm::u8vec4(0, 0, 0, 64));
    EXPECT_EQ(outlined.vertices[0].position, m.vertices[0].position + glm::vec2(2, 3));
    EXPECT_EQ(outlined.vertices[16].color, glm::u8vec4(128, 128, 255, 64));  // the image itself last
    // Fading the group rebuilds the mesh with the new alpha.
    outer->SetAlpha(1.0f);
    EXPECT_EQ(Mesh().vertices[16].color.a, 128);
}

}  // namespace
