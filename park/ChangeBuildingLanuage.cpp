#include "park/ChangeBuildingLanuage.h"

#include "core/GameManager.h"

void ChangeBuildingLanuage::Start() {
    GameManager* gm = GameManager::Instance();
    // Without a manager (a park shown on its own) the system language decides, as
    // it does for the manager.
    const LanguageID language = gm ? gm->CurLanguageID : GameManager::SystemLanguageID();
    const bool chinese = language == LanguageID::Chinese;
    if (engine::Node* zh = zhTransform.Get()) zh->SetActive(chinese);
    if (engine::Node* en = enTransform.Get()) en->SetActive(!chinese);
}
