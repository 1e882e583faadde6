// The field codec on its own: the accepted forms of each value type, the errors
// for the rest, and that a failed read leaves the old value.
#include <gtest/gtest.h>

#include <map>

#include "platform/data/FieldCodec.h"
#include "tests/platform/data_templates/TestComponents.h"

using namespace engine;
using namespace templates_test;

namespace {

// Feeds small JSON documents through ReadFields into a struct with one field for each kind of
// value, then checks the values or the first problem reported. ReadSample does the parsing and
// reading for most tests and condenses the result into an Outcome. The later tests write a Sample
// out and read it back, and read a Slot whose reference cannot be resolved because the context was
// given no resolver.
struct Sample {
    int8_t small = 0;
    unsigned count = 0;
    float ratio = 0.0f;
    Lane lane = Lane::Left;
    glm::vec4 colour{0.0f};
    glm::vec3 rgb{0.0f};
    glm::quat turn{1, 0, 0, 0};
    std::array<int, 2> pair{0, 0};
    std::map<std::string, bool> flags;
    std::vector<bool> bits;
};
RUNNER_REFLECT(Sample, small, count, ratio, lane, colour, rgb, turn, pair, flags, bits);

// Holds the first problem only. The pointer is empty when the text did not parse, since there is
// no field to name yet.
struct Outcome {
    bool ok;
    std::string pointer;
    std::string reason;
};

// The sample is filled in place and fields absent from the JSON are accepted, so a caller can pass
// the same object twice to change a few of them.
Outcome ReadSample(const std::string& json, Sample& sample) {
    FieldValue doc;
    std::string error;
    if (!FieldValue::Parse(json, doc, error)) return {false, "", error};
    std::vector<AssetProblem> problems;
    FieldReadContext ctx("sample", nullptr, problems);
    bool ok = ReadFields(sample, doc, ctx);
    if (problems.empty()) return {ok, "", ""};
    return {ok, problems[0].pointer, problems[0].reason};
}

TEST(FieldCodecTest, AcceptedForms) {
    Sample s;
    // Edge forms on purpose: -128 is the lowest int8_t, 3.0 is a whole number and so fits an
    // unsigned, and lane is given by number instead of by name.
    Outcome r = ReadSample(R"({"small": -128, "count": 3.0, "ratio": 1e-3, "lane": 2, "colour": "#ff000080",
        "rgb": "#00ff00", "turn": [0, 90, 0], "pair": [4, 5], "flags": {"a": true}, "bits": [true, false]})",
                           s);
    ASSERT_TRUE(r.ok) << r.pointer << ": " << r.reason;
    EXPECT_EQ(s.small, -128);
    EXPECT_EQ(s.count, 3u);
    EXPECT_FLOAT_EQ(s.ratio, 0.001f);
    EXPECT_EQ(s.lane, Lane::Right);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(s.colour.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(s.colour.r, 1.0f);
    EXPECT_EQ(s.rgb, glm::vec3(0, 1, 0));
    // Three numbers are taken as Euler angles in degrees, so the 90 comes back as y.
    EXPECT_NEAR(EulerFromQuat(s.turn).y, 90.0f, 1e-3f);
    EXPECT_EQ(s.pair, (std::array<int, 2>{4, 5}));
    EXPECT_TRUE(s.flags.at("a"));
    EXPECT_EQ(s.bits, (std::vector<bool>{true, false}));

    // Four numbers are taken as a quaternion in x, y, z, w order, so the last two land in z and w.
    // The glm::quat constructor used in Sample puts w first.
    ASSERT_TRUE(ReadSample(R"({"turn": [0, 0, 0.7071068, 0.7071068], "lane": "Middle"})", s).ok);
    EXPECT_NEAR(s.turn.z, 0.7071068f, 1e-6f);
    EXPECT_NEAR(s.turn.w, 0.7071068f, 1e-6f);
    EXPECT_EQ(s.lane, Lane::Middle);
}

