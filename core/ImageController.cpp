/*
 * Turns a picture key into a sprite through two folder lookups and applies it to an image. The
 * same lookup serves the main picture and its button companions, so each of the three falls back
 * to the common folder on its own.
 */
#include "core/ImageController.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace engine;

ImageController& ImageController::Instance() {
    return Engine::Current().Singleton<ImageController>();
}

const char* ImageController::LanguageFolder(LanguageID lID) {
    return lID == LanguageID::Chinese ? "Chinese" : "English";
}

std::shared_ptr<const Sprite> ImageController::GetSpriteResource(LanguageID lID,
                                                                 std::string_view index) const {
    if (index.empty()) return nullptr;
    Resources& resources = Resources::Instance();
    std::string path = std::string("Image/") + LanguageFolder(lID) + "/";
    path += index;
    if (auto sprite = resources.LoadSprite(path)) return sprite;
    path = "Image/Common/";
    path += index;
    return resources.LoadSprite(path);
}

void ImageController::InitImage(Image* image, std::string_view index, LanguageID lID) const {
    if (!image) return;
    std::shared_ptr<const Sprite> sprite = GetSpriteResource(lID, index);
    // Leaving before the colour is touched keeps the layout's tint along with its sprite.
    if (!sprite) return;
    image->SetColor({1.0f, 1.0f, 1.0f, image->Color().a});
    image->SetSprite(std::move(sprite));

    Button* button = image->GetNode() ? image->GetNode()->GetComponent<Button>() : nullptr;
    if (!button) return;
    const std::string key(index);
    // For Image_00300 in English this tries Image/English/Image_00300_Down, then
    // Image/Common/Image_00300_Down.
    auto down = GetSpriteResource(lID, key + "_Down");
    auto gray = GetSpriteResource(lID, key + "_Gray");
    if (!down && !gray) return;
    // Work on a copy of the button's whole set, so a slot without a companion is written back
    // unchanged.
    SpriteState state = button->Sprites();
    if (down) state.pressedSprite = AssetRef<Sprite>(down->path, down);
    if (gray) state.disabledSprite = AssetRef<Sprite>(gray->path, gray);
    button->SetSprites(state);
}
