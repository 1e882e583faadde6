// Editing an input field through the real input: focus by tap, typed text,
// backspace and caret keys, the end of editing, content types and limits,
// the password display and the placeholder.
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

// Holds one field with its shown text and placeholder. The helpers queue input and then run
// frames, so a test can check the result straight after the call; changes and ended record the
// callbacks in order.
class InputFieldTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Node* canvas = MakeCanvas();
        Node* node = MakeBox(canvas, "Name", {0, 0}, {500, 80});
        field = node->AddComponent<InputField>();
        shown = MakeRect(node, "Text", {0, 0}, {1, 1}, {}, {})->AddComponent<Text>();
        placeholder = MakeRect(node, "Placeholder", {0, 0}, {1, 1}, {}, {})->AddComponent<Text>();
        placeholder->SetText("Enter a name");
        field->SetTextComponent(shown);
        field->SetPlaceholder(placeholder);
        // Both handlers capture this and write into the fixture's vectors, which build up over a
        // whole test and are not cleared between steps.
        field->onValueChanged.Add([this](std::string s) { changes.push_back(std::move(s)); });
        field->onEndEdit.Add([this](std::string s) { ended.push_back(std::move(s)); });
        Frame();
    }
    void Type(std::string_view text) {
        input.QueueText(Next(), text);
        Frame();
    }
    void Press(KeyCode key) {
        input.QueueKeyPress(Next(), key);
        Frame(2);
    }
    // Taps the centre of the canvas, where SetUp put the field. A failed ASSERT here returns only
    // from Focus, so the calling test still runs on.
    void Focus() {
        input.QueueTap(Next(), Screen({0, 0}));
        Frame(2);
        ASSERT_TRUE(field->IsFocused());
    }
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaretUntilReturn) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(placeholder->Enabled());

    Focus();
    Type("abc");
    EXPECT_EQ(field->GetText(), "abc");
    EXPECT_EQ(shown->GetText(), "abc");
    EXPECT_FALSE(placeholder->Enabled());
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "ab");
    // The caret goes from 2 to 1, X lands between a and b, and the caret ends behind it at 2.
    Press(KeyCode::LeftArrow);
    Type("X");
    EXPECT_EQ(field->GetText(), "aXb");
    EXPECT_EQ(field->CaretPosition(), 2);
    Press(KeyCode::Home);
    Press(KeyCode::Delete);
    EXPECT_EQ(field->GetText(), "Xb");
    // One entry for each edit that altered the text: the caret keys add none, nor does the text
    // typed before the focus.
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "ab", "aXb", "Xb"}));

    Press(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Xb"});
    Type("more");
    EXPECT_EQ(field->GetText(), "Xb");
}

TEST_F(InputFieldTest, TappingElsewhereEndsTheEditOnce) {
    Focus();
    // Two characters but six bytes in UTF-8, so a caret counted in bytes would read 6.
    Type("你好");
    EXPECT_EQ(field->CaretPosition(), 2);  // characters, not bytes
    input.QueueTap(Next(), {20, 20});
    Frame(2);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"你好"});
    // The edit is already over, so this second tap outside must not add to ended.
    input.QueueTap(Next(), {40, 40});
    Frame(2);
    EXPECT_EQ(ended.size(), 1u);
    // Emptied again, the placeholder comes back.
    field->SetText("");
    EXPECT_TRUE(placeholder->Enabled());
}

TEST_F(InputFieldTest, ContentTypesAndTheLimitFilterWhatGoesIn) {
    struct Case {
        InputContentType type;
        int limit;
        std::string typed, text, shownText;
    };
    // A limit of 0 means no limit. The limit counts characters that passed the filter: "--99999"
    // loses its second minus first, then "-99" fills the three places.
    const Case cases[] = {
        {InputContentType::Standard, 5, "héllo wörld", "héllo", "héllo"},
        {InputContentType::Standard, 0, "a\nb\tc", "abc", "abc"},
        {InputContentType::IntegerNumber, 0, "-12a3-4", "-1234", "-1234"},
        {InputContentType::IntegerNumber, 3, "--99999", "-99", "-99"},
        {InputContentType::Password, 0, "secret", "secret", "******"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears what the previous case left, so typing starts from an empty field.
        field->SetText("");
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        Focus();
        Type(c.typed);
        EXPECT_EQ(field->GetText(), c.text);
        EXPECT_EQ(shown->GetText(), c.shownText);
        Press(KeyCode::Return);
        // Set from code, the same rules apply.
        field->SetText(c.typed);
        EXPECT_EQ(field->GetText(), c.text);
    }
    // A minus only goes in front.
    field->SetCharacterLimit(0);
    field->SetContentType(InputContentType::IntegerNumber);
    field->SetText("5");
    Focus();
    Press(KeyCode::Home);
    Type("-");
    EXPECT_EQ(field->GetText(), "-5");
    // The caret now stands behind the first minus, so this one is refused.
    Type("-");
    EXPECT_EQ(field->GetText(), "-5");
}

}  // namespace
