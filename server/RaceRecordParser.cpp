/*
 * Parses the text once, then walks the JSON tree key by key and stops at the first value that does
 * not fit, leaving its reason in `error`. The parsed tree is dropped at the end, so the caller
 * gets a verdict and no values. IsInt judges the numbers and Fail words the refusals.
 */
#include "server/RaceRecordParser.h"

#include <cstdint>
#include <limits>

#include "server/JsonText.h"

namespace runner::server {
namespace {

using nlohmann::json;

constexpr long long kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr long long kIntMax = std::numeric_limits<std::int32_t>::max();

// The number itself is thrown away; only whether it reads as an integer within the bounds matters,
// by default those of a 32-bit int.
bool IsInt(const json& value, long long minimum = kIntMin, long long maximum = kIntMax) {
    long long ignored = 0;
    return JsonText::ReadInteger(value, minimum, maximum, ignored);
}

bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
}

}  // namespace

bool RaceRecordParser::Check(std::string_view text, std::string& error) {
    std::string why;
    const std::optional<json> parsed = JsonText::Parse(text, why);
    // `why` is a fragment that completes the sentence begun by "data is ".
    if (!parsed) {
        error = "data is " + why;
        return false;
    }
    const json& record = *parsed;
    // Must come before the lookups: find on a non-object returns end(), so a bare 5 would pass as
    // a record with every key missing.
    if (!record.is_object()) return Fail(error, "data is not a race record object");

    // A key that is present with null is not a missing key: "roleName": null is refused.
    if (const auto it = record.find("roleName"); it != record.end() && !it->is_string()) {
        return Fail(error, "data.roleName is not text");
    }
    if (const auto it = record.find("role"); it != record.end() && !IsInt(*it)) {
        return Fail(error, "data.role is not an integer");
    }
    if (const auto it = record.find("time"); it != record.end() && !IsInt(*it)) {
        return Fail(error, "data.time is not an integer");
    }
    if (const auto it = record.find("equips"); it != record.end()) {
        if (!it->is_array()) return Fail(error, "data.equips is not a list");
        for (const json& equip : *it) {
            if (!IsInt(equip)) return Fail(error, "data.equips holds a value that is not an integer");
        }
    }
    if (const auto it = record.find("inputs"); it != record.end()) {
        if (!it->is_array()) return Fail(error, "data.inputs is not a list");
        for (const json& input : *it) {
            // Guards the lookups below in the same way; an empty object passes, and so does an
            // empty list.
            if (!input.is_object()) return Fail(error, "data.inputs holds a value that is not an input");
            if (const auto f = input.find("frame"); f != input.end() && !IsInt(*f)) {
                return Fail(error, "data.inputs holds a frame that is not an integer");
            }
            // The message spells out the upper limit, so it has to change along with
            // kMaxInputKind.
            if (const auto k = input.find("input"); k != input.end() && !IsInt(*k, 0, kMaxInputKind)) {
                return Fail(error, "data.inputs holds an input kind outside 0 to 4");
            }
        }
    }
    return true;
}

}  // namespace runner::server
