#include "run/items/ItemThemeEntry.h"

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void ItemThemeEntry::OnEnable() {
    if (Node* gate = moveUp_.Get(); gate && !gate->ActiveSelf()) gate->SetActive(true);
    PlayerController* runner = Runner();
    if (runner && runner->isFly) HideObj();
}

void ItemThemeEntry::OnDisable() {
    if (Node* gate = moveUp_.Get()) {
        glm::vec3 p = gate->LocalPosition();
        gate->SetLocalPosition(glm::vec3(p.x, 0.0f, p.z));
    }
}

void ItemThemeEntry::ItemGet() {
    if (PlayerController* runner = Runner()) runner->TimeDoor = 60.0f;
    if (!moveUp_) return;
    StopCoroutine(openStep_);
    openStep_ = StartCoroutine(Open());
    // The switch puts this door away with its floor, so the manager, which
    // outlives every floor, waits for it.
    if (GameManager* gm = Manager()) gm->StartCoroutine(SwitchTheme(theme));
}

Routine ItemThemeEntry::Open() {
    Node* gate = moveUp_.Get();
    if (!gate) co_return;
    const glm::vec3 start = gate->LocalPosition();
    co_await WaitSeconds(kOpenDelay);
    GameManager* gm = Manager();
    float duration = gm && gm->speed > 0.0f ? moveUpLength / gm->speed : 1.0f;
    const float rise = moveUpHeight / duration;
    while (duration > 0.0f) {
        const float dt = Time::DeltaTime();
        duration -= dt;
        if (Node* g = moveUp_.Get())
            g->SetLocalPosition(g->LocalPosition() + glm::vec3(0.0f, rise * dt, 0.0f));
        co_await NextFrame();
    }
    if (Node* g = moveUp_.Get()) g->SetLocalPosition(start);
}

// The switch happens behind the screen's fade-in; with no fade in the game yet
// it happens at the moment the fade-in would have ended.
Routine ItemThemeEntry::SwitchTheme(int themeId) {
    co_await WaitSeconds(kFadeIn);
    if (GameManager* gm = Manager(); gm && gm->isPlaying) gm->SwitchTrackTheme(themeId);
}
