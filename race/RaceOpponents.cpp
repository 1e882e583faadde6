/*
 * Picks the records two opponents replay, from the downloaded ones with the built-in ones as
 * fallback. Shuffle supplies the order in which Choose tries the built-ins.
 */
#include "race/RaceOpponents.h"

#include <utility>

#include "platform/core/Log.h"

std::vector<int> RaceOpponents::Shuffle(int count, const std::function<int(int)>& drawBelow) {
    std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    // Each slot from the last down swaps with a drawn one at or below it: for count 3, draws 0 and
    // 1 turn 0,1,2 into 2,1,0.
    for (int k = count; k >= 2; --k) {
        const int j = drawBelow(k);
        std::swap(order[static_cast<size_t>(j)], order[static_cast<size_t>(k - 1)]);
    }
    return order;
}

std::array<RaceRecord, 2> RaceOpponents::Choose(bool loaded, const std::vector<RemoteApi::Record>& records,
                                                const std::vector<std::string>& builtIns,
                                                const std::vector<int>& shuffled) {
    std::array<RaceRecord, 2> out;
    size_t nextBuiltIn = 0;
    // Both opponents advance the same nextBuiltIn, so an entry once tried, parsed or not, is not
    // tried again for the second; the search stops when the order runs out.
    auto builtIn = [&](RaceRecord& r) {
        while (nextBuiltIn < shuffled.size()) {
            const auto index = static_cast<size_t>(shuffled[nextBuiltIn++]);
            std::string why;
            if (index < builtIns.size() && RaceRecord::Parse(builtIns[index], r, why)) return;
        }
    };
    for (size_t i = 0; i < out.size(); ++i) {
        if (!loaded) {
            builtIn(out[i]);
            continue;
        }
        if (i >= records.size()) continue;  // fewer records than opponents: an empty record
        std::string why;
        if (!RaceRecord::Parse(records[i].data, out[i], why)) {
            engine::Log::Warning("parse player record data fail");
            builtIn(out[i]);
        }
    }
    return out;
}
