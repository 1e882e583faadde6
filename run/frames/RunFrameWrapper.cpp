/*
 * Drives one run from its first frame to its end. Start spends the queued props and subscribes to
 * the manager's pause and death events; Update then writes the HUD numbers first and advances the
 * run second, so the texts show the state of the frame before. Gold, score, distance, speed and
 * life live in GameManager, while this class keeps the timers, the revive count and the recovery
 * factor. Death opens the revive offer, which leads either to ResumeParkour, whose flash coroutine
 * gives life back, or to OnParkourOver. The pause and props panels freeze play by setting the time
 * scale to 0.
 */
#include "run/frames/RunFrameWrapper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/GameManager.h"
#include "online/SDKManagerCopy.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "run/runner/PlayerController.h"

using namespace engine;

namespace {

constexpr const char* kBend = "_QOffset";

// Writes v into buf; the digits as a view.
std::string_view Digits(char (&buf)[24], long long v) {
    // A long long takes at most 20 characters, sign included, so 24 always suffice and the error
    // code needs no check. The view points into the caller's buffer, has no terminating zero and
    // is valid only as long as that buffer.
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string_view(buf, static_cast<size_t>(end - buf));
}

void SetActive(const Ref<Node>& node, bool on) {
    if (Node* n = node.Get()) n->SetActive(on);
}

// Tests the node's own flag, not its parents'; a missing node counts as hidden.
bool Shown(const Ref<Node>& node) {
    const Node* n = node.Get();
    return n && n->ActiveSelf();
}

}  // namespace

RunFrameWrapper* RunFrameWrapper::Current() {
    GameManager* gm = GameManager::Instance();
    // The cast yields null while the manager's frame is of another type.
    return gm ? dynamic_cast<RunFrameWrapper*>(gm->GetFrameWrapper()) : nullptr;
}

int RunFrameWrapper::GetRevivalDiamond(int n) {
    // Answered before the shift, which would overflow an int for a large n. The cap already holds
    // from n = 6: 10 << 5 is 320, 10 << 6 is 640 and becomes 500. A negative n costs the same as
    // 0.
    if (n > 10) return 500;
    return std::min(500, 10 << std::max(n, 0));
}

float RunFrameWrapper::SpeedAddEveryDistance(float speed) {
    if (speed >= 8.0f && speed <= 10.0f) return 120.0f;
    if (speed > 10.0f && speed < 13.0f) return 150.0f;
    if (speed >= 13.0f && speed <= 15.0f) return 200.0f;
    return 120.0f;
}

// --- start --------------------------------------------------------------------

void RunFrameWrapper::Start() {
    id = GuiFrameID::RunFrameWrapper;
    InitGui();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    revivalCount = 0;
    Subscribe(&GameManager::onApplicationPause, [this](bool isPause) { OnApplicationPause(isPause); });
    Subscribe(&GameManager::onPlayerDead, [this] { OnPlayerDead(); });
    // Despite its name this keeps the bar's full size, from which RevivalTimer scales the width.
    if (RectTransform* bar = timeBar_.Get()) initOffsetMax = bar->SizeDelta();

    gm->speed = starterSpeed;
    gm->OnReset();
    // The props chosen in the prepare frame, in the order they were ticked.
    for (int index : gm->PropIndexList)
        UseProp(index);
    // The list belongs to the manager and outlives this frame; left filled, it could be charged
    // for again by the next run's Start.
    gm->PropIndexList.clear();

    highestScoreTip = true;
    // RunStep counts this down only past the start line, so the first bend comes after about five
    // seconds of actual running.
    curvedTime = 5.0f;
    // The vector is global and would otherwise keep the bend of an earlier run.
    RenderSystem::Instance().SetGlobalVector(kBend, glm::vec4(0.0f));
    // The in-run props panel can only be opened in the first three seconds.
    SetActive(propsBtn_, true);
    StartCoroutine(HidePropsBtnLater());
}

