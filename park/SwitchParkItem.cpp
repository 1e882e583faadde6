/*
 * Shows and handles one park's entry in the list, asking the manager for lock and selection each
 * time instead of storing them.
 */
#include "park/SwitchParkItem.h"

#include "core/GameManager.h"
#include "platform/ui/Button.h"

bool SwitchParkItem::isLock() const {
    GameManager* gm = GameManager::Instance();
    // Without a manager the park counts as locked, so a click cannot switch.
    return !gm || !gm->IsUnlockPark(static_cast<int>(parkId));
}

bool SwitchParkItem::isSelected() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->CurPark() == static_cast<int>(parkId);
}

void SwitchParkItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Add([this] { OnClick(); });
}

void SwitchParkItem::Refresh() {
    if (engine::Node* n = imgSelected.Get()) n->SetActive(isSelected());
    if (engine::Node* n = imgLock.Get()) n->SetActive(isLock());
}

void SwitchParkItem::OnClick() {
    GameManager* gm = GameManager::Instance();
    if (!gm || isLock()) return;
    if (!isSelected()) {
        // Stored first, because SwitchPark is not told which park to show.
        gm->SetCurPark(static_cast<int>(parkId));
        gm->SwitchPark();
    }
    if (engine::Node* layer = parentLayer.Get()) layer->SetActive(false);
}
