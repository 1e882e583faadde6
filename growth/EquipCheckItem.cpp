#include "growth/EquipCheckItem.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

using namespace engine;

void EquipCheckItem::Update() {
    GameManager* gm = GameManager::Instance();
    // The selection is looked at first: it is -1 nearly always, and the frame
    // test is only needed when it names another item of this part type.
    if (!gm || !GivesWayTo(gm->CurEquipID())) return;
    if (!gm->IsWrapperActive(GuiFrameID::FittingRoomFrameWrapper)) return;
    Node* model = GetNode();
    if (model->IsDestroyPending()) return;
    // Out of the lookups at once (the destroy waits for the frame's end).
    model->SetName("Removed");
    model->SetActive(false);
    Engine::Current().Destroy(model);
}
