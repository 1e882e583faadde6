#pragma once
// Text: a text element laid out by TextLayout inside its rectangle — font size,
// colour, alignment, line spacing, wrapping, and rich-text tags (<color>,
// <size>, <b>) when richText is on. A Shadow or Outline on the node becomes the
// layout's shadow or outline. The layout is kept between frames and redone only
// when the text, a setting or the rectangle's size changes; moving the element
// only re-places the quads.
//
// For hit boxes (hyperlinks, carets) the text exposes each laid-out character's
// box (Characters(), in layout space: the rectangle's top-left is the origin, y
// down) with the converters to the element's own space, and the number of
// visible characters. A derived element may lay out another string than the
// one it was given (LayoutSource) and is told after each layout.
//
// The font is a font resource (its file); without one the render system's
// default interface font is used. An input field shows its caret through
// SetCaret. Owned by its node.
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/AssetRef.h"
#include "platform/data/FieldCodecEnums.h"
#include "platform/data/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class FontLibrary;

RUNNER_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                  LowerLeft, LowerCenter, LowerRight);
RUNNER_ENUM_NAMES(VerticalOverflow, Truncate, Overflow);
enum class HorizontalOverflow { Wrap, Overflow };
RUNNER_ENUM_NAMES(HorizontalOverflow, Wrap, Overflow);
enum class FontStyle { Normal, Bold };
RUNNER_ENUM_NAMES(FontStyle, Normal, Bold);

class Text : public Graphic {
    RUNNER_FIELDS_WITH_BASE(Graphic, text_, font_, fontSize_, fontStyle_, alignment_, lineSpacing_, richText_,
                            horizontalOverflow_, verticalOverflow_);

  public:
    const char* TypeName() const override { return "Text"; }

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);
    const AssetRef<FontFile>& FontRef() const { return font_; }
    void SetFont(AssetRef<FontFile> font);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool RichText() const { return richText_; }
    void SetRichText(bool v);
    HorizontalOverflow GetHorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalOverflow o);
    VerticalOverflow GetVerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalOverflow o);

    // --- the layout (each brings it up to date first) ---
    const TextLayout& Layout();
    int VisibleCharCount();
    const std::vector<CharacterQuad>& Characters();
    float PreferredWidth();
    float PreferredHeight();
    // Layout space (top-left origin, y down) to the node's own space and back.
    glm::vec2 LayoutToLocal(glm::vec2 p);
    glm::vec2 LocalToLayout(glm::vec2 p);
    // A character's box in the node's own space.
    RectF CharacterRect(int index);
    // The laid-out character under a point of the node's own space, or -1.
    int CharacterAtLocal(glm::vec2 local);
    // The fonts the text is drawn with (null when no font could be opened).
    FontLibrary* Fonts();

    // The caret drawn after `codePoints` characters of the laid-out text (an input field's).
    void SetCaret(bool visible, int codePoints, float width);

  protected:
    void BuildMesh(UIMesh& mesh, const RectF& rect) override;
    bool NeedsRebuild() const override { return layoutDirty_; }
    // Colour, effects and font changes need a new layout, not only new quads.
    void SetDirty() override;
    void ApplyStyle() override;

    // The string laid out and drawn; the text itself unless a derived element rewrites it.
    virtual std::string_view LayoutSource() const { return text_; }
    // After every layout.
    virtual void OnLayoutChanged() {}
    // A derived element's source changed.
    void MarkLayoutDirty() { SetDirty(); }

  private:
    void EnsureLayout(glm::vec2 size);
    void AddCaret(UIMesh& mesh, const RectF& rect);

    std::string text_;
    AssetRef<FontFile> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;

    TextLayout layout_;
    bool layoutDirty_ = true;
    glm::vec2 laidOutSize_{-1.0f};
    FontLibrary* fonts_ = nullptr;
    bool fontsResolved_ = false;
    bool caretVisible_ = false;
    int caretPosition_ = 0;
    float caretWidth_ = 2.0f;
};

}  // namespace engine
