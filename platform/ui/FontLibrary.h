#pragma once
// FontLibrary: one font file's Fonts, one per pixel size, made on first request,
// and the GlyphAtlas they all rasterize into (one atlas per file keeps a line that
// mixes sizes on the same texture pages). This is the font source that TextLayout
// draws from. Owned by whoever owns the UI's fonts (the canvas or the app); it must
// outlive every layout made from it.
#include <array>
#include <memory>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"

namespace engine {

class FontLibrary {
  public:
    static constexpr int kMinSize = 4;
    static constexpr int kMaxSize = 256;

    explicit FontLibrary(std::string path, int faceIndex = 0,
                         int atlasPageSize = GlyphAtlas::kDefaultPageSize);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when the file cannot be opened as a font; Get then returns null.
    bool IsValid() const { return valid_; }
    const std::string& Path() const { return path_; }

    // The font at `pixelSize`, clamped to [kMinSize, kMaxSize].
    Font* Get(int pixelSize);

    GlyphAtlas& Atlas() { return atlas_; }
    const GlyphAtlas& Atlas() const { return atlas_; }

  private:
    std::string path_;
    int faceIndex_;
    bool valid_ = false;
    GlyphAtlas atlas_;
    // Indexed by size: a lookup per text run must cost nothing.
    std::array<std::unique_ptr<Font>, kMaxSize + 1> fonts_;
};

}  // namespace engine
