// JSON records: the exact written form, round trips of every member type, the
// reading rules (defaults, unknown keys, null), errors with their paths, strings
// and UTF-8, and the data tables' {"Items": [...]} shape.
#include "platform/data/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "data/UserInfo.h"

namespace json_test {

// The player record, as the game stores it.
using ::CurEquipInfo;
using ::CurPetInfo;
using ::UserInfo;

// Two underlying types, because an enum is stored as its integer. B = 200 does not fit a signed
// byte, so reading Small as int8_t would show.
enum class Lane : int32_t { Left = 0, Middle = 1, Right = 2 };
enum class Small : uint8_t { A = 1, B = 200 };

// Every supported member type once.
struct Everything {
    // The scalars start from fixed values, since reading leaves a member alone when its key is
    // absent; without them a partial record would compare against garbage.
    bool flag = false;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    std::string text;
    Lane lane = Lane::Left;
    Small small = Small::A;
    // vector<bool> hands out proxy objects instead of bool references, so its elements cannot be
    // read in place like those of other vectors.
    std::vector<bool> bits;
    std::vector<std::string> words;
    std::vector<std::vector<int>> grid;
    std::array<int, 3> triple{};
    std::map<std::string, int> counts;
    std::map<std::string, CurPetInfo> pets;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    glm::ivec2 iv2{0};
    // The constructor takes w first, so this is the identity rotation. The JSON array puts w last.
    glm::quat rotation{1, 0, 0, 0};
    CurEquipInfo equip;
    // Compares member by member and floats exactly, so one round-trip check covers the whole
    // record.
    bool operator==(const Everything&) const = default;
};
// Keys are written in the order of this list; the round-trip test looks for lane and small side by
// side. A new member needs an entry here as well as a value in that test.
RUNNER_REFLECT(Everything, flag, i8, u8, i16, i32, i64, u32, u64, f, d, text, lane, small, bits, words, grid,
               triple, counts, pets, v2, v3, v4, iv2, rotation, equip);

// A record that contains itself, like a node and its children.
struct TreeNode {
    std::string name;
    // A vector may be declared with a type that is still incomplete, which is what lets the record
    // hold itself.
    std::vector<TreeNode> children;
};
RUNNER_REFLECT(TreeNode, name, children);

// Serves both as the record whose written form is spelled out in full and as the known starting
// state that failed reads must leave untouched.
UserInfo NewPlayer() {
    UserInfo info;
    info.checkID = 1;
    info.funBuildingCurLevel = {0, 0, 0, 0, 5};
    for (int id : {100, 200, 300, 400, 500, 600})
        info.curEquipData.push_back({id, 0, 0, true, true});
    return info;
}

}  // namespace json_test

