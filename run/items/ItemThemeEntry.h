#pragma once
// ItemThemeEntry: the theme door, an arch across the three lanes with a gate
// (`moveUp_`) that rises as the runner comes through. Touching it keeps door
// patterns away for 60 s, opens the gate over `moveUpLength` units of run after
// a 0.2 s wait, and half a second later (the screen's fade-in) moves the whole
// track to the door's theme. It is never collected: it stays until cleared or
// recycled with its floor. No door shows during a flight. Pooled by the level
// generator.
#include "run/items/Item.h"

class ItemThemeEntry : public Item {
    RUNNER_FIELDS_WITH_BASE(Item, theme, moveUp_, moveUpHeight, moveUpLength);

  public:
    // The opening waits this long, and the theme switches when the fade-in ends.
    static constexpr float kOpenDelay = 0.2f;
    static constexpr float kFadeIn = 0.5f;
    static constexpr float kFadeOut = 1.0f;

    const char* TypeName() const override { return "ItemThemeEntry"; }
    void OnEnable() override;
    void OnDisable() override;
    void ItemGet() override;

    bool IsOpening() const { return openStep_.IsRunning(); }

    int theme = 0;  // the PatternID the door leads to
    engine::Ref<engine::Node> moveUp_;
    float moveUpHeight = 3.8f;
    float moveUpLength = 6.0f;

  private:
    engine::Routine Open();
    static engine::Routine SwitchTheme(int themeId);
    engine::CoroutineHandle openStep_;
};
