/*
 * Advances the run and then shows its numbers, in that order, so the texts carry the current
 * frame's values. The totals live in the manager; the panel keeps only what it last displayed.
 * Countdown requests are handed to one of the bars, which then runs by itself until it frees
 * itself.
 */
#include "run/items/RunHudPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "run/items/SkillCount.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void RunHudPanel::Awake() {
    // Bars assigned beforehand are kept; the children are searched only when there are none.
    if (skillCounts.empty()) {
        std::vector<SkillCount*> found;
        GetNode()->GetComponentsInChildren<SkillCount>(found, true);
        for (SkillCount* s : found)
            skillCounts.emplace_back(s);
    }
    for (const Ref<SkillCount>& s : skillCounts)
        if (SkillCount* bar = s.Get()) bar->GetNode()->SetActive(false);
    scratch_.reserve(32);
    if (GameManager* gm = GameManager::Instance()) {
        gm->runHud = this;
        const std::string format = gm->GetLanguage("Text_40003");
        // Splits around the three characters of the placeholder: "{0} m" gives an empty prefix and
        // " m" as suffix. Without a placeholder the defaults stay.
        if (const size_t at = format.find("{0}"); at != std::string::npos) {
            distancePrefix_ = format.substr(0, at);
            distanceSuffix_ = format.substr(at + 3);
        }
    }
}

void RunHudPanel::OnDestroy() {
    GameManager* gm = GameManager::Instance();
    // Clears the registration only if it is still this panel's, so another panel registered since
    // then is not dropped.
    if (gm && gm->runHud == this) gm->runHud = nullptr;
}

void RunHudPanel::InitCountDown(float total, ItemClipID id) {
    SkillCount* pick = nullptr;
    // Looks for the kind's own bar before any free one, so that taking a power-up again refreshes
    // its bar instead of opening a second.
    for (const Ref<SkillCount>& s : skillCounts)
        if (SkillCount* bar = s.Get(); bar && bar->CheckSkillCountInUse(id)) {
            pick = bar;
            break;
        }
    if (!pick)
        for (const Ref<SkillCount>& s : skillCounts)
            if (SkillCount* bar = s.Get(); bar && bar->CheckSkillCountUnUse()) {
                pick = bar;
                // The bar is activated before its count begins, because the count runs as a
                // coroutine on it.
                pick->GetNode()->SetActive(true);
                break;
            }
    if (!pick) return;
    // Distance invincibility ends at a run distance, so `total` is a distance here and seconds for
    // every other kind.
    if (id == ItemClipID::ClipInvincibleDistance)
        pick->InitCountForDistance(total, id);
    else
        pick->InitCountForTime(total, id);
}

float RunHudPanel::SpeedAddEveryDistance(float speed) {
    // Exactly 10 still belongs to the first band, and exactly 13 to the last.
    if (speed >= 8.0f && speed <= 10.0f) return 120.0f;
    if (speed > 10.0f && speed < 13.0f) return 150.0f;
    if (speed >= 13.0f && speed <= 15.0f) return 200.0f;
    return 120.0f;
}

void RunHudPanel::Update() {
    if (runStep) RunStep();
    ShowNumbers();
}

void RunHudPanel::RunStep() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->isPlaying || gm->life <= 0.0f) return;
    const float dt = Time::DeltaTime();
    gm->distance += gm->speed * dt;
    gm->score += gm->speed * dt;
    PlayerController* runner = gm->playerCtrl.Get();
    // During a sprint distance and score still grow, but the speed is left as it is.
    if (runner && runner->TimeSprint > 0.0f) return;
    // The step follows the speed of the previous frame.
    const float step = SpeedAddEveryDistance(gm->speed);
    // Speed is derived from the total distance, not accumulated: at speed 8 and distance 250, 250
    // / 120 floors to 2, giving 8 + 2 * 0.5 = 9.
    float speed = kStarterSpeed + kSpeedAdd * std::floor(gm->distance / step);
    speed = std::min(speed, kSpeedMax);
    gm->speed = std::max(speed, kStarterSpeed);
}

void RunHudPanel::ShowNumbers() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const long long values[3] = {gm->gold, static_cast<long long>(gm->score),
                                 static_cast<long long>(gm->distance)};
    Text* texts[3] = {goldText.Get(), scoreText.Get(), distanceText.Get()};
    for (int i = 0; i < 3; ++i) {
        // Values are compared after dropping their fractions, so a text changes only with its
        // whole number. The initial -1 makes a starting 0 appear.
        if (!texts[i] || values[i] == shown_[i]) continue;
        shown_[i] = values[i];
        scratch_.clear();
        if (i == 2) scratch_ += distancePrefix_;
        fmt::format_to(std::back_inserter(scratch_), "{}", values[i]);
        if (i == 2) scratch_ += distanceSuffix_;
        texts[i]->SetText(scratch_);
    }
}