namespace {

using namespace json_test;

TEST(JsonRecord, NewPlayerRecordHasItsExactCompactForm) {
    // The percent sign is a placeholder that the loop below replaces with each id.
    const std::string equip =
        R"({"equipID":%,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true})";
    std::string equips;
    for (const char* id : {"100", "200", "300", "400", "500", "600"}) {
        std::string one = equip;
        one.replace(one.find('%'), 1, id);
        equips += (equips.empty() ? "" : ",") + one;
    }
    // Comparing the full text pins the key names, their order, the absence of spaces, and empty
    // lists written as [] instead of being left out. Reordering or renaming a member of the record
    // therefore fails here.
    const std::string expected =
        R"({"checkID":1,"totalGold":0,"totalDiamond":0,"totalBrick":0,"highestScore":0,"scoreCoefficient":0,)"
        R"("goldCoefficient":0,"monthCardBuyTime":[],"monthCardReceiveTime":[],"totalSkillClip":[],)"
        R"("totalPetClip":[],"totalPropsCount":[],"funBuildingCurLevel":[0,0,0,0,5],"foodBuildingCurLevel":[],)"
        R"("curEquipData":[)" +
        equips + R"(],"curPetData":[]})";
    EXPECT_EQ(engine::ToJson(NewPlayer()), expected);
}

TEST(JsonRecord, PlayerRecordRoundTrips) {
    UserInfo info = NewPlayer();
    // Above 2147483647, the largest signed 32-bit value, so the number has to stay unsigned both
    // ways.
    info.checkID = 4000000000u;
    info.totalGold = -5;
    info.monthCardBuyTime = {2024, 2, 29};
    info.curPetData = {{3, true, {1, 2, 3, 4, 5}}, {7, false, {0, 0, 0, 0, 0}}};
    UserInfo back;
    const engine::JsonResult result = engine::FromJson(engine::ToJson(info), back);
    // ASSERT stops the test here, so a failed read reports its own error and not a confusing
    // mismatch of records.
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(back, info);
}

TEST(JsonRecord, EveryMemberTypeRoundTrips) {
    Everything e;
    e.flag = true;
    // The integer members take the ends of their ranges. The 64-bit minimum is the awkward one:
    // its magnitude 9223372036854775808 does not fit int64_t, so reading the digits first and
    // negating afterwards would overflow.
    e.i8 = -128;
    e.u8 = 255;
    e.i16 = -32768;
    e.i32 = std::numeric_limits<int32_t>::min();
    e.i64 = std::numeric_limits<int64_t>::min();
    e.u32 = std::numeric_limits<uint32_t>::max();
    e.u64 = std::numeric_limits<uint64_t>::max();
    // The float and the double nearest to 0.1 are different numbers but share the text 0.1; each
    // has to be read back at its own precision.
    e.f = 0.1f;
    e.d = 0.1;
    e.text = "line\nquote\" tab\t 中文 🙂";
    e.lane = Lane::Right;
    e.small = Small::B;
    e.bits = {true, false, true};
    // An empty string, a separator inside a string and a lone backslash are the contents that
    // could upset splitting or escaping.
    e.words = {"", "a,b", "\\"};
    // An empty inner list must stay an element of its own and not vanish.
    e.grid = {{}, {1}, {2, 3}};
    e.triple = {1, -2, 3};
    // An empty key and a non-ASCII key are both valid JSON keys.
    e.counts = {{"gold", 3}, {"", 0}, {"钻石", -1}};
    e.pets = {{"cat", {1, true, {1, 1, 1, 1, 1}}}};
    e.v2 = {1.5f, -2.25f};
    e.v3 = {0.1f, 0.2f, 0.3f};
    e.v4 = {1, 2, 3, 4};
    e.iv2 = {-7, 9};
    // w is 0.5 and comes first here, then x, y, z. All four differ, so a swapped order shows in
    // the text check below.
    e.rotation = glm::quat(0.5f, 0.1f, 0.2f, 0.3f);
    e.equip = {205, 3, 4, true, false};

    const std::string text = engine::ToJson(e);
    Everything back;
    const engine::JsonResult result = engine::FromJson(text, back);
    ASSERT_TRUE(result) << result.Error() << "\n" << text;
    EXPECT_EQ(back, e) << text;
    // A second parser has to accept the text too; a round trip alone would pass if writer and
    // reader shared the same mistake.
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    // Enums as their integer values; a quaternion as x, y, z, w.
    EXPECT_NE(text.find(R"("lane":2,"small":200)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("rotation":[0.1,0.2,0.3,0.5])"), std::string::npos) << text;
}

TEST(JsonRecord, FloatsAreWrittenShortestAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // Shortest means the fewest digits that still read back to the same float. Printing 0.1f
    // through a double would give 0.10000000149011612. The list also holds negative zero, the
    // largest float and the smallest subnormal one.
    const Case cases[] = {
        {0.1f, "0.1"},     {1.5f, "1.5"},     {100.0f, "100"},
        {-0.0f, "-0"},     {1e20f, "1e+20"},  {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"}, {-2.75f, "-2.75"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ToJson(c.value), c.text);
    EXPECT_EQ(engine::ToJson(0.1), "0.1");
    EXPECT_EQ(engine::ToJson(1.0 / 3.0), "0.3333333333333333");

    // Exact round trip for floats and doubles across the whole range of bit patterns.
    std::mt19937_64 rng(12345);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        // The seed is fixed, so each run tests the same values. Random bits spread over all
        // exponents, where random numbers from a plain interval would hardly reach the extremes.
        const auto f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        const auto d = std::bit_cast<double>(rng());
        // Infinities and NaNs are written as null and cannot come back.
        if (!std::isfinite(f) || !std::isfinite(d)) continue;
        float fb = 0;
        double db = 0;
        ASSERT_TRUE(engine::FromJson(engine::ToJson(f), fb));
        ASSERT_TRUE(engine::FromJson(engine::ToJson(d), db));
        // Bits are compared because 0.0 == -0.0 would hide a lost sign.
        ASSERT_EQ(std::bit_cast<uint32_t>(fb), std::bit_cast<uint32_t>(f)) << engine::ToJson(f);
        ASSERT_EQ(std::bit_cast<uint64_t>(db), std::bit_cast<uint64_t>(d)) << engine::ToJson(d);
        ++checked;
    }
    // About 1 in 256 floats and 1 in 2048 doubles are not finite, so roughly 90 of the 20000
    // rounds are skipped. The bound makes sure that the loop did not skip its way to a pass.
    EXPECT_GT(checked, 19000);
}

TEST(JsonRecord, FloatFieldsTakeAnyNumberInRangeAndTinyOnesAsZero) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Too small is not an error but too large is: 1e-50 lies below half the smallest float and
    // rounds to zero, while 1e39 exceeds the largest, about 3.4e38. A number in quotes is not
    // converted.
    const Case floatCases[] = {
        {"3", true, 3.0},
        {"0.1", true, static_cast<double>(0.1f)},
        {"-2.5E+2", true, -250.0},
        {"1e-45", true, static_cast<double>(std::numeric_limits<float>::denorm_min())},
        {"1e-50", true, 0.0},
        {"-0.0000001e-60", true, -0.0},
        {"1e39", false, 0},
        {"-3.5e38", false, 0},
        {"\"1\"", false, 0},
        {"true", false, 0},
    };
    for (const Case& c : floatCases) {
        // Starts at a value that no case expects, so a read that reports success without storing
        // anything fails.
        float f = 9.0f;
        const engine::JsonResult result = engine::FromJson(c.text, f);
        EXPECT_EQ(result.Ok(), c.ok) << c.text << " -> " << result.Error();
        if (!c.ok) continue;
        EXPECT_EQ(f, static_cast<float>(c.value)) << c.text;
        // The equality above cannot tell -0.0 from 0.0; a tiny negative number must keep its sign
        // as it becomes zero.
        EXPECT_EQ(std::signbit(f), std::signbit(c.value)) << c.text;
    }
    double d = 9.0;
    ASSERT_TRUE(engine::FromJson("-1e-400", d));
    EXPECT_TRUE(d == 0.0 && std::signbit(d));
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // tests use this because the error text goes on with the line and column.
    EXPECT_EQ(engine::FromJson("1e400", d).Error().rfind("$: number out of range", 0), 0u);
    // Thirty digits overflow a 64-bit integer, so the digits cannot simply be collected in one and
    // scaled by the exponent.
    ASSERT_TRUE(engine::FromJson("123456789012345678901234567890e-10", d));
    EXPECT_EQ(d, 12345678901234567890.1234567890);
}

TEST(JsonRecord, NonFiniteNumbersAreWrittenAsNullAndNullKeepsTheValue) {
    // JSON has no notation for NaN or infinity.
    EXPECT_EQ(engine::ToJson(std::vector<float>{NAN, INFINITY, -INFINITY, 1}), "[null,null,null,1]");
    std::vector<float> floats;
    ASSERT_TRUE(engine::FromJson("[null,2]", floats));
    // Null leaves the target as it is, and a new list element starts at 0, so the first entry is 0
    // and is not dropped.
    EXPECT_EQ(floats, (std::vector<float>{0, 2}));

    CurEquipInfo equip{1, 2, 3, true, true};
    ASSERT_TRUE(engine::FromJson(R"({"curSkillLevel":null,"unlock":null})", equip));
    EXPECT_EQ(equip, (CurEquipInfo{1, 2, 3, true, true}));
}

TEST(JsonRecord, MissingKeysKeepValuesUnknownKeysAreSkippedListsAreReplaced) {
    // The list starts with two entries to show that reading replaces it: the result is 4, 5, 6 and
    // not 1, 2, 4, 5, 6. The id and the flag have no key in the text and stay.
    CurPetInfo pet{9, true, {1, 2}};
    const char* text = R"({ "extra": {"deep": [1, {"x": [true, null, "s"]}], "n": -1.5e3},
                            "curSkillLevelList" : [4, 5, 6], "more": "\u00e9" })";
    const engine::JsonResult result = engine::FromJson(text, pet);
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(pet, (CurPetInfo{9, true, {4, 5, 6}}));

    UserInfo info;
    ASSERT_TRUE(engine::FromJson("{}", info));
    // An empty object is a complete record; it leaves the defaults in place.
    EXPECT_EQ(info, UserInfo{});
    // A duplicate key: the last one counts.
    ASSERT_TRUE(engine::FromJson(R"({"totalGold":1,"totalGold":2})", info));
    EXPECT_EQ(info.totalGold, 2);
}

