// The frame's input snapshot through real engine frames: injected swipes by
// finger and by mouse, keys, phases that must not be lost when a device changes
// twice between frames, finger ids, SDL events, text and the window's commit.
#include <gtest/gtest.h>

#include <SDL_events.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

using namespace engine;

namespace {

// Tests queue input at absolute frame numbers taken from Next, then step the engine with Frame and
// read the snapshot through Input. Input queued for Next() is seen after one call of Frame, for
// Next() + 1 after two.
class InputTest : public ::testing::Test {
  protected:
    void Frame() { engine.RunFrame(1.0 / 30); }
    int64_t Next() const { return Time::FrameCount() + 1; }

    // Declared before input, so the engine is already constructed when the input system's instance
    // is fetched.
    Engine engine;
    InputSystem& input = InputSystem::Instance();
};

struct Expected {
    TouchPhase phase;
    glm::vec2 position, delta;
};

// The second round reuses the same engine, so it also shows that the finger swipe left nothing
// behind that would change the mouse's touch or its id.
TEST_F(InputTest, SwipeGivesBeganMovedEndedOverFramesByFingerAndByMouse) {
    for (auto pointer : {InputSystem::Pointer::Finger, InputSystem::Pointer::Mouse}) {
        const bool mouse = pointer == InputSystem::Pointer::Mouse;
        SCOPED_TRACE(mouse ? "mouse" : "finger");
        // Three steps over 300 pixels make 100 a frame, and the press has a frame of its own, so
        // the swipe fills four frames: down at 100, moves to 200 and 300, lift at 400.
        input.QueueSwipe(Next(), {100, 50}, {400, 50}, 3, pointer);
        const std::vector<Expected> frames = {
            {TouchPhase::Began, {100, 50}, {0, 0}},
            {TouchPhase::Moved, {200, 50}, {100, 0}},
            {TouchPhase::Moved, {300, 50}, {100, 0}},
            {TouchPhase::Ended, {400, 50}, {100, 0}},
        };
        for (size_t i = 0; i < frames.size(); ++i) {
            Frame();
            SCOPED_TRACE(i);
            ASSERT_EQ(Input::TouchCount(), 1);
            const Touch& t = Input::GetTouch(0);
            EXPECT_EQ(t.fingerId, 0);
            EXPECT_EQ(t.phase, frames[i].phase);
            EXPECT_EQ(t.position, frames[i].position);
            EXPECT_EQ(t.deltaPosition, frames[i].delta);
            // The button is held on the frame it goes down but no longer on the frame it comes up.
            // In the finger round all three stay false: a finger does not press the mouse button.
            EXPECT_EQ(Input::GetMouseButtonDown(0), mouse && i == 0);
            EXPECT_EQ(Input::GetMouseButtonHeld(0), mouse && i < 3);
            EXPECT_EQ(Input::GetMouseButtonUp(0), mouse && i == 3);
            if (mouse) {
                EXPECT_EQ(Input::MousePosition(), frames[i].position);
            }
        }
        // A lifted touch is listed for the one frame in which it ended. After that, asking for
        // touch 0 of an empty list gives a touch with finger id -1.
        Frame();
        EXPECT_EQ(Input::TouchCount(), 0);
        EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    }
}

// Nothing is queued for f + 1, so a finger without any report counts as stationary, the same as
// one that reports an unchanged position at f + 2.
TEST_F(InputTest, HeldStillFingerIsStationary) {
    const int64_t f = Next();
    input.QueueTouch(f, 1, TouchPhase::Began, {10, 10});
    input.QueueTouch(f + 2, 1, TouchPhase::Moved, {10, 10});  // a report of the same place
    input.QueueTouch(f + 3, 1, TouchPhase::Ended, {12, 10});
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 4; ++i) {
        Frame();
        phases.push_back(Input::GetTouch(0).phase);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary,
                                               TouchPhase::Stationary, TouchPhase::Ended}));
    // The lift carries its own movement: from 10 to 12 in the frame that ends the touch.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(2, 0));
}

TEST_F(InputTest, KeyIsDownOnlyOnItsFrameHeldInBetweenAndUpOnRelease) {
    input.QueueKeyPress(Next(), KeyCode::Space, 3);
    struct Row {
        bool down, held, up;
    };
    // A press of three frames: down and held on the first, held on the next two, up on the fourth
    // and idle on the fifth.
    const Row rows[] = {{true, true, false},
                        {false, true, false},
                        {false, true, false},
                        {false, false, true},
                        {false, false, false}};
    for (const Row& r : rows) {
        Frame();
        SCOPED_TRACE(Time::FrameCount());
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), r.down);
        EXPECT_EQ(Input::GetKeyHeld(KeyCode::Space), r.held);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), r.up);
        // This follows the moment of the press, not the hold, so it is false again from the second
        // frame on.
        EXPECT_EQ(Input::AnyKeyDown(), r.down);
        EXPECT_FALSE(Input::GetKeyHeld(KeyCode::Return));
    }
}

