#pragma once
// KeyCode: the engine's names for keyboard keys, independent of the window
// library. Keys are named by the symbol they type on the active layout (the Q key
// of an AZERTY keyboard reads as A), as the games' controls expect. The names
// double as the key names of scenario scripts ("LeftArrow", "Q", "F5").
#include <cstdint>
#include <string_view>

namespace engine {

// One list makes both the enumeration and its names, so they cannot drift apart.
// clang-format off
#define ENGINE_KEY_CODES(X)                                                                            \
    X(None)                                                                                            \
    X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End)              \
    X(PageUp) X(PageDown) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                           \
    X(Digit0) X(Digit1) X(Digit2) X(Digit3) X(Digit4) X(Digit5) X(Digit6) X(Digit7) X(Digit8) X(Digit9) \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M)                                   \
    X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                   \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                         \
    X(Minus) X(Equals) X(LeftBracket) X(RightBracket) X(Backslash) X(Semicolon) X(Quote)               \
    X(BackQuote) X(Comma) X(Period) X(Slash)                                                           \
    X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7)           \
    X(Keypad8) X(Keypad9) X(KeypadEnter) X(KeypadPlus) X(KeypadMinus) X(KeypadMultiply)                \
    X(KeypadDivide) X(KeypadPeriod)                                                                    \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)
// clang-format on

enum class KeyCode : uint16_t {
#define ENGINE_KEY_ENUM(name) name,
    ENGINE_KEY_CODES(ENGINE_KEY_ENUM)
#undef ENGINE_KEY_ENUM
        Count
};

// The key for an SDL key symbol (SDL_Keycode); None for keys the engine does not name.
KeyCode KeyCodeFromSdl(int32_t sdlKeycode);
// "LeftArrow" for KeyCode::LeftArrow; "" for Count and out-of-range values.
std::string_view KeyCodeName(KeyCode key);
// The key with this name, matched without regard to case; None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine
