/*
 * Builds a labelled contact sheet of the game's pictures under its own node, once, at start. Keys
 * gathers the names from the common folder and one language folder, and Start makes a cell for
 * each, with the picture above its key. The cells are given no position or size here. Companion
 * pictures such as "_Down" are listed as keys of their own.
 */
#include "core/PictureGallery.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/ImageController.h"
#include "platform/core/Node.h"
#include "platform/data/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

std::vector<std::string> PictureGallery::Keys(const char* languageFolder) {
    std::vector<std::string> keys;
    for (const std::string& folder : {std::string("Image/Common"), std::string("Image/") + languageFolder})
        for (const std::string& path : Resources::Instance().List(folder, {".png"})) {
            // "Image/Common/Image_00300.png" becomes "Image_00300"; a path without a slash is kept
            // whole, as npos + 1 wraps to 0.
            std::string name = path.substr(path.rfind('/') + 1);
            if (name.ends_with(".png")) name.resize(name.size() - 4);
            keys.push_back(std::move(name));
        }
    // unique drops only neighbouring equals, so the sort must come first. A key found in both
    // folders then gets one cell, which shows the language's picture.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void PictureGallery::Start() {
    const GameManager* gm = GameManager::Instance();
    const LanguageID language = gm ? gm->CurLanguageID : GameManager::SystemLanguageID();
    const ImageController& images = ImageController::Instance();
    for (const std::string& key : Keys(ImageController::LanguageFolder(language))) {
        Node* cell = Node::Create(key);
        cell->SetParent(GetNode(), false);
        cell->AddComponent<RectTransform>();

        Node* icon = Node::Create("Icon");
        icon->SetParent(cell, false);
        auto* iconRect = icon->AddComponent<RectTransform>();
        iconRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // Keeps the icon clear of the label: with a labelSize of 20 its lower edge lies 26 above
        // the cell's bottom, exactly the label's height set below.
        iconRect->SetOffsetMin({4.0f, static_cast<float>(labelSize) + 6.0f});
        iconRect->SetOffsetMax({-4.0f, -2.0f});
        auto* image = icon->AddComponent<Image>();
        image->SetPreserveAspect(true);
        images.InitImage(image, key, language);

        Node* label = Node::Create("Key");
        label->SetParent(cell, false);
        auto* labelRect = label->AddComponent<RectTransform>();
        labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        labelRect->SetPivot({0.5f, 0.0f});
        labelRect->SetSizeDelta({0.0f, static_cast<float>(labelSize) + 6.0f});
        auto* text = label->AddComponent<Text>();
        text->SetFontSize(labelSize);
        text->SetAlignment(TextAnchor::MiddleCenter);
        // A key wider than its cell runs past the edges instead of wrapping onto a second line.
        text->SetHorizontalOverflow(HorizontalOverflow::Overflow);
        text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        text->SetText(key);
    }
}