void RunFrameWrapper::OnStart(ElementDict&) {
    giveUpBg_ = Element("GiveUpBg");
    revivalContentBg_ = Element("RevivalContentBg");
    revivalFreeBtnMask_ = Element("RevivalFreeBtnMask");
    revivalFreeBtn_ = Element("RevivalFreeBtn");
    propsBg_ = Element("PropsBg");
    propsBtn_ = Element("PropsBtn");
    goldText_ = ElementComponent<Text>("GoldCount_Text");
    scoreText_ = ElementComponent<Text>("ScoreCount_Text");
    distanceText_ = ElementComponent<Text>("DistanceCount_Text");
    revivalTipText_ = ElementComponent<Text>("RevivalTip_Text");
    revivalDiamondText_ = ElementComponent<Text>("RevivalDiamond_Text");
    totalDiamondText_ = ElementComponent<Text>("TotalDiamondCount_Text");
    totalGoldText_ = ElementComponent<Text>("TotalGoldCount_Text");
    shineMask_ = ElementComponent<Image>("RevivalShineMask");
    timeBar_ = ElementComponent<RectTransform>("RevivalTimeBar");
    // Needs propsBg_, so it has to follow that lookup.
    props_.Collect(propsBg_.Get());
    skillCountList.clear();
    std::vector<SkillCount*> bars;
    GetNode()->GetComponentsInChildren(bars, true);
    for (SkillCount* bar : bars) {
        skillCountList.emplace_back(bar);
        // Bars stay hidden until InitCountDown claims a free one.
        bar->GetNode()->SetActive(false);
    }
    SetActive(giveUpBg_, false);
    SetActive(revivalContentBg_, false);
    SetActive(propsBg_, false);
    if (Image* mask = shineMask_.Get()) mask->GetNode()->SetActive(false);
    const SDKManagerCopy* bridge = SDKManagerCopy::Instance();
    // Without an SDK bridge the free button is offered; with one, its OpenAD flag decides.
    SetActive(revivalFreeBtn_, !bridge || bridge->OpenAD);
}

void RunFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"GiveUpTipText", "Text_00082"},        {"GiveUpTitle", "Text_00083"},
        {"GiveUpConfirmBtn_Text", "Text_00084"}, {"GiveUpCancel_Text", "Text_00085"},
        {"RevivalBuyBtn_Text", "Text_00017"},    {"RevivalFreeBtn_Text", "Text_00018"},
        {"PropsTitle", "Text_00146"},            {"PropsConfirmBtn_Text", "Text_00017"},
        {"PropsBtn_Text", "Text_00146"}};
    for (const auto& [element, key] : kTexts)
        if (Text* t = ElementComponent<Text>(element)) gm->InitText(t, key);
    props_.ShowNames();
    // The distance's text around its number, split once: a changing distance
    // then formats without building a string.
    const std::string format = gm->GetLanguage("Text_40003");
    // Used when the format has no "{0}": the number is then followed by a plain "m" and the
    // format's own text is dropped. With "{0} m" the prefix is empty and the suffix is " m".
    std::string_view prefix, suffix = "m";
    if (const size_t at = format.find("{0}"); at != std::string::npos) {
        prefix = std::string_view(format).substr(0, at);
        suffix = std::string_view(format).substr(at + 3);
    }
    // The views point into the local string, so their bytes are copied into the members. Each part
    // is cut to its 24-byte array, a limit the line buffer in ShowNumbers relies on.
    prefixLength_ = std::min(prefix.size(), distancePrefix_.size());
    suffixLength_ = std::min(suffix.size(), distanceSuffix_.size());
    std::memcpy(distancePrefix_.data(), prefix.data(), prefixLength_);
    std::memcpy(distanceSuffix_.data(), suffix.data(), suffixLength_);
    // Each number's text is drawn once at its widest (a frame before the real
    // numbers), so that its mesh buffers have the room a growing number needs:
    // the HUD then changes them without allocating. That frame draws them
    // see-through: a player never sees the row of zeros.
    const std::array<Text*, 3> numbers = NumberTexts();
    for (size_t i = 0; i < numbers.size(); ++i) {
        Text* t = numbers[i];
        if (!t) continue;
        t->SetText("000000000000 m");
        // If this runs again before Update has restored the colours, the texts still have alpha 0;
        // saving that would leave the numbers invisible for good.
        if (!numbersHidden_) numberColors_[i] = t->Color();
        glm::vec4 unseen = numberColors_[i];
        unseen.a = 0.0f;
        t->SetColor(unseen);
    }
    numbersHidden_ = true;
    // Forgets the last numbers, so that each text is rewritten even if its value has not changed.
    shown_.fill(-1);
    widestShown_ = false;
}

