/*
 * Shows one endless-box slot and acts on taps according to the status last read. Refresh reads the
 * status into status_, which decides the visible parts, whether Update counts down and what OnTap
 * does. It must therefore run again after the stored slots change.
 */
#include "economy/EndlessBoxItem.h"

#include "core/GameManager.h"
#include "data/UserController.h"
#include "economy/EntryTools.h"
#include "economy/Goods.h"
#include "economy/ShopController.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace entry_tools;

void EndlessBoxItem::OnStart(ElementDict& dict) {
    // A second start must not add a second handler, or one tap would act twice. The handler holds
    // a Ref, so a tap after the item is gone does nothing.
    if (wired_) return;
    wired_ = true;
    Node* self = GetNode();
    if (Button* b = self->GetComponent<Button>()) {
        Ref<EndlessBoxItem> ref(this);
        b->onClick.Add([ref] {
            if (EndlessBoxItem* item = ref.Get()) item->OnTap();
        });
    }
    (void)dict;
}

void EndlessBoxItem::Refresh() {
    if (Elements().empty()) InitGui();
    const EndlessBoxList boxes = ShopController::Instance().PlayerEndlessBoxList();
    // An index outside the stored list counts as Unavailable and shows the empty slot; with four
    // slots, index 4 or -1 does so.
    status_ = index >= 0 && static_cast<size_t>(index) < boxes.list.size()
                  ? boxes.list[static_cast<size_t>(index)].Status()
                  : EndlessBoxStatus::Unavailable;
    const ElementDict& dict = Elements();
    // A Normal slot shows the body with none of the three state parts below.
    SetShown(dict, "EndlessBoxBody", status_ != EndlessBoxStatus::Unavailable);
    SetShown(dict, "EndlessBoxEmpty", status_ == EndlessBoxStatus::Unavailable);
    SetShown(dict, "EndlessBox_Open", status_ == EndlessBoxStatus::CanOpen);
    SetShown(dict, "EndlessBox_Get", status_ == EndlessBoxStatus::CanReceive);
    SetShown(dict, "EndlessBox_Time", status_ == EndlessBoxStatus::Opening);
    if (GameManager* gm = GameManager::Instance()) {
        if (Text* t = TextOf(dict, "EndlessBox_Open_Text")) gm->InitText(t, "Text_00020");
        if (Text* t = TextOf(dict, "EndlessBox_Get_Text")) gm->InitText(t, "Text_00021");
    }
    if (status_ == EndlessBoxStatus::Opening) {
        // No remaining time at all is taken as 0, so it also ends the opening.
        const long long remaining = ShopController::Instance().EndlessBoxRemainTime().value_or(0);
        if (remaining <= 0) {
            // Its time ran out while nobody looked: it is ready at once.
            if (GameManager* gm = GameManager::Instance()) gm->OnEndlessBoxCoroutineOver();
            return;
        }
        ShowTime(remaining);
    }
}

void EndlessBoxItem::ShowTime(long long remaining) {
    if (Text* t = TextOf(Elements(), "EndlessBox_Time")) t->SetText(FormatCountdown(remaining));
}

void EndlessBoxItem::Update() {
    if (status_ != EndlessBoxStatus::Opening) return;
    tick_ += Time::UnscaledDeltaTime();
    if (tick_ < 1.0f) return;
    // The timer restarts from 0 and drops the excess, which does not add up to an error because
    // the remaining time is read afresh.
    tick_ = 0.0f;
    const long long remaining = ShopController::Instance().EndlessBoxRemainTime().value_or(0);
    if (remaining <= 0) {
        if (GameManager* gm = GameManager::Instance()) gm->OnEndlessBoxCoroutineOver();
        return;
    }
    ShowTime(remaining);
}

void EndlessBoxItem::OnTap() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->PlaySound(AudioID::ClickButton);
    switch (status_) {
        case EndlessBoxStatus::CanOpen: gm->OpenEndlessBox(index); break;
        case EndlessBoxStatus::Opening: {
            const long long remaining = ShopController::Instance().EndlessBoxRemainTime().value_or(0);
            // The time may have run out since the last one-second check, so it is read again
            // before a price is offered.
            if (remaining <= 0) {
                gm->OnEndlessBoxCoroutineOver();
            } else if (showFastOpenTip) {
                showFastOpenTip(ShopController::FastOpenPrice(remaining));
            }
            break;
        }
        // Another box is opening, so this one only gets a tip.
        case EndlessBoxStatus::Normal: gm->ShowCommonTip("Text_00140"); break;
        case EndlessBoxStatus::CanReceive: gm->GetEndlessBoxRewards(); break;
        default: break;
    }
}
