#pragma once
// Font: one font file at one pixel size (SDL_ttf over FreeType), with its glyphs
// rasterized on first use into a shared GlyphAtlas and kept for the font's life.
// Bold is SDL_ttf's bold style (a synthetic embolden of the regular outline) on a
// second handle opened the first time a bold glyph is asked for. Made and owned by
// a FontLibrary; usable on its own given an atlas that outlives it.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class GlyphAtlas;

// One rasterized glyph. Pixel metrics are whole pixels, y up from the baseline.
struct Glyph {
    int advance = 0;   // pen movement after the glyph
    int bearingX = 0;  // bitmap's left edge relative to the pen
    int bearingY = 0;  // bitmap's top edge above the baseline
    int width = 0;     // bitmap size; 0 for blanks such as the space
    int height = 0;
    int page = -1;        // atlas page, -1 when there is no bitmap
    glm::vec2 uv0{0.0f};  // top-left and bottom-right in the page, 0..1
    glm::vec2 uv1{0.0f};
    bool HasBitmap() const { return page >= 0; }
};

class Font {
  public:
    Font(const std::string& path, int faceIndex, int pixelSize, GlyphAtlas& atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool IsOpen() const { return faces_[0] != nullptr; }
    int PixelSize() const { return pixelSize_; }
    int Ascent() const { return ascent_; }          // pixels above the baseline
    int Descent() const { return descent_; }        // pixels below the baseline, positive
    int LineHeight() const { return lineHeight_; }  // baseline to baseline at single spacing

    // The glyph of `cp`, rasterized now if it is new. A character the font lacks
    // shows as the font's white square (or '?').
    const Glyph& GetGlyph(char32_t cp, bool bold);
    // Extra pen movement between two characters. Kerning matters for Latin pairs
    // only (CJK fonts do not kern ideographs), so pairs outside ASCII give 0 and
    // ASCII pairs are asked of the font once and then read from a table.
    int Kerning(char32_t left, char32_t right, bool bold);

  private:
    TTF_Font* Face(bool bold);
    Glyph Rasterize(char32_t cp, bool bold);

    static constexpr int kAsciiCount = 128;
    static constexpr std::int8_t kKerningUnknown = -128;

    std::string path_;
    int faceIndex_;
    int pixelSize_;
    GlyphAtlas& atlas_;
    bool ttfStarted_ = false;
    std::array<TTF_Font*, 2> faces_{};  // regular, bold
    bool boldTried_ = false;
    int ascent_ = 0;
    int descent_ = 0;
    int lineHeight_ = 0;
    // Plain arrays for ASCII (most lookups), a map for everything else.
    std::array<std::array<Glyph, kAsciiCount>, 2> ascii_{};
    std::array<std::array<bool, kAsciiCount>, 2> asciiLoaded_{};
    std::array<std::unordered_map<char32_t, Glyph>, 2> others_;
    std::array<std::vector<std::int8_t>, 2> kerning_;
    std::vector<std::uint8_t> scratch_;  // coverage of the glyph being rasterized
};

}  // namespace engine
