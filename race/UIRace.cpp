#include "race/UIRace.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/LanguageController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderSystem.h"
#include "race/RaceController.h"
#include "race/RacePlayer.h"
#include "race/RemoteApi.h"
#include "race/SprintLine.h"
#include "race/TrackController.h"
#include "race/WidgetMiniMap.h"
#include "race/WidgetReward.h"
#include "race/sim/RaceRanking.h"
#include "run/frames/SkyFrameWrapper.h"

using namespace engine;

namespace {

struct UIRaceSlot {
    Ref<UIRace> hud;
};
UIRaceSlot& Slot() { return Engine::Current().Singleton<UIRaceSlot>(); }

// A text of the table in the player's language; without a manager (the race
// scene shown alone) in the system's language.
std::string HudText(std::string_view key) {
    if (GameManager* gm = GameManager::Instance()) return gm->GetLanguage(key);
    const LanguageID id =
        Application::GetSystemLanguage() == SystemLanguage::Chinese ? LanguageID::Chinese : LanguageID::English;
    return LanguageController::Instance().GetLanguage(key, id);
}

void Play(AudioID id) {
    if (GameManager* gm = GameManager::Instance()) gm->PlaySound(id);
}

void SetShown(Node* n, bool show) {
    if (n && n->ActiveSelf() != show) n->SetActive(show);
}

}  // namespace

UIRace* UIRace::Instance() { return Slot().hud.Get(); }

std::string UIRace::FormatTime(int frames) {
    char out[16];
    RaceRanking::FormatTime(frames, out);
    return out;
}

std::vector<Reward> UIRace::GetRaceAward(int rank) {
    std::vector<Reward> rewards;
    const int32_t gold = RaceRanking::GoldForPlace(rank);
    if (gold <= 0) return rewards;
    rewards.push_back(Reward{0, gold});
    if (GameManager* gm = GameManager::Instance()) gm->SetTotalGold(gm->TotalGold() + gold);
    return rewards;
}

std::vector<glm::vec3> UIRace::StandPositions(const std::vector<int32_t>& times, glm::vec3 origin) {
    std::vector<glm::vec3> at(times.size(), kOffPodium);
    const std::vector<int32_t> order = RaceRanking::Rank(times);
    for (size_t place = 0; place < order.size() && place < kPodiumOffsets.size(); ++place)
        at[static_cast<size_t>(order[place])] = origin + kPodiumOffsets[place];
    return at;
}

void UIRace::Start() {
    Slot().hud = this;
    if (Text* t = textRestart.Get()) t->SetText(HudText("Text_22215"));
    // The race scene shown alone has no interface root of the manager's, whose
    // event system takes the pointers; the HUD then brings its own.
    if (!EventSystem::Current()) GetNode()->AddComponent<EventSystem>();
    if (Button* b = btnReady.Get()) {
        // Racing again stops the result sequence: a record not yet uploaded stays unsent
        // (the gold was paid when the race ended).
        readyToken_ = b->onClick.Add([this] {
            if (result_.IsRunning()) StopCoroutine(result_);
            ShowResultPanel(false);
            if (RaceController* race = RaceController::Instance()) race->RaceReady();
            Play(AudioID::ClickButton);
        });
    }
    if (Button* b = btnBack.Get()) {
        backToken_ = b->onClick.Add([] {
            if (GameManager* gm = GameManager::Instance()) {
                gm->GoToPlayground(false);
                gm->PlaySound(AudioID::ClickButton);
            }
        });
    }
    if (Button* b = btnSprint.Get()) {
        sprintToken_ = b->onClick.Add([this] {
            RaceController* race = RaceController::Instance();
            if (!race || !race->mainPlayer) return;
            // A press that cannot start a sprint (the energy is not full) changes nothing.
            if (!race->PlayerSprint()) return;
            ShowSprintButton(false);
            SprintLine::Show();
        });
    }
    if (RaceController* race = RaceController::Instance()) {
        const Ref<RaceController> ref(race);
        auto hook = [&](auto& event, auto handler) {
            const EventToken token = event.Add(handler);
            unsubscribe_.push_back([ref, &event, token] {
                if (ref.Get()) event.Remove(token);
            });
        };
        hook(race->OnRaceReset, [this] { OnRaceReset(); });
        hook(race->OnRaceReady, [this] { OnRaceReady(); });
        hook(race->OnRaceStart, [this] { OnRaceStart(); });
        hook(race->OnRaceEnd, [this] { OnRaceEnd(); });
        hook(race->OnEnergyChanged, [this](float o, float n) { OnEnergyChanged(o, n); });
        hook(race->OnEnergyReset, [this](float v) { OnEnergyReset(v); });
        hook(race->OnCountDown, [this](int n) { OnCountDown(n); });
        hook(race->OnRecordsLoaded, [this] { OnRecordsLoaded(); });
        // The controller started first and its preparation is under way: the
        // HUD catches up with the reset it missed.
        OnRaceReset();
    } else {
        // No race: nothing that moves.
        HideCountDown();
        ShowResultPanel(false);
        ShowSprintButton(false);
    }
}

