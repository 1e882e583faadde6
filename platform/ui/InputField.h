#pragma once
// InputField: an editable single-line text. Clicking (selecting) it starts
// editing; then the text typed this frame (Input's text input) goes in at the
// caret, Backspace and Delete remove the character before or after it, the
// arrow keys, Home and End move it, and Return, Escape or selecting something
// else ends the editing with onEndEdit (a field disabled while editing stops
// quietly). onValueChanged is raised on every change of the text.
//
// The content type filters what goes in: Standard takes any printable
// character, IntegerNumber digits and one leading minus, Password anything but
// shows one '*' per character. characterLimit (0: none) counts characters, not
// bytes. The field shows its text in its text component (rich text off) and
// its placeholder while the text is empty; the caret blinks in the text
// component while editing. Owned by its node.
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

enum class InputContentType { Standard, IntegerNumber, Password };
RUNNER_ENUM_NAMES(InputContentType, Standard, IntegerNumber, Password);

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    RUNNER_FIELDS_WITH_BASE(Selectable, text_, textComponent_, placeholder_, characterLimit_, contentType_,
                            caretBlinkRate_, caretWidth_);

  public:
    const char* TypeName() const override { return "InputField"; }

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Filtered by the content type and cut at the limit, like typed text.
    void SetText(std::string_view text) { Assign(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Assign(text, false); }

    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    InputContentType ContentType() const { return contentType_; }
    void SetContentType(InputContentType t);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // In characters from the start.
    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int position);

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    // Whether `cp` may go in at character `position` of `text` for a content type.
    static bool Accepts(InputContentType type, std::string_view text, int position, char32_t cp);
    static int CharacterCount(std::string_view text);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ApplyStyle() override;

  private:
    void Assign(std::string_view text, bool notify);
    // Inserts typed text at the caret; true when anything went in.
    bool Insert(std::string_view typed);
    bool EraseAt(int position);
    void Changed(bool notify);
    void UpdateDisplay();
    void UpdateCaret();
    size_t ByteOffset(int position) const;

    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    int characterLimit_ = 0;
    InputContentType contentType_ = InputContentType::Standard;
    float caretBlinkRate_ = 0.85f;  // blinks per second
    float caretWidth_ = 2.0f;

    bool focused_ = false;
    int caret_ = 0;
    double blinkStart_ = 0.0;
    std::string shown_;  // what the text component shows (stars for a password)
};

}  // namespace engine
