#pragma once
// EquipCheckItem: sits on an equipment model (set on the model's asset with the
// id of its item). While the fitting room is the frame on show, the model takes
// itself off the role as soon as another item of its part type is selected, so
// a role never wears two parts of one type while the player tries items on.
// Owned by the model's node.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class EquipCheckItem : public engine::Component {
    RUNNER_FIELDS(equipID);

  public:
    const char* TypeName() const override { return "EquipCheckItem"; }
    int equipID = -1;

    // True when `selected` is another item of this model's part type (ids are
    // part type x 100 + index).
    bool GivesWayTo(int selected) const { return selected >= 0 && selected != equipID && selected / 100 == equipID / 100; }

    void Update() override;
};
