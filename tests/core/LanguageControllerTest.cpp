// The text table: lines split at commas into a key and a text per language, the
// two escapes, and the lookups that must give the key back (missing key, a line
// short of texts, no table at all).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LanguageController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Resources.h"
#include "platform/ui/Text.h"
#include "tests/harness/TempFolder.h"

using namespace engine;

namespace {

constexpr LanguageID kZh = LanguageID::Chinese;
constexpr LanguageID kEn = LanguageID::English;

TEST(LanguageControllerTest, EscapesBecomeALineBreakAndAnIdeographicSpace) {
    Engine engine;
    LanguageController table;
    table.LoadFromText(
        "Text_1,上一行\\n下一行,left\\u3000right\r\nText_2,保留<color=red>{0}</color>,keep {0}\n");
    EXPECT_EQ(table.GetLanguage("Text_1", kZh), "上一行\n下一行");
    EXPECT_EQ(table.GetLanguage("Text_1", kEn), "left\u3000right");
    // Tags and placeholders are kept as written.
    EXPECT_EQ(table.GetLanguage("Text_2", kZh), "保留<color=red>{0}</color>");
    EXPECT_EQ(table.GetLanguage("Text_2", kEn), "keep {0}");
}

TEST(LanguageControllerTest, LookupsThatHaveNoTextGiveTheKey) {
    Engine engine;
    LanguageController table;
    // The second line lacks its English text; the third is a key alone; a
    // language value past the columns and an empty key are asked too.
    table.LoadFromText("\xEF\xBB\xBFText_1,一,one\n\nText_2,二\nText_3\n");
    struct Case {
        const char* key;
        LanguageID language;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Text_1", kZh, "一"},
        {"Text_1", kEn, "one"},
        {"Text_2", kZh, "二"},
        {"Text_2", kEn, "Text_2"},
        {"Text_3", kZh, "Text_3"},
        {"Text_9", kZh, "Text_9"},
        {"Text_9", kEn, "Text_9"},
        {"", kEn, ""},
        {"Text_1", static_cast<LanguageID>(7), "Text_1"},
        {"already resolved", kZh, "already resolved"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.GetLanguage(c.key, c.language), c.expected) << c.key << " / " << int(c.language);
    EXPECT_TRUE(table.HasKey("Text_1"));  // the byte order mark is not part of the first key
}

TEST(LanguageControllerTest, ADuplicateKeyKeepsTheFirstLineAndWarns) {
    Engine engine;
    std::vector<std::string> warnings;
    Log::SetCapture([&](spdlog::level::level_enum level, const std::string& line) {
        if (level == spdlog::level::warn) warnings.push_back(line);
    });
    LanguageController table;
    table.LoadFromText("Text_1,一,one\nText_1,壹,uno\n");
    Log::SetCapture(nullptr);
    EXPECT_EQ(table.GetLanguage("Text_1", kEn), "one");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Text_1"), std::string::npos);
}

TEST(LanguageControllerTest, AMissingTableLogsAndEveryLookupGivesItsKey) {
    Engine engine;
    engine::test::TempFolder empty;
    Resources::Instance().SetRoot(empty.Path());
    std::vector<std::string> errors;
    Log::SetCapture([&](spdlog::level::level_enum level, const std::string& line) {
        if (level == spdlog::level::err) errors.push_back(line);
    });
    LanguageController& table = LanguageController::Instance();
    Log::SetCapture(nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"Load File Error!"});
    EXPECT_TRUE(table.mutiLanguageDict.empty());
    EXPECT_EQ(table.GetLanguage("Text_00017", kZh), "Text_00017");
}

TEST(LanguageControllerTest, TheManagerLooksUpInItsLanguageAndSetsTheDefaultFont) {
    Engine engine;
    LanguageController& table = LanguageController::Instance();  // the shipped table, replaced here
    table.LoadFromText("Text_7,开始,Start\n");
    auto* gm = Node::Create("GameManager")->AddComponent<GameManager>();
    gm->defaultFont =
        AssetRef<FontFile>("Font/Test", std::make_shared<FontFile>(FontFile{"Font/Test", "x.ttf"}));
    auto* text = Node::Create("Label")->AddComponent<Text>();

    gm->CurLanguageID = kZh;
    gm->InitText(text, "Text_7");
    EXPECT_EQ(text->GetText(), "开始");
    EXPECT_EQ(text->FontRef().Path(), "Font/Test");
    gm->CurLanguageID = kEn;
    EXPECT_EQ(gm->GetLanguage("Text_7"), "Start");
    gm->InitText(text, "Text_8");
    EXPECT_EQ(text->GetText(), "Text_8");
    gm->InitText(nullptr, "Text_7");  // nothing to fill
}

}  // namespace