Routine RunFrameWrapper::HidePropsBtnLater() {
    co_await WaitSeconds(3.0f);
    // Opening the panel hides the button as well, so this may find it already hidden.
    SetActive(propsBtn_, false);
}

// --- every frame ----------------------------------------------------------------

void RunFrameWrapper::Update() {
    // The first Update after the texts are set up only raises the flag and leaves the zeros to be
    // drawn. The next one restores the colours and writes the real numbers.
    if (widestShown_) {
        if (numbersHidden_) {
            // The widest text has been drawn: the real numbers show from now on.
            const std::array<Text*, 3> numbers = NumberTexts();
            for (size_t i = 0; i < numbers.size(); ++i)
                if (numbers[i]) numbers[i]->SetColor(numberColors_[i]);
            numbersHidden_ = false;
        }
        ShowNumbers();
    }
    widestShown_ = true;
    if (runStep) RunStep();
}

// The order is shared with numberColors_, shown_ and the values in ShowNumbers, so all of them
// must change together. An entry is null when its element is missing.
std::array<Text*, 3> RunFrameWrapper::NumberTexts() const {
    return {goldText_.Get(), scoreText_.Get(), distanceText_.Get()};
}

void RunFrameWrapper::ShowNumbers() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The casts drop the fraction: a distance of 12.9 shows as 12, and the text changes only when
    // the next whole number is reached.
    const long long values[3] = {gm->gold, static_cast<long long>(gm->score),
                                 static_cast<long long>(gm->distance)};
    const std::array<Text*, 3> texts = NumberTexts();
    for (int i = 0; i < 3; ++i) {
        if (!texts[i] || values[i] == shown_[i]) continue;
        shown_[i] = values[i];
        char digits[24];
        const std::string_view number = Digits(digits, values[i]);
        if (i < 2) {
            texts[i]->SetText(number);
            continue;
        }
        // Holds the longest case: 24 bytes of prefix, 20 of number and 24 of suffix make 68.
        char line[72];
        size_t n = 0;
        std::memcpy(line, distancePrefix_.data(), prefixLength_);
        n += prefixLength_;
        std::memcpy(line + n, number.data(), number.size());
        n += number.size();
        std::memcpy(line + n, distanceSuffix_.data(), suffixLength_);
        n += suffixLength_;
        texts[i]->SetText(std::string_view(line, n));
    }
}

void RunFrameWrapper::RunStep() {
    GameManager* gm = GameManager::Instance();
    PlayerController* runner = gm ? gm->playerCtrl.Get() : nullptr;
    // While life is gone nothing advances, which also holds the run still until ShowShineMask sets
    // life back to 1.
    if (!gm || !runner || !gm->isPlaying || gm->life <= 0.0f) return;
    if (runner->GetNode()->Position().z <= 0.0f) return;  // not before the start line
    const float dt = Time::DeltaTime();
    // Uses the speed left by the previous frame or by a sprint. At speed 8 and a frame of 0.02 s,
    // distance and score each grow by 0.16.
    gm->distance += gm->speed * dt;
    gm->score += gm->speed * dt;  // a point a unit; coins and tokens add more

    // The flag is tested first and cleared at once, so the tip shows a single time even though the
    // score stays the highest.
    if (highestScoreTip && gm->IsHighestScore()) {
        highestScoreTip = false;
        gm->ShowCommonTip("Text_00121");
    }

    if (curvedTime < 0.0f) {
        // One drawn number is both the length of this bend and the wait for the next.
        curvedTime = static_cast<float>(Random::Range(10, 20));
        // Two transitions running together would both write the same global vector.
        StopCoroutine(curveStep_);
        curveStep_ = StartCoroutine(TransitionCurve(curvedTime));
    } else {
        curvedTime -= dt;
    }

    if (runner->TimeSprint > 0.0f) return;  // the sprint holds its own speed
    // The step follows the speed of the previous frame.
    const float step = SpeedAddEveryDistance(gm->speed);
    // For example, at distance 250 and speed 9 the step is 120, so two whole steps are done and
    // the speed is 8 + 0.5 * 2 = 9.
    float speed = std::min(starterSpeed + speedAdd * std::floor(gm->distance / step), speedMax);
    // Slows the run after a revive or a pause. At factor 0.6 a speed of 15 becomes 9, while 10
    // would become 6 and is lifted back to the starting 8.
    speed *= recoveryFactor;
    if (speed < starterSpeed) speed = starterSpeed;
    speedTmep = speed;
    gm->speed = speed;
}