TEST(FieldCodecTest, RejectedFormsNameTheValueAndKeepTheField) {
    struct Case {
        const char* json;
        const char* pointer;
        const char* reason;
    };
    // Several cases sit just past a limit: 128 is one above the int8_t maximum, and 1e300 fits a
    // double but not a float. In the last one the slash in the key becomes ~1, the JSON Pointer
    // escape, so it is not read as a path separator.
    const Case cases[] = {
        {R"({"small": 128})", "/small", "integer 128 is out of range"},
        {R"({"count": -1})", "/count", "integer -1 is out of range"},
        {R"({"count": 2.5})", "/count", "expected an integer, found the number 2.5"},
        {R"({"ratio": "1"})", "/ratio", "expected a number, found a string"},
        {R"({"ratio": 1e300})", "/ratio", "number is out of range"},
        {R"({"colour": "#12345"})", "/colour", "expected a colour"},
        {R"({"colour": [1, 2]})", "/colour", "expected an array of 4 numbers, found an array of 2"},
        {R"({"rgb": [1, "x", 3]})", "/rgb/1", "expected a number"},
        {R"({"pair": [1, 2, 3]})", "/pair", "expected an array of 2"},
        {R"({"flags": {"a": 1}})", "/flags/a", "expected true or false"},
        {R"({"flags/x": 1})", "/flags~1x", "unknown field 'flags/x'"},
    };
    for (const Case& c : cases) {
        Sample s;
        // These values differ from the defaults, so both a reset and an overwrite would show. For
        // [1, "x", 3] the first element is valid, and a read that stored elements as it went would
        // leave 1 in place of 7.
        s.rgb = glm::vec3(7.0f);
        s.small = 5;
        Outcome r = ReadSample(c.json, s);
        EXPECT_FALSE(r.ok) << c.json;
        EXPECT_EQ(r.pointer, c.pointer) << c.json;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.json << " -> " << r.reason;
        EXPECT_EQ(s.rgb, glm::vec3(7.0f)) << c.json;
        EXPECT_EQ(s.small, 5) << c.json;
    }
}

TEST(FieldCodecTest, WritesEnumsByNameAndFloatsShort) {
    Engine engine;
    Sample s;
    s.lane = Lane::Middle;
    s.ratio = 0.1f;
    std::vector<AssetProblem> problems;
    FieldWriteContext ctx(nullptr, nullptr, problems);
    const std::string text = WriteFields(s, ctx).ToJson();
    EXPECT_NE(text.find("\"lane\":\"Middle\""), std::string::npos) << text;
    // The comma pins the end of the number: 0.1f widened to double and printed in full would read
    // 0.10000000149011612.
    EXPECT_NE(text.find("\"ratio\":0.1,"), std::string::npos) << text;
    Sample back;
    ASSERT_TRUE(ReadSample(text, back).ok);
    EXPECT_EQ(back.lane, Lane::Middle);
    EXPECT_EQ(back.ratio, 0.1f);
}

TEST(FieldCodecTest, ReferencesNeedAResolver) {
    Engine engine;
    Slot slot;
    FieldValue doc;
    std::string error;
    ASSERT_TRUE(FieldValue::Parse(R"({"marker": "#A"})", doc, error));
    std::vector<AssetProblem> problems;
    FieldReadContext ctx("slot", nullptr, problems);
    EXPECT_FALSE(ReadFields(slot, doc, ctx));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].reason, "references cannot be resolved here");

    // Without the leading # the text is not a reference at all, so the reason differs although the
    // resolver is still null. The context and the list are reused, hence back() below.
    ASSERT_TRUE(FieldValue::Parse(R"({"marker": "A"})", doc, error));
    EXPECT_FALSE(ReadFields(slot, doc, ctx));
    EXPECT_NE(problems.back().reason.find("expected a reference"), std::string::npos);
}

}  // namespace
