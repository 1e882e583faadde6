/*
 * Checks the readers that turn text into values: JSON records, decimal numbers and version
 * numbers. The tests call the functions directly, with no server or storage behind them. The JSON
 * readers report a refusal as a false result plus a reason in the caller's error string, and for
 * player records the reason must also point at the right field. The nesting limit is tested on the
 * JSON layer alone and again through the player record parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/DecimalText.h"
#include "server/JsonText.h"
#include "server/PlayerRecordParser.h"
#include "server/RaceRecordParser.h"
#include "server/VersionText.h"

namespace runner::server {
namespace {

// A new player's record as the game writes it after its first save.
constexpr const char* kNewPlayer =
    R"({"checkID":2,"totalGold":0,"totalDiamond":0,"totalBrick":0,"highestScore":0,"scoreCoefficient":0,)"
    R"("goldCoefficient":0,"monthCardBuyTime":[],"monthCardReceiveTime":[],"totalSkillClip":[],)"
    R"("totalPetClip":[],"totalPropsCount":[],"funBuildingCurLevel":[0,0,0,0,5],"foodBuildingCurLevel":[],)"
    R"("curEquipData":[{"equipID":100,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true}],)"
    R"("curPetData":[{"id":3,"unlock":true,"curSkillLevelList":[0,0,0,0,0]}]})";

// The result is the record's checkID. The second text tests the top of its range, 4294967295 being
// the largest 32-bit unsigned value, and shows that an unknown field does not stop the parser.
TEST(PlayerRecordParser, ReadsTheCounterOfARecordTheGameWrites) {
    std::string error;
    EXPECT_EQ(PlayerRecordParser::Parse(kNewPlayer, error), 2u) << error;
    EXPECT_EQ(PlayerRecordParser::Parse(R"({"checkID":4294967295,"futureField":{"x":[1]}})", error),
              4294967295u);
}

struct BadRecord {
    const char* text;
    const char* mentions;  // a word the reason must contain
};

class PlayerRecordRefusal : public testing::TestWithParam<BadRecord> {};

TEST_P(PlayerRecordRefusal, GivesAReason) {
    std::string error;
    EXPECT_FALSE(PlayerRecordParser::Parse(GetParam().text, error)) << GetParam().text;
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Broken text first, then a wrong root, a bad checkID and bad optional fields. The last group
// carries a valid checkID, so only the named field can cause the refusal. The ranges differ:
// checkID is unsigned and fails at 4294967296, while totalGold is signed and already fails at
// 2147483648. A number does not pass for a boolean, and the byte 0xFF, which never occurs in
// UTF-8, counts as broken JSON.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlayerRecordRefusal,
    testing::Values(BadRecord{"", "JSON"}, BadRecord{"{\"checkID\":2", "JSON"}, BadRecord{"[1,2]", "object"},
                    BadRecord{"{}", "checkID"}, BadRecord{R"({"checkID":"2"})", "checkID"},
                    BadRecord{R"({"checkID":2.5})", "checkID"}, BadRecord{R"({"checkID":-1})", "checkID"},
                    BadRecord{R"({"checkID":4294967296})", "checkID"},
                    BadRecord{R"({"checkID":null})", "checkID"},
                    BadRecord{R"({"checkID":1,"totalGold":"many"})", "totalGold"},
                    BadRecord{R"({"checkID":1,"totalGold":2147483648})", "totalGold"},
                    BadRecord{R"({"checkID":1,"totalPetClip":[1,"x"]})", "totalPetClip"},
                    BadRecord{R"({"checkID":1,"funBuildingCurLevel":5})", "funBuildingCurLevel"},
                    BadRecord{R"({"checkID":1,"curEquipData":[{"equipID":100,"unlock":1}]})", "curEquipData"},
                    BadRecord{R"({"checkID":1,"curEquipData":[7]})", "curEquipData"},
                    BadRecord{R"({"checkID":1,"curPetData":[{"id":1,"curSkillLevelList":[true]}]})",
                              "curPetData"},
                    BadRecord{"{\"checkID\":1,\"x\":\"\xFF\"}", "JSON"}));

TEST(JsonText, RefusesNestingDeeperThanTheLimit) {
    std::string error;
    // Exactly as many brackets as the limit allows, so the limit itself is still accepted.
    const std::string shallow = std::string(JsonText::kMaxDepth, '[') + std::string(JsonText::kMaxDepth, ']');
    EXPECT_TRUE(JsonText::Parse(shallow, error)) << error;
    // Deep enough to overflow the stack of any recursive walk if it got through.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_FALSE(JsonText::Parse(deep, error));
    EXPECT_EQ(error, "nested too deeply");
    // The deep value sits in a field the parser does not know, and the record is refused all the
    // same.
    EXPECT_FALSE(PlayerRecordParser::Parse("{\"checkID\":1,\"x\":" + deep + "}", error));
}

TEST(RaceRecordParser, AcceptsTheTextFormAndItsPartialForms) {
    std::string error;
    for (
        const char* text :
        {R"({"roleName":"Ann","role":0,"equips":[],"time":2345,"inputs":[{"frame":10,"input":2},{"frame":12,"input":4}]})",
         "{}", R"({"inputs":[{}],"unknown":[1,2]})"}) {
        EXPECT_TRUE(RaceRecordParser::Check(text, error)) << text << ": " << error;
    }
    // A field may be absent but not of the wrong type. For input, 4 passes above while 5 and -1
    // are refused.
    for (const char* text :
         {"", "[]", R"({"roleName":5})", R"({"time":"fast"})", R"({"equips":[1.5]})", R"({"inputs":{}})",
          R"({"inputs":[3]})", R"({"inputs":[{"frame":"1"}]})", R"({"inputs":[{"frame":1,"input":5}]})",
          R"({"inputs":[{"frame":1,"input":-1}]})"}) {
        EXPECT_FALSE(RaceRecordParser::Check(text, error)) << text;
    }
}

TEST(DecimalText, ReadsOnlyPlainDecimalsInRange) {
    EXPECT_EQ(DecimalText::Parse("2345", 0, 100000), 2345);
    EXPECT_EQ(DecimalText::Parse("-7", -10, 10), -7);
    // Both bounds are inclusive: 0 is accepted in the range 0 to 0.
    EXPECT_EQ(DecimalText::Parse("0", 0, 0), 0);
    // No plus sign, no blanks, no other notation. The twenty digits do not even fit in 64 bits, so
    // they must be refused, not wrapped into range.
    for (const char* bad : {"", "-", "+1", " 1", "1 ", "0x10", "1e3", "12a", "99999999999999999999"}) {
        EXPECT_FALSE(DecimalText::Parse(bad, INT32_MIN, INT32_MAX)) << bad;
    }
    EXPECT_FALSE(DecimalText::Parse("-1", 0, 10));
    EXPECT_FALSE(DecimalText::Parse("2147483648", 0, INT32_MAX));
}

// Parts are compared as numbers from the left and a missing part counts as zero, so 1.2.10 is
// above 1.2.9 and 1.4 equals 1.4.0.
TEST(VersionText, ComparesPartByPartAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    for (const Case& c : {Case{"1.2.10", "1.2.9", 1}, Case{"1.4", "1.4.0", 0}, Case{"0.9", "1.0", -1},
                          Case{"2", "1.99.99", 1}, Case{"1.0.0.1", "1", 1}, Case{"010.1", "10.1", 0}}) {
        const auto a = VersionText::Parse(c.a);
        const auto b = VersionText::Parse(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(a->Compare(*b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(b->Compare(*a), -c.order) << c.b << " vs " << c.a;
    }
    for (const char* bad :
         {"", ".", "1.", ".1", "1..2", "v1.2", "1.2-beta", "1 .2", "1234567890", "1.2.3.4.5.6.7.8.9"}) {
        EXPECT_FALSE(VersionText::Parse(bad)) << bad;
    }
}

TEST(VersionText, LeadingNumbersOfAnyVersionText) {
    struct Case {
        const char* text;
        const char* leading;  // nullptr: none
    };
    // Reading stops where the text no longer continues a version, and what came before is kept. A
    // part holds at most nine digits and a version at most eight parts, so 1234567890123 gives
    // 123456789 and a ninth part is dropped.
    for (const Case& c :
         {Case{"1.3.0-rc1", "1.3.0"}, Case{"2.1 beta", "2.1"}, Case{"1.", "1"}, Case{"1..2", "1"},
          Case{"1.2.3.4.5.6.7.8.9", "1.2.3.4.5.6.7.8"}, Case{"1234567890123", "123456789"},
          Case{"v1.3", nullptr}, Case{"", nullptr}, Case{".5", nullptr}, Case{"dev", nullptr}}) {
        const auto leading = VersionText::ParseLeading(c.text);
        if (c.leading == nullptr) {
            EXPECT_FALSE(leading) << c.text;
            continue;
        }
        ASSERT_TRUE(leading) << c.text;
        // The strict Parse reads the expected text and its result is used unchecked, so that text
        // must be one Parse accepts.
        EXPECT_EQ(leading->Compare(*VersionText::Parse(c.leading)), 0) << c.text;
    }
}

}  // namespace
}  // namespace runner::server