TEST_F(InputTest, TwoChangesBetweenFramesAreSpreadOverFramesInOrder) {
    // A tap, a key press and a click that each went down and up before the next
    // frame: every down is seen in one frame and its up in the next.
    const int64_t f = Next();
    // The finger has already gone down in this frame, so its move waits for the next one, and so
    // does what was queued behind it. The second frame takes the move, the lift and Q going down;
    // the third takes Q coming up.
    input.QueueTouch(f, 4, TouchPhase::Began, {30, 30});
    input.QueueTouch(f, 4, TouchPhase::Moved, {60, 30});
    input.QueueTouch(f, 4, TouchPhase::Ended, {60, 30});
    input.QueueKey(f, KeyCode::Q, true);
    input.QueueKey(f, KeyCode::Q, false);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(30, 30));  // where it went down
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));                // queued after the held-back move
    Frame();
    // The move and the lift share a frame. The phase is that of the lift, while the delta still
    // holds the full way from 30 to 60.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, 0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Q));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
    EXPECT_FALSE(Input::GetKeyHeld(KeyCode::Q));
}

// The numbers 10 to 13 are the device's ids; the snapshot hands out its own small ones. An id is
// given again only after the frame that lists its touch as ended.
TEST_F(InputTest, FingerIdsAreTheLowestFreeAndTheMouseStandsInOnlyOnAnEmptyScreen) {
    const int64_t f = Next();
    input.QueueTouch(f, 10, TouchPhase::Began, {1, 1});
    input.QueueTouch(f, 11, TouchPhase::Began, {2, 2});
    input.QueueTouch(f + 1, 10, TouchPhase::Ended, {1, 1});
    input.QueueTouch(f + 1, 12, TouchPhase::Began, {3, 3});  // 0 is still listed (lifted) this frame
    input.QueueTouch(f + 2, 13, TouchPhase::Began, {4, 4});  // now 0 is free
    input.QueueMouseButton(f + 2, 0, true, {9, 9});          // fingers are down: no mouse touch
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 3);
    // Touches are listed in the order they went down, not by id: the newest comes last although it
    // took over id 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(2).position, glm::vec2(4, 4));
    // The button itself is reported; only the touch it would otherwise make is left out, which is
    // why the count above is 3.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// SDL gives finger positions as fractions of the window with y growing downwards. At 800 by 600,
// the point (0.25, 0.25) becomes x = 0.25 * 800 = 200 and y = (1 - 0.25) * 600 = 450.
TEST_F(InputTest, SdlEventsBecomePixelsWithYUp) {
    input.SetScreenSize(800, 600);
    auto push = [&](SDL_Event ev) { input.HandleSdlEvent(ev); };
    SDL_Event ev{};
    ev.type = SDL_FINGERDOWN;
    ev.tfinger.touchId = 7;
    ev.tfinger.fingerId = 3;
    ev.tfinger.x = 0.25f;
    ev.tfinger.y = 0.25f;
    push(ev);
    // This must be dropped, or the mouse would count twice, once as itself and once as a finger;
    // the count below stays 1.
    ev.tfinger.touchId = SDL_MOUSE_TOUCHID;  // SDL's copy of the mouse as a touch
    push(ev);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xE4\xBD\xA0");
    push(text);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 450));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_EQ(Input::TextInput(), "\xE4\xBD\xA0");

    // A window that grew; a touch copied to the mouse presses the button but adds no
    // touch; a repeat is no new press.
    SDL_Event size{};
    size.type = SDL_WINDOWEVENT;
    size.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    size.window.data1 = 1000;
    size.window.data2 = 1000;
    // The size goes in before the motion, which is then scaled by it: (0.5, 0.1) of 1000 by 1000
    // gives (500, 900).
    push(size);
    ev.type = SDL_FINGERMOTION;
    ev.tfinger.touchId = 7;
    ev.tfinger.x = 0.5f;
    ev.tfinger.y = 0.1f;
    push(ev);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    push(copy);
    key.key.repeat = 1;
    push(key);
    Frame();
    EXPECT_EQ(input.ScreenSize(), glm::ivec2(1000, 1000));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(500, 900));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKeyHeld(KeyCode::LeftArrow));
    // Text belongs to the frame it arrived in and does not carry over.
    EXPECT_TRUE(Input::TextInput().empty());

    ev.type = SDL_FINGERUP;
    push(ev);
    // A fresh event, so button.which is 0 and not the id that marks a mouse event copied from a
    // touch.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.x = 10;
    click.button.y = 20;
    push(click);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // SDL's right button is button 1 here. Mouse positions come in pixels, not fractions, so only
    // y is turned over: 1000 - 20 = 980.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 980));
}

