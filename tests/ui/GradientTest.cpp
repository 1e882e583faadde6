// The gradient effects: an image's quad (and a sliced image's middle quads) cut
// at the gradient's keys and band edges with the exact colours there, each blend
// mode, the offset, a vertical gradient starting at the top, a shadow's copy and
// a text's outline keeping their colour, and a text's characters taking the band
// of their centre.
#include <algorithm>
#include <map>

#include "platform/ui/Outline.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFonts.h"
#include "tests/platform/ui/UIFixture.h"
#include "ui/ImageGradient.h"
#include "ui/TextGradient.h"

using namespace ui_test;

namespace {

// Builds an element on a canvas, gives it a gradient effect and reads back the finished mesh,
// comparing vertex counts, positions and 8-bit colours with values worked out by hand. Both
// fixtures set Override blending, so the expected colours are those of the gradient itself, and
// their Mesh() prepares the UI before handing out the mesh. Gradients are written with float
// colours from 0 to 1, while mesh colours run from 0 to 255, so 0.5 is expected as 128.
const glm::vec4 kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1);

// Each key is a position from 0 to 1 along the gradient and the colour there.
ColorGradient Gradient(std::initializer_list<GradientKey> keys) {
    return ColorGradient{std::vector<GradientKey>(keys)};
}

// The colour of the vertices of the mesh at screen x (y for a vertical check), from `first`.
std::map<float, glm::u8vec4> ColorsAlong(const UIMesh& mesh, bool byX, size_t first = 0) {
    // Keyed by the exact float coordinate, so at() throws, and the test fails, when no vertex lies
    // where a cut is expected.
    std::map<float, glm::u8vec4> out;
    for (size_t i = first; i < mesh.vertices.size(); ++i) {
        const UIVertex& v = mesh.vertices[i];
        // Vertices that share a coordinate overwrite each other and the last one wins. That is
        // fine for smooth gradients, but at a hard band edge one of the two colours would be lost,
        // so the band test reads the quads directly.
        out[byX ? v.position.x : v.position.y] = v.color;
    }
    return out;
}

class ImageGradientTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        // 200 x 100 centred on the screen: x 440..640, y 910..1010.
        node = MakeBox(MakeCanvas(), "Image", {0, 0}, {200, 100});
        image = node->GetComponent<Image>();
        gradient = node->AddComponent<ImageGradient>();
        // With Override the image's own colour does not tint the result, so tests can expect the
        // key colours exactly. The blend mode test sets its own modes.
        gradient->SetBlend(UIGradient::BlendMode::Override);
    }
    // Prepares the UI on each call so that settings changed since the last call reach the mesh.
    // Call it again after changing the gradient rather than reading on from an earlier result.
    const UIMesh& Mesh() {
        ui.Prepare();
        return image->Mesh();
    }
    Node* node = nullptr;
    Image* image = nullptr;
    ImageGradient* gradient = nullptr;
};

