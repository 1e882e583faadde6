/*
 * Fills a scene with either all pets or all roles in sample outfits. Start builds one of the two
 * sets and returns early after the pets, so `movers_` stays empty for roles. Update then swings
 * the stands listed there, which makes the pets on them hop through their own PetMotion.
 */
#include "growth/WardrobeShowcase.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "growth/EquipController.h"
#include "growth/PetController.h"
#include "growth/PetFixed.h"
#include "growth/RoleController.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/anim/Animator.h"
#include "run/runner/PlayerController.h"

using namespace engine;

// Each row takes one id from each hundred, 100 to 600, so no two entries compete for the same
// part.
std::vector<std::vector<int>> WardrobeShowcase::Outfits() {
    return {
        {100, 200, 300, 400, 500, 600},  // candy (the starters)
        {101, 201, 301, 401, 501, 601},  // ocean
        {102, 202, 302, 402, 502, 602},  // royal
        {103, 206, 305, 404, 506, 601},  // single parts
        {107, 204, 307, 409, 505, 604},
    };
}

void WardrobeShowcase::Start() {
    EquipController& equips = EquipController::Instance();
    if (!equips.HasItems()) equips.InitEquipData(nullptr);
    if (showPets) {
        const auto& pets = PetController::Instance().GetAllPetModels();
        for (size_t i = 0; i < pets.size(); ++i) {
            // Six columns centred on 0: at spacing 1.1 they run from -2.75 to 2.75.
            const float x = (static_cast<float>(i % 6) - 2.5f) * spacing;
            const float z = i < 6 ? 0.0f : 1.4f;
            Node* stand = Node::Create("PetStand", GetNode());
            stand->SetLocalPosition(glm::vec3(x, 0.0f, z));
            Node* pet = Instantiate(pets[i], stand);
            if (auto* fixed = pet->GetComponent<PetFixed>()) fixed->Init();
            // The back row moves with its stand, so it plays the follow animation.
            if (i >= 6) movers_.push_back(stand);
        }
        return;
    }
    const auto& roles = RoleController::Instance().GetAllRoleModels();
    const auto outfits = Outfits();
    for (size_t r = 0; r < roles.size(); ++r)
        for (size_t o = 0; o < outfits.size(); ++o) {
            // Centred for any outfit count: five outfits at spacing 1.1 start at -2.2 and end at
            // 2.2.
            const float x = (static_cast<float>(o) - (static_cast<float>(outfits.size()) - 1) / 2) * spacing;
            const float z = static_cast<float>(r) * 2.2f;
            Node* role = Instantiate(roles[r], glm::vec3(x, 0.0f, z), glm::quat(glm::radians(glm::vec3(0, 180, 0))),
                                     GetNode());
            // Takes the copy out of lookups by tag, as several roles stand here at once.
            role->SetTag("Untagged");
            // Shown standing: the runner's own step stays off.
            if (auto* runner = role->GetComponent<PlayerController>()) runner->SetEnabled(false);
            if (auto* animator = role->GetComponent<Animator>()) animator->SetInteger("AniStatus", 12);
            for (int id : outfits[o])
                equips.EquipSingle(role, id);
        }
}

void WardrobeShowcase::Update() {
    clock_ += Time::DeltaTime();
    for (size_t i = 0; i < movers_.size(); ++i) {
        Node* stand = movers_[i];
        glm::vec3 p = stand->LocalPosition();
        // Swings between z 1.0 and 1.8. The peak speed is 0.4 * 3 = 1.2 units per second, above
        // the 0.5 at which PetMotion starts to follow, and `i` puts neighbours out of step.
        p.z = 1.4f + 0.4f * std::sin(clock_ * 3.0f + static_cast<float>(i));
        stand->SetLocalPosition(p);
    }
}
