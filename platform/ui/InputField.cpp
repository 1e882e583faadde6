/*
 * Turns the keys and typed text of a frame into edits of text_ while the field is focused. caret_
 * counts characters but text_ holds UTF-8 bytes, so an edit goes through ByteOffset before it
 * touches the string. Typing and the text setters both pass through Insert, which applies the
 * filter and the limit; Changed then refreshes the display and raises onValueChanged if asked.
 * UpdateDisplay has to follow a change of text_, since it also switches the placeholder and hands
 * the caret to the text component.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/Utf8.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIStyles.h"

namespace engine {

namespace {}  // namespace

int InputField::CharacterCount(std::string_view text) {
    int n = 0;
    // Counts code points, not bytes: "né" is three bytes long and gives 2. The loop relies on each
    // decode moving pos forward.
    for (size_t pos = 0; pos < text.size(); ++n)
        RichText::DecodeUtf8(text, pos);
    return n;
}

bool InputField::Accepts(InputContentType type, std::string_view text, int position, char32_t cp) {
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) return false;  // controls, line breaks, broken bytes
    if (type != InputContentType::IntegerNumber) return true;
    // A digit may not go in front of a minus: with "-5" and position 0 a "3" is refused, while
    // position 1 gives "-35".
    if (cp >= U'0' && cp <= U'9') return !(position == 0 && !text.empty() && text[0] == '-');
    // One minus, in front.
    return cp == U'-' && position == 0 && (text.empty() || text[0] != '-');
}

size_t InputField::ByteOffset(int position) const {
    size_t pos = 0;
    // A position past the end stops at text_.size(), which is still a valid place to insert. In
    // "né", position 1 is byte 1 and position 2 is byte 3.
    for (int i = 0; i < position && pos < text_.size(); ++i)
        RichText::DecodeUtf8(text_, pos);
    return pos;
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    UpdateDisplay();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateDisplay();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    Assign(text_, true);
}

void InputField::SetContentType(InputContentType t) {
    contentType_ = t;
    Assign(text_, true);
}

void InputField::Assign(std::string_view text, bool notify) {
    // Builds the filtered text from scratch, character by character, as if typed.
    std::string old;
    old.swap(text_);
    const int oldCaret = caret_;
    // Insert works at caret_, so the caret starts at 0 on the emptied text and advances with each
    // accepted character. The old caret comes back afterwards, pulled in if the text got shorter.
    caret_ = 0;
    Insert(text);
    caret_ = std::min(oldCaret, CharacterCount(text_));
    if (text_ != old)
        Changed(notify);
    else
        UpdateDisplay();
}

bool InputField::Insert(std::string_view typed) {
    bool any = false;
    int count = CharacterCount(text_);
    for (size_t pos = 0; pos < typed.size();) {
        const char32_t cp = RichText::DecodeUtf8(typed, pos);
        // A full field drops the rest of the input, while a refused character is only skipped:
        // with a limit of 3 and digits only, "1a234" gives "123".
        if (characterLimit_ > 0 && count >= characterLimit_) break;
        if (!Accepts(contentType_, text_, caret_, cp)) continue;
        std::string encoded;
        AppendUtf8(encoded, cp);
        text_.insert(ByteOffset(caret_), encoded);
        ++caret_;
        ++count;
        any = true;
    }
    return any;
}

// Leaves caret_ alone, so a caller that erases before the caret has to move it back itself. The
// range check makes Delete at the end of the text do nothing.
bool InputField::EraseAt(int position) {
    if (position < 0 || position >= CharacterCount(text_)) return false;
    const size_t begin = ByteOffset(position);
    const size_t end = ByteOffset(position + 1);
    text_.erase(begin, end - begin);
    return true;
}

void InputField::Changed(bool notify) {
    UpdateDisplay();
    if (notify) onValueChanged.Raise(text_);
}

void InputField::UpdateDisplay() {
    if (Text* t = textComponent_.Get()) {
        // Typed markup such as "<b>" has to show as plain characters.
        t->SetRichText(false);
        if (contentType_ == InputContentType::Password) {
            shown_.assign(static_cast<size_t>(CharacterCount(text_)), '*');
            t->SetText(shown_);
        } else {
            t->SetText(text_);
        }
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
    UpdateCaret();
}

void InputField::UpdateCaret() {
    Text* t = textComponent_.Get();
    if (!t) return;
    bool visible = false;
    if (focused_) {
        if (caretBlinkRate_ <= 0.0f) {
            visible = true;
        } else {
            // At 0.85 blinks per second a period lasts about 1.18 s, and the caret shows for the
            // first 0.59 s of it. Resetting blinkStart_ therefore makes the caret visible at once.
            const double period = 1.0 / caretBlinkRate_;
            const double phase = std::fmod(Time::UnscaledTimeSinceStart() - blinkStart_, period);
            visible = phase < period * 0.5;
        }
    }
    t->SetCaret(visible, caret_, caretWidth_);
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, CharacterCount(text_));
    blinkStart_ = Time::UnscaledTimeSinceStart();
    UpdateCaret();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    caret_ = CharacterCount(text_);
    blinkStart_ = Time::UnscaledTimeSinceStart();
    UpdateCaret();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event goes out, so a later call, such as a deselect after Return, finds
    // the field unfocused and does not raise onEndEdit again.
    focused_ = false;
    UpdateCaret();
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    bool changed = false;
    const int before = caret_;
    // With "abc" and the caret at 2, character 1 is erased and the caret drops to 1.
    if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0 && EraseAt(caret_ - 1)) {
        --caret_;
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Delete) && EraseAt(caret_)) changed = true;
    if (Input::GetKeyDown(KeyCode::LeftArrow)) caret_ = std::max(0, caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) caret_ = std::min(CharacterCount(text_), caret_ + 1);
    if (Input::GetKeyDown(KeyCode::Home)) caret_ = 0;
    if (Input::GetKeyDown(KeyCode::End)) caret_ = CharacterCount(text_);
    if (const std::string& typed = Input::TextInput(); !typed.empty() && Insert(typed)) changed = true;
    if (caret_ != before) blinkStart_ = Time::UnscaledTimeSinceStart();
    // Several edits in one frame raise onValueChanged once, and ahead of onEndEdit when Return is
    // pressed in the same frame.
    if (changed) Changed(true);
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Escape)) {
        DeactivateInputField();
        return;
    }
    UpdateCaret();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    caret_ = std::min(caret_, CharacterCount(text_));
    UpdateDisplay();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Hidden or torn down while editing: the edit stops without onEndEdit, whose
    // listeners (a frame being destroyed with it) may already be gone.
    focused_ = false;
    UpdateCaret();
}

void InputField::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
