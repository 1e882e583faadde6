#pragma once
// SwitchParkItem: one park's button in the park frame's park list. A click on
// the current park or an unlocked one closes the list (an unlocked other park
// is first stored as the current park and switched to); a locked park's button
// does nothing. Refresh shows the lock on locked parks and the mark on the
// current one. Owned by its button node; the park frame refreshes it.
#include "core/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class SwitchParkItem : public engine::Component {
    RUNNER_FIELDS(parkId, imgLock, imgSelected, parentLayer);

  public:
    const char* TypeName() const override { return "SwitchParkItem"; }

    Park parkId = Park::Park01;
    engine::Ref<engine::Node> imgLock;
    engine::Ref<engine::Node> imgSelected;
    engine::Ref<engine::Node> parentLayer;

    bool isLock() const;
    bool isSelected() const;
    void Refresh();
    void OnClick();

    void Awake() override;
};
