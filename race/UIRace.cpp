#include "race/UIRace.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderSystem.h"
#include "race/RaceController.h"
#include "race/RacePlayer.h"
#include "race/RemoteApi.h"
#include "race/TrackController.h"
#include "race/sim/RaceRanking.h"

using namespace engine;

std::string UIRace::FormatTime(int frames) {
    char out[16];
    RaceRanking::FormatTime(frames, out);
    return out;
}

void UIRace::Start() {
    OnRaceReset();
    // The race scene shown alone has no interface root of the manager's, whose
    // event system takes the pointers; the HUD then brings its own.
    if (!EventSystem::Current()) GetNode()->AddComponent<EventSystem>();
    if (Button* b = btnReady.Get()) {
        // Racing again stops the result sequence: a record not yet uploaded stays unsent
        // (the gold was paid when the race ended).
        readyToken_ = b->onClick.Add([this] {
            StopAllCoroutines();
            if (Node* p = resultPanel.Get()) p->SetActive(false);
            if (RaceController* race = RaceController::Instance()) race->RaceReady();
            if (GameManager* gm = GameManager::Instance()) gm->PlaySound(AudioID::ClickButton);
        });
    }
    if (Button* b = btnBack.Get()) {
        backToken_ = b->onClick.Add([] {
            if (GameManager* gm = GameManager::Instance()) {
                gm->PlaySound(AudioID::ClickButton);
                gm->GoToPlayground(false);
            }
        });
    }
    if (Button* b = btnSprint.Get()) {
        sprintToken_ = b->onClick.Add([] {
            if (RaceController* race = RaceController::Instance()) race->PlayerSprint();
        });
    }
}

void UIRace::OnDestroy() {
    if (Button* b = btnReady.Get()) b->onClick.Remove(readyToken_);
    if (Button* b = btnBack.Get()) b->onClick.Remove(backToken_);
    if (Button* b = btnSprint.Get()) b->onClick.Remove(sprintToken_);
}

void UIRace::OnRaceReset() {
    if (Text* t = txtRaceTime.Get()) t->SetText("00.00.000");
    if (Node* p = resultPanel.Get()) p->SetActive(false);
    if (Image* bar = energyBar.Get()) bar->SetFillAmount(0);
    if (Text* t = countDownText.Get()) t->SetText("");
    resultStarted_ = false;
    shownFrame_ = shownPlace_ = -1;
    shownEnergy_ = -1;
}

void UIRace::LateUpdate() {
    RaceController* race = RaceController::Instance();
    if (!race) return;
    if (race->raceSerial != seenSerial_) {
        seenSerial_ = race->raceSerial;
        StopAllCoroutines();
        OnRaceReset();
    }
    if (Text* t = countDownText.Get()) {
        const int n = race->countDown;
        const bool show = race->currentState == RaceState::Ready ? n >= 0 : (n == 0 && race->currentFrame() < 100);
        t->SetText(show ? (n == 0 ? std::string("GO!") : std::to_string(n)) : std::string());
    }
    if (race->currentState == RaceState::Racing && race->currentFrame() != shownFrame_) {
        shownFrame_ = race->currentFrame();
        if (Text* t = txtRaceTime.Get()) t->SetText(FormatTime(shownFrame_));
    }
    // The player's place: one more than the opponents ahead of it.
    if (race->mainPlayer && race->racePlayers.size() == 3) {
        const float z = race->mainPlayer->Sim().State().z;
        int place = 1;
        for (size_t i = 1; i < race->racePlayers.size(); ++i)
            if (race->racePlayers[i]->Sim().State().z > z) ++place;
        if (place != shownPlace_) {
            shownPlace_ = place;
            if (Text* t = placeText.Get()) t->SetText(fmt::format("{}/3", place));
        }
        const float energy = race->mainPlayer->Sim().Energy() / race->mainPlayer->Sim().EnergyMax();
        // The sprint button stands in for the bar while the energy is full and no sprint runs.
        if (Button* b = btnSprint.Get()) {
            const bool show = race->isRacing() && race->mainPlayer->Sim().CanSprint();
            if (b->GetNode()->ActiveSelf() != show) b->GetNode()->SetActive(show);
        }
        if (energy != shownEnergy_) {
            shownEnergy_ = energy;
            if (Image* bar = energyBar.Get()) bar->SetFillAmount(energy);
        }
    }
    // Names over the racers' heads.
    Camera* cam = Camera::Main();
    Canvas* canvas = GetNode()->GetComponent<Canvas>();
    const glm::ivec2 screen = UIRenderSystem::Instance().ScreenSize();
    const float scale = canvas ? std::max(canvas->ScaleFactor(), 0.01f) : 1.0f;
    for (size_t i = 0; i < nameLabels.size(); ++i) {
        Text* label = nameLabels[i].Get();
        if (!label) continue;
        RacePlayer* racer = i < race->racePlayers.size() ? race->racePlayers[i] : nullptr;
        const bool onPodium = resultPanel.Get() && resultPanel->ActiveSelf();
        if (!racer || !cam || onPodium) {
            label->GetNode()->SetActive(false);
            continue;
        }
        const glm::vec3 p = cam->WorldToScreenPoint(racer->LabelPosition(), screen.x, screen.y);
        label->GetNode()->SetActive(p.z > 0.5f);
        if (auto* rt = label->GetNode()->GetComponent<RectTransform>()) rt->SetAnchoredPosition({p.x / scale, p.y / scale});
        label->SetText(racer->GetRoleName());
    }
    if (race->currentState == RaceState::Finish && !resultStarted_) {
        resultStarted_ = true;
        StartCoroutine(ResultSequence());
    }
}