Routine RunFrameWrapper::TransitionCurve(float total) {
    // Starting from the current bend avoids a jump when the previous transition was cut short.
    const glm::vec4 from = RenderSystem::Instance().Renderer().GetGlobalVector(kBend);
    float x = static_cast<float>(Random::Range(20, 40));
    float y = static_cast<float>(Random::Range(10, 20));
    // The two signs are drawn separately, so the track can bend left or right and up or down in
    // any combination.
    if (!(Random::Value() > 0.5f)) x = -x;
    if (!(Random::Value() > 0.5f)) y = -y;
    const glm::vec4 to(x, y, 0.0f, 0.0f);
    float elapsed = 0.0f;
    // Ends just before the next bend is due: a total of 12 s gives 11.9 s of movement.
    const float length = total - 0.1f;
    for (;;) {
        GameManager* gm = GameManager::Instance();
        if (!gm || elapsed >= length || gm->life <= 0.0f) co_return;
        elapsed += Time::DeltaTime();
        // The clamp makes a last frame that overshoots the length land exactly on the target.
        RenderSystem::Instance().SetGlobalVector(kBend, from + (to - from) * std::min(elapsed / length, 1.0f));
        co_await NextFrame();
    }
}

// --- countdown bars ---------------------------------------------------------------

void RunFrameWrapper::InitCountDown(float total, ItemClipID id) {
    // The whole list is searched for a running bar first; a single pass could take an earlier free
    // bar and show the same power-up twice.
    SkillCount* pick = nullptr;
    for (const Ref<SkillCount>& s : skillCountList)
        if (SkillCount* bar = s.Get(); bar && bar->CheckSkillCountInUse(id)) {
            pick = bar;
            break;
        }
    if (!pick)
        for (const Ref<SkillCount>& s : skillCountList)
            if (SkillCount* bar = s.Get(); bar && bar->CheckSkillCountUnUse()) {
                pick = bar;
                pick->GetNode()->SetActive(true);
                break;
            }
    if (!pick) return;
    // The unit of total depends on the id: run distance for this one, seconds for the others.
    if (id == ItemClipID::ClipInvincibleDistance)
        pick->InitCountForDistance(total, id);
    else
        pick->InitCountForTime(total, id);
}

// --- props ------------------------------------------------------------------------

bool RunFrameWrapper::ClearPropCount(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    if (gm->GetTotalPropCount(index) > 0) {
        gm->SetTotalPropCount(index, -1);
        return true;
    }
    // Paid before it is used: with too little gold the prop is not had at all
    // (the gold write would be refused, and the prop would be free).
    const int cost = PropToggles::Cost(index);
    // A prop without a positive price is refused rather than given away. Gold equal to the price
    // is enough.
    if (cost <= 0 || gm->TotalGold() < cost) {
        Log::Info("prop {} not used: none owned and {} gold for a price of {}", index, gm->TotalGold(), cost);
        return false;
    }
    gm->SetTotalGold(gm->TotalGold() - cost);
    return true;
}

