/*
 * Runs a coin from showing to pickup. Enabling picks the look from the runner's state, and from
 * then on Update spins the coin if asked, while coroutines pull it to a target or switch its look.
 * HitGold ends it by counting the coin, stopping those coroutines and hiding the node. The parts'
 * positions recorded in Awake are the reference that every look change returns to.
 */
#include "run/items/ItemGold.h"

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "run/items/DoubleLook.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void ItemGold::Awake() {
    DoubleLook::Record(doubleGold, doublePosList);
}

void ItemGold::OnEnable() {
    PlayerController* runner = Runner();
    if (!runner) {
        DoubleLook::ShowLooks(singleGold.Get(), doubleGold, true, false);
    } else if (isHigh && !runner->isFly) {
        // Invisible but still collectable.
        DoubleLook::ShowLooks(singleGold.Get(), doubleGold, false, false);
    } else {
        ShowMatchingLook();
    }
}

// A switch cut off midway leaves parts off their places, so the pose is restored here for the next
// showing.
void ItemGold::OnDisable() {
    spinning_ = false;
    DoubleLook::Unspin(singleGold.Get(), doubleGold);
    DoubleLook::ResetParts(doubleGold, doublePosList);
}

void ItemGold::Update() {
    if (spinning_) DoubleLook::Spin(singleGold.Get(), doubleGold, Time::DeltaTime());
}

void ItemGold::ShowMatchingLook() {
    PlayerController* runner = Runner();
    const bool isDouble = runner && runner->TimeDoubleGold > 0.0f;
    DoubleLook::ShowLooks(singleGold.Get(), doubleGold, !isDouble, isDouble);
}

bool ItemGold::SingleShown() const {
    return singleGold && singleGold->ActiveSelf();
}

bool ItemGold::DoubleShown() const {
    for (const Ref<Node>& p : doubleGold)
        if (p && p->ActiveSelf()) return true;
    return false;
}

void ItemGold::ItemGet() {
    HitGold();
    if (GameManager* gm = Manager()) gm->PlaySound(AudioID::Gold);
}

// Takes the coin without a sound, which ItemGet adds. With `goldAdd` 1, a coin taken during double
// gold adds 2 to both gold and score.
void ItemGold::HitGold() {
    GameManager* gm = Manager();
    PlayerController* runner = Runner();
    const int n = runner && runner->TimeDoubleGold > 0.0f ? goldAdd * 2 : goldAdd;
    if (gm) {
        gm->gold += n;
        gm->score += static_cast<float>(n);
    }
    // Stops a pull or a look switch in progress, so that it can't go on changing a coin already
    // taken.
    StopAllCoroutines();
    initEffect(effectHit);
    HideObj();
}

void ItemGold::PlayGold() {
    spinning_ = true;
}

void ItemGold::OnReset() {
    StopAllCoroutines();
    spinning_ = false;
    DoubleLook::Unspin(singleGold.Get(), doubleGold);
    DoubleLook::ResetParts(doubleGold, doublePosList);
    DoubleLook::ShowLooks(singleGold.Get(), doubleGold, true, false);
}

void ItemGold::StartAbsorb(Node* target) {
    // A coin already being pulled keeps its first target.
    if (!target || absorbStep_.IsRunning()) return;
    absorbStep_ = StartCoroutine(Absorb(target));
}

Routine ItemGold::Absorb(Ref<Node> target) {
    for (;;) {
        Node* to = target.Get();
        GameManager* gm = Manager();
        if (!to || !gm) co_return;
        Node* node = GetNode();
        const glm::vec3 p = node->Position();
        const glm::vec3 goal = to->Position();
        // Only brings the coin close; nothing is counted here, as that is left to ItemGet or
        // HitGold.
        if (glm::length(goal - p) < 0.2f) co_return;
        // Share of the remaining way covered this frame: speed 10 at 0.02 s gives 0.4. The clamp
        // stops a long frame from carrying the coin past its goal.
        const float t = glm::clamp(gm->speed * 2.0f * Time::SmoothDeltaTime(), 0.0f, 1.0f);
        node->SetPosition(p + (goal - p) * t);
        co_await NextFrame();
    }
}

void ItemGold::ShowHighGold(bool isShow) {
    if (isShow)
        ShowMatchingLook();
    else
        DoubleLook::ShowLooks(singleGold.Get(), doubleGold, false, false);
}

void ItemGold::SwitchStatus(bool isDouble) {
    if (isHigh) {
        // A high coin keeps its look on a switch to double, and goes back to single
        // only while it shows (during a flight).
        PlayerController* runner = Runner();
        if (isDouble || !runner || !runner->isFly) return;
    }
    // Two switches at once would pull the parts in opposite directions, so the latest one replaces
    // the other.
    StopCoroutine(switchStep_);
    switchStep_ = StartCoroutine(Switch(isDouble));
}

Routine ItemGold::Switch(bool isDouble) {
    if (isDouble) {
        // Stacked before they show, so the parts open out from the centre instead of appearing in
        // place.
        DoubleLook::StackParts(doubleGold, doublePosList);
        DoubleLook::ShowLooks(singleGold.Get(), doubleGold, false, true);
    }
    float t = 0.0f;
    while (t < DoubleLook::kSwitchTime) {
        const float dt = Time::DeltaTime();
        t += dt;
        DoubleLook::StepParts(doubleGold, doublePosList, isDouble, DoubleLook::kPartSpeed * dt);
        co_await NextFrame();
    }
    // On the way back to single the parts close up first, and only then does the single coin
    // replace them.
    if (!isDouble) DoubleLook::ShowLooks(singleGold.Get(), doubleGold, true, false);
    // Ends at the exact recorded places, whether the parts fell short while spreading or are now
    // hidden at the centre.
    DoubleLook::ResetParts(doubleGold, doublePosList);
}
