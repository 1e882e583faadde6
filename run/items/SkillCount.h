#pragma once
// SkillCount: one countdown bar of the run frame — which power-up it counts, a
// fill that runs down with the time (or the run distance) left, and the kind's
// icon. The run frame holds several and gives a new kind the first free one; a
// kind that is already counting keeps its bar. Owned by its node under the run
// frame; the bar's node shows only while it counts.
#include <string_view>

#include "core/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class SkillCount : public engine::Component {
    RUNNER_FIELDS(skillCountBar, skillCountIcon, skillCountIcon_Text);

  public:
    const char* TypeName() const override { return "SkillCount"; }
    void Awake() override;

    // Counts `time` seconds for `id`. While the bar already counts, only the
    // time left changes: the full-bar reference stays the first total.
    void InitCountForTime(float time, ItemClipID id);
    // Counts down to the run distance `distance` for `id`.
    void InitCountForDistance(float distance, ItemClipID id);
    // Counting for `clip`.
    bool CheckSkillCountInUse(ItemClipID clip) const { return this->clip == clip && rate > 0.0f; }
    // Free for any kind.
    bool CheckSkillCountUnUse() const { return clip == ItemClipID::Null && rate <= 0.0f; }
    // Stops counting and frees the bar at once (the runner's power-ups ended with its death).
    void Release();

    // The icon's image key (resolved by the image table), its colour, and the
    // label shown for the doubling kinds.
    static std::string_view IconKey(ItemClipID id);
    static glm::vec4 IconColor(ItemClipID id);

    float rate = 0.0f;
    float totalTime = 0.0f;
    float totalDistance = 0.0f;
    ItemClipID clip = ItemClipID::Null;
    engine::Ref<engine::Image> skillCountBar;
    engine::Ref<engine::Image> skillCountIcon;
    engine::Ref<engine::Text> skillCountIcon_Text;

  private:
    void InitIcon(ItemClipID id);
    engine::Routine CountTime(float reference);
    engine::Routine CountDistance(float reference);
    void Free();
    engine::CoroutineHandle countStep_;
};
