/*
 * Sorts the candidates by preference, takes the best record per user until the limit is reached,
 * then fills the places left with further records of the same users.
 */
#include "server/OpponentPicker.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace runner::server {

std::vector<RaceRecordRow> OpponentPicker::Pick(std::vector<RaceRecordRow> candidates,
                                                std::optional<std::int32_t> ownBest, std::size_t limit) {
    // The two queries of a backend may both return a record; keep one.
    std::sort(candidates.begin(), candidates.end(),
              [](const RaceRecordRow& a, const RaceRecordRow& b) { return a.id < b.id; });
    // unique removes only equal neighbours, hence the sort by id before it.
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const RaceRecordRow& a, const RaceRecordRow& b) { return a.id == b.id; }),
                     candidates.end());

    std::stable_sort(
        candidates.begin(), candidates.end(), [&](const RaceRecordRow& a, const RaceRecordRow& b) {
            if (ownBest) {
                // Widened to 64 bits so that the subtraction cannot overflow.
                const std::int64_t da = std::llabs(static_cast<std::int64_t>(a.frames) - *ownBest);
                const std::int64_t db = std::llabs(static_cast<std::int64_t>(b.frames) - *ownBest);
                if (da != db) return da < db;
            }
            return a.id > b.id;  // newer first
        });

    std::vector<RaceRecordRow> chosen;
    std::vector<bool> taken(candidates.size(), false);
    std::set<std::string> users;
    for (std::size_t i = 0; i < candidates.size() && chosen.size() < limit; ++i) {
        // insert reports false for a user already chosen, so a user's first record in the sorted
        // order wins. With a best of 1000, a limit of 2, and A at 1005, A at 990 and B at 1100,
        // this takes 1005 and 1100; a limit of 3 adds the 990 in the next pass.
        if (users.insert(candidates[i].uid).second) {
            chosen.push_back(candidates[i]);
            taken[i] = true;
        }
    }
    for (std::size_t i = 0; i < candidates.size() && chosen.size() < limit; ++i) {
        if (!taken[i]) chosen.push_back(candidates[i]);
    }
    // The second pass may have appended a nearer record behind a farther one.
    std::stable_sort(chosen.begin(), chosen.end(), [&](const RaceRecordRow& a, const RaceRecordRow& b) {
        if (!ownBest) return a.id > b.id;
        // Equal distances keep the order of the two passes, as the sort is stable.
        return std::llabs(static_cast<std::int64_t>(a.frames) - *ownBest) <
               std::llabs(static_cast<std::int64_t>(b.frames) - *ownBest);
    });
    return chosen;
}

}  // namespace runner::server
