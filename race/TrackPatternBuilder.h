#pragma once
// TrackPatternBuilder: the tool section patterns are made with. A pattern is
// sketched as text, one line per unit of the section from its start on,
// tab-separated: a row label, then the item number of the left, middle and
// right lane (0 or less: nothing). The numbers are the two-digit prefixes of
// the item looks under "Pattern/<theme>/Item" (the race's: Pattern/Race/Item),
// and each look says what its item is (RaceItemLook). BuildPattern turns the
// sketch into the pattern's items, each in its lane's centre, as many units
// into the section as its row, so the racers collide with exactly what the
// looks show. tools/gen-race-track.py writes the game's patterns from the
// sketches in tools/race-track the same way. Used while content is made,
// never during a race.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/Enums.h"
#include "race/sim/RaceTrackData.h"

namespace engine {
class Template;
}

// One item look as the tools and the track builder read it.
struct RaceItemLookEntry {
    int number = 0;
    std::string model;  // the look's name without its number: what a pattern item names
    std::shared_ptr<const engine::Template> look;
    RaceItemData prototype;  // the item it stands for, at x = 0, z = 0
};

class TrackPatternBuilder {
  public:
    // The racers' lane centres, where a sketch's lanes put their items.
    static constexpr std::array<float, 3> kLaneX{-1.5f, 0.0f, 1.5f};

    std::string rawData;
    std::vector<std::array<int, 3>> data;  // (left, middle, right) per row
    Theme theme = Theme::Race;
    std::map<int, RaceItemLookEntry> dictPrefabs;

    // The rows of `rawData`: lines trimmed, empty ones skipped, fields 1, 2 and
    // 3 as integers (a field that does not parse gives 0). False (and a log
    // line) when a line has fewer than three tab-separated fields.
    bool ImportData();
    // Registers every look of the theme's item folder under its number, once
    // per builder ("load dir:" and each number with its name are logged).
    void InitRes();
    // The pattern's items from `data`, row by row, lanes left to right; an
    // unregistered number leaves its lane empty.
    std::vector<RaceItemData> BuildPattern();
    void ClearAll() { data.clear(); }

    // Every look under `folder` whose name starts with two digits, in folder order.
    static std::vector<RaceItemLookEntry> LoadLooks(const std::string& folder);

  private:
    bool loaded_ = false;
};
