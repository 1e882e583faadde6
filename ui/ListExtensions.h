#pragma once
// ListExtensions: shuffles a list in place with the engine's seeded random
// generator (the one generator of the running game, so a seeded run shuffles
// the same way every time). For k from the length down to 2, j is drawn
// uniformly from 0..k-1 and elements j and k-1 swap; a list of one element
// draws nothing. Stateless.
#include <utility>
#include <vector>

#include "platform/core/Random.h"

class ListExtensions {
  public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        engine::Pcg32& rng = engine::Random::Generator();
        for (size_t k = list.size(); k > 1; --k) {
            const size_t j = static_cast<size_t>(rng.Range(0, static_cast<int>(k)));
            std::swap(list[j], list[k - 1]);
        }
    }
};
