#pragma once
// Race tracks of the server tests' own, written into a temporary assets folder
// that the test servers read with --assets: a replayable track, a random-mode
// track, and a track with one built-in record, all under ids no other test
// process uses (the PostgreSQL database is shared). Made once per process.
#include <filesystem>
#include <fstream>
#include <string>

#include "race/sim/RaceReplay.h"
#include "race/sim/RaceTrackData.h"
#include "tests/server/support/Backends.h"
#include "tests/server/support/TempDir.h"

namespace runner::server::test {

class RaceTracks {
  public:
    int track = 0;          // two sections, the finish at z 104
    int randomTrack = 0;    // random mode: records stored unverified
    int builtInTrack = 0;   // ships one built-in record
    std::string builtInRecord;
    std::string assetsDir;

    static const RaceTracks& Get() {
        static const RaceTracks tracks;
        return tracks;
    }

    // `record` replayed on the replayable track: its finish frame.
    int32_t FinishFrame(const RaceRecord& record) const {
        return RaceReplay::Run(RaceCourse::Build(library_, *library_.FindTrack(track)), RaceSetting{}, record)
            .finishFrame;
    }

  private:
    RaceTracks() {
        track = UniqueRace();
        randomTrack = track + 1;
        builtInTrack = track + 2;
        const std::filesystem::path root = dir_.path();
        std::filesystem::create_directories(root / "Data");
        std::filesystem::create_directories(root / "Pattern" / "Race" / "Track");
        std::ofstream(root / "Pattern" / "Race" / "Track" / "RaceTest01.json")
            << R"({"theme":-1,"isStart":true,"items":[{"kind":"Obstacle","x":0,"y":0,"z":30,"sx":1.2,"sy":0.7,"sz":0.4}]})";
        std::ofstream(root / "Pattern" / "Race" / "Track" / "RaceTest02.json")
            << R"({"theme":-1,"isEnd":true,"items":[{"kind":"FinishLine","x":0,"y":0,"z":40,"sx":6,"sy":4,"sz":0.2}]})";
        // The built-in record: a jump on frame 300, its time from a replay.
        RaceRecord builtIn;
        builtIn.roleName = "Built";
        builtIn.inputs = {{300, VirtualInputType::Jump}};
        {
            std::ofstream(root / "Data" / "RaceTrackPattern.json") << "{\"Items\":[{\"id\":" << track
                                                                   << ",\"pattern\":[1,2]}]}";
            std::string why;
            library_.Load(root.string(), why);
            builtIn.time = FinishFrame(builtIn);
        }
        builtInRecord = builtIn.ToText();
        nlohmann::json items = nlohmann::json::array();
        items.push_back({{"id", track}, {"pattern", {1, 2}}});
        items.push_back({{"id", randomTrack}, {"isRandom", true}, {"randomSections", 2}});
        items.push_back({{"id", builtInTrack}, {"pattern", {1, 2}}, {"data", {builtInRecord}}});
        std::ofstream(root / "Data" / "RaceTrackPattern.json") << nlohmann::json{{"Items", items}}.dump();
        std::string why;
        library_.Load(root.string(), why);
        assetsDir = root.string();
    }

    TempDir dir_;
    RaceTrackLibrary library_;
};

}  // namespace runner::server::test
