/*
 * Checks the text form of a race record in both directions: what ToText writes, what Parse fills
 * in or skips, and what it refuses. Parse reports through its return value and gives its reason in
 * why.
 */
#include <gtest/gtest.h>

#include "race/sim/RaceRecord.h"

TEST(RaceRecordTest, TextFormHasTheKeysInOrderWithoutSpaces) {
    RaceRecord r;
    r.roleName = "Skye";
    r.time = 2345;
    r.inputs = {{10, VirtualInputType::Jump}, {12, VirtualInputType::Sprint}};
    EXPECT_EQ(r.ToText(),
              R"({"roleName":"Skye","role":0,"equips":[],"time":2345,"inputs":[{"frame":10,"input":2},{"frame":12,"input":4}]})");
    RaceRecord back;
    std::string why;
    ASSERT_TRUE(RaceRecord::Parse(r.ToText(), back, why)) << why;
    EXPECT_EQ(back, r);
}

TEST(RaceRecordTest, UnknownKeysAreIgnoredAndMissingKeysReadAsZero) {
    RaceRecord r;
    std::string why;
    ASSERT_TRUE(RaceRecord::Parse(R"({"colour":"red","inputs":[{"frame":3}]})", r, why)) << why;
    EXPECT_EQ(r.roleName, "");
    EXPECT_EQ(r.time, 0);
    ASSERT_EQ(r.inputs.size(), 1u);
    // The input has only a frame; its missing number reads as 0, which is Left.
    EXPECT_EQ(r.inputs[0], (RaceInput{3, VirtualInputType::Left}));
    ASSERT_TRUE(RaceRecord::Parse("{}", r, why));
    EXPECT_TRUE(r.inputs.empty());
}

TEST(RaceRecordTest, UntrustedRecordsBreakingTheLimitsAreRefusedAndLeaveTheRecordAlone) {
    std::string many = R"({"inputs":[)";
    // The <= writes one input more than kMaxInputs, so only the count breaks a limit here.
    for (size_t i = 0; i <= RaceRecord::kMaxInputs; ++i) many += (i ? "," : "") + std::string(R"({"frame":1,"input":0})");
    many += "]}";
    // The frame 4294967306 is 2^32 + 10 and would pass as frame 10 if it were cut to 32 bits
    // before the range check.
    const std::string cases[] = {
        R"({"inputs":[{"frame":10,"input":5}]})",
        R"({"inputs":[{"frame":10,"input":-1}]})",
        R"({"inputs":[{"frame":-1,"input":0}]})",
        R"({"inputs":[{"frame":60001,"input":0}]})",
        R"({"inputs":[{"frame":1.5,"input":0}]})",
        R"({"inputs":[{"frame":4294967306,"input":0}]})",
        R"({"inputs":[3]})",
        R"({"inputs":{"frame":1}})",
        R"({"time":"12"})",
        R"({"roleName":7})",
        R"([1,2])",
        R"({"inputs":[)",
        many,
    };
    for (const std::string& text : cases) {
        RaceRecord r;
        // Set beforehand to show that a refused text leaves the name as it was.
        r.roleName = "kept";
        std::string why;
        EXPECT_FALSE(RaceRecord::Parse(text, r, why)) << text.substr(0, 60);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(r.roleName, "kept");
    }
}
