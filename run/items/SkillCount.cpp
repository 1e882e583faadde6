/*
 * Runs one countdown bar: it finds its own widgets, dresses them for a power-up kind and drains
 * the fill frame by frame. InitCountForTime and InitCountForDistance set the remaining total and,
 * if that total was not already above zero, start a coroutine that recomputes `rate` each frame.
 * The coroutine ends through Free, which clears the state the header's in-use checks read. Free
 * also hides the node, and nothing here shows it again, so that falls to the caller.
 */
#include "run/items/SkillCount.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// The first node below `root` whose name contains `part`.
Node* FindByNamePart(Node* root, std::string_view part) {
    // Depth-first: a match deep inside an earlier child wins over a direct child that comes later.
    // The root's own name is not tested.
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        Node* child = root->Child(i);
        if (child->Name().find(part) != std::string::npos) return child;
        if (Node* deeper = FindByNamePart(child, part)) return deeper;
    }
    return nullptr;
}
}  // namespace

void SkillCount::Awake() {
    Node* node = GetNode();
    // "SkillCountIcon" is part of "SkillCountIcon_Text": look for the longer name first.
    if (!skillCountIcon_Text)
        if (Node* n = FindByNamePart(node, "SkillCountIcon_Text"))
            skillCountIcon_Text = n->GetComponent<Text>();
    if (!skillCountBar)
        if (Node* n = FindByNamePart(node, "SkillCountBar")) skillCountBar = n->GetComponent<Image>();
    // The icon is sought among direct children only, and the label is skipped because its name
    // contains the icon's.
    if (!skillCountIcon)
        for (size_t i = 0; i < node->ChildCount() && !skillCountIcon; ++i) {
            Node* child = node->Child(i);
            const std::string& name = child->Name();
            if (name.find("SkillCountIcon") != std::string::npos && name.find("_Text") == std::string::npos)
                skillCountIcon = child->GetComponent<Image>();
        }
}

std::string_view SkillCount::IconKey(ItemClipID id) {
    switch (id) {
        case ItemClipID::ClipDoubleGold:
            return "Image_00100";
        case ItemClipID::ClipDoubleScore:
            return "Image_00101";
        case ItemClipID::ClipInvincible:
            return "Image_00102";
        case ItemClipID::ClipMagnet:
            return "Image_00103";
        case ItemClipID::ClipFly:
            return "Image_00104";
        case ItemClipID::ClipInvincibleDistance:
            return "Image_00067";
        case ItemClipID::ClipSprint:
            return "Image_00070";
        default:
            return "";
    }
}

// Each kind's hue, the same as its pickup on the track.
glm::vec4 SkillCount::IconColor(ItemClipID id) {
    switch (id) {
        case ItemClipID::ClipDoubleGold:
            return {1.0f, 0.78f, 0.15f, 1.0f};  // gold
        case ItemClipID::ClipDoubleScore:
            return {0.66f, 0.38f, 0.95f, 1.0f};  // violet
        // Both shields share a hue, though IconKey gives them different pictures.
        case ItemClipID::ClipInvincible:
        case ItemClipID::ClipInvincibleDistance:
            return {0.25f, 0.6f, 1.0f, 1.0f};  // shield blue
        case ItemClipID::ClipMagnet:
            return {0.92f, 0.2f, 0.2f, 1.0f};  // magnet red
        case ItemClipID::ClipFly:
            return {0.95f, 0.97f, 1.0f, 1.0f};  // wing white
        case ItemClipID::ClipSprint:
            return {1.0f, 0.45f, 0.1f, 1.0f};  // sprint orange
        default:
            return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

void SkillCount::InitIcon(ItemClipID id) {
    if (Image* icon = skillCountIcon.Get()) {
        // The kind's hue stays where its picture cannot be found.
        icon->SetColor(IconColor(id));
        if (GameManager* gm = GameManager::Instance()) gm->InitImage(icon, IconKey(id));
    }
    if (Text* label = skillCountIcon_Text.Get()) {
        const bool doubling = id == ItemClipID::ClipDoubleGold || id == ItemClipID::ClipDoubleScore;
        // A bar is reused by different kinds, so the label must also be switched off here, or an
        // earlier "x2" would stay.
        label->GetNode()->SetActive(doubling);
        if (doubling) label->SetText("x2");
    }
}

void SkillCount::InitCountForTime(float time, ItemClipID id) {
    const float old = totalTime;
    totalTime = time;
    // A running coroutine picks up the new total and keeps its first reference: with 4 s left of
    // 10, a fresh 10 s brings the fill back to 1.0.
    if (old > 0.0f) return;
    clip = id;
    InitIcon(id);
    StopCoroutine(countStep_);
    countStep_ = StartCoroutine(CountTime(totalTime));
}

void SkillCount::InitCountForDistance(float distance, ItemClipID id) {
    GameManager* gm = GameManager::Instance();
    const float old = totalDistance;
    // Zero or less if the run is already past the target; the coroutine's first pass then frees
    // the bar.
    totalDistance = distance - (gm ? gm->distance : 0.0f);
    if (old > 0.0f) return;
    clip = id;
    InitIcon(id);
    StopCoroutine(countStep_);
    countStep_ = StartCoroutine(CountDistance(distance));
}

void SkillCount::Release() {
    StopCoroutine(countStep_);
    Free();
}

// Zeroing the totals matters as much as clearing `clip`: a leftover above zero would make the next
// start return early with no coroutine running.
void SkillCount::Free() {
    rate = 0.0f;
    clip = ItemClipID::Null;
    totalTime = 0.0f;
    totalDistance = 0.0f;
    GetNode()->SetActive(false);
}

Routine SkillCount::CountTime(float reference) {
    for (;;) {
        // Tested before subtracting, so the emptied bar is drawn for one frame and freed on the
        // next pass.
        if (totalTime <= 0.0f) {
            Free();
            co_return;
        }
        totalTime -= Time::DeltaTime();
        rate = reference > 0.0f ? totalTime / reference : 0.0f;
        if (Image* bar = skillCountBar.Get()) bar->SetFillAmount(rate);
        co_await NextFrame();
    }
}

Routine SkillCount::CountDistance(float reference) {
    for (;;) {
        GameManager* gm = GameManager::Instance();
        if (totalDistance <= 0.0f) {
            Free();
            co_return;
        }
        // With a target of 200 and the run at 150, 50 is left and the fill is 0.25. Without a
        // manager the remainder becomes 0, which ends the count on the next pass.
        totalDistance = reference - (gm ? gm->distance : reference);
        // The reference is the run distance at which the state ends; the fill is
        // what is left of the way from where the bar started.
        rate = reference > 0.0f ? totalDistance / reference : 0.0f;
        if (Image* bar = skillCountBar.Get()) bar->SetFillAmount(rate);
        co_await NextFrame();
    }
}
