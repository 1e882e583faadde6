/*
 * Turns the racers' z positions into marker heights and the player's place into a badge picture.
 * Start measures the map first, because that height scales the markers in every later
 * UpdatePosition.
 */
#include "race/WidgetMiniMap.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "race/WidgetAvatar.h"

using namespace engine;

void WidgetMiniMap::Start() {
    if (auto* rt = GetNode()->GetComponent<RectTransform>()) mapDistance = rt->CurrentRect().size.y;
    // A height of 0 would hold the markers at the bottom, so the size delta is tried next.
    if (mapDistance <= 0.0f)
        if (auto* rt = GetNode()->GetComponent<RectTransform>()) mapDistance = rt->SizeDelta().y;
    ResetMiniMap();
}

float WidgetMiniMap::MarkerHeight(float z, float posStart, float posEnd, float distance) {
    if (posEnd == posStart) return 0.0f;
    const float t = std::clamp((z - posStart) / (posEnd - posStart), 0.0f, 1.0f);
    // With lines at 0 and 400 and a map 200 high, z = 100 gives t = 0.25 and height 50.
    return distance * t;
}

int WidgetMiniMap::PlayerPlace(const std::vector<float>& z) {
    if (z.empty()) return 0;
    int ahead = 0;
    // An opponent level with the player is not ahead: {50, 60, 50} gives 1.
    for (size_t i = 1; i < z.size(); ++i)
        if (z[i] > z[0]) ++ahead;
    return ahead;
}

void WidgetMiniMap::ResetMiniMap() {
    if (WidgetAvatar* a = playerAvatar.Get()) a->SetNumber(0);
    for (const Ref<RectTransform>& ref : avatars)
        if (RectTransform* rt = ref.Get()) rt->SetAnchoredPosition({rt->AnchoredPosition().x, 0.0f});
}

void WidgetMiniMap::UpdatePosition(const std::vector<float>& z, float posStart, float posEnd) {
    for (size_t i = 0; i < z.size() && i < avatars.size(); ++i) {
        RectTransform* rt = avatars[i].Get();
        if (!rt) continue;
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, MarkerHeight(z[i], posStart, posEnd, mapDistance)});
    }
    if (WidgetAvatar* a = playerAvatar.Get()) {
        const int place = PlayerPlace(z);
        if (place != a->Number()) a->SetNumber(place);
    }
}
