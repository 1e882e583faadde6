#pragma once
// WidgetAvatar: the player's marker on the race HUD's mini-map: a round face
// (`icon`) with a badge of the player's place, one picture per place
// (`numberSprites`, index 0 = first place). Lives on the mini-map's first
// marker; the WidgetMiniMap sets its number.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/ui/Image.h"
#include "platform/data/Resources.h"

class WidgetAvatar : public engine::Component {
    RUNNER_FIELDS(icon, badge, numberSprites);

  public:
    const char* TypeName() const override { return "WidgetAvatar"; }

    engine::Ref<engine::Image> icon;
    // The image that shows the place.
    engine::Ref<engine::Image> badge;
    std::vector<engine::AssetRef<engine::Sprite>> numberSprites;

    // Shows place picture n (0 = first); a place without a picture logs a
    // warning and keeps the picture shown before.
    void SetNumber(int n);
    // The place picture shown, or -1 before the first.
    int Number() const { return number_; }

  private:
    int number_ = -1;
};