// A window system that hands over its events in its own input poll, which runs
// after the input system's.
struct FakeWindow : EngineSystem {
    // Borrowed, and used without a check, so it has to be set before the engine runs a frame with
    // this window.
    InputSystem* input = nullptr;
    std::vector<SDL_Event> events;
    void PollInput() override {
        for (const SDL_Event& e : events)
            input->HandleSdlEvent(e);
        events.clear();
        // Comes after the events: those handed over after the commit would miss this frame's
        // snapshot.
        input->Commit();
    }
};

TEST_F(InputTest, AWindowThatCommitsItselfIsSeenInTheSameFrame) {
    FakeWindow window;
    window.input = &input;
    engine.AddSystem(&window);
    // Leaves the commit to the window. A commit in the input system's own poll would come before
    // the window had handed over its events.
    input.SetCommitFromWindow(true);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    window.events.push_back(key);
    input.QueueKeyPress(Next(), KeyCode::F1);  // injected input still arrives with the commit
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
    input.Commit();  // a second commit in the same frame changes nothing
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The window lives on this function's stack and the engine outlives it, so it has to be taken
    // out before the test returns.
    engine.RemoveSystem(&window);
}

TEST_F(InputTest, LongTextArrivesWholeInItsFrame) {
    // 12 three-byte characters: more than one event's worth, split between characters.
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "\xE4\xBD\xA0";
    text += "ok";
    // Queued one frame late, so the first frame also checks that text does not arrive early. It is
    // 12 * 3 + 2 = 38 bytes, while an SDL text event has room for 32 with its closing zero.
    input.QueueText(Next() + 1, text);
    Frame();
    EXPECT_TRUE(Input::TextInput().empty());
    Frame();
    EXPECT_EQ(Input::TextInput(), text);
    Frame();
    EXPECT_TRUE(Input::TextInput().empty());
}

// Each row is checked three ways: SDL symbol to key, key to name and name back to key.
TEST(KeyCodeTest, SdlSymbolsAndNames) {
    struct Case {
        int32_t sdl;
        KeyCode key;
        const char* name;
    };
    // Both ends of the letters, digits, function keys and keypad digits are here, to catch a range
    // that is shifted by one. SDL numbers keypad 1 to 9 before keypad 0, so counting up from
    // SDLK_KP_0 would give wrong keys.
    const Case cases[] = {
        {SDLK_a, KeyCode::A, "A"},
        {SDLK_q, KeyCode::Q, "Q"},
        {SDLK_z, KeyCode::Z, "Z"},
        {SDLK_0, KeyCode::Digit0, "Digit0"},
        {SDLK_9, KeyCode::Digit9, "Digit9"},
        {SDLK_F1, KeyCode::F1, "F1"},
        {SDLK_F12, KeyCode::F12, "F12"},
        {SDLK_LEFT, KeyCode::LeftArrow, "LeftArrow"},
        {SDLK_UP, KeyCode::UpArrow, "UpArrow"},
        {SDLK_ESCAPE, KeyCode::Escape, "Escape"},
        {SDLK_RETURN, KeyCode::Return, "Return"},
        {SDLK_SPACE, KeyCode::Space, "Space"},
        {SDLK_KP_0, KeyCode::Keypad0, "Keypad0"},
        {SDLK_KP_9, KeyCode::Keypad9, "Keypad9"},
        {SDLK_RALT, KeyCode::RightAlt, "RightAlt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeFromSdl(c.sdl), c.key) << c.name;
        EXPECT_EQ(KeyCodeName(c.key), c.name);
        EXPECT_EQ(KeyCodeFromName(c.name), c.key);
    }
    // A symbol that has no key gives None, as an unknown name does. Names are matched without
    // regard to case, and Count, which is no key, has an empty name.
    EXPECT_EQ(KeyCodeFromSdl(SDLK_CAPSLOCK), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName("leftarrow"), KeyCode::LeftArrow);
    EXPECT_EQ(KeyCodeFromName("Nope"), KeyCode::None);
    EXPECT_EQ(KeyCodeName(KeyCode::Count), "");
}

}  // namespace
