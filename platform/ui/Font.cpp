/*
 * Turns characters of one font at one size into glyphs whose coverage sits in a shared atlas.
 * GetGlyph looks in a per-style cache and on a miss calls Rasterize, which renders through
 * SDL_ttf, crops the ink, packs it into the atlas and works out offsets and texture coordinates.
 * Face picks the regular or bold handle for that work and for Kerning, which caches its own
 * answers. Cached entries, failed ones included, stay as long as the font does.
 */
#include "platform/ui/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/GlyphAtlas.h"

namespace engine {

namespace {

constexpr char32_t kWhiteSquare = 0x25A1;

}  // namespace

// Either failure leaves faces_[0] null and the metrics at 0, so IsOpen() tells the caller whether
// the font can be used.
Font::Font(const std::string& path, int faceIndex, int pixelSize, GlyphAtlas& atlas)
    : path_(path), faceIndex_(faceIndex), pixelSize_(pixelSize), atlas_(atlas) {
    // TTF_Init counts its callers, so every Font holds one reference.
    if (TTF_Init() != 0) {
        Log::Error("Font: SDL_ttf cannot start: {}", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    faces_[0] = TTF_OpenFontIndex(path.c_str(), pixelSize, faceIndex);
    if (!faces_[0]) {
        Log::Error("Font: cannot open {} at {} px: {}", path, pixelSize, TTF_GetError());
        return;
    }
    ascent_ = TTF_FontAscent(faces_[0]);
    // SDL_ttf reports the descent as a negative number. With ascent 19, descent -5 and a line skip
    // of 22, descent_ is 5 and lineHeight_ becomes 24, so the line box never falls short of ascent
    // plus descent.
    descent_ = -TTF_FontDescent(faces_[0]);
    lineHeight_ = std::max(TTF_FontLineSkip(faces_[0]), ascent_ + descent_);
}

Font::~Font() {
    // Handles must close before TTF_Quit, as the last quit shuts the library down.
    for (TTF_Font* f : faces_) {
        if (f) TTF_CloseFont(f);
    }
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* Font::Face(bool bold) {
    if (!bold) return faces_[0];
    // Tried once, so a failed open isn't repeated and logged for each bold glyph.
    if (!boldTried_) {
        boldTried_ = true;
        faces_[1] = TTF_OpenFontIndex(path_.c_str(), pixelSize_, faceIndex_);
        if (faces_[1]) {
            TTF_SetFontStyle(faces_[1], TTF_STYLE_BOLD);
        } else {
            Log::Warning("Font: no bold handle for {}: {}; bold shows as regular", path_, TTF_GetError());
        }
    }
    return faces_[1] ? faces_[1] : faces_[0];
}

// The reference stays valid for the font's life: the ASCII arrays don't move, and unordered_map
// keeps its elements in place when it grows.
const Glyph& Font::GetGlyph(char32_t cp, bool bold) {
    const int b = bold ? 1 : 0;
    if (cp < kAsciiCount) {
        if (!asciiLoaded_[b][cp]) {
            ascii_[b][cp] = Rasterize(cp, bold);
            asciiLoaded_[b][cp] = true;
        }
        return ascii_[b][cp];
    }
    auto it = others_[b].find(cp);
    if (it != others_[b].end()) return it->second;
    TTF_Font* face = Face(bold);
    // A font without the white square falls back to '?', which takes the ASCII path, so the
    // recursion ends.
    if (face && !TTF_GlyphIsProvided32(face, cp)) {
        // Share the fallback's atlas space: copy its glyph under this code point.
        const char32_t fallback = TTF_GlyphIsProvided32(face, kWhiteSquare) ? kWhiteSquare : U'?';
        Glyph g = GetGlyph(fallback, bold);
        return others_[b].emplace(cp, g).first->second;
    }
    return others_[b].emplace(cp, Rasterize(cp, bold)).first->second;
}

Glyph Font::Rasterize(char32_t cp, bool bold) {
    Glyph g;
    TTF_Font* face = Face(bold);
    if (!face) return g;
    int minx = 0;
    int maxx = 0;
    int miny = 0;
    int maxy = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(face, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = advance;

    SDL_Surface* surface = TTF_RenderGlyph32_Blended(face, cp, SDL_Color{255, 255, 255, 255});
    if (!surface) return g;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    // SDL_ttf lays the glyph out as a one-character line: the pen starts at
    // max(0, -minx) and the baseline sits `ascent` rows down. The ink is cropped to
    // its tight bounds so blank margins take no atlas space.
    const int originX = std::max(0, -minx);
    const int baselineRow = TTF_FontAscent(face);
    // The bounds start inside out, so a glyph with no ink, such as a space, keeps x1 below x0 and
    // skips the atlas.
    int x0 = surface->w;
    int y0 = surface->h;
    int x1 = -1;
    int y1 = -1;
    auto alphaAt = [surface](int x, int y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * surface->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);  // ARGB8888
    };
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 >= x0) {
        const int w = x1 - x0 + 1;
        const int h = y1 - y0 + 1;
        scratch_.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                scratch_[static_cast<std::size_t>(y) * w + x] = alphaAt(x0 + x, y0 + y);
        }
        const AtlasRegion region = atlas_.Add(w, h, scratch_.data(), w);
        g.bearingX = x0 - originX;
        g.bearingY = baselineRow - y0;
        g.width = w;
        g.height = h;
        // With a full atlas the size and advance are kept but page stays -1, so the text keeps its
        // spacing.
        if (region.page >= 0) {
            const float inv = 1.0f / static_cast<float>(atlas_.PageSize());
            g.page = region.page;
            g.uv0 = glm::vec2(region.rect.x, region.rect.y) * inv;
            g.uv1 = glm::vec2(region.rect.x + w, region.rect.y + h) * inv;
        } else {
            Log::Warning("Font: glyph atlas full; U+{:04X} at {} px is not drawn",
                         static_cast<std::uint32_t>(cp), pixelSize_);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return g;
}

int Font::Kerning(char32_t left, char32_t right, bool bold) {
    if (left >= kAsciiCount || right >= kAsciiCount) return 0;
    std::vector<std::int8_t>& table = kerning_[bold ? 1 : 0];
    if (table.empty()) table.assign(std::size_t{kAsciiCount} * kAsciiCount, kKerningUnknown);
    std::int8_t& k = table[left * kAsciiCount + right];
    if (k == kKerningUnknown) {
        TTF_Font* face = Face(bold);
        const int v = face ? TTF_GetFontKerningSizeGlyphs32(face, left, right) : 0;
        // Clamping at -127 keeps -128 free as the mark for a pair not asked yet; a stored -128
        // would be looked up every time.
        k = static_cast<std::int8_t>(std::clamp(v, -127, 127));
    }
    return k;
}

}  // namespace engine
