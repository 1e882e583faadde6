#pragma once
// TextureDesc: the shape and sampling of a texture a renderer creates from pixels.
#include <cstdint>

namespace engine {

enum class TextureFormat : uint8_t {
    RGBA8,   // 4 bytes per pixel
    Alpha8,  // 1 byte per pixel, sampled as white with that alpha (glyph atlases)
};
enum class TextureFilter : uint8_t { Nearest, Linear };
enum class TextureWrap : uint8_t { Clamp, Repeat };

struct TextureDesc {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA8;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false;  // built on create and after every update

    static int BytesPerPixel(TextureFormat f) { return f == TextureFormat::Alpha8 ? 1 : 4; }
};

}  // namespace engine
