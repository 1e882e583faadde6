#include <gtest/gtest.h>

#include "server/FormData.h"
#include "server/Utf8.h"

namespace runner::server {
namespace {

struct FormCase {
    const char* body;
    std::map<std::string, std::string, std::less<>> fields;  // expected; empty with `fails`
    bool fails = false;
};

class FormDataParse : public testing::TestWithParam<FormCase> {};

TEST_P(FormDataParse, DecodesOrRefuses) {
    const FormCase& c = GetParam();
    std::string error;
    const auto form = FormData::Parse(c.body, error);
    if (c.fails) {
        EXPECT_FALSE(form) << c.body;
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(form) << c.body << ": " << error;
    EXPECT_EQ(form->Fields(), c.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, FormDataParse,
    testing::Values(FormCase{"", {}}, FormCase{"uid=abc&race=3", {{"uid", "abc"}, {"race", "3"}}},
                    FormCase{"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
                    FormCase{"data=%7B%22checkID%22%3A2%7D", {{"data", "{\"checkID\":2}"}}},
                    FormCase{"q=a+b%2Bc", {{"q", "a b+c"}}}, FormCase{"flag", {{"flag", ""}}},
                    FormCase{"e=", {{"e", ""}}}, FormCase{"v=%E4%BD%A0%e5%a5%bd", {{"v", "你好"}}},
                    FormCase{"x='%3B+DROP+TABLE+players%3B--", {{"x", "'; DROP TABLE players;--"}}},
                    FormCase{"a=%4", {}, true}, FormCase{"a=%", {}, true}, FormCase{"a=%zz", {}, true},
                    FormCase{"a=%FF", {}, true},        // not UTF-8
                    FormCase{"a=%C0%AF", {}, true},     // overlong '/'
                    FormCase{"a=%ED%A0%80", {}, true},  // a surrogate
                    FormCase{"a=x%00y", {}, true},      // NUL byte
                    FormCase{"a=1&a=2", {}, true},      // one field, two values
                    FormCase{"=value", {}, true}));

TEST(FormData, RefusesMoreThanTheFieldLimit) {
    std::string body;
    for (std::size_t i = 0; i <= FormData::kMaxFields; ++i)
        body += "f" + std::to_string(i) + "=1&";
    std::string error;
    EXPECT_FALSE(FormData::Parse(body, error));
    body.erase(body.rfind("&f"));  // now exactly the limit
    EXPECT_TRUE(FormData::Parse(body, error)) << error;
}

TEST(Utf8, AcceptsEveryWellFormedLengthAndRefusesBrokenOnes) {
    EXPECT_TRUE(Utf8::IsValid("plain ascii"));
    EXPECT_TRUE(Utf8::IsValid("\xC2\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));  // 2, 3 and 4 bytes
    EXPECT_TRUE(Utf8::IsValid("\xF4\x8F\xBF\xBF"));                        // U+10FFFF
    EXPECT_FALSE(Utf8::IsValid("\xF4\x90\x80\x80"));                       // above U+10FFFF
    EXPECT_FALSE(Utf8::IsValid("\xE2\x82"));                               // truncated
    EXPECT_FALSE(Utf8::IsValid("\x80"));                                   // lone continuation
    EXPECT_FALSE(Utf8::IsValid("\xE0\x80\xAF"));                           // overlong
    EXPECT_FALSE(Utf8::IsValid("\xF8\x88\x80\x80\x80"));                   // five-byte form
}

}  // namespace
}  // namespace runner::server
