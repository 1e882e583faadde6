#pragma once
// WidgetMiniMap: the race HUD's vertical mini-map, a track drawn bottom (start)
// to top (finish) with one marker per racer: marker i belongs to racer i,
// marker 0 to the player, whose marker also shows the player's place. A marker
// climbs the map as its racer gets from the start line to the finish line; its
// horizontal place never changes. `mapDistance` is the map's height in layout
// units, taken from the widget's own rectangle when it starts. Lives on the
// HUD's mini-map node; UIRace updates it every display frame of a race.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

class WidgetAvatar;

class WidgetMiniMap : public engine::Component {
    RUNNER_FIELDS(avatars, playerAvatar);

  public:
    const char* TypeName() const override { return "WidgetMiniMap"; }
    void Start() override;

    std::vector<engine::Ref<engine::RectTransform>> avatars;
    engine::Ref<WidgetAvatar> playerAvatar;
    float mapDistance = 0.0f;

    // The player's marker shows first place; every marker back at the start.
    void ResetMiniMap();
    // Marker i at the height of racer i's z (`z[0]` the player's) between the
    // start and finish lines; the player's marker shows its place.
    void UpdatePosition(const std::vector<float>& z, float posStart, float posEnd);

    // The height of a marker: `distance` times the share of the way from
    // `posStart` to `posEnd`, clamped to [0, 1]; 0 when the two are equal.
    static float MarkerHeight(float z, float posStart, float posEnd, float distance);
    // The player's place index (0 = first): the opponents strictly ahead of racer 0.
    static int PlayerPlace(const std::vector<float>& z);
};
