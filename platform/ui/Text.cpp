/*
 * Lays out a string with the element's settings and turns the result into textured quads for its
 * rectangle. Setters mark the layout dirty, and EnsureLayout is the one place that redoes it,
 * either because of that mark or because the rectangle's size differs from the last one laid out.
 * Mesh building and the public queries go through EnsureLayout first, so both see the same layout.
 * Layout space has y down from the top-left corner, so whatever leaves it is flipped against the
 * rectangle's top edge.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFonts.h"
#include "platform/ui/UIStyles.h"

namespace engine {

// Marks both the layout and the quads stale. Code that needs only new quads must call
// Graphic::SetDirty directly, as SetCaret does.
void Text::SetDirty() {
    layoutDirty_ = true;
    Graphic::SetDirty();
}

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    SetDirty();
}

void Text::SetFont(AssetRef<FontFile> font) {
    font_ = std::move(font);
    // Drops the cached library, so the next Fonts() call looks it up for the new font.
    fontsResolved_ = false;
    SetDirty();
}

void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    SetDirty();
}
void Text::SetFontStyle(FontStyle style) {
    if (style == fontStyle_) return;
    fontStyle_ = style;
    SetDirty();
}
void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    SetDirty();
}
void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    SetDirty();
}
void Text::SetRichText(bool v) {
    if (v == richText_) return;
    richText_ = v;
    SetDirty();
}
void Text::SetHorizontalOverflow(HorizontalOverflow o) {
    if (o == horizontalOverflow_) return;
    horizontalOverflow_ = o;
    SetDirty();
}
void Text::SetVerticalOverflow(VerticalOverflow o) {
    if (o == verticalOverflow_) return;
    verticalOverflow_ = o;
    SetDirty();
}

// The lookup result is kept even when it is null, so a font that failed to open is not tried again
// until SetFont clears the flag.
FontLibrary* Text::Fonts() {
    if (!fontsResolved_) {
        fonts_ = UIFonts::Instance().Get(font_ ? font_->file : std::string_view());
        fontsResolved_ = true;
    }
    return fonts_;
}

void Text::EnsureLayout(glm::vec2 size) {
    // A negative size lays out as zero, so the initial laidOutSize_ of -1 can never match a real
    // request.
    size = glm::max(size, glm::vec2(0.0f));
    if (!layoutDirty_ && size == laidOutSize_) return;
    laidOutSize_ = size;
    // Cleared before OnLayoutChanged runs, so a dirty mark set inside that callback survives and
    // leads to another layout.
    layoutDirty_ = false;
    FontLibrary* fonts = Fonts();
    if (!fonts) return;
    TextLayoutSettings s;
    s.style.size = fontSize_;
    s.style.color = Color();
    s.style.bold = fontStyle_ == FontStyle::Bold;
    s.rectSize = size;
    s.alignment = alignment_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.wrap = horizontalOverflow_ == HorizontalOverflow::Wrap;
    s.verticalOverflow = verticalOverflow_;
    // The node's effects: an Outline becomes the layout's outline, a Shadow its
    // shadow. Effect distances are y up; the layout's are y down.
    const Node* node = GetNode();
    // Outline derives from Shadow, so the first cast finds both and the Outline test has to come
    // before the shadow case. One of each can apply together; among several of the same kind the
    // last active component wins.
    for (size_t i = 0, n = node ? node->ComponentCount() : 0; i < n; ++i) {
        auto* effect = dynamic_cast<const Shadow*>(node->ComponentAt(i));
        if (!effect || !effect->IsActiveAndEnabled()) continue;
        const glm::vec2 d = effect->EffectDistance();
        if (dynamic_cast<const Outline*>(effect)) {
            s.outline = {true, effect->EffectColor(), {std::abs(d.x), std::abs(d.y)}};
        } else {
            // Flipping y turns a distance of (1, -1) into (1, 1), which is right and down in
            // layout space too.
            s.shadow = {true, effect->EffectColor(), {d.x, -d.y}};
        }
    }
    layout_.Layout(LayoutSource(), *fonts, s);
    OnLayoutChanged();
}

const TextLayout& Text::Layout() {
    RectTransform* rt = Rect();
    EnsureLayout(rt ? rt->GetRect().size : glm::vec2(0.0f));
    return layout_;
}

int Text::VisibleCharCount() {
    return Layout().VisibleCharCount();
}
const std::vector<CharacterQuad>& Text::Characters() {
    return Layout().Characters();
}
float Text::PreferredWidth() {
    return Layout().PreferredWidth();
}
float Text::PreferredHeight() {
    return Layout().PreferredHeight();
}

// With a rectangle from (-50, -20) to (50, 20), layout point (10, 5) becomes (-40, 15).
// LocalToLayout undoes exactly this.
glm::vec2 Text::LayoutToLocal(glm::vec2 p) {
    RectTransform* rt = Rect();
    const RectF r = rt ? rt->GetRect() : RectF{};
    return {r.min.x + p.x, r.Max().y - p.y};
}

glm::vec2 Text::LocalToLayout(glm::vec2 p) {
    RectTransform* rt = Rect();
    const RectF r = rt ? rt->GetRect() : RectF{};
    return {p.x - r.min.x, r.Max().y - p.y};
}

RectF Text::CharacterRect(int index) {
    const auto& chars = Characters();
    if (index < 0 || index >= static_cast<int>(chars.size())) return {};
    const CharacterQuad& c = chars[static_cast<size_t>(index)];
    // The box's lower edge is max.y in layout space, so the y values swap places to give a true
    // minimum and maximum after the flip.
    return RectF::FromMinMax(LayoutToLocal({c.min.x, c.max.y}), LayoutToLocal({c.max.x, c.min.y}));
}

int Text::CharacterAtLocal(glm::vec2 local) {
    return Layout().CharacterAt(LocalToLayout(local));
}

void Text::SetCaret(bool visible, int codePoints, float width) {
    if (visible == caretVisible_ && codePoints == caretPosition_ && width == caretWidth_) return;
    caretVisible_ = visible;
    caretPosition_ = codePoints;
    caretWidth_ = width;
    Graphic::SetDirty();  // the layout stays; only the quads change
}

void Text::BuildMesh(UIMesh& mesh, const RectF& rect) {
    EnsureLayout(rect.size);
    FontLibrary* fonts = Fonts();
    // The layout's shadow and outline quads come first.
    effectVertices_ = fonts ? static_cast<size_t>(layout_.EffectQuadCount()) * 4 : 0;
    if (fonts) {
        const float top = rect.Max().y;
        for (const GlyphQuad& q : layout_.Quads()) {
            const UITextureKey key = UITextureKey::ForGlyphs(fonts, q.page);
            const glm::u8vec4 color = VertexColor(q.color);
            // Layout quads: min is the top-left, y down; uv0 is the top-left texel.
            const float l = rect.min.x + q.min.x, r = rect.min.x + q.max.x;
            const float t = top - q.min.y, b = top - q.max.y;
            // The bottom corners take uv1.y and the top ones uv0.y, which keeps glyphs upright
            // after the y flip.
            mesh.AddQuad({{l, b}, {q.uv0.x, q.uv1.y}, color}, {{r, b}, {q.uv1.x, q.uv1.y}, color},
                         {{r, t}, {q.uv1.x, q.uv0.y}, color}, {{l, t}, {q.uv0.x, q.uv0.y}, color}, key);
        }
    }
    // Outside the font check, so the caret is added even when no font could be opened.
    if (caretVisible_) AddCaret(mesh, rect);
}

void Text::AddCaret(UIMesh& mesh, const RectF& rect) {
    // The caret stands after the last laid-out character before it; at the start
    // of the first character; in an empty text where the alignment puts a line.
    const auto& chars = layout_.Characters();
    float x = 0.0f, y0 = 0.0f, y1 = static_cast<float>(fontSize_) * 1.2f;
    const CharacterQuad* before = nullptr;
    // No early exit: the last match in layout order is wanted. With source indices 0 to 5 and a
    // caret position of 3, the character at index 2 is chosen; position 0 matches none.
    for (const CharacterQuad& c : chars)
        if (static_cast<int>(c.sourceIndex) < caretPosition_) before = &c;
    if (before) {
        x = before->max.x;
        y0 = before->min.y;
        y1 = before->max.y;
    } else if (!chars.empty()) {
        x = chars.front().min.x;
        y0 = chars.front().min.y;
        y1 = chars.front().max.y;
    } else {
        // Relies on TextAnchor's values running row by row, three to a row. Value 5 gives column
        // 2, row 1: the right edge, middle height. In a rectangle 40 high with font size 14, the
        // line is 16.8 high and spans y 11.6 to 28.4.
        const int a = static_cast<int>(alignment_);
        const int column = a % 3, row = a / 3;
        x = rect.size.x * 0.5f * static_cast<float>(column);
        const float h = y1;
        y0 = (rect.size.y - h) * 0.5f * static_cast<float>(row);
        y1 = y0 + h;
    }
    const glm::u8vec4 color = VertexColor(Color());
    const float top = rect.Max().y;
    const float l = rect.min.x + x, r = l + caretWidth_;
    const float t = top - y0, b = top - y1;
    const UITextureKey white = UITextureKey::White();
    mesh.AddQuad({{l, b}, {0, 0}, color}, {{r, b}, {1, 0}, color}, {{r, t}, {1, 1}, color},
                 {{l, t}, {0, 1}, color}, white);
}

void Text::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