void RunFrameWrapper::ApplyProp(int index) {
    GameManager* gm = GameManager::Instance();
    PlayerController* runner = gm ? gm->playerCtrl.Get() : nullptr;
    if (!gm) return;
    switch (index) {
        case 0:
            if (runner) runner->InvincibleForDistance(invincibleDistance);
            InitCountDown(invincibleDistance, ItemClipID::ClipInvincibleDistance);
            break;
        case 1:
            // Assigned, not multiplied, so using the prop twice still leaves 5.
            gm->PropGoldCoefficient = 5;
            break;
        case 2:
            gm->PropScoreCoefficient = 5;
            break;
        case 3:
            // While the runner's TimeSprint is above zero, RunStep returns before it writes the
            // speed, so the sprint's speed stands.
            if (runner) runner->Sprint(speedMax, sprintTime);
            InitCountDown(sprintTime, ItemClipID::ClipSprint);
            break;
        default:
            // Leaves before the daily count, which therefore counts only props that exist.
            return;
    }
    gm->SetTodayUsePropCount(1);
}

bool RunFrameWrapper::UseProp(int index) {
    // The range is checked before ClearPropCount, so a bad index costs nothing.
    if (index < 0 || index >= PropToggles::kPropCount || !ClearPropCount(index)) return false;
    ApplyProp(index);
    return true;
}

void RunFrameWrapper::RefreshProps() {
    props_.Refresh(totalGoldText_.Get());
    GameManager* gm = GameManager::Instance();
    if (Text* t = totalDiamondText_.Get(); t && gm) {
        char digits[24];
        t->SetText(Digits(digits, gm->TotalDiamond()));
    }
}

void RunFrameWrapper::OnToggleClick(Toggle* tgl) {
    GuiFrameWrapper::OnToggleClick(tgl);  // the click sound
    const int index = props_.IndexOf(tgl);
    // Toggles outside the props panel only get the base class's handling.
    if (index < 0) return;
    props_.OnToggle(index);
    RefreshProps();
}

// --- pause, death and revive ---------------------------------------------------------

void RunFrameWrapper::ShowGiveUp() {
    SetActive(giveUpBg_, true);
    // Drops a ramp in progress; cancelling the panel normally starts a new one from 0.6.
    StopRecovery();
    Time::SetTimeScale(0.0f);
}

void RunFrameWrapper::OnApplicationPause(bool isPause) {
    GameManager* gm = GameManager::Instance();
    // Back in the foreground the panel waits for the player.
    if (!isPause || !gm || gm->life <= 0.0f) return;
    ShowGiveUp();
}

void RunFrameWrapper::OnPlayerDead() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->isPlaying) return;
    SetActive(revivalContentBg_, true);
    StopCoroutine(curveStep_);
    if (Text* t = revivalTipText_.Get()) gm->InitText(t, "Text_00136");
    if (Text* t = revivalDiamondText_.Get()) {
        char digits[24];
        std::string line = "X";
        // revivalCount is still the number of revives already taken, so the first offer reads
        // "X10" and the third "X40". RevivalBuyBtn computes its price from the same value.
        line += Digits(digits, GetRevivalDiamond(revivalCount));
        t->SetText(line);
    }
    // Masked until the answer says an advert is ready.
    SetFreeMask(false);
    // Asked after the mask is set: the other way round, an immediate answer would be overwritten.
    AskFreeMask();
    // A second timer left running would end the run on its own.
    StopRevivalTimer();
    revivalStep_ = StartCoroutine(RevivalTimer());
    // The runner's power-ups ended with its death.
    for (const Ref<SkillCount>& s : skillCountList)
        if (SkillCount* bar = s.Get()) bar->Release();
}

void RunFrameWrapper::SetFreeMask(bool adsReady) {
    // Paid revives count too, so after any revive the free one stays masked, even with an advert
    // ready.
    SetActive(revivalFreeBtnMask_, !adsReady || revivalCount > 0);
}

void RunFrameWrapper::AskFreeMask() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The answer may arrive after this frame is destroyed; the Ref then gives null, where a
    // captured this would dangle.
    Ref<RunFrameWrapper> self(this);
    gm->IsAdsReady([self](bool ready) {
        if (RunFrameWrapper* f = self.Get()) f->SetFreeMask(ready);
    });
}

