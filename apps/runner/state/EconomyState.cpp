/*
 * Reports the economy to a scenario script and plays four test-only steps on it. A step goes
 * through the name test, then the argument check, then the playing, which relies on the check: it
 * reads args[0] and converts ids without testing them again. State comes from the game's
 * singletons, so without a GameManager the "economy" key is left out and a step returns an error
 * text. Day counters are read directly from PlayerPrefs, where each has a date stamp kept per
 * user.
 */
#include "apps/runner/state/EconomyState.h"

#include <algorithm>

#include "apps/runner/ScenarioScript.h"
#include "core/GameManager.h"
#include "data/UserController.h"
#include "economy/MissionController.h"
#include "economy/RewardFrameWrapper.h"
#include "economy/ShopController.h"
#include "economy/WelfareController.h"
#include "core/TimeController.h"
#include "platform/core/Log.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/core/Node.h"
#include "ui/GuiController.h"

using json = nlohmann::ordered_json;

namespace {

// A day counter as it reads today, without the write a read on a new day makes:
// the state line never changes what it shows.
double PeekCounter(const std::string& name) {
    const std::string uid = UserController::UserID();
    const std::string today = TimeController::FormatDate(TimeController::Instance().GetTime(false));
    // The stamp decides whether the stored number still counts: with a stamp from another day, or
    // none, the counter reads 0 although the old number is still stored.
    if (engine::PlayerPrefs::GetString("CheckDate_" + name + uid) != today) return 0.0;
    const std::string key = name + uid;
    // A counter may be stored as a float or as an int. The default -1 marks a missing float, so a
    // float of 0 or more wins, and otherwise the int is read: no float and an int of 3 gives 3.0.
    const float f = engine::PlayerPrefs::GetFloat(key, -1.0f);
    return f >= 0.0f ? f : engine::PlayerPrefs::GetInt(key, 0);
}

const char* CounterName(int kind) {
    // The position is the mission id, so the order matters: id 0 reads TodayEndless and id 5 reads
    // TodayEndlessBoxCount.
    static const char* const names[] = {"TodayEndless",         "TodayDistance",        "TodayGold",
                                        "TodayHighestDistance", "TodayHighestGold",     "TodayEndlessBoxCount",
                                        "TodayBuildingLevelUpCount", "TodayUsePropCount", "TodayCostGold",
                                        "TodayCostGold"};
    // An id outside the table gives null, and the caller then shows the progress stored in the
    // mission itself.
    return kind >= 0 && kind <= 9 ? names[kind] : nullptr;
}

}  // namespace

void AddEconomyState(json& s) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    json e;
    const UserInfo& info = UserController::Instance().userInfo;
    json props = json::array();
    // Four entries are written whatever the stored list's length, with 0 for a missing one, so a
    // script can address them by index.
    for (size_t i = 0; i < 4; ++i)
        props.push_back(i < info.totalPropsCount.size() ? info.totalPropsCount[i] : 0);
    e["props"] = props;
    json slots = json::array();
    for (const EndlessBox& b : gm->PlayerEndlessBoxList().list)
        slots.push_back(b.status);
    e["slots"] = slots;
    const ShopController& shop = ShopController::Instance();
    e["boxRemaining"] = shop.EndlessBoxRemainTime().value_or(-1);
    e["freeBoxRemaining"] = shop.FreeBoxRemainTime();
    e["freeBoxSeenAdv"] = gm->PlayerFreeBox().hasSeenAdv;
    // Today's stored missions with their counters as they read now (nothing is
    // drawn or reset by looking).
    json missions = json::array();
    // Without today's stamp the stored missions may belong to an earlier day, so the list is then
    // reported empty instead of making the draw here.
    const bool drawnToday = engine::PlayerPrefs::GetString("CheckDate_MissionStatus" + UserController::UserID()) ==
                            TimeController::FormatDate(TimeController::Instance().GetTime(false));
    if (drawnToday) {
        for (const Mission& m : MissionController::Instance().TodayMissions().missions) {
            const char* counter = CounterName(m.id);
            // The counter loses its fraction and is capped at the target: with a target of 1000,
            // 600.9 shows as 600 and 1234.7 as 1000.
            const int cur = counter ? std::min(static_cast<int>(PeekCounter(counter)), m.targetCount) : m.curCount;
            missions.push_back({{"id", m.id}, {"cur", cur}, {"target", m.targetCount}, {"claimed", m.isRewardReceived}});
        }
    }
    e["missions"] = missions;
    // The counter is a double, so this is a true fraction and not an integer division: 1 completed
    // of 4 would give 0.25.
    e["missionRate"] = PeekCounter("TodayMissionComplete") / MissionController::todayMissionCount;
    e["signInCount"] = WelfareController::Instance().SignInDayCount();
    e["canSignIn"] = gm->CanSignIn();
    e["monthCardDays"] = gm->MonthCardRemainTime();
    json shown = json::array();
    // Stays null when no reward frame is open, which keeps "no frame" apart from a frame whose
    // type is 0; "rewardLanded" is then absent altogether.
    json type = nullptr;
    if (engine::Node* root = GuiController::Instance().root.Get()) {
        for (size_t i = 0; i < root->ChildCount(); ++i) {
            auto* f = root->Child(i)->GetComponent<RewardFrameWrapper>();
            // A frame being destroyed can still hang under the root, and its rewards must not be
            // reported as shown.
            if (!f || root->Child(i)->IsDestroyPending()) continue;
            for (const Reward& r : f->Rewards())
                shown.push_back({{"id", r.id}, {"count", r.count}});
            // With several live frames the rewards of all are listed together, while the type and
            // the landed flag are those of the last child.
            type = static_cast<int>(f->Type());
            e["rewardLanded"] = f->Landed();
        }
    }
    e["reward"] = shown;
    e["rewardType"] = type;
    s["economy"] = e;
}

