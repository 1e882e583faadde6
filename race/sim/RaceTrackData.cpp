/*
 * Loads the track list and the section patterns from JSON files into two vectors and looks entries
 * up by id. Load reads the track file first, then lists, sorts and reads the pattern files; the
 * first problem ends it with a reason in `why`. The lookups scan those vectors and hand out
 * pointers into them, so loading or adding data must be over before such a pointer is kept.
 */
#include "race/sim/RaceTrackData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

bool ReadFile(const std::filesystem::path& path, std::string& text) {
    // Binary mode keeps the bytes as they are, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Matches the exact, case-sensitive name. An unknown name also returns Obstacle, so the caller
// must look at `ok` before using the result.
RaceItemKind KindOf(const std::string& name, bool& ok) {
    static const std::pair<const char*, RaceItemKind> kinds[] = {
        {"Obstacle", RaceItemKind::Obstacle},
        {"PingPang", RaceItemKind::PingPang},
        {"AcceleratorUp", RaceItemKind::AcceleratorUp},
        {"AcceleratorDown", RaceItemKind::AcceleratorDown},
        {"EnergyBean", RaceItemKind::EnergyBean},
        {"FinishLine", RaceItemKind::FinishLine},
        {"Coin", RaceItemKind::Coin},
    };
    for (const auto& [n, k] : kinds) {
        if (name == n) {
            ok = true;
            return k;
        }
    }
    ok = false;
    return RaceItemKind::Obstacle;
}

// The id a pattern's name carries in its last two characters, or nothing.
std::optional<int32_t> IdOfName(const std::string& name) {
    if (name.size() < 2) return std::nullopt;
    const char a = name[name.size() - 2];
    const char b = name[name.size() - 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    // "Section07" gives 0 * 10 + 7 = 7, so ids run from 0 to 99.
    return (a - '0') * 10 + (b - '0');
}

}  // namespace

bool RaceTrackLibrary::Load(const std::string& assetsDir, std::string& why) {
    namespace fs = std::filesystem;
    // Both lists are emptied first, so a second Load replaces the data instead of adding to it.
    // After a failure they hold whatever was read up to that point.
    tracks_.clear();
    patterns_.clear();
    const fs::path root(assetsDir);
    std::string text;
    const fs::path tracksFile = root / "Data" / "RaceTrackPattern.json";
    if (!ReadFile(tracksFile, text)) {
        why = "cannot read " + tracksFile.string();
        return false;
    }
    try {
        // Malformed JSON and a missing "Items" or "id" throw, as does a value of the wrong type;
        // the catch turns each into a reason. The value() calls below fall back to their default
        // only when the key is absent.
        const auto j = nlohmann::json::parse(text);
        for (const auto& t : j.at("Items")) {
            RaceTrackPattern p;
            p.id = t.at("id").get<int32_t>();
            p.pattern = t.value("pattern", std::vector<int32_t>{});
            p.data = t.value("data", std::vector<std::string>{});
            p.isRandom = t.value("isRandom", false);
            p.randomSections = t.value("randomSections", 0);
            p.nameKey = t.value("nameKey", std::string());
            tracks_.push_back(std::move(p));
        }
    } catch (const std::exception& e) {
        why = tracksFile.string() + ": " + e.what();
        return false;
    }

    // Patterns in file-name order, so that a lookup by id is the same everywhere.
    const fs::path dir = root / "Pattern" / "Race" / "Track";
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code forms do not throw: a failed open or step sets `ec` and ends the loop, and
    // the check after it tells a failure from a normal end. Files with another extension are
    // skipped.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) {
        why = "cannot list " + dir.string();
        return false;
    }
    // A directory is listed in no fixed order. Without the sort, two patterns with the same id
    // could swap places between machines, and GetTrackById would return different sections.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        if (!ReadFile(f, text)) {
            why = "cannot read " + f.string();
            return false;
        }
        try {
            const auto j = nlohmann::json::parse(text);
            TrackPatternData p;
            p.name = f.stem().string();
            const auto id = IdOfName(p.name);
            // The id comes only from the file name, so a .json file here without two final digits
            // fails the whole load.
            if (!id) {
                why = f.string() + ": a section pattern's name must end in two digits";
                return false;
            }
            p.id = *id;
            p.theme = static_cast<Theme>(j.value("theme", -1));
            p.minSpeed = j.value("minSpeed", 0);
            p.maxSpeed = j.value("maxSpeed", 0);
            p.isStart = j.value("isStart", false);
            p.isEnd = j.value("isEnd", false);
            for (const auto& e : j.at("items")) {
                RaceItemData it;
                bool ok = false;
                it.kind = KindOf(e.at("kind").get<std::string>(), ok);
                if (!ok) {
                    why = f.string() + ": unknown item kind " + e.at("kind").get<std::string>();
                    return false;
                }
                it.name = e.value("name", std::string());
                it.model = e.value("model", std::string());
                it.x = e.value("x", 0.0f);
                it.y = e.value("y", 0.0f);
                it.z = e.value("z", 0.0f);
                // Sizes default to 1, not 0, so an item that gives no size still has a body to
                // touch. The defaults here match those of RaceItemData.
                it.sx = e.value("sx", 1.0f);
                it.sy = e.value("sy", 1.0f);
                it.sz = e.value("sz", 1.0f);
                it.value = e.value("value", 0.0f);
                it.minX = e.value("minX", -1.5f);
                it.maxX = e.value("maxX", 1.5f);
                it.speed = e.value("speed", 1.0f);
                it.startDir = e.value("startDir", 1);
                p.items.push_back(std::move(it));
            }
            patterns_.push_back(std::move(p));
        } catch (const std::exception& e) {
            why = f.string() + ": " + e.what();
            return false;
        }
    }
    return true;
}

// Returns null for an unknown id. The pointer goes into tracks_, so Load or AddTrack can
// invalidate it.
const RaceTrackPattern* RaceTrackLibrary::FindTrack(int32_t id) const {
    for (const RaceTrackPattern& t : tracks_) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

// Ids may repeat, as only two digits of the name count: with "A07" and "B07" loaded, id 7 finds
// "A07". Null when there is none; Load or AddPattern can invalidate the pointer.
const TrackPatternData* RaceTrackLibrary::GetTrackById(int32_t id) const {
    for (const TrackPatternData& p : patterns_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}