void UIRace::OnDestroy() {
    for (auto& undo : unsubscribe_)
        undo();
    unsubscribe_.clear();
    if (Button* b = btnReady.Get()) b->onClick.Remove(readyToken_);
    if (Button* b = btnBack.Get()) b->onClick.Remove(backToken_);
    if (Button* b = btnSprint.Get()) b->onClick.Remove(sprintToken_);
    ShowResultPanel(false);
    if (Slot().hud.Get() == this) Slot().hud = nullptr;
}

// --- the race controller's events ----------------------------------------------

void UIRace::OnRaceReset() {
    if (result_.IsRunning()) StopCoroutine(result_);
    if (energyFade_.IsRunning()) StopCoroutine(energyFade_);
    if (countDownHide_.IsRunning()) StopCoroutine(countDownHide_);
    if (Text* t = txtRaceTime.Get()) t->SetText("00.00.000");
    ShowResultPanel(false);
    ShowSprintButton(false);
    if (CanvasGroup* g = energyRoot.Get()) g->SetAlpha(1.0f);
    percent = 0.0f;
    if (Image* bar = energyBar.Get()) bar->SetFillAmount(0.0f);
    if (WidgetMiniMap* map = miniMap.Get()) map->ResetMiniMap();
    HideCountDown();
    onPodium_ = false;
    podiumOrder_.clear();
    rewards_.clear();
    shownFrame_ = -1;
    shownBehind_.fill(-1);
    // The sky frame stands in front while the track is rebuilt and the
    // opponents' records are fetched; it fades when they are in.
    if (skyFade_.IsRunning()) StopCoroutine(skyFade_);
    if (!sky_.Get() && skyFrame.Get()) {
        if (Node* sky = Instantiate(skyFrame.Shared(), GetNode())) {
            sky->SetAsFirstSibling();
            if (auto* frame = sky->GetComponent<SkyFrameWrapper>()) frame->drift = true;
            if (!sky->GetComponent<CanvasGroup>()) sky->AddComponent<CanvasGroup>();
            sky_ = sky;
        }
    }
    if (Node* sky = sky_.Get())
        if (auto* g = sky->GetComponent<CanvasGroup>()) g->SetAlpha(1.0f);
    if (Text* t = waitText.Get()) {
        t->SetText(HudText("Text_22400"));
        SetShown(t->GetNode(), true);
    }
}

void UIRace::OnRecordsLoaded() {
    if (Text* t = waitText.Get()) SetShown(t->GetNode(), false);
    if (sky_.Get() && !skyFade_.IsRunning()) skyFade_ = StartCoroutine(SkyFadeOut());
}

Routine UIRace::SkyFadeOut() {
    // Half a second, so that the curtain never just blinks away.
    float alpha = 1.0f;
    while (alpha > 0.0f) {
        alpha -= Time::DeltaTime() * 2.0f;
        Node* sky = sky_.Get();
        if (!sky) co_return;
        if (auto* g = sky->GetComponent<CanvasGroup>()) g->SetAlpha(std::max(alpha, 0.0f));
        co_await NextFrame();
    }
    if (Node* sky = sky_.Get()) Engine::Current().Destroy(sky);
    sky_ = nullptr;
}

