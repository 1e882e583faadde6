#pragma once
// RewardPayer: credits a list of rewards to the player's record in one save, so a
// claim is either wholly in the saved record or not at all (a process killed
// between two saves of a one-by-one crediting would keep part of the prizes).
// Counts stop at the int range like UserController::GetReward; ids outside the
// reward space are ignored. Raises the currency events of what changed.
// Stateless.
#include <vector>

#include "economy/Reward.h"

class RewardPayer {
  public:
    static void Pay(const std::vector<Reward>& rewards);
};
