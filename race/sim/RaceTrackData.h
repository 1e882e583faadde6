#pragma once
// The race tracks as data, read from the game's assets by the game and by the
// server alike: RaceTrackPattern (one race track: its id, its section patterns
// from the start line on, its built-in records) and TrackPatternData (one
// section pattern: what lies on its 64 units of track). RaceTrackLibrary holds
// all of them; it is loaded once and read only afterwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"

enum class RaceItemKind : int32_t {
    Obstacle = 0,         // slows the racer that runs into it
    PingPang = 1,         // an obstacle moving from side to side
    AcceleratorUp = 2,    // speed-up pad
    AcceleratorDown = 3,  // slow-down pad
    EnergyBean = 4,       // sprint energy, once per racer
    FinishLine = 5,
    Coin = 6,             // decoration the racers pass through
};

// One thing on a section, in the section's own coordinates: x across, y the
// bottom, z along the track from the section's start; sx, sy, sz its size.
struct RaceItemData {
    RaceItemKind kind = RaceItemKind::Obstacle;
    std::string name;   // "LeftCollider" / "RightCollider" push the racer a lane
    std::string model;  // the look the game gives it
    float x = 0, y = 0, z = 0;
    float sx = 1, sy = 1, sz = 1;
    float value = 0;  // pad: seconds (slow-down); bean: energy
    // PingPang only.
    float minX = -1.5f, maxX = 1.5f, speed = 1.0f;
    int32_t startDir = 1;
};

struct TrackPatternData {
    int32_t id = 0;  // the last two digits of its name
    std::string name;
    Theme theme = Theme::Race;
    int32_t minSpeed = 0;
    int32_t maxSpeed = 0;
    bool isStart = false;
    bool isEnd = false;
    std::vector<RaceItemData> items;
};

struct RaceTrackPattern {
    int32_t id = 0;
    std::vector<int32_t> pattern;
    std::vector<std::string> data;  // built-in records, each in its text form
    // Random mode: sections drawn at random from the theme's patterns; a record
    // of it cannot be replayed elsewhere (no seed travels with it).
    bool isRandom = false;
    int32_t randomSections = 0;
    std::string nameKey;  // text key of the track's name
};

class RaceTrackLibrary {
  public:
    static constexpr float kSectionLength = 64.0f;

    // Reads "Data/RaceTrackPattern.json" and every "Pattern/Race/Track/*.json"
    // under `assetsDir`. False with a reason when a file is missing or malformed.
    bool Load(const std::string& assetsDir, std::string& why);

    const std::vector<RaceTrackPattern>& Tracks() const { return tracks_; }
    const std::vector<TrackPatternData>& Patterns() const { return patterns_; }

    const RaceTrackPattern* FindTrack(int32_t id) const;
    // First pattern whose id is `id`, as the track builder looks them up.
    const TrackPatternData* GetTrackById(int32_t id) const;

    // For tests and tools: add data without files.
    void AddPattern(TrackPatternData p) { patterns_.push_back(std::move(p)); }
    void AddTrack(RaceTrackPattern t) { tracks_.push_back(std::move(t)); }

  private:
    std::vector<RaceTrackPattern> tracks_;
    std::vector<TrackPatternData> patterns_;
};
