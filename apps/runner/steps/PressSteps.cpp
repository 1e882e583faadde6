// The scenario steps that keep a finger down: "press NAME" puts it down at the
// centre of the element and leaves it there (a hold, for what reacts to one),
// "release" lifts it where it is. One such finger at a time.
#include <glm/glm.hpp>

#include "apps/runner/ScriptRunner.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

namespace {
// A finger id the other steps (taps, swipes: finger 0; pinches: 0 and 1) do not use.
constexpr int kHeldFinger = 7;
bool held = false;
glm::vec2 heldAt{0.0f};
}  // namespace

ScriptRunner::Result ScriptRunner::Press(const ScenarioStep& s) {
    const int64_t frame = Time::FrameCount();
    if (first_) {
        if (held) return Fail("a finger is down already (release it first)");
        std::string why;
        Node* node = FindElement(s.args[0], why);
        if (!node) return Fail(why);
        glm::vec2 centre;
        if (!EventSystem::ScreenCenterOf(node, centre)) return Fail("\"" + s.args[0] + "\" has no rectangle");
        Node* hit = EventSystem::RaycastNode(centre);
        if (!hit || (hit != node && !hit->IsChildOf(node)))
            return Fail("\"" + s.args[0] + "\" does not take pointers at its centre");
        InputSystem::Instance().QueueTouch(frame + 1, kHeldFinger, TouchPhase::Began, centre);
        held = true;
        heldAt = centre;
        stepFrame_ = frame + 2;
    }
    return WaitUntilFrame(stepFrame_);
}

ScriptRunner::Result ScriptRunner::Release(const ScenarioStep&) {
    const int64_t frame = Time::FrameCount();
    if (first_) {
        if (!held) return Fail("no finger is down");
        InputSystem::Instance().QueueTouch(frame + 1, kHeldFinger, TouchPhase::Ended, heldAt);
        held = false;
        stepFrame_ = frame + 3;
    }
    return WaitUntilFrame(stepFrame_);
}
