/*
 * Judges race records by replaying their inputs on track layouts that the constructor builds once.
 * Check goes from the cheapest test to the replay and stops at the first one that decides; its
 * outcome lands in a counter that RenderMetrics prints. ImportBuiltIns takes another path: it
 * writes the tracks' own records to storage without replaying them.
 */
#include "server/RaceVerifier.h"

#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "race/sim/RaceRecord.h"
#include "race/sim/RaceReplay.h"
#include "server/ServerClock.h"
#include "server/Storage.h"

namespace runner::server {

RaceVerifier::RaceVerifier(const std::string& assetsDir) {
    std::string why;
    if (!library_.Load(assetsDir, why)) throw std::runtime_error("race tracks: " + why);
    for (const RaceTrackPattern& track : library_.Tracks()) {
        // Random tracks get no course, which is what makes Replayable false for them. When an id
        // occurs twice, the first fixed track wins.
        if (track.isRandom || courses_.count(track.id)) continue;
        courses_.emplace(track.id, RaceCourse::Build(library_, track));
    }
}

bool RaceVerifier::Replayable(std::int32_t race) const { return courses_.count(race) != 0; }

RaceVerifier::Outcome RaceVerifier::Check(std::int32_t race, std::string_view data, std::int32_t frames,
                                          std::int32_t* replayedFrame) const {
    // Each return below goes through this, so one call adds to exactly one counter.
    const auto count = [this](Outcome o) {
        outcomes_[static_cast<std::size_t>(o)].fetch_add(1, std::memory_order_relaxed);
        return o;
    };
    const RaceTrackPattern* track = library_.FindTrack(race);
    if (!track) return count(Outcome::UnknownTrack);
    RaceRecord record;
    std::string why;
    if (!RaceRecord::Parse(data, record, why)) return count(Outcome::BadRecord);
    // Comes after parsing, so a malformed record on a random track is still BadRecord, not
    // Unverified.
    if (track->isRandom) return count(Outcome::Unverified);
    const RaceReplayResult result = RaceReplay::Run(courses_.at(race), setting_, record);
    // Written even when the run did not finish, but left untouched by the earlier returns, so the
    // caller should initialize it.
    if (replayedFrame) *replayedFrame = result.finishFrame;
    if (!result.finished) return count(Outcome::NoFinish);
    // Both claims must match exactly: a replay ending on frame 1500 with frames 1500 but a record
    // time of 1499 is WrongTime.
    if (result.finishFrame != frames || result.finishFrame != record.time) return count(Outcome::WrongTime);
    return count(Outcome::Verified);
}

int RaceVerifier::ImportBuiltIns(Storage& storage) const {
    int stored = 0;
    for (const RaceTrackPattern& track : library_.Tracks()) {
        if (track.isRandom || track.data.empty()) continue;
        // One stored record is enough to skip the track, so a later start does not add the
        // built-ins again.
        if (!storage.FindOpponents(track.id, "anonymous", 1).empty()) continue;
        for (std::size_t i = 0; i < track.data.size(); ++i) {
            RaceRecord record;
            std::string why;
            // A record that does not parse is skipped without renumbering: if the second of three
            // fails, the users are builtin0 and builtin2.
            if (!RaceRecord::Parse(track.data[i], record, why)) continue;
            NewRaceRecord row;
            row.race = track.id;
            // One made-up player per built-in record, so that the opponent
            // picker can pair two of them.
            row.uid = fmt::format("builtin{}", i);
            row.data = track.data[i];
            row.frames = record.time;
            const auto now = std::chrono::system_clock::now();
            row.pubtime = ServerClock::Format(now);
            row.createdAtMs = ServerClock::NowMillis();
            storage.AddRaceRecord(row);
            ++stored;
        }
        spdlog::info("race track {}: stored its {} built-in records", track.id, track.data.size());
    }
    return stored;
}

const char* RaceVerifier::Describe(Outcome outcome) {
    switch (outcome) {
        case Outcome::Verified: return "verified";
        case Outcome::Unverified: return "unverified";
        case Outcome::UnknownTrack: return "unknown_track";
        case Outcome::BadRecord: return "bad_record";
        case Outcome::NoFinish: return "no_finish";
        case Outcome::WrongTime: return "wrong_time";
    }
    return "other";
}

std::string RaceVerifier::RenderMetrics() const {
    std::string out;
    out += "# HELP runner_race_records_checked_total Uploaded race records replayed, by outcome.\n";
    out += "# TYPE runner_race_records_checked_total counter\n";
    // The index is cast back to an Outcome, so a new outcome needs a larger array and a label in
    // Describe. Outcomes still at zero are printed too.
    for (std::size_t i = 0; i < outcomes_.size(); ++i) {
        out += fmt::format("runner_race_records_checked_total{{outcome=\"{}\"}} {}\n",
                           Describe(static_cast<Outcome>(i)), outcomes_[i].load(std::memory_order_relaxed));
    }
    return out;
}

}  // namespace runner::server
