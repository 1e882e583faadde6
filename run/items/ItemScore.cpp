/*
 * Scores a token when it is taken and animates it until then. `Update` turns the looks while
 * `spinning_` is set, and two coroutines, one for the pull and one for the change of look, move
 * the token and its parts. Both doubling decisions read the runner's `TimeDoubleScore`. Disabling
 * or resetting puts the parts back at the positions recorded in `Awake`, so a reused token starts
 * in order.
 */
#include "run/items/ItemScore.h"

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "run/items/DoubleLook.h"
#include "run/runner/PlayerController.h"

using namespace engine;

// Must run before a switch moves the parts, since the recorded positions are what every later
// reset returns to.
void ItemScore::Awake() {
    DoubleLook::Record(doubleScore, doublePosList);
}

void ItemScore::OnEnable() {
    PlayerController* runner = Runner();
    const bool isDouble = runner && runner->TimeDoubleScore > 0.0f;
    DoubleLook::ShowLooks(singleScore.Get(), doubleScore, !isDouble, isDouble);
}

void ItemScore::OnDisable() {
    spinning_ = false;
    DoubleLook::Unspin(singleScore.Get(), doubleScore);
    DoubleLook::ResetParts(doubleScore, doublePosList);
}

void ItemScore::Update() {
    if (spinning_) DoubleLook::Spin(singleScore.Get(), doubleScore, Time::DeltaTime());
}

bool ItemScore::SingleShown() const {
    return singleScore && singleScore->ActiveSelf();
}

bool ItemScore::DoubleShown() const {
    for (const Ref<Node>& p : doubleScore)
        if (p && p->ActiveSelf()) return true;
    return false;
}

void ItemScore::ItemGet() {
    HitScore();
    if (GameManager* gm = Manager()) gm->PlaySound(AudioID::Gold);
}

void ItemScore::HitScore() {
    GameManager* gm = Manager();
    PlayerController* runner = Runner();
    // With `scoreAdd` at 10 this gives 20 while the double-score timer is above zero, else 10.
    const int n = runner && runner->TimeDoubleScore > 0.0f ? scoreAdd * 2 : scoreAdd;
    if (gm) gm->score += static_cast<float>(n);
    // Ends a running pull or switch, so neither goes on moving a token that has been taken.
    StopAllCoroutines();
    initEffect(effectHit);
    HideObj();
}

void ItemScore::PlayScore() {
    spinning_ = true;
}

void ItemScore::OnReset() {
    StopAllCoroutines();
    spinning_ = false;
    DoubleLook::Unspin(singleScore.Get(), doubleScore);
    DoubleLook::ResetParts(doubleScore, doublePosList);
    // Shows the single look whatever the runner's state; `OnEnable` picks the matching one.
    DoubleLook::ShowLooks(singleScore.Get(), doubleScore, true, false);
}

void ItemScore::StartAbsorb(Node* target) {
    // A pull already under way keeps its target, so repeated trigger contacts don't start a second
    // one.
    if (!target || absorbStep_.IsRunning()) return;
    absorbStep_ = StartCoroutine(Absorb(target));
}

Routine ItemScore::Absorb(Ref<Node> target) {
    for (;;) {
        Node* to = target.Get();
        GameManager* gm = Manager();
        if (!to || !gm) co_return;
        Node* node = GetNode();
        const glm::vec3 p = node->Position();
        const glm::vec3 goal = to->Position();
        if (glm::length(goal - p) < 0.1f) co_return;
        // The share of the remaining gap closed this frame: at speed 8 and 1/60 s it is 8 * 2 /
        // 60, about 0.27. The clamp at 1 keeps a long frame from overshooting the target.
        const float t = glm::clamp(gm->speed * 2.0f * Time::SmoothDeltaTime(), 0.0f, 1.0f);
        node->SetPosition(p + (goal - p) * t);
        co_await NextFrame();
    }
}

void ItemScore::SwitchStatus(bool isDouble) {
    // Stops the earlier switch first, or two routines would move the same parts in opposite
    // directions.
    StopCoroutine(switchStep_);
    switchStep_ = StartCoroutine(Switch(isDouble));
}

Routine ItemScore::Switch(bool isDouble) {
    // Going double, the stacked parts must show before they spread; going single, they close up
    // first and the single look replaces them after the loop.
    if (isDouble) {
        DoubleLook::StackParts(doubleScore, doublePosList);
        DoubleLook::ShowLooks(singleScore.Get(), doubleScore, false, true);
    }
    float t = 0.0f;
    while (t < DoubleLook::kSwitchTime) {
        const float dt = Time::DeltaTime();
        t += dt;
        DoubleLook::StepParts(doubleScore, doublePosList, isDouble, DoubleLook::kPartSpeed * dt);
        co_await NextFrame();
    }
    if (!isDouble) DoubleLook::ShowLooks(singleScore.Get(), doubleScore, true, false);
    // Frame steps rarely add up exactly, so the parts are set to their recorded places at the end.
    DoubleLook::ResetParts(doubleScore, doublePosList);
}