bool UIRace::SkyShown() const {
    const Node* sky = sky_.Get();
    return sky && sky->ActiveInHierarchy();
}

void UIRace::OnRaceReady() { SprintLine::Hide(); }

void UIRace::OnRaceStart() {}

void UIRace::OnRaceEnd() {
    if (result_.IsRunning()) StopCoroutine(result_);
    result_ = StartCoroutine(ResultSequence());
}

void UIRace::OnCountDown(int n) {
    HideCountDown();
    if (n >= 0 && static_cast<size_t>(n) < countDownImg.size()) SetShown(countDownImg[static_cast<size_t>(n)].Get(), true);
    if (n == 0) {
        if (countDownHide_.IsRunning()) StopCoroutine(countDownHide_);
        countDownHide_ = StartCoroutine(HideCountDownLater());
        Play(AudioID::Whistle);
    }
}

Routine UIRace::HideCountDownLater() {
    co_await WaitSeconds(1.0f);
    HideCountDown();
}

void UIRace::HideCountDown() {
    for (const Ref<Node>& img : countDownImg)
        SetShown(img.Get(), false);
}

void UIRace::OnEnergyChanged(float /*oldValue*/, float newValue) {
    RaceController* race = RaceController::Instance();
    const float max = race ? static_cast<float>(race->setting.sprintEnergyMax) / 100.0f : 5.0f;
    percent = max > 0.0f ? newValue / max : 0.0f;
    if (Image* bar = energyBar.Get()) bar->SetFillAmount(percent);
    // Full energy offers the sprint, but not while a sprint runs (it starts
    // at full energy, and a press then would do nothing).
    const bool sprinting = race && race->mainPlayer && race->mainPlayer->Sim().State().isSprint;
    if (percent >= 1.0f && !sprinting) ShowSprintButton(true);
    // A sprint started from the key or by the autopilot takes the button away
    // as a press does.
    if (sprinting) ShowSprintButton(false);
}

void UIRace::OnEnergyReset(float value) {
    SprintLine::Hide();
    OnEnergyChanged(value, value);
    if (energyFade_.IsRunning()) StopCoroutine(energyFade_);
    energyFade_ = StartCoroutine(EnergyFade());
}

Routine UIRace::EnergyFade() {
    // Out over 1 s, 0.5 s away, back over 1 s, ending at exactly 1.
    CanvasGroup* g = energyRoot.Get();
    if (!g) co_return;
    float alpha = 1.0f;
    while (alpha > 0.0f) {
        alpha -= Time::DeltaTime();
        if ((g = energyRoot.Get())) g->SetAlpha(std::max(alpha, 0.0f));
        co_await NextFrame();
    }
    co_await WaitSeconds(0.5f);
    while (alpha < 1.0f) {
        alpha += Time::DeltaTime();
        if ((g = energyRoot.Get())) g->SetAlpha(std::min(alpha, 1.0f));
        co_await NextFrame();
    }
    if ((g = energyRoot.Get())) g->SetAlpha(1.0f);
}

// --- every display frame -------------------------------------------------------

void UIRace::ShowSprintButton(bool show) {
    if (Button* b = btnSprint.Get()) SetShown(b->GetNode(), show);
    if (CanvasGroup* g = energyRoot.Get()) SetShown(g->GetNode(), !show);
}

void UIRace::LateUpdate() {
    RaceController* race = RaceController::Instance();
    if (!race) return;
    if (race->isRacing()) {
        if (race->currentFrame() != shownFrame_) {
            shownFrame_ = race->currentFrame();
            if (Text* t = txtRaceTime.Get()) t->SetText(FormatTime(shownFrame_));
        }
        if (WidgetMiniMap* map = miniMap.Get()) {
            zs_.clear();
            for (RacePlayer* r : race->racePlayers) zs_.push_back(r->Sim().State().z);
            map->UpdatePosition(zs_, race->posStart, race->posEnd);
        }
    }
    PlaceNames(*race);
}

