/*
 * Opens font libraries on demand and caches them by path, failures included, after replacing an
 * empty path with the default file.
 */
#include "platform/ui/UIFonts.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/FontLocator.h"

namespace engine {

UIFonts::UIFonts() = default;
UIFonts::~UIFonts() = default;

UIFonts& UIFonts::Instance() {
    return Engine::Current().Singleton<UIFonts>();
}

void UIFonts::SetDefaultFile(std::string file) {
    defaultFile_ = std::move(file);
    // Marks the lookup as done, so DefaultFile() returns this path instead of searching.
    defaultResolved_ = true;
}

const std::string& UIFonts::DefaultFile() {
    if (!defaultResolved_) {
        // Set before the search so that an empty result is remembered too and the error is logged
        // once.
        defaultResolved_ = true;
        defaultFile_ = Resources::Instance().FontPath();
        if (defaultFile_.empty()) defaultFile_ = FontLocator::FindCjkFont();
        if (defaultFile_.empty()) Log::Error("no interface font found: texts are not drawn");
    }
    return defaultFile_;
}

FontLibrary* UIFonts::Get(std::string_view file) {
    if (file.empty()) file = DefaultFile();
    if (file.empty()) return nullptr;
    for (auto& [path, library] : libraries_)
        if (path == file) return library.get();
    auto library = std::make_unique<FontLibrary>(std::string(file));
    if (!library->IsValid()) {
        Log::Error("cannot open the font '{}'", file);
        library.reset();
    }
    // The path is copied because `file` is only a view. Growing the vector moves the unique_ptrs,
    // not the libraries, so pointers returned earlier stay valid.
    libraries_.emplace_back(std::string(file), std::move(library));
    return libraries_.back().second.get();
}

}  // namespace engine
