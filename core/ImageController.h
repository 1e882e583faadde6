#pragma once
// ImageController: resolves picture keys ("Image_00300") to sprites. A picture is
// looked up first in the folder of the language, "Image/Chinese/" or
// "Image/English/" (pictures that hold words), then in "Image/Common/". A button
// picture may have two companions, the key followed by "_Down" (pressed) and
// "_Gray" (disabled), looked up the same way. Stateless: the resource loader
// keeps the sprites. One per engine context.
#include <memory>
#include <string>
#include <string_view>

#include "core/Enums.h"

namespace engine {
class Image;
class Object;
struct Sprite;
}  // namespace engine

class ImageController {
  public:
    static ImageController& Instance();

    // The folder name of a language in picture paths ("Chinese", "English").
    static const char* LanguageFolder(LanguageID lID);

    // The picture of `index` for the language, else the common one, else none.
    std::shared_ptr<const engine::Sprite> GetSpriteResource(LanguageID lID, std::string_view index) const;

    // Puts the picture on an interface image: white tint (alpha kept) and the
    // sprite; when the image's node carries a button and a companion exists, the
    // button's pressed sprite becomes the "_Down" picture and its disabled sprite
    // the "_Gray" one (only those that exist; the rest of its sprites stay). A key
    // with no picture leaves the image as its layout made it.
    void InitImage(engine::Image* image, std::string_view index, LanguageID lID) const;
    // For anything that is not an interface image: nothing to do.
    void InitImage(engine::Object*) const {}
};
