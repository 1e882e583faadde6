/*
 * Walks a parsed save field by field and stops at the first one of the wrong type. Parse handles
 * the top level itself and hands lists and nested entries to small helpers, which come down to the
 * same 32-bit integer test. The text is only judged, not changed or stored: what comes out is the
 * save counter or a message saying what is wrong.
 */
#include "server/PlayerRecordParser.h"

#include <array>
#include <limits>

#include "server/JsonText.h"

namespace runner::server {
namespace {

using nlohmann::json;

constexpr long long kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr long long kIntMax = std::numeric_limits<std::int32_t>::max();

// The names serve both as the JSON keys looked up and as the field names in error messages.
constexpr std::array kIntFields = {"totalGold",    "totalDiamond",     "totalBrick",
                                   "highestScore", "scoreCoefficient", "goldCoefficient"};
constexpr std::array kIntListFields = {"monthCardBuyTime",    "monthCardReceiveTime", "totalSkillClip",
                                       "totalPetClip",        "totalPropsCount",      "funBuildingCurLevel",
                                       "foodBuildingCurLevel"};

bool IsInt(const json& value) {
    long long ignored = 0;
    return JsonText::ReadInteger(value, kIntMin, kIntMax, ignored);
}

bool IsIntList(const json& value) {
    if (!value.is_array()) return false;
    // An empty list passes, as there is no item to refuse.
    for (const json& item : value) {
        if (!IsInt(item)) return false;
    }
    return true;
}

// Checks the optional fields of one nested entry; `ints` and `bools` name them.
template <std::size_t NI, std::size_t NB>
bool CheckEntry(const json& entry, const std::array<const char*, NI>& ints,
                const std::array<const char*, NB>& bools) {
    // find on a value that is not an object reports nothing found, so without this test an entry
    // such as 7 would pass as one with all its fields missing.
    if (!entry.is_object()) return false;
    for (const char* name : ints) {
        const auto it = entry.find(name);
        // Absent is fine, but a field present as null is refused, since null is not an integer.
        if (it != entry.end() && !IsInt(*it)) return false;
    }
    for (const char* name : bools) {
        const auto it = entry.find(name);
        if (it != entry.end() && !it->is_boolean()) return false;
    }
    return true;
}

// No field is required of an entry, so [{}] is a valid list while [{"equipID": "3"}] is not.
bool IsEquipList(const json& value) {
    static constexpr std::array<const char*, 3> kInts = {"equipID", "curSkillLevel", "curSuitLevel"};
    static constexpr std::array<const char*, 2> kBools = {"unlock", "isEquip"};
    if (!value.is_array()) return false;
    for (const json& entry : value) {
        if (!CheckEntry(entry, kInts, kBools)) return false;
    }
    return true;
}

bool IsPetList(const json& value) {
    static constexpr std::array<const char*, 1> kInts = {"id"};
    static constexpr std::array<const char*, 1> kBools = {"unlock"};
    if (!value.is_array()) return false;
    for (const json& entry : value) {
        if (!CheckEntry(entry, kInts, kBools)) return false;
        // Checked apart from the others because it holds a list, which CheckEntry has no case for.
        const auto levels = entry.find("curSkillLevelList");
        if (levels != entry.end() && !IsIntList(*levels)) return false;
    }
    return true;
}

}  // namespace

std::optional<std::uint32_t> PlayerRecordParser::Parse(std::string_view text, std::string& error) {
    std::string why;
    const std::optional<json> parsed = JsonText::Parse(text, why);
    if (!parsed) {
        error = "data is " + why;
        return std::nullopt;
    }
    const json& record = *parsed;
    if (!record.is_object()) {
        error = "data is not a player record object";
        return std::nullopt;
    }

    const auto counter = record.find("checkID");
    long long checkId = 0;
    if (counter == record.end()) {
        error = "data has no checkID";
        return std::nullopt;
    }
    // Read into a long long, which holds the whole range: 4294967295 passes, while -1, 4294967296
    // and 1.5 are refused.
    if (!JsonText::ReadInteger(*counter, 0, std::numeric_limits<std::uint32_t>::max(), checkId)) {
        error = "data.checkID is not an unsigned 32-bit integer";
        return std::nullopt;
    }

    for (const char* name : kIntFields) {
        const auto it = record.find(name);
        if (it != record.end() && !IsInt(*it)) {
            error = std::string("data.") + name + " is not a 32-bit integer";
            return std::nullopt;
        }
    }
    for (const char* name : kIntListFields) {
        const auto it = record.find(name);
        if (it != record.end() && !IsIntList(*it)) {
            error = std::string("data.") + name + " is not a list of integers";
            return std::nullopt;
        }
    }
    if (const auto it = record.find("curEquipData"); it != record.end() && !IsEquipList(*it)) {
        error = "data.curEquipData is not a list of equipment entries";
        return std::nullopt;
    }
    if (const auto it = record.find("curPetData"); it != record.end() && !IsPetList(*it)) {
        error = "data.curPetData is not a list of pet entries";
        return std::nullopt;
    }
    // The cast loses nothing, as the value was checked against the 32-bit range above.
    return static_cast<std::uint32_t>(checkId);
}

}  // namespace runner::server
