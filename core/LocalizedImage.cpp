/*
 * Resolves its key once, in Start, so a later change of language does not reach a picture already
 * placed.
 */
#include "core/LocalizedImage.h"

#include "core/GameManager.h"
#include "core/ImageController.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"

void LocalizedImage::Start() {
    auto* image = GetNode()->GetComponent<engine::Image>();
    if (!image) return;
    const GameManager* gm = GameManager::Instance();
    ImageController::Instance().InitImage(image, key,
                                          gm ? gm->CurLanguageID : GameManager::SystemLanguageID());
}
