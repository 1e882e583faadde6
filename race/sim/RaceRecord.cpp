/*
 * Turns a racer's run into one line of JSON and back. Writing fixes the key order. Reading runs
 * from the cheap checks to the costly ones: the length of the text, its syntax, then each field's
 * type and range. The fields gather in a local record that reaches the caller only after the last
 * check, so a refusal changes nothing but `why`.
 */
#include "race/sim/RaceRecord.h"

#include <nlohmann/json.hpp>

std::string RaceRecord::ToText() const {
    // ordered_json keeps keys in the order they are assigned, where the plain json type sorts them
    // by name; moving an assignment here changes the text.
    nlohmann::ordered_json j;
    j["roleName"] = roleName;
    j["role"] = role;
    j["equips"] = equips;
    j["time"] = time;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const RaceInput& in : inputs) {
        nlohmann::ordered_json e;
        e["frame"] = in.frame;
        e["input"] = static_cast<int32_t>(in.input);
        list.push_back(std::move(e));
    }
    j["inputs"] = std::move(list);
    // Indent -1 keeps everything on one line. With the replace handler, invalid UTF-8 in roleName
    // becomes U+FFFD; the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// A JSON number that is a whole 32-bit integer; anything else is refused.
bool ReadInt(const nlohmann::json& v, int32_t& out) {
    if (v.is_number_integer()) {
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // side has its own bound: 2147483648 is refused here, -2147483649 below. A number written
        // 3.0 is a float and is refused too.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT32_MAX)) return false;
            out = static_cast<int32_t>(u);
            return true;
        }
        const auto s = v.get<int64_t>();
        if (s < INT32_MIN || s > INT32_MAX) return false;
        out = static_cast<int32_t>(s);
        return true;
    }
    return false;
}

}  // namespace

bool RaceRecord::Parse(std::string_view text, RaceRecord& out, std::string& why) {
    if (text.size() > kMaxTextBytes) {
        why = "record text too long";
        return false;
    }
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // catches.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "record is not a JSON object";
        return false;
    }
    RaceRecord r;
    if (auto it = j.find("roleName"); it != j.end()) {
        if (!it->is_string()) {
            why = "roleName is not text";
            return false;
        }
        r.roleName = it->get<std::string>();
    }
    // A missing key keeps the default 0, but a key that is present must hold an integer; null is
    // refused.
    if (auto it = j.find("role"); it != j.end() && !ReadInt(*it, r.role)) {
        why = "role is not an integer";
        return false;
    }
    if (auto it = j.find("time"); it != j.end() && !ReadInt(*it, r.time)) {
        why = "time is not an integer";
        return false;
    }
    if (auto it = j.find("equips"); it != j.end()) {
        if (!it->is_array() || it->size() > 64) {
            why = "equips is not a short list";
            return false;
        }
        for (const auto& e : *it) {
            int32_t id = 0;
            if (!ReadInt(e, id)) {
                why = "an equip is not an integer";
                return false;
            }
            r.equips.push_back(id);
        }
    }
    if (auto it = j.find("inputs"); it != j.end()) {
        if (!it->is_array()) {
            why = "inputs is not a list";
            return false;
        }
        // The count is checked before the reserve, so the list's length cannot ask for more than
        // kMaxInputs entries.
        if (it->size() > kMaxInputs) {
            why = "too many inputs";
            return false;
        }
        r.inputs.reserve(it->size());
        for (const auto& e : *it) {
            if (!e.is_object()) {
                why = "an input is not an object";
                return false;
            }
            int32_t frame = 0;
            int32_t kind = 0;
            if (auto f = e.find("frame"); f != e.end() && !ReadInt(*f, frame)) {
                why = "an input frame is not an integer";
                return false;
            }
            if (auto k = e.find("input"); k != e.end() && !ReadInt(*k, kind)) {
                why = "an input kind is not an integer";
                return false;
            }
            // Both ends are allowed: 0 and 60000 pass, -1 and 60001 do not.
            if (frame < 0 || frame > kMaxFrame) {
                why = "an input frame is out of range";
                return false;
            }
            // This must come before the cast below, since ApplyRecord switches on the kind; Sprint
            // counts as the highest one.
            if (kind < 0 || kind > static_cast<int32_t>(VirtualInputType::Sprint)) {
                why = "an input kind is out of range";
                return false;
            }
            r.inputs.push_back({frame, static_cast<VirtualInputType>(kind)});
        }
    }
    out = std::move(r);
    return true;
}