Routine RunFrameWrapper::RevivalTimer() {
    revivalLeft_ = kRevivalSeconds;
    while (revivalLeft_ > 0.0f) {
        if (RectTransform* bar = timeBar_.Get())
            bar->SetSizeDelta({revivalLeft_ * initOffsetMax.x / kRevivalSeconds, initOffsetMax.y});
        co_await NextFrame();
        // Subtracted after the wait, so the bar is drawn full at first. At 2.5 s left it has half
        // its width.
        revivalLeft_ -= Time::DeltaTime();
    }
    revivalLeft_ = 0.0f;
    if (RectTransform* bar = timeBar_.Get()) bar->SetSizeDelta({0.0f, initOffsetMax.y});
    // Running out of time ends the run with the same argument as closing the offer.
    if (GameManager* gm = GameManager::Instance()) gm->OnParkourOver(false);
}

void RunFrameWrapper::StopRevivalTimer() {
    // revivalLeft_ keeps its last value; the next RevivalTimer refills it.
    StopCoroutine(revivalStep_);
    revivalStep_ = {};
}

void RunFrameWrapper::StopRecovery() {
    // recoveryFactor stays where the ramp left it until ChangeRecoveryFactor runs again.
    StopCoroutine(recoveryStep_);
    recoveryStep_ = {};
}

Routine RunFrameWrapper::ChangeRecoveryFactor() {
    co_await NextFrame();
    float elapsed = 0.0f;
    while (elapsed < 2.0f) {
        elapsed += Time::DeltaTime();
        // Rises evenly from 0.6 to 1 over two seconds, with 0.8 after one. The clamp keeps the
        // last frame from going above 1.
        recoveryFactor = 0.6f + 0.4f * std::min(elapsed, 2.0f) / 2.0f;
        co_await NextFrame();
    }
    recoveryFactor = 1.0f;
}

void RunFrameWrapper::ResumeParkour() {
    // Raises the next price and rules out the free revive.
    ++revivalCount;
    SetActive(revivalContentBg_, false);
    StopCoroutine(shineStep_);
    // Life comes back inside this coroutine, behind the white screen, not here.
    shineStep_ = StartCoroutine(ShowShineMask());
    StopRecovery();
    // The ramp starts together with the flash, so about 0.2 s of it has passed when the runner
    // moves again, with a factor near 0.64.
    recoveryStep_ = StartCoroutine(ChangeRecoveryFactor());
}

Routine RunFrameWrapper::ShowShineMask() {
    GameManager* gm = GameManager::Instance();
    if (!gm) co_return;
    // Kept as a Ref and looked up again after each wait, because the runner may go away between
    // frames.
    auto runner = gm->playerCtrl;
    if (PlayerController* r = runner.Get()) r->ShowModel(false);
    Image* mask = shineMask_.Get();
    if (mask) mask->GetNode()->SetActive(true);
    // A white flash: in over 0.2 s ...
    for (float elapsed = 0.0f; elapsed < 0.2f;) {
        if (Image* m = shineMask_.Get()) m->SetColor({1.0f, 1.0f, 1.0f, std::min(1.0f, 5.0f * elapsed)});
        co_await NextFrame();
        elapsed += Time::DeltaTime();
    }
    // The loop ends without having set full alpha; the screen must be fully white before the scene
    // changes behind it.
    if (Image* m = shineMask_.Get()) m->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    // Done before life returns, so that the revived runner does not start among the obstacles
    // around its position.
    if (PlayerController* r = runner.Get()) gm->ClearObstacle(r->GetNode()->Position().z, 25.0f);
    co_await NextFrame();
    // From here on RunStep advances the run again.
    gm->life = 1.0f;
    gm->AdjustCamera();
    if (PlayerController* r = runner.Get()) r->ShowModel(true);
    co_await NextFrame();
    if (PlayerController* r = runner.Get()) r->UpdatePlayerAction();
    // ... and out over 0.5 s.
    for (float elapsed = 0.0f; elapsed < 0.5f;) {
        if (Image* m = shineMask_.Get()) m->SetColor({1.0f, 1.0f, 1.0f, std::max(0.0f, 1.0f - 2.0f * elapsed)});
        co_await NextFrame();
        elapsed += Time::DeltaTime();
    }
    if (Image* m = shineMask_.Get()) m->GetNode()->SetActive(false);
}

