// The CSV splitter shared by every CSV table, and its cell parsers.
#include "platform/data/Csv.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

using Rows = std::vector<engine::Csv::Row>;

TEST(Csv, SplitsAtEveryLineBreakAndCommaWithoutQuotingOrTrimming) {
    struct Case {
        std::string text;
        Rows rows;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n\n\r", {}},
        {"a", {{"a"}}},
        {"id,name\n1,Cat\n", {{"id", "name"}, {"1", "Cat"}}},
        // CR, LF and CRLF all end lines; the empty lines between them vanish.
        {"a\rb\r\nc\n\nd\r\r\ne", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}},
        // Empty cells stay, at the start, in the middle and at the end.
        {",a,,b,", {{"", "a", "", "b", ""}}},
        {",", {{"", ""}}},
        // Spaces are content: a line of spaces is not empty, a cell keeps its spaces.
        {"  \n x , y ", {{"  "}, {" x ", " y "}}},
        // No quoting: quotes are ordinary characters and a quoted comma still splits.
        {"\"a,b\",'c'", {{"\"a", "b\"", "'c'"}}},
        {"名字,宠物\n小猫,1", {{"名字", "宠物"}, {"小猫", "1"}}},
        {"tab\tcell,x", {{"tab\tcell", "x"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Csv::Split(c.text), c.rows) << "[" << c.text << "]";
}

TEST(Csv, IntegerCells) {
    struct Case {
        const char* cell;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {" 5", 5},
        {"5 \t", 5},
        {"+3", 3},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1.5", std::nullopt},
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"1 2", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Csv::TryInt(c.cell), c.value) << "[" << c.cell << "]";
}

TEST(Csv, FloatCells) {
    struct Case {
        const char* cell;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"1.5", 1.5f},         {"-2", -2.0f},         {" 0.1 ", 0.1f},        {"3e2", 300.0f},
        {"+.5", 0.5f},         {"", std::nullopt},    {"1,5", std::nullopt},  {"1.5x", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e39", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Csv::TryFloat(c.cell), c.value) << "[" << c.cell << "]";
}

TEST(Csv, BadCellsGiveTheFallbackAndAWarning) {
    std::vector<std::string> lines;
    engine::Log::SetCapture([&](spdlog::level::level_enum level, const std::string& line) {
        if (level == spdlog::level::warn) lines.push_back(line);
    });
    EXPECT_EQ(engine::Csv::ToInt("12", -1), 12);
    EXPECT_EQ(engine::Csv::ToFloat("0.25", -1.0f), 0.25f);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(engine::Csv::ToInt("x1", -1), -1);
    EXPECT_EQ(engine::Csv::ToFloat("", 2.5f), 2.5f);
    engine::Log::SetCapture(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"x1\""), std::string::npos) << lines[0];
}

}  // namespace
