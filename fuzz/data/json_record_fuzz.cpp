// libFuzzer target: arbitrary bytes into the JSON record reader (the player's
// record, a record of every member type, a recursive one, a data table)
// and into the CSV splitter. Beyond "no crash, no sanitizer report" it checks:
//   - whatever reads successfully writes back to text that reads again to the same
//     text (the writer's output is always readable, and reading is lossless);
//   - the strict syntax check agrees with nlohmann's parser, apart from its known
//     differences (our nesting limit; its refusal of numbers out of double range;
//     its stopping at a NUL byte);
//   - the CSV rows put back together give the input without its line breaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "data/UserInfo.h"
#include "platform/data/Csv.h"
#include "platform/data/Json.h"

namespace {

enum class Kind : int8_t { A = -1, B = 2 };

struct Mixed {
    bool b = false;
    int8_t i8 = 0;
    uint16_t u16 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Kind kind = Kind::A;
    std::vector<bool> bits;
    std::vector<std::string> words;
    std::array<float, 2> pair{};
    std::map<std::string, std::vector<int>> lists;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    UserInfo player;
};
RUNNER_REFLECT(Mixed, b, i8, u16, i64, u64, f, d, s, kind, bits, words, pair, lists, position, rotation,
               player);

struct Tree {
    std::string name;
    std::vector<Tree> children;
};
RUNNER_REFLECT(Tree, name, children);

// Reads text as T; on success the written form must read back to the same text.
template <class T>
void CheckRoundTrip(std::string_view text) {
    T value;
    if (!engine::FromJson(text, value)) return;
    const std::string written = engine::ToJson(value);
    T again;
    if (!engine::FromJson(written, again)) std::abort();
    if (engine::ToJson(again) != written) std::abort();
}

bool MayOverflowADouble(std::string_view text) {
    // nlohmann refuses numbers beyond double range; they need an exponent or many digits.
    std::size_t run = 0;
    for (char c : text) {
        if (c == 'e' || c == 'E') return true;
        run = (c >= '0' && c <= '9') ? run + 1 : 0;
        if (run >= 300) return true;
    }
    return false;
}

void CheckAgainstReference(std::string_view text) {
    // nlohmann takes a NUL byte for the end of the input; we read all of it.
    if (text.find('\0') != std::string_view::npos) return;
    const engine::JsonResult ours = engine::ValidateJson(text);
    const bool theirs = nlohmann::json::accept(text);
    if (ours.Ok() && !theirs && !MayOverflowADouble(text)) std::abort();
    if (!ours.Ok() && theirs && ours.Error().find("nested too deeply") == std::string::npos) std::abort();
}

void CheckCsv(std::string_view text) {
    std::string lines;
    for (const engine::Csv::Row& row : engine::Csv::Split(text)) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i].find_first_of(",\r\n") != std::string::npos) std::abort();
            if (i > 0) line += ',';
            line += row[i];
            (void)engine::Csv::TryInt(row[i]);
            (void)engine::Csv::TryFloat(row[i]);
        }
        if (line.empty()) std::abort();  // empty lines are dropped
        lines += line;
    }
    std::string expected;
    for (char c : text) {
        if (c != '\r' && c != '\n') expected += c;
    }
    if (lines != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip<UserInfo>(text);
    CheckRoundTrip<Mixed>(text);
    CheckRoundTrip<Tree>(text);
    CheckRoundTrip<std::vector<CurEquipInfo>>(text);
    std::vector<CurPetInfo> table;
    (void)engine::FromJsonTable(text, table);
    CheckAgainstReference(text);
    CheckCsv(text);
    return 0;
}
