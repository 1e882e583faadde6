/*
 * Takes a snapshot of the running race as one JSON object and puts it under "race" in the state
 * line. The race controller gives the clock and the racers, the camera controller the pose, and
 * the HUD what it shows at this moment. The camera and the HUD are each looked up on their own, so
 * when one is absent its keys are left out and the rest is still written.
 */
#include "apps/runner/state/RaceState.h"

#include "platform/core/Node.h"
#include "race/RaceController.h"
#include "race/RacePlayer.h"
#include "race/SprintLine.h"
#include "race/UIRace.h"
#include "race/WidgetAvatar.h"
#include "race/WidgetMiniMap.h"
#include "run/camera/CameraController.h"

void AddRaceState(nlohmann::ordered_json& state) {
    RaceController* race = RaceController::Instance();
    // With no race controller the "race" key stays absent, so a lookup of "race.frame" finds
    // nothing.
    if (!race) return;
    nlohmann::ordered_json r;
    r["state"] = static_cast<int>(race->currentState);
    r["frame"] = race->currentFrame();
    r["countDown"] = race->countDown;
    auto racers = nlohmann::ordered_json::array();
    // Racers keep the order of racePlayers, which need not be their standing.
    for (RacePlayer* p : race->racePlayers) {
        const RacerState& s = p->Sim().State();
        const glm::vec3 at = p->GetNode()->Position();
        racers.push_back({{"name", p->GetRoleName()},
                          {"lane", static_cast<int>(s.lane)},
                          {"z", s.z},
                          {"time", s.raceTime},
                          {"finished", p->Sim().IsFinished()},
                          {"energy", p->Sim().Energy()},
                          {"sprint", s.isSprint},
                          {"at", {at.x, at.y, at.z}}});
    }
    r["racers"] = racers;
    if (engine::Node* cam = CameraController::Instance().MainCamera()) {
        const glm::vec3 p = cam->Position();
        const glm::vec3 e = cam->EulerAngles();
        // Position first, then angles: index 1 is the height, index 4 the turn about y.
        r["camera"] = {p.x, p.y, p.z, e.x, e.y, e.z};
    }
    r["sprintLine"] = SprintLine::IsShown();
    if (UIRace* hud = UIRace::Instance())
        if (engine::Button* b = hud->btnSprint.Get()) r["sprintButton"] = b->GetNode()->ActiveInHierarchy();
    if (UIRace* hud = UIRace::Instance()) {
        if (WidgetMiniMap* map = hud->miniMap.Get()) {
            if (WidgetAvatar* a = map->playerAvatar.Get()) r["place"] = a->Number();
            auto marks = nlohmann::ordered_json::array();
            // An empty slot still adds 0, so a marker keeps the index of its avatar.
            for (const auto& m : map->avatars)
                marks.push_back(m.Get() ? m->AnchoredPosition().y : 0.0f);
            r["markers"] = marks;
        }
        r["sky"] = hud->SkyShown();
        r["podium"] = hud->PodiumOrder();
        auto rewards = nlohmann::ordered_json::array();
        for (const Reward& w : hud->Rewards()) rewards.push_back({w.id, w.count});
        r["rewards"] = rewards;
    }
    state["race"] = r;
}