TEST_F(ImageGradientTest, AQuadIsCutAtEveryKeySoTheMiddleColourIsExact) {
    gradient->SetType(UIGradient::GradientType::Horizontal);
    gradient->SetGradient(Gradient({{0.0f, kRed}, {0.5f, kGreen}, {1.0f, kBlue}}));
    const UIMesh& mesh = Mesh();
    // An uncut image has 4 vertices; the key at 0.5 splits it at x 540 into two quads of 4.
    ASSERT_EQ(mesh.vertices.size(), 8u) << "one cut at the middle key";
    const auto colors = ColorsAlong(mesh, true);
    EXPECT_EQ(colors.at(440.0f), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(colors.at(540.0f), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(colors.at(640.0f), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(ImageGradientTest, ASlicedImageIsCutWhereAKeyCrossesOneOfItsNineQuads) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 64;
    sprite->pixels.assign(64 * 64 * 4, 255);
    sprite->rect = {0, 0, 64, 64};
    // Borders of 20 on a 64 wide sprite leave a middle column with uv from 20/64 to 44/64.
    sprite->border = glm::vec4(20.0f);
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    gradient->SetType(UIGradient::GradientType::Horizontal);
    gradient->SetGradient(Gradient({{0.0f, kRed}, {0.5f, kGreen}, {1.0f, kBlue}}));
    const UIMesh& mesh = Mesh();
    // Nine quads; the middle column's three are cut at the middle key.
    ASSERT_EQ(mesh.vertices.size(), 12u * 4);
    const auto colors = ColorsAlong(mesh, true);
    EXPECT_EQ(colors.at(440.0f), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(colors.at(540.0f), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(colors.at(640.0f), glm::u8vec4(0, 0, 255, 255));
    // The uv of a cut corner lies between the quad's own.
    for (const UIVertex& v : mesh.vertices) {
        if (v.position.x == 540.0f) {
            // x 540 is halfway across the middle column, so its uv is halfway between 0.3125 and
            // 0.6875.
            EXPECT_FLOAT_EQ(v.uv.x, 0.5f);
        }
    }
}

TEST_F(ImageGradientTest, BandsAreFlatWithHardEdges) {
    // Vertical starts at the top: the upper band is the first.
    gradient->SetGradient(Gradient({{0.0f, kRed}, {1.0f, kBlue}}));
    // Two bands take the colours at their centres. At 0.25 red is 0.75 * 255 = 191 and blue 0.25 *
    // 255 = 64; at 0.75 they swap.
    gradient->SetColorCount(2);
    const UIMesh& mesh = Mesh();
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // Band colours: the gradient at 0.25 and at 0.75.
    const glm::u8vec4 upper(191, 0, 64, 255), lower(64, 0, 191, 255);
    for (int q = 0; q < 2; ++q) {
        const UIVertex* quad = &mesh.vertices[static_cast<size_t>(q) * 4];
        // Corner 3 is on a quad's upper edge and corner 0 on its lower one. The band is told by
        // position, so the order of the two quads in the mesh does not matter.
        const bool top = quad[3].position.y == 1010.0f;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(quad[k].color, top ? upper : lower) << "quad " << q << " corner " << k;
        EXPECT_EQ(top ? quad[0].position.y : quad[3].position.y, 960.0f) << "cut at the middle";
    }
}

TEST_F(ImageGradientTest, TheOffsetMovesTheGradientAlongTheElement) {
    gradient->SetType(UIGradient::GradientType::Horizontal);
    gradient->SetGradient(Gradient({{0.0f, kRed}, {1.0f, kBlue}}));
    // A vertex at fraction t of the width takes the gradient's colour at t - 0.5: x 440 gives
    // -0.5, held at the first key, x 540 gives 0, and x 640 gives 0.5, half red and half blue.
    gradient->SetOffset(0.5f);
    const UIMesh& mesh = Mesh();
    const auto colors = ColorsAlong(mesh, true);
    // The first half is before the gradient's start: its first colour.
    EXPECT_EQ(colors.at(440.0f), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(colors.at(540.0f), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(colors.at(640.0f), glm::u8vec4(128, 0, 128, 255));
}

TEST_F(ImageGradientTest, EachBlendModeMeetsTheVertexColour) {
    struct Case {
        // Alpha differs by mode: Override and Multiply expect the product, 0.5 * 0.5 * 255 = 64,
        // while Add expects 128, not the sum. Add's red would pass 255 and is held there.
        UIGradient::BlendMode blend;
        glm::u8vec4 expected;
    };
    // Vertex grey at half alpha, gradient red at half alpha.
    const Case cases[] = {
        {UIGradient::BlendMode::Override, {255, 0, 0, 64}},
        {UIGradient::BlendMode::Add, {255, 128, 128, 128}},
        {UIGradient::BlendMode::Multiply, {128, 0, 0, 64}},
    };
    image->SetColor(glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
    // A single key is one colour throughout, so nothing is cut and the quad keeps its 4 vertices.
    gradient->SetGradient(Gradient({{0.0f, glm::vec4(1, 0, 0, 0.5f)}}));
    for (const Case& c : cases) {
        gradient->SetBlend(c.blend);
        const UIMesh& mesh = Mesh();
        ASSERT_EQ(mesh.vertices.size(), 4u);
        for (const UIVertex& v : mesh.vertices)
            EXPECT_EQ(glm::ivec4(v.color), glm::ivec4(c.expected)) << static_cast<int>(c.blend);
    }
}

TEST_F(ImageGradientTest, AShadowsCopyKeepsItsColourAndTheEffectGoesWhenDisabled) {
    auto* shadow = node->AddComponent<Shadow>();
    shadow->SetEffectColor(glm::vec4(0, 0, 0, 1));
    gradient->SetGradient(Gradient({{0.0f, kGreen}}));
    const UIMesh& mesh = Mesh();
    // The shadow's copy adds 4 vertices in front of the image's own 4.
    ASSERT_EQ(mesh.vertices.size(), 8u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(mesh.vertices[i].color, glm::u8vec4(0, 0, 0, 255)) << "the shadow, drawn first";
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(mesh.vertices[i].color, glm::u8vec4(0, 255, 0, 255));
    gradient->SetEnabled(false);
    for (const UIVertex& v : Mesh().vertices)
        EXPECT_NE(v.color, glm::u8vec4(0, 255, 0, 255));
}

class TextGradientTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        // Skipping here also keeps the test body from running, which matters because text and
        // gradient are still null.
        if (!UIFonts::Instance().Get({})) GTEST_SKIP() << "no CJK system font: install fonts-wqy-microhei";
        node = MakeRect(MakeCanvas(), "Label", glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {800, 300});
        text = node->AddComponent<Text>();
        text->SetFontSize(40);
        // The same letter throughout gives every glyph of a line the same top and bottom, so the
        // mesh's highest and lowest vertices belong to whole lines.
        text->SetText("WWWW\nWWWW");
        gradient = node->AddComponent<TextGradient>();
        gradient->SetBlend(UIGradient::BlendMode::Override);
        gradient->SetGradient(Gradient({{0.0f, kRed}, {1.0f, kBlue}}));
    }
    const UIMesh& Mesh() {
        ui.Prepare();
        return text->Mesh();
    }
    Node* node = nullptr;
    Text* text = nullptr;
    TextGradient* gradient = nullptr;
};

TEST_F(TextGradientTest, TheGradientRunsFromTheTopOfTheWritingToItsBottom) {
    const UIMesh& mesh = Mesh();
    // Eight glyphs of 4 vertices; the line break adds no quad.
    ASSERT_EQ(mesh.vertices.size(), 32u);
    float top = -1e9f, bottom = 1e9f;
    for (const UIVertex& v : mesh.vertices) {
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
    }
    for (const UIVertex& v : mesh.vertices) {
        // Exact comparison works because top and bottom were copied from these same vertices. Pure
        // red and blue here show that the gradient spans the writing and not the 300 high rect.
        if (v.position.y == top) {
            EXPECT_EQ(v.color, glm::u8vec4(255, 0, 0, 255));
        } else if (v.position.y == bottom) {
            EXPECT_EQ(v.color, glm::u8vec4(0, 0, 255, 255));
        }
    }
}

TEST_F(TextGradientTest, WithBandsEachCharacterIsOneColourAndTheOutlineKeepsItsOwn) {
    auto* outline = node->AddComponent<Outline>();
    outline->SetEffectColor(glm::vec4(1, 1, 1, 1));
    gradient->SetColorCount(2);
    const UIMesh& mesh = Mesh();
    // Four outline copies of each of the 8 glyphs first, then the glyphs.
    ASSERT_EQ(mesh.vertices.size(), 8u * 4 * 5);
    const size_t first = 8u * 4 * 4;
    // Only the rgb is compared; the outline's alpha is left open.
    for (size_t i = 0; i < first; ++i)
        ASSERT_EQ(glm::u8vec3(mesh.vertices[i].color), glm::u8vec3(255, 255, 255)) << "outline vertex " << i;
    const glm::u8vec4 upper(191, 0, 64, 255), lower(64, 0, 191, 255);
    int upperGlyphs = 0, lowerGlyphs = 0;
    for (size_t q = first; q < mesh.vertices.size(); q += 4) {
        const glm::u8vec4 c = mesh.vertices[q].color;
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(mesh.vertices[q + k].color, c) << "one colour per character";
        // A glyph of any other colour adds to neither count, so 4 and 4 account for all 8 glyphs.
        upperGlyphs += c == upper;
        lowerGlyphs += c == lower;
    }
    EXPECT_EQ(upperGlyphs, 4) << "the first line";
    EXPECT_EQ(lowerGlyphs, 4) << "the second line";
}

}  // namespace