glm::vec2 UIRace::PlaceName(glm::vec2 at, glm::vec2 box, glm::vec2 screen, std::vector<glm::vec4>& placed) {
    // Inside the screen's sides, with the interface's padding.
    const float half = box.x * 0.5f + 24.0f;
    at.x = std::clamp(at.x, half, std::max(half, screen.x - half));
    // The label's pivot is its bottom middle; lift it above every placed label it would cover.
    for (bool moved = true; moved;) {
        moved = false;
        for (const glm::vec4& r : placed) {
            const bool overlap =
                std::fabs(at.x - r.x) < (box.x + r.z) * 0.5f && at.y < r.y + r.w && r.y < at.y + box.y;
            if (overlap) {
                at.y = r.y + r.w;
                moved = true;
            }
        }
    }
    placed.emplace_back(at.x, at.y, box.x, box.y);
    return at;
}

void UIRace::PlaceNames(RaceController& race) {
    // Names over the racers' heads, in screen space. Racers often run close
    // together in one lane (all three start in the middle), so a name that
    // would cover one placed before it is lifted above it; names stay inside
    // the screen's sides. The player's name is placed first and never moves.
    // A racer that has fallen behind the camera keeps its name on the screen,
    // low above the energy bar on its side of the track, with how far behind
    // it is.
    Camera* cam = Camera::Main();
    Canvas* canvas = GetNode()->GetComponent<Canvas>();
    const glm::ivec2 screen = UIRenderSystem::Instance().ScreenSize();
    const float scale = canvas ? std::max(canvas->ScaleFactor(), 0.01f) : 1.0f;
    const glm::vec2 size(static_cast<float>(screen.x) / scale, static_cast<float>(screen.y) / scale);
    const bool onPodium = onPodium_ || (resultPanel.Get() && resultPanel->ActiveSelf());
    const float playerZ = race.mainPlayer ? race.mainPlayer->Sim().State().z : 0.0f;
    placed_.clear();
    for (size_t i = 0; i < nameLabels.size(); ++i) {
        Text* label = nameLabels[i].Get();
        if (!label) continue;
        RacePlayer* racer = i < race.racePlayers.size() ? race.racePlayers[i] : nullptr;
        auto* rt = label->GetNode()->GetComponent<RectTransform>();
        if (!racer || !cam || !rt || onPodium) {
            SetShown(label->GetNode(), false);
            continue;
        }
        // Just over the hat: the label's own point leaves a gap at the follow distance.
        const glm::vec3 head = racer->LabelPosition() - glm::vec3(0.0f, kNameDrop, 0.0f);
        const glm::vec3 camPos = cam->GetNode()->Position();
        // In front of the camera's near plane, with some room.
        const bool inFront = glm::dot(head - camPos, cam->GetNode()->Forward()) > 0.5f;
        glm::vec2 at;
        if (inFront) {
            const glm::vec3 p = cam->WorldToScreenPoint(head, screen.x, screen.y);
            at = {p.x / scale, p.y / scale};
            if (i < shownBehind_.size()) shownBehind_[i] = -1;
            if (label->GetText() != racer->GetRoleName()) label->SetText(racer->GetRoleName());
        } else {
            // Its side: where a point beside it in front of the camera would be.
            const glm::vec3 ahead = camPos + cam->GetNode()->Forward() * 6.0f;
            const glm::vec3 p = cam->WorldToScreenPoint({head.x, ahead.y, ahead.z}, screen.x, screen.y);
            at = {p.x / scale, kBehindNameY};
            // The text is built only when the metres change.
            const int behind = std::max(0, static_cast<int>(std::lround(playerZ - racer->Sim().State().z)));
            if (i < shownBehind_.size() && shownBehind_[i] != behind) {
                shownBehind_[i] = behind;
                label->SetText(fmt::format("{} -{}m", racer->GetRoleName(), behind));
            }
        }
        SetShown(label->GetNode(), true);
        at = PlaceName(at, rt->SizeDelta(), size, placed_);
        rt->SetAnchoredPosition(at);
    }
}

// --- the podium ------------------------------------------------------------------