bool RunFrameWrapper::RevivalShown() const {
    return Shown(revivalContentBg_);
}
bool RunFrameWrapper::FreeRevivalMasked() const {
    return Shown(revivalFreeBtnMask_);
}
bool RunFrameWrapper::GiveUpShown() const {
    return Shown(giveUpBg_);
}
bool RunFrameWrapper::PropsShown() const {
    return Shown(propsBg_);
}

// --- buttons ------------------------------------------------------------------------

void RunFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    const std::string& name = btn->GetNode()->Name();
    if (name == "GiveUpBtn") {
        // A dead runner has the revive offer open, so the pause panel stays out of its way.
        if (gm->life <= 0.0f) return;
        ShowGiveUp();
        gm->PlaySound(AudioID::ClickButton);
    } else if (name == "GiveUpCancelBtn") {
        // The app may be paused while the props panel is open. Cancelling then uncovers that
        // panel, and time stays frozen until it is closed.
        if (!PropsShown()) {
            Time::SetTimeScale(1.0f);
            StopRecovery();
            recoveryStep_ = StartCoroutine(ChangeRecoveryFactor());
        }
        SetActive(giveUpBg_, false);
        gm->PlaySound(AudioID::Back);
    } else if (name == "GiveUpConfirmBtn") {
        // The time scale is global, so it is restored before the run is handed over.
        Time::SetTimeScale(1.0f);
        gm->OnParkourOver(true);
        gm->PlaySound(AudioID::ClickButton);
    } else if (name == "PropsBtn") {
        SetActive(propsBg_, true);
        SetActive(propsBtn_, false);
        RefreshProps();
        Time::SetTimeScale(0.0f);
        gm->PlaySound(AudioID::ClickButton);
    } else if (name == "PropsConfirmBtn") {
        // Each prop is paid for on its own: one that cannot be afforded is skipped and the others
        // are still used.
        for (int index : props_.propIndexList)
            UseProp(index);
        props_.Clear();
        SetActive(propsBg_, false);
        Time::SetTimeScale(1.0f);
        gm->PlaySound(AudioID::ClickButton);
    } else if (name == "CloseProps") {
        // Drops the choice without paying, since gold is spent only in UseProp.
        props_.Clear();
        SetActive(propsBg_, false);
        Time::SetTimeScale(1.0f);
        gm->PlaySound(AudioID::Back);
    } else if (name == PropToggles::MaskName(0) || name == PropToggles::MaskName(1) ||
               name == PropToggles::MaskName(2) || name == PropToggles::MaskName(3)) {
        gm->ShowCommonTip("Text_00033");
        gm->PlaySound(AudioID::ClickButton);
    } else if (name == "RevivalBuyBtn") {
        // Read before ResumeParkour raises the count. With too few diamonds only the click sounds,
        // and the offer's timer keeps running.
        const int price = GetRevivalDiamond(revivalCount);
        if (gm->TotalDiamond() >= price) {
            gm->SetTotalDiamond(gm->TotalDiamond() - price);
            // Left running, the timer would end the run after the revive.
            StopRevivalTimer();
            ResumeParkour();
        }
        gm->PlaySound(AudioID::ClickButton);
    } else if (name == "RevivalFreeBtn") {
        gm->PlaySound(AudioID::ClickButton);
        // Once a run: refused here too, not only by the mask, whose answer
        // comes later than a quick tap.
        if (revivalCount > 0) {
            SetFreeMask(false);
            return;
        }
        // Stops the countdown while the advert plays. On a result other than OK the offer stays
        // open with no timer.
        StopRevivalTimer();
        Ref<RunFrameWrapper> self(this);
        gm->ShowAd([self](PlayResult result) {
            RunFrameWrapper* f = self.Get();
            if (!f) return;
            if (result == PlayResult::OK) f->ResumeParkour();
            // After a successful revive the count is already above zero, so the answer leaves the
            // button masked.
            f->AskFreeMask();
        });
    } else if (name == "CloseRevivalTip") {
        // Stopped first, or the timer could report the end of the run a second time.
        StopRevivalTimer();
        gm->OnParkourOver(false);
        gm->PlaySound(AudioID::Back);
    } else {
        LogUnknownButton(btn);
        gm->PlaySound(AudioID::ClickButton);
    }
}
