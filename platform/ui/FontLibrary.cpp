#include "platform/ui/FontLibrary.h"

#include <algorithm>

namespace engine {

namespace {

// Opened at construction to tell a usable file from a bad one; the usual UI size,
// so it is rarely wasted.
constexpr int kProbeSize = 20;

}  // namespace

FontLibrary::FontLibrary(std::string path, int faceIndex, int atlasPageSize)
    : path_(std::move(path)), faceIndex_(faceIndex), atlas_(atlasPageSize) {
    auto probe = std::make_unique<Font>(path_, faceIndex_, kProbeSize, atlas_);
    valid_ = probe->IsOpen();
    if (valid_) fonts_[kProbeSize] = std::move(probe);
}

// Fonts go before the atlas they point into (members die in reverse order, but
// say it here rather than rely on the declaration order staying put).
FontLibrary::~FontLibrary() {
    for (auto& f : fonts_)
        f.reset();
}

Font* FontLibrary::Get(int pixelSize) {
    if (!valid_) return nullptr;
    const int size = std::clamp(pixelSize, kMinSize, kMaxSize);
    std::unique_ptr<Font>& slot = fonts_[size];
    if (!slot) {
        slot = std::make_unique<Font>(path_, faceIndex_, size, atlas_);
        if (!slot->IsOpen()) {
            slot.reset();
            return nullptr;
        }
    }
    return slot.get();
}

}  // namespace engine
