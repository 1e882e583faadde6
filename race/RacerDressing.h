#pragma once
// RacerDressing: what a racer looks like. A racer wears a copy of a role model
// (the role templates, indexed by role number; a number beyond them wears
// template 0), with the runner's own parts taken off (its controller, magnet,
// coin and obstacle sensors, power-up looks) and dressed with equipment: the
// player's worn items, or for an opponent one random item of each part from the
// equipment tables' ranges. Stateless.
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

class RacerDressing {
  public:
    // The equipment id ranges an opponent draws from, one half-open range per part.
    static constexpr std::array<std::pair<int, int>, 6> kOpponentEquipRanges{
        {{101, 112}, {201, 208}, {301, 308}, {401, 416}, {501, 511}, {601, 608}}};

    // The role template a role number wears: its own, or template 0 when the
    // number is outside the `templateCount` templates (-1 when there are none).
    static int TemplateIndex(int role, int templateCount);

    // One id of each part; `range(lo, hi)` is a uniform whole number in [lo, hi).
    static std::vector<int> OpponentEquips(const std::function<int(int, int)>& range);

    // The player's worn equipment ids (none without a game manager).
    static std::vector<int> PlayerEquips();

    // Makes the racer's body under `racer`: the role model of `role`, the
    // runner's parts removed, dressed with `equips` (ids without a model are
    // skipped). Null when there is no role model at all.
    static engine::Node* MakeBody(engine::Node* racer, int role, const std::vector<int>& equips);
};
