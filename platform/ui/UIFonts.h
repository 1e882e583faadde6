#pragma once
// UIFonts: the font libraries the interface's texts draw with, one per font
// file, opened on first use and kept for the engine's life (their glyph atlases
// are what the render system uploads as textures). A text without a font of
// its own uses the default file: the resource loader's font path when it has
// one, else the system CJK font found by FontLocator. One per engine
// (Instance()).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FontLibrary;

class UIFonts {
  public:
    UIFonts();
    ~UIFonts();
    UIFonts(const UIFonts&) = delete;
    UIFonts& operator=(const UIFonts&) = delete;

    static UIFonts& Instance();

    // The library of `file` (empty: the default), or null when it cannot be opened;
    // a file that fails is reported once and not tried again.
    FontLibrary* Get(std::string_view file);
    // Overrides the default font file (the --font option, tests).
    void SetDefaultFile(std::string file);
    const std::string& DefaultFile();

    size_t LibraryCount() const { return libraries_.size(); }
    FontLibrary* LibraryAt(size_t i) const { return libraries_[i].second.get(); }

  private:
    std::vector<std::pair<std::string, std::unique_ptr<FontLibrary>>> libraries_;  // null: failed
    std::string defaultFile_;
    bool defaultResolved_ = false;
};

}  // namespace engine