TEST(JsonRecord, IntegerFieldsTakeIntegralNumbersInRange) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    // Read into {"i8":...}, {"u32":...} etc. through Everything.
    const std::vector<std::pair<std::string, std::vector<Case>>> table = {
        {"i8", {{"-128", true, -128}, {"127", true, 127}, {"128", false, 0}, {"-129", false, 0}}},
        {"u8", {{"255", true, 255}, {"256", false, 0}, {"-1", false, 0}, {"-0", true, 0}}},
        {"i32",
         {{"3.0", true, 3},
          {"3e2", true, 300},
          {"-2.5e1", true, -25},
          {"3.5", false, 0},
          {"2147483648", false, 0}}},
        {"u32",
         {{"4294967295", true, 4294967295}, {"4294967296", false, 0}, {"-0.0", true, 0}, {"1e10", false, 0}}},
        {"i64",
         {{"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
          {"9223372036854775808", false, 0},
          {"1e19", false, 0}}},
        {"small", {{"200", true, 200}, {"300", false, 0}}},
    };
    for (const auto& [field, cases] : table) {
        for (const Case& c : cases) {
            Everything e;
            const std::string text = "{\"" + field + "\":" + c.text + "}";
            const engine::JsonResult result = engine::FromJson(text, e);
            EXPECT_EQ(result.Ok(), c.ok) << text << " -> " << result.Error();
            if (!c.ok) {
                // The path names the field, as in "$.i8: " for the text {"i8":128}.
                EXPECT_EQ(result.Error().rfind("$." + field + ": ", 0), 0u) << result.Error();
                continue;
            }
            // Going back through JSON lets the test look a member up by its name in the table, so
            // it needs no separate code for each member type.
            const nlohmann::json parsed = nlohmann::json::parse(engine::ToJson(e));
            EXPECT_EQ(parsed[field].get<int64_t>(), c.value) << text;
        }
    }
    // This limit is tested apart because it does not fit the table's int64_t value. It also
    // catches a detour through double, which would round it up to 18446744073709551616.
    Everything e;
    ASSERT_TRUE(engine::FromJson(R"({"u64":18446744073709551615})", e));
    EXPECT_EQ(e.u64, std::numeric_limits<uint64_t>::max());
    EXPECT_FALSE(engine::FromJson(R"({"u64":18446744073709551616})", e));
}