void UIRace::ShowResultPanel(bool show) {
    if (Node* p = resultPanel.Get()) SetShown(p, show);
    if (Node* p = racePanel.Get()) SetShown(p, !show);
    if (show) {
        if (!rewardCamera.Get() && rewardCameraPrefab.Get()) {
            // The template places the camera from the podium's origin.
            if (Node* cam = Instantiate(rewardCameraPrefab.Shared())) {
                cam->SetPosition(podiumOrigin + cam->Position());
                rewardCamera = cam;
            }
        }
    } else if (Node* cam = rewardCamera.Get()) {
        Engine::Current().Destroy(cam);
        rewardCamera = nullptr;
    }
}

Routine UIRace::ResultSequence() {
    if (Node* c = containerReward.Get())
        for (size_t i = c->ChildCount(); i-- > 0;)
            Engine::Current().Destroy(c->Child(i));
    Log::Info("显示比赛结果");
    RaceController* race = RaceController::Instance();
    if (!race || race->racePlayers.empty()) co_return;
    std::vector<int32_t> times;
    for (RacePlayer* r : race->racePlayers) times.push_back(r->Sim().State().raceTime);
    podiumOrder_ = RaceRanking::Rank(times);
    const int32_t rank = RaceRanking::PlaceOf(times, 0);
    for (size_t i = 1; i < race->racePlayers.size(); ++i) race->racePlayers[i]->SetTransparent(1.0f);
    rewards_ = GetRaceAward(rank);
    // The racers, by place, as references: the restart button may prepare a
    // new race (destroying these) while this sequence waits.
    std::vector<Ref<RacePlayer>> ranked;
    for (int32_t index : podiumOrder_) ranked.emplace_back(race->racePlayers[static_cast<size_t>(index)]);
    const std::vector<glm::vec3> stands = StandPositions(times, podiumOrigin);

    co_await WaitSeconds(1.22f);
    Play(AudioID::ResultMusicEffect);
    onPodium_ = true;
    for (const Ref<RacePlayer>& r : ranked)
        if (RacePlayer* p = r.Get()) p->StandAt(kOffPodium);
    ShowResultPanel(true);
    for (const Ref<Text>& t : textScores)
        if (Text* text = t.Get()) SetShown(text->GetNode(), false);
    // Third place first.
    for (size_t p = ranked.size(); p-- > 0;) {
        co_await WaitSeconds(0.5f);
        RacePlayer* r = ranked[p].Get();
        if (!r) continue;
        r->StandAt(stands[static_cast<size_t>(podiumOrder_[p])]);
        // Facing the podium camera, which looks from the sunlit side.
        r->GetNode()->SetRotation(QuatFromEuler({0.0f, 180.0f, 0.0f}));
        r->PlayAnimation("RaceWin", kPodiumCrossfade);
        if (p < textScores.size()) {
            if (Text* text = textScores[p].Get()) {
                text->SetText(r->GetRoleName() + "\n" + FormatTime(r->Sim().State().raceTime));
                SetShown(text->GetNode(), true);
            }
        }
    }
    for (const Reward& reward : rewards_) {
        co_await WaitSeconds(0.5f);
        Node* container = containerReward.Get();
        if (!container || !widgetReward.Get()) continue;
        if (Node* w = Instantiate(widgetReward.Shared(), container))
            if (auto* widget = w->GetComponent<WidgetReward>()) widget->SetAward(reward);
    }
    // Every finished race is uploaded, whatever the place.
    race = RaceController::Instance();
    const TrackController* track = TrackController::Instance();
    if (race && track && track->CurrentTrack() && race->mainPlayer) {
        GameManager* gm = GameManager::Instance();
        const RaceRecord& rec = race->mainPlayer->Sim().Record();
        RemoteApi::SaveUserRecord(
            gm ? gm->UserID : std::string(), track->CurrentTrack()->id, rec.ToText(), rec.time,
            [](const std::string& data) { Log::Info("save user record {}", data); },
            [](int err, const std::string& text) { Log::Info("save user record fail:{} {}", err, text); });
    }
}