Routine UIRace::ResultSequence() {
    Log::Info("显示比赛结果");
    RaceController* race = RaceController::Instance();
    if (!race) co_return;
    std::vector<int32_t> times;
    for (RacePlayer* r : race->racePlayers) times.push_back(r->Sim().State().raceTime);
    const std::vector<int32_t> order = RaceRanking::Rank(times);
    const int32_t place = RaceRanking::PlaceOf(times, 0);
    const int32_t gold = RaceRanking::GoldForPlace(place);
    GameManager* gm = GameManager::Instance();
    if (gm && gold > 0) gm->SetTotalGold(gm->TotalGold() + gold);
    for (size_t i = 1; i < race->racePlayers.size(); ++i) race->racePlayers[i]->SetTransparent(1.0f);
    co_await WaitSeconds(1.22f);
    if (gm) gm->PlaySound(AudioID::ResultMusicEffect);
    if (Node* p = resultPanel.Get()) p->SetActive(true);
    for (const auto& t : textScores)
        if (Text* text = t.Get()) text->GetNode()->SetActive(false);
    // The podium, third place first.
    for (int p = 3; p >= 1; --p) {
        co_await WaitSeconds(0.5f);
        if (static_cast<size_t>(p) > order.size()) continue;
        RacePlayer* r = race->racePlayers[static_cast<size_t>(order[static_cast<size_t>(p - 1)])];
        if (static_cast<size_t>(p - 1) < textScores.size()) {
            if (Text* text = textScores[static_cast<size_t>(p - 1)].Get()) {
                text->SetText(r->GetRoleName() + "\n" + FormatTime(r->Sim().State().raceTime));
                text->GetNode()->SetActive(true);
            }
        }
    }
    co_await WaitSeconds(0.5f);
    if (Text* t = rewardText.Get()) t->SetText(gold > 0 ? fmt::format("x{}", gold) : std::string());
    // Every finished race is uploaded, whatever the place.
    const TrackController* track = TrackController::Instance();
    if (track && track->CurrentTrack() && race->mainPlayer) {
        const RaceRecord& rec = race->mainPlayer->Sim().Record();
        RemoteApi::SaveUserRecord(
            gm ? gm->UserID : std::string(), track->CurrentTrack()->id, rec.ToText(), rec.time,
            [](const std::string& data) { Log::Info("save user record {}", data); },
            [](int err, const std::string& text) { Log::Info("save user record fail:{} {}", err, text); });
    }
}