bool IsEconomyStep(const std::string& name) {
    return name == "open-panel" || name == "win-box" || name == "record-run" || name == "set-missions";
}

// Expects a name that IsEconomyStep accepts: whatever is not matched by the first two branches is
// checked as open-panel.
std::string CheckEconomyStep(const ScenarioStep& s) {
    if (s.name == "win-box" || s.name == "record-run")
        return s.args.empty() ? "" : s.name + " takes nothing";
    if (s.name == "set-missions") {
        if (s.args.empty() || s.args.size() > 4) return "set-missions takes one to four mission ids";
        // Digits only, so "-1", "+2" and an empty argument are refused before std::stoi sees them
        // in PlayEconomyStep.
        for (const std::string& a : s.args)
            if (a.empty() || a.find_first_not_of("0123456789") != std::string::npos)
                return "'" + a + "' is not a mission id";
        return {};
    }
    if (s.args.size() != 1) return "open-panel takes MissionPanel or WelfarePanel";
    if (s.args[0] != "MissionPanel" && s.args[0] != "WelfarePanel")
        return "open-panel takes MissionPanel or WelfarePanel, not '" + s.args[0] + "'";
    return {};
}

std::string PlayEconomyStep(const ScenarioStep& s) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return "no game manager";
    if (s.name == "win-box") {
        // What the end of a winning run calls.
        return gm->AddEndlessBox() ? "" : "every endless-box slot is taken";
    }
    if (s.name == "record-run") {
        // What the end of a run calls, with the run being played.
        gm->RecordEndlessData(gm->distance, gm->gold);
        return {};
    }
    if (s.name == "set-missions") {
        // Today's missions: these rows of the table, in this order, progress 0.
        MissionController& missions = MissionController::Instance();
        // The draw has to come before SetTodayMissions below, so that the script's list replaces
        // the drawn one and not the other way round.
        missions.GetMission();  // takes today's draw
        TodayMission day;
        for (const std::string& a : s.args) {
            const int id = std::stoi(a);
            const MissionData* row = nullptr;
            for (size_t i = 0; i + 1 < missions.Table().size(); ++i)
                if (missions.Table()[i].id == id) row = &missions.Table()[i];
            // Returning here leaves the drawn missions in place: the new list is stored only once
            // every id has found its row.
            if (!row) return "the mission table has no mission " + a;
            day.missions.push_back(
                Mission{row->id, 0, row->targetCount, false, row->description, MissionController::ParseRewards(*row)});
        }
        missions.SetTodayMissions(day);
        return {};
    }
    // Only open-panel is left here, with its single argument already limited to the two panel
    // names.
    GuiController& gui = GuiController::Instance();
    if (!gui.root) return "the interface root has not been made";
    engine::Node* panel = gm->GetGuiItem(s.args[0]);
    if (!panel) return "no layout " + s.args[0];
    // The panel goes directly under the interface root, beside whatever is already there; nothing
    // else is closed.
    panel->SetParent(gui.root.Get(), false);
    engine::Log::Info("script: {} opened alone", s.args[0]);
    return {};
}
