#pragma once
// RaceRecord: one racer's run as a list of timed virtual inputs, in the text form
// that travels to the record service, lives in its store and ships as the race
// tracks' built-in records. Plain data; the racer that replays it owns it.
//
// Records come from other players and are untrusted: Parse refuses inputs
// outside the five kinds, negative frames, more than kMaxInputs inputs and frames
// past kMaxFrame, so a hostile record cannot make a replay long or slow.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"

struct RaceInput {
    int32_t frame = 0;  // race frame on which the input takes effect
    VirtualInputType input = VirtualInputType::Left;

    bool operator==(const RaceInput&) const = default;
};

struct RaceRecord {
    // Ten minutes of race frames: far beyond any track, small enough that a
    // replay to this frame stays within a few milliseconds.
    static constexpr int32_t kMaxFrame = 60000;
    // More inputs than one every three frames over the whole span is no play.
    static constexpr size_t kMaxInputs = 20000;
    // The longest text accepted before it is parsed at all.
    static constexpr size_t kMaxTextBytes = 1 << 20;

    std::string roleName;
    int32_t role = 0;
    std::vector<int32_t> equips;
    int32_t time = 0;
    std::vector<RaceInput> inputs;

    // The text form: keys in the order roleName, role, equips, time, inputs, no spaces.
    std::string ToText() const;

    // Reads the text form into `out` (unknown keys ignored, missing keys zero).
    // False with a reason in `why` when the text is not such a record or breaks
    // the limits above; `out` is then untouched.
    static bool Parse(std::string_view text, RaceRecord& out, std::string& why);

    bool operator==(const RaceRecord&) const = default;
};
