#pragma once
// WidgetReward: one reward of a finished race on the podium: the reward's icon
// from the goods table and "x" with the count. Made from its template
// ("GUI/GuiItem/WidgetReward") in the podium's reward container by UIRace.
#include "economy/Reward.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class WidgetReward : public engine::Component {
    RUNNER_FIELDS(icon, info);

  public:
    const char* TypeName() const override { return "WidgetReward"; }

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> info;

    void SetAward(const Reward& reward);
};
