#pragma once
// DesktopAdvert: the desktop host's stand-in for a channel's rewarded advert: a
// full-screen countdown over everything, with a skip button ("SkipButton"), so
// that skipping is a real choice of the player. When the countdown runs out
// (headless too, after the same time) it reports that the advert ran to its end;
// a press of the skip button reports a skip. It reports exactly once and then
// removes its node; removed by anything else before that, it reports a failure.
// Owned by its node, which DesktopHost makes in the persistent scene.
#include <functional>

#include "platform/core/Component.h"

namespace engine {
class Text;
}

class DesktopAdvert : public engine::Component {
  public:
    enum class Outcome { Completed, Skipped, Failed };
    using Done = std::function<void(Outcome)>;

    const char* TypeName() const override { return "DesktopAdvert"; }
    // Above every frame and dialog.
    static constexpr int kSortOrder = 30000;

    // Makes the advert's node with its interface and starts the countdown.
    static DesktopAdvert* Show(float seconds, bool chinese, Done done);

    float Remaining() const { return remaining_; }
    // The skip button's action (also what a click on it does).
    void Skip();

    void Update() override;
    void OnDestroy() override;

  private:
    void Build(bool chinese);
    void Finish(Outcome outcome);
    void ShowRemaining();

    float remaining_ = 0.0f;
    int shownSeconds_ = -1;
    bool chinese_ = false;
    bool done_ = false;
    Done onDone_;
    engine::Text* countdown_ = nullptr;
};
