#pragma once
// WeightedDraw: the one weighted draw of the game's prize tables (the pet
// lottery, the boxes, the main-menu advert). With u uniform in [0, 1], both ends
// included: r = total weight x u; walk the prizes in table order adding their
// weights and take the first whose running sum is above r; when none is (u is
// exactly 1), take the last prize whose weight is not 0. A table that is empty or
// whose weights are all 0 (or negative) yields no prize, so a caller never pays
// for a draw that found nothing.
#include <vector>

class WeightedDraw {
  public:
    // `weight(prize)` gives a prize's weight. Null when no prize can be drawn.
    template <class T, class W>
    static const T* Pick(const std::vector<T>& prizes, W weight, float u) {
        float total = 0.0f;
        for (const T& p : prizes)
            if (weight(p) > 0.0f) total += weight(p);
        if (!(total > 0.0f)) return nullptr;
        const float r = total * u;
        float sum = 0.0f;
        for (const T& p : prizes) {
            const float w = weight(p);
            if (w <= 0.0f) continue;
            sum += w;
            if (r < sum) return &p;
        }
        for (auto it = prizes.rbegin(); it != prizes.rend(); ++it)
            if (weight(*it) > 0.0f) return &*it;
        return nullptr;
    }
};
