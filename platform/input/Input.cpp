/*
 * Forwards each query to the snapshot of the current engine's input system and keeps no state of
 * its own.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace engine {

namespace {
// Looked up anew on each call, so the answer follows the engine that is current at that moment.
const InputSnapshot& S() {
    return InputSystem::Instance().Snapshot();
}
}  // namespace

int Input::TouchCount() {
    return S().TouchCount();
}
// The reference points into the snapshot; copy the touch to keep it beyond this frame.
const Touch& Input::GetTouch(int index) {
    return S().GetTouch(index);
}
bool Input::GetKeyDown(KeyCode key) {
    return S().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return S().KeyUp(key);
}
bool Input::GetKeyHeld(KeyCode key) {
    return S().KeyHeld(key);
}
bool Input::AnyKeyDown() {
    return S().AnyKeyDown();
}
bool Input::GetMouseButtonDown(int button) {
    return S().MouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return S().MouseButtonUp(button);
}
bool Input::GetMouseButtonHeld(int button) {
    return S().MouseButtonHeld(button);
}
glm::vec2 Input::MousePosition() {
    return S().MousePosition();
}
const std::string& Input::TextInput() {
    return S().Text();
}

}  // namespace engine
