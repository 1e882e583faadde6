#pragma once
// DoubleLook: the two looks of a coin or a score token — one single object, and
// a doubled look of several parts that sit side by side at their authored local
// positions — with the 0.5 s switch between them and the spin ("CoinAnimation")
// that coins ahead of the runner play. A plain part of ItemGold and ItemScore,
// which own it and drive it from their own timed steps.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace engine {
class Node;
}

class DoubleLook {
  public:
    // How long the switch takes, and how far a part moves per second meanwhile.
    static constexpr float kSwitchTime = 0.5f;
    static constexpr float kPartSpeed = 0.6f;
    // Turn of the spin, degrees per second.
    static constexpr float kSpinSpeed = 270.0f;

    // Records the doubled parts' authored local positions (once, on load).
    static void Record(const std::vector<engine::Ref<engine::Node>>& parts,
                       std::vector<glm::vec3>& positions);

    static void ShowLooks(engine::Node* single, const std::vector<engine::Ref<engine::Node>>& parts,
                          bool showSingle, bool showDouble);
    // Puts every doubled part back at its recorded position.
    static void ResetParts(const std::vector<engine::Ref<engine::Node>>& parts,
                           const std::vector<glm::vec3>& positions);
    // Stacks every doubled part at the centre: (0, recorded y, recorded z).
    static void StackParts(const std::vector<engine::Ref<engine::Node>>& parts,
                           const std::vector<glm::vec3>& positions);
    // Moves each part toward its recorded position (spread) or the centre by at most `step`.
    static void StepParts(const std::vector<engine::Ref<engine::Node>>& parts,
                          const std::vector<glm::vec3>& positions, bool spread, float step);
    // One frame of the spin of every look.
    static void Spin(engine::Node* single, const std::vector<engine::Ref<engine::Node>>& parts, float dt);
    // Back to the unturned pose.
    static void Unspin(engine::Node* single, const std::vector<engine::Ref<engine::Node>>& parts);
};
