/*
 * Guards the main-menu advert and turns a watched one into a credited prize. A press runs through
 * a chain of callbacks: the day's count is checked, the bridge is asked whether an advert is
 * ready, the advert is shown, and its result alone decides whether a prize is drawn, counted,
 * credited and announced. The prize list and its total weight are set together when a table is
 * loaded, and the draw relies on the two matching.
 */
#include "economy/AdsController.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "online/JsonHelper.h"
#include "online/SDKManagerCopy.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Resources.h"

using engine::Log;

namespace {
constexpr const char* kCounterName = "MainAdsRewardCount";

std::string CounterKey() {
    return std::string(kCounterName) + UserController::UserID();
}
}  // namespace

AdsController& AdsController::Instance() {
    return engine::Engine::Current().Singleton<AdsController>();
}

AdsController::AdsController() {
    LoadTable();
}

void AdsController::LoadTable() {
    auto table = engine::Resources::Instance().LoadTextAsset(kTablePath);
    if (!table) {
        // Both members are cleared, so a failed reload leaves no old prizes behind and the draw
        // returns null.
        Log::Error("Load File Error!");
        rewards_.clear();
        totalWeight_ = 0.0f;
        return;
    }
    LoadFromText(table->text);
}

void AdsController::LoadFromText(std::string_view json) {
    // Replacing the list invalidates prize pointers handed out by earlier draws.
    rewards_ = Zentra::JsonHelper::FromJson<AdsReward>(json);
    totalWeight_ = 0.0f;
    for (AdsReward& r : rewards_) {
        // A negative or non-finite weight would break the draw: it counts as 0.
        if (!std::isfinite(r.weight) || r.weight < 0.0f) {
            Log::Warning("advert prize {}: weight {} counts as 0", r.id, r.weight);
            r.weight = 0.0f;
        }
        // Summed in the same order as in PickByWeight, so the running sum there ends at this
        // total.
        totalWeight_ += r.weight;
    }
}

void AdsController::IsReady(std::function<void(bool)> cb) {
    if (SDKManagerCopy* bridge = SDKManagerCopy::Instance())
        bridge->IsAvailable(std::move(cb));
    else if (cb)
        cb(false);
}

void AdsController::ShowAd(std::function<void(PlayResult)> HandleShowResult) {
    // The game always shows its adverts at position 0.
    if (SDKManagerCopy* bridge = SDKManagerCopy::Instance())
        bridge->PlayAd(std::move(HandleShowResult), 0);
    else if (HandleShowResult)
        HandleShowResult(PlayResult::Noready);
}

int AdsController::MainAdsRewardCount() const {
    return TimeController::Instance().GetDailyInt(kCounterName, CounterKey());
}

void AdsController::SetMainAdsRewardCount(int value) const {
    TimeController::Instance().AddDailyInt(kCounterName, CounterKey(), value);
}

const AdsReward* AdsController::GetRadnomAdsReward() const {
    return PickByWeight(engine::Random::Value());
}

const AdsReward* AdsController::PickByWeight(float u) const {
    if (rewards_.empty() || totalWeight_ <= 0.0f) return nullptr;
    // With weights 10, 30 and 60 and u = 0.35, r is 35; the running sums are 10, then 40, so the
    // second prize is drawn.
    const float r = totalWeight_ * u;
    float sum = 0.0f;
    for (const AdsReward& reward : rewards_) {
        sum += reward.weight;
        // The strict comparison keeps a prize of weight 0 out of the draw, even as the first row
        // with r = 0.
        if (r < sum) return &reward;
    }
    // Only when the random number is exactly 1: the last prize that can be drawn.
    for (auto it = rewards_.rbegin(); it != rewards_.rend(); ++it)
        if (it->weight != 0.0f) return &*it;
    return nullptr;
}

std::optional<Reward> AdsController::GetMainAdsReward() const {
    const AdsReward* prize = GetRadnomAdsReward();
    if (!prize) return std::nullopt;
    // A row with its bounds swapped still works: 5 and 2 give low 2 and high 5, and Range(2, 6)
    // yields 2 to 5.
    const int low = std::min(prize->rewardMinCount, prize->rewardMaxCount);
    const int high = std::max(prize->rewardMinCount, prize->rewardMaxCount);
    // Both ends included; Range excludes its maximum.
    const int count =
        high == INT32_MAX ? engine::Random::Range(low, high) : engine::Random::Range(low, high + 1);
    return Reward{prize->rewardID, count};
}

void AdsController::ShowTip(const std::string& key) const {
    if (showTip)
        showTip(key);
    else if (GameManager* gm = GameManager::Instance())
        gm->ShowCommonTip(key);
    else
        Log::Info("tip: {}", key);
}

void AdsController::PlayMainAdsReward() {
    // A count of 7 still lets the eighth advert through; 8 is refused.
    if (MainAdsRewardCount() > kMaxDailyRewards - 1) {
        ShowTip("Text_00060");
        return;
    }
    // The callbacks hold a plain this, so the controller has to outlive the bridge's answer.
    IsReady([this](bool ready) {
        if (!ready) {
            ShowTip("Text_00061");
            return;
        }
        ShowAd([this](PlayResult result) { OnMainAdvertEnded(result); });
    });
}

void AdsController::OnMainAdvertEnded(PlayResult result) {
    if (result != PlayResult::OK) return;  // skipped, failed or not ready: nothing is paid or counted
    Log::Info("播放广告解锁");
    const std::optional<Reward> reward = GetMainAdsReward();
    if (!reward) {
        Log::Warning("the advert prize table has no prize to draw: nothing credited, not counted");
        return;
    }
    // The count and lastReward_ are set before the events are raised, because listeners read both
    // to redraw themselves.
    SetMainAdsRewardCount(1);
    lastReward_ = reward;
    UserController::Instance().GetReward(reward->id, reward->count);
    if (GameManager* gm = GameManager::Instance()) {
        gm->onAdsFinished.Raise();
        gm->onRedPointChanged.Raise();
    }
    if (showReward)
        showReward(*reward, BoxType::None);
    else
        Log::Info("advert reward: {} x {}", reward->id, reward->count);
}

void AdsController::AdsRedPoint(std::function<void(bool)> cb) {
    IsReady([this, cb = std::move(cb)](bool ready) {
        // The count is read when the answer arrives, so a reward taken in the meantime is
        // included.
        if (cb) cb(ready && MainAdsRewardCount() < kMaxDailyRewards);
    });
}
