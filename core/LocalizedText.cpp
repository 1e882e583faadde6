/*
 * Where a manager runs, the element gets the default font as well as the words; otherwise only the
 * words are set.
 */
#include "core/LocalizedText.h"

#include "core/GameManager.h"
#include "core/LanguageController.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

void LocalizedText::Start() {
    auto* text = GetNode()->GetComponent<engine::Text>();
    if (!text) return;
    if (GameManager* gm = GameManager::Instance()) {
        gm->InitText(text, key);
        return;
    }
    text->SetText(LanguageController::Instance().GetLanguage(key, GameManager::SystemLanguageID()));
}
