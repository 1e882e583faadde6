/*
 * Compares two snapshots of the player's holdings, keyed by reward id. The step stores the first
 * in Mark(); each state line then takes a second, reports the differences and compares them with
 * the open reward frame. Until a mark is set, the state line gets no "holdings" key.
 */
#include "apps/runner/state/HoldingsState.h"

#include <map>
#include <optional>

#include "core/GameManager.h"
#include "data/UserController.h"
#include "economy/RewardFrameWrapper.h"
#include "platform/core/Node.h"
#include "ui/GuiController.h"

namespace {

using json = nlohmann::ordered_json;
using Holdings = std::map<int, int>;

// Every reward id a prize table may name: gold, diamonds, bricks, the five
// skill clips, the four props and the twelve pet clips.
Holdings Read() {
    UserController& user = UserController::Instance();
    GameManager* gm = GameManager::Instance();
    Holdings h;
    h[0] = gm ? gm->TotalGold() : user.TotalGold();
    h[1] = gm ? gm->TotalDiamond() : user.TotalDiamond();
    h[2] = gm ? gm->TotalBrick() : user.TotalBrick();
    // Reward ids are offset per group: id 5 is skill clip 2, id 9 is prop 1 and id 103 is pet clip
    // 3.
    for (int id = 3; id <= 7; ++id) h[id] = user.GetTotalSkillClip(id - 3);
    for (int id = 8; id <= 11; ++id) h[id] = user.GetTotalPropCount(id - 8);
    for (int id = 100; id <= 111; ++id) h[id] = user.GetTotalPetClip(id - 100);
    return h;
}

// Held in a function static, so the mark outlives single steps until the next one overwrites it.
std::optional<Holdings>& Mark() {
    static std::optional<Holdings> mark;
    return mark;
}

// The prizes of the reward frame on top, summed by reward id; none without one.
std::optional<Holdings> ShownRewards() {
    engine::Node* root = GuiController::Instance().root.Get();
    if (!root) return std::nullopt;
    std::optional<Holdings> shown;
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        auto* f = root->Child(i)->GetComponent<RewardFrameWrapper>();
        if (!f || root->Child(i)->IsDestroyPending()) continue;
        // Starts afresh for each live frame, so the last child wins; within it, two prizes of id 0
        // worth 50 and 30 become 80.
        shown.emplace();
        for (const Reward& r : f->Rewards()) (*shown)[r.id] += r.count;
    }
    return shown;
}

}  // namespace

bool IsHoldingsStep(const std::string& name) {
    return name == "mark-holdings";
}

std::string PlayHoldingsStep() {
    if (!GameManager::Instance()) return "there is no game manager";
    Mark() = Read();
    return {};
}

void AddHoldingsState(json& s) {
    if (!Mark()) return;
    const Holdings now = Read();
    Holdings changed;
    // Both snapshots come from Read, which fills the same ids every time, so at() finds each one.
    // Gold going from 100 to 150 gives 50; unchanged ids are dropped.
    for (const auto& [id, count] : now)
        if (const int d = count - Mark()->at(id); d != 0) changed[id] = d;
    json c = json::object();
    for (const auto& [id, d] : changed) c[std::to_string(id)] = d;
    const std::optional<Holdings> shown = ShownRewards();
    // Without a reward frame this is false, even when nothing changed.
    bool match = shown.has_value();
    if (shown) {
        Holdings expected;
        // Zero counts and ids that Read does not track cannot occur in "changed", so they are left
        // out before the maps are compared.
        for (const auto& [id, count] : *shown)
            if (count != 0 && now.count(id)) expected[id] = count;
        match = expected == changed;
    }
    s["holdings"] = {{"changed", c}, {"matchReward", match}};
}