TEST(JsonRecord, ErrorsNameThePathAndLeaveTheTargetUnchanged) {
    struct Case {
        const char* text;
        const char* error;  // the start of the error text
    };
    // Paths start at $ and grow by .key and [index]. Unknown keys get no leniency in syntax: their
    // values are skipped but still have to be valid. In 01 the number ends after the 0, so the
    // complaint is about the 1 where a comma or brace should stand.
    const Case cases[] = {
        {R"({"curEquipData":[{},{"unlock":1}]})", "$.curEquipData[1].unlock: expected true or false"},
        {R"({"curPetData":[{"curSkillLevelList":[1,"2"]}]})",
         "$.curPetData[0].curSkillLevelList[1]: expected a number"},
        {R"({"totalGold":"5"})", "$.totalGold: expected a number"},
        {R"({"totalGold":1.5})", "$.totalGold: expected an integer"},
        {R"({"monthCardBuyTime":{}})", "$.monthCardBuyTime: expected an array"},
        {R"({"curEquipData":[[]]})", "$.curEquipData[0]: expected an object"},
        {R"([])", "$: expected an object"},
        {R"({"checkID":-1})", "$.checkID: number out of range"},
        {R"({"totalGold":1,})", "$: expected a key in quotes"},
        {R"({"totalGold" 1})", "$: expected ':'"},
        {R"({"totalGold":01})", "$: expected ',' or '}'"},
        {R"({"totalGold":1} x)", "$: unexpected text after the value"},
        {R"({"unknown":[1,2,})", "$.unknown: expected a value"},
        {R"({"unknown":tru})", "$.unknown: invalid literal"},
        {R"({"totalGold":1)", "$: unexpected end of text"},
        {"", "$: unexpected end of text"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so a change made by one cannot hide in the next.
        UserInfo info = NewPlayer();
        const engine::JsonResult result = engine::FromJson(c.text, info);
        EXPECT_FALSE(result) << c.text;
        EXPECT_EQ(result.Error().rfind(c.error, 0), 0u) << c.text << " -> " << result.Error();
        // Several cases fail only after totalGold has been read as 1, so the new values must not
        // reach the target until the whole text has been accepted.
        EXPECT_EQ(info, NewPlayer()) << c.text;
    }
    // The place is given as line and column.
    UserInfo info;
    const engine::JsonResult result = engine::FromJson("{\n  \"totalGold\": true\n}", info);
    // Both counts start at 1 and point at the value: two spaces, eleven characters of quoted key,
    // a colon and a space put the t of true in column 16.
    EXPECT_EQ(result.Error(), "$.totalGold: expected a number, line 2, column 16");

    // Arrays and vectors of fixed size need exactly their number of elements; unlike a missing
    // key, a short list is not filled up from the old value.
    std::array<int, 3> triple{};
    EXPECT_EQ(engine::FromJson("[1,2]", triple).Error().rfind("$: wrong number of elements (expected 3)", 0),
              0u);
    EXPECT_FALSE(engine::FromJson("[1,2,3,4]", triple));
    glm::vec3 v{0};
    EXPECT_FALSE(engine::FromJson("[1,2]", v));
}

TEST(JsonRecord, StringsEscapeAndDecode) {
    // All 32 control characters, which JSON does not allow raw inside a string, including the zero
    // byte that would end a C string.
    std::string all;
    for (int c = 0; c < 0x20; ++c)
        all += static_cast<char>(c);
    all += "\"\\/\x7f";
    const std::string text = engine::ToJson(all);
    // The first 27 characters are the opening quote, four escapes of six characters and the start
    // of the fifth.
    EXPECT_EQ(text.substr(0, 27), R"("\u0000\u0001\u0002\u0003\u)");
    // Control characters with a short escape use it; 0x0b has none and gets the long form between
    // its neighbours.
    EXPECT_NE(text.find(R"(\b\t\n\u000b\f\r)"), std::string::npos) << text;
    // Quote and backslash are escaped, while the slash and 0x7f pass through as they are.
    EXPECT_EQ(text.substr(text.size() - 7), "\\\"\\\\/\x7f\"");
    std::string back;
    ASSERT_TRUE(engine::FromJson(text, back));
    EXPECT_EQ(back, all);

    struct Case {
        const char* json;
        std::string decoded;
    };
    // The pair d83d de42 has to be joined into one code point: 0x10000 + (0x3d << 10) + 0x242 =
    // 0x1f642, four bytes in UTF-8. The last case gives its length explicitly because a plain
    // literal would end at the zero byte.
    const Case cases[] = {
        {R"("\u00e9\u4e2d")", "\xC3\xA9\xE4\xB8\xAD"}, {R"("\ud83d\ude42")", "\xF0\x9F\x99\x82"},
        {R"("\/\b\f\n\r\t")", "/\b\f\n\r\t"},          {"\"\xF0\x9F\x99\x82 raw\"", "\xF0\x9F\x99\x82 raw"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        std::string s;
        const engine::JsonResult result = engine::FromJson(c.json, s);
        ASSERT_TRUE(result) << c.json << " -> " << result.Error();
        EXPECT_EQ(s, c.decoded) << c.json;
    }

    // First the escapes: half a surrogate pair in three forms, a digit that is not hexadecimal and
    // an unknown letter. Then raw bytes: a bare tab and UTF-8 that is overlong, a surrogate, past
    // the last code point, cut short or a stray continuation. The last string never closes.
    const char* bad[] = {
        R"("\ud83d")",   R"("\ud83dx")", R"("\ude42")",      R"("\u12g4")",          R"("\x")",
        "\"tab\there\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE4\xB8\"",
        "\"\x80\"",      "\"open",
    };
    for (const char* json : bad) {
        std::string s = "kept";
        EXPECT_FALSE(engine::FromJson(json, s)) << json;
        EXPECT_EQ(s, "kept");
    }
}

TEST(JsonRecord, InvalidUtf8IsWrittenAsReplacementCharacters) {
    // C3 announces a two-byte sequence, but the bracket after it is no continuation byte. Only C3
    // is replaced and the bracket survives.
    const std::string broken = "ok\xFF\xC3(\xE4\xB8\xAD";  // stray byte, cut sequence, then a valid one
    const std::string text = engine::ToJson(broken);
    // EF BF BD is U+FFFD. The writer repairs bad bytes so that its output stays valid JSON,
    // whereas the reader refuses them.
    EXPECT_EQ(text, "\"ok\xEF\xBF\xBD\xEF\xBF\xBD(\xE4\xB8\xAD\"");
    EXPECT_TRUE(nlohmann::json::accept(text));
}

TEST(JsonRecord, NestingIsBoundedForRecursiveRecordsAndSkippedValues) {
    // Builds depth objects, each inside the previous one's list: nested(2) is
    // {"children":[{"children":[]}]}.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += R"({"children":[)";
        for (int i = 0; i < depth; ++i)
            text += "]}";
        return text;
    };
    // Each level is an object and an array: 64 levels are 128 containers.
    TreeNode root;
    ASSERT_TRUE(engine::FromJson(nested(64), root));
    EXPECT_EQ(root.children.size(), 1u);
    // One level more makes 130 containers, past the limit of 128.
    const engine::JsonResult deep = engine::FromJson(nested(65), root);
    EXPECT_NE(deep.Error().find("nested too deeply"), std::string::npos) << deep.Error();
    // Far deeper input must fail cleanly, not exhaust the stack.
    EXPECT_FALSE(engine::FromJson(nested(100000), root));
    CurEquipInfo equip;
    // Values under unknown keys are never stored, but skipping them has to obey the same limit.
    EXPECT_FALSE(
        engine::FromJson("{\"unknown\":" + std::string(200000, '[') + std::string(200000, ']') + "}", equip));
    // The outer object counts as well: with 127 arrays it makes exactly 128 containers, which is
    // still allowed. One more array tips it over.
    EXPECT_TRUE(
        engine::FromJson("{\"unknown\":" + std::string(127, '[') + std::string(127, ']') + "}", equip));
    EXPECT_FALSE(
        engine::FromJson("{\"unknown\":" + std::string(128, '[') + std::string(128, ']') + "}", equip));
}

TEST(JsonRecord, StrictnessMatchesAReferenceParser) {
    // ValidateJson accepts exactly the texts a conforming parser accepts. (Numbers are
    // checked for their grammar only; range is the reading field's business.)
    const char* texts[] = {
        "0",
        "-0",
        "-0.0e-0",
        "1E+2",
        "01",
        "1.",
        ".5",
        "+1",
        "-",
        "1e",
        "1e+",
        "--1",
        "0x10",
        "1.5e3.2",
        "[]",
        "[,]",
        "[1,]",
        "[1 2]",
        "{}",
        "{,}",
        "{\"a\"}",
        "{\"a\":}",
        "{\"a\":1,}",
        "{a:1}",
        "{'a':1}",
        "\"\\u0041\"",
        "\"\\U0041\"",
        "\"\\'\"",
        "true",
        "True",
        "nul",
        "null ",
        " \t\r\n[ ]\n",
        "[1]x",
        "[]]",
        "[\"\\ud800\\udc00\"]",
        "\"\xEF\xBB\xBF\"",
        "\xEF\xBB\xBF[]",
        "[1e308]",
        "{\"a\":{\"b\":[null,false]}}",
        "\"\x7f\"",
        "\"\x1f\"",
        "[\"a\",{\"b\":-12.5E-3}]",
        "",
        " ",
    };
    for (const char* text : texts) {
        // The expected answer comes from the other parser and not from a list kept by hand, so a
        // text can be added without deciding whether it is valid. The brackets in the message make
        // empty and blank texts visible.
        EXPECT_EQ(engine::ValidateJson(text).Ok(), nlohmann::json::accept(text)) << "[" << text << "]";
    }
}

TEST(JsonRecord, DataTablesUseTheItemsShape) {
    // Starts with one element, so the empty table has to clear the list and not merely add
    // nothing.
    std::vector<CurEquipInfo> items = {{1, 0, 0, false, false}};
    ASSERT_TRUE(engine::FromJsonTable(R"({"Items":[]})", items));
    EXPECT_TRUE(items.empty());

    const engine::JsonResult result = engine::FromJsonTable(
        R"({"Items":[{"equipID":101,"unlock":true},{"equipID":102}],"Other":1})", items);
    ASSERT_TRUE(result) << result.Error();
    // Members without a key take their defaults in the new elements, and the unknown key next to
    // Items is ignored.
    EXPECT_EQ(items, (std::vector<CurEquipInfo>{{101, 0, 0, true, false}, {102, 0, 0, false, false}}));

    // A table error names its element; the list is left as it was.
    const engine::JsonResult bad = engine::FromJsonTable(R"({"Items":[{},{"curSuitLevel":"x"}]})", items);
    EXPECT_EQ(bad.Error().rfind("$.Items[1].curSuitLevel: expected a number", 0), 0u) << bad.Error();
    // Still the two elements from before, although the first element of the failed table was fine.
    EXPECT_EQ(items.size(), 2u);

    // A table without Items empties the list. This differs from a record, where a missing key
    // keeps the old value.
    ASSERT_TRUE(engine::FromJsonTable("{}", items));
    EXPECT_TRUE(items.empty());

    const std::vector<CurPetInfo> pets = {{1, true, {}}, {2, false, {3}}};
    EXPECT_EQ(
        engine::ToJsonTable(pets),
        R"({"Items":[{"id":1,"unlock":true,"curSkillLevelList":[]},{"id":2,"unlock":false,"curSkillLevelList":[3]}]})");
    // Indented form: four spaces a level, one element or member a line and a space after the
    // colon. An empty list stays [] on its line.
    const std::string pretty = engine::ToJsonTable(pets, true);
    EXPECT_EQ(pretty,
              "{\n"
              "    \"Items\": [\n"
              "        {\n"
              "            \"id\": 1,\n"
              "            \"unlock\": true,\n"
              "            \"curSkillLevelList\": []\n"
              "        },\n"
              "        {\n"
              "            \"id\": 2,\n"
              "            \"unlock\": false,\n"
              "            \"curSkillLevelList\": [\n"
              "                3\n"
              "            ]\n"
              "        }\n"
              "    ]\n"
              "}");
    std::vector<CurPetInfo> back;
    ASSERT_TRUE(engine::FromJsonTable(pretty, back));
    EXPECT_EQ(back, pets);
    // Strings with brackets, commas and escaped quotes survive indenting.
    const std::vector<std::string> tricky = {"a,[b]:{c}", "q\"{,}\\"};
    std::vector<std::string> trickyBack;
    ASSERT_TRUE(engine::FromJson(engine::ToJson(tricky, true), trickyBack));
    EXPECT_EQ(trickyBack, tricky);
}

}  // namespace
