/*
 * Turns a text sketch into race items in two steps: ImportData parses the text into rows of three
 * numbers, and BuildPattern looks each number up and places a copy of its item. The lookup table
 * is filled on the first build by InitRes, which takes the looks from LoadLooks. Set the theme
 * before that first build, because the table is loaded once and a later change of theme does not
 * reload it.
 */
#include "race/TrackPatternBuilder.h"

#include <charconv>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "race/RaceItemLook.h"

using namespace engine;

namespace {

// The result is a view into the caller's text, so that text must outlive it. Input of nothing but
// blanks gives an empty view.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

int ParseOrZero(std::string_view s) {
    s = Trim(s);
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole trimmed field: "12a" and an out-of-range value both give 0,
    // while "-1" stays -1. BuildPattern treats all of these as an empty lane.
    return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

// Leaves `out` untouched when no name matches, so the caller's kind keeps its default. The match
// is exact, including case.
bool KindOf(const std::string& name, RaceItemKind& out) {
    static const std::pair<const char*, RaceItemKind> kinds[] = {
        {"Obstacle", RaceItemKind::Obstacle},       {"PingPang", RaceItemKind::PingPang},
        {"AcceleratorUp", RaceItemKind::AcceleratorUp}, {"AcceleratorDown", RaceItemKind::AcceleratorDown},
        {"EnergyBean", RaceItemKind::EnergyBean},   {"FinishLine", RaceItemKind::FinishLine},
        {"Coin", RaceItemKind::Coin},
    };
    for (const auto& [n, k] : kinds) {
        if (name == n) {
            out = k;
            return true;
        }
    }
    return false;
}

// The theme's name as its folders are named.
const char* ThemeName(Theme t) {
    switch (t) {
        case Theme::Race: return "Race";
        case Theme::Candy: return "Candy";
        case Theme::Theme2: return "Theme2";
    }
    return "Race";
}

}  // namespace

bool TrackPatternBuilder::ImportData() {
    data.clear();
    std::string_view text(rawData);
    size_t start = 0;
    int line = 0;
    // The last line sets start to size + 1, which ends the loop. Text ending in a newline yields
    // one more empty line, skipped below, and empty text succeeds with no rows.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string_view raw = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counted before blank lines are skipped, so the number in the error matches the line in
        // the text.
        ++line;
        const std::string_view row = Trim(raw);
        if (row.empty()) continue;
        std::array<std::string_view, 4> fields{};
        size_t count = 0, at = 0;
        // Stops after the label and three lanes, so further columns are ignored. Two tabs in a row
        // make an empty field: "a", 1, nothing, 2 becomes {1, 0, 2}.
        while (count < fields.size()) {
            const size_t tab = row.find('\t', at);
            fields[count++] = row.substr(at, tab == std::string_view::npos ? row.size() - at : tab - at);
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        if (count < 4) {
            Log::Error("pattern line {} has {} fields, not a label and three lanes", line, count);
            // Rows read before the bad line stay in `data`.
            return false;
        }
        data.push_back({ParseOrZero(fields[1]), ParseOrZero(fields[2]), ParseOrZero(fields[3])});
    }
    return true;
}

std::vector<RaceItemLookEntry> TrackPatternBuilder::LoadLooks(const std::string& folder) {
    std::vector<RaceItemLookEntry> out;
    // Each look is read from a copy made under an inactive holder (nothing of
    // it wakes) and thrown away at once.
    Node* holder = Node::Create("LookReader", nullptr);
    holder->SetActive(false);
    for (const auto& t : Resources::Instance().LoadAll<Template>(folder)) {
        const std::string& name = t->Name();
        // Besides the two digits the name needs at least one more character, which also keeps
        // name[2] below in range.
        if (name.size() < 3 || name[0] < '0' || name[0] > '9' || name[1] < '0' || name[1] > '9') continue;
        RaceItemLookEntry e;
        e.number = (name[0] - '0') * 10 + (name[1] - '0');
        // One underscore after the digits is dropped: "07_Box" gives number 7 and model "Box", and
        // "12Box" gives 12 and "Box".
        e.model = name.substr(name[2] == '_' ? 3 : 2);
        e.look = t;
        Node* copy = Instantiate(t, holder);
        // A template without a RaceItemLook on its root is still listed, with its prototype left
        // at the defaults.
        if (const RaceItemLook* look = copy ? copy->GetComponent<RaceItemLook>() : nullptr) {
            RaceItemData& p = e.prototype;
            if (!KindOf(look->kind, p.kind)) Log::Error("{}: unknown race item kind {}", name, look->kind);
            p.name = look->itemName;
            p.model = e.model;
            p.y = look->y;
            p.sx = look->size.x;
            p.sy = look->size.y;
            p.sz = look->size.z;
            p.value = look->value;
            p.minX = look->minX;
            p.maxX = look->maxX;
            p.speed = look->speed;
            p.startDir = look->startDir;
        }
        out.push_back(std::move(e));
    }
    Engine::Current().DestroyImmediate(holder);
    return out;
}

void TrackPatternBuilder::InitRes() {
    if (loaded_) return;
    // Set before loading, so a folder that yields no looks is not read again on the next build.
    loaded_ = true;
    const std::string path = std::string("Pattern/") + ThemeName(theme) + "/Item";
    Log::Info("load dir:{}", path);
    for (RaceItemLookEntry& e : LoadLooks(path)) {
        Log::Info("{}:{}", e.number, e.look ? e.look->Name() : e.model);
        // The first look in folder order keeps the number; later ones are logged and dropped.
        if (dictPrefabs.count(e.number)) {
            Log::Error("two item looks carry the number {}", e.number);
            continue;
        }
        dictPrefabs.emplace(e.number, std::move(e));
    }
}

std::vector<RaceItemData> TrackPatternBuilder::BuildPattern() {
    InitRes();
    std::vector<RaceItemData> items;
    for (size_t r = 0; r < data.size(); ++r) {
        for (size_t lane = 0; lane < 3; ++lane) {
            const int n = data[r][lane];
            if (n <= 0) continue;
            auto it = dictPrefabs.find(n);
            if (it == dictPrefabs.end()) continue;
            // A copy, so the registered prototype stays at x = 0, z = 0 for the next lane that
            // uses it.
            RaceItemData item = it->second.prototype;
            item.x = kLaneX[lane];
            // The row's index in `data` is its distance: a number in the right lane of the third
            // row lands at x = 1.5, z = 2. Blank sketch lines were never stored and so add no
            // length.
            item.z = static_cast<float>(r);
            items.push_back(std::move(item));
        }
    }
    return items;
}
