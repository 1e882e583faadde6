/*
 * Turns a chosen track into a course and a row of section nodes, and keeps the tables that lead
 * from a course item to the node showing it. Awake loads the library and looks and groups the
 * patterns by theme; BuildRaceTrack then makes the course, fills the tables, gives the sections
 * their patterns and places them. Each placement goes through UpdateTrackSectionLoop, which keeps
 * bySlot_ in step with the nodes. ItemLook reads that table, so MoveMovers and HideItem skip items
 * whose section is not standing.
 */
#include "race/TrackController.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/physics/Collider.h"
#include "race/TrackSection.h"
#include "run/items/Item.h"
#include "run/items/ItemColumnGold.h"
#include "run/items/ItemColumnScore.h"
#include "run/items/ItemGold.h"
#include "run/items/ItemScore.h"
#include "run/items/SkyItem.h"
#include "run/runner/PlayerController.h"
#include "run/track/BuildingPattern.h"
#include "run/track/ItemSlot.h"

using namespace engine;

namespace {

TrackController* gInstance = nullptr;

// Every component of type T below the track, active ones only unless asked.
template <class T>
std::vector<T*> Below(Node* root, bool includeInactive) {
    std::vector<T*> out;
    root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

}  // namespace

TrackController* TrackController::Instance() { return gInstance; }

void TrackController::Awake() {
    gInstance = this;
    std::string why;
    if (!library_.Load(Resources::Instance().Root().string(), why)) Log::Error("race tracks: {}", why);
    // The key is read before the entry is moved: std::move is only a cast, and the move itself
    // happens inside the assignment. If two entries name the same model, the later one stays.
    for (RaceItemLookEntry& e : TrackPatternBuilder::LoadLooks("Pattern/Race/Item")) looks_[e.model] = std::move(e);
    // A template set in the scene wins; the path is only the fallback.
    if (!trackTemplate) trackTemplate = AssetRef<Template>("Pattern/Race/TrackSection", Resources::Instance().LoadTemplate("Pattern/Race/TrackSection"));
    InitPattern();
    // The game manager treats the race track as it treats the endless one.
    if (GameManager* gm = GameManager::Instance()) gm->patternCtrl = this;
}

void TrackController::Start() { StartCoroutine(FinishLoading()); }

void TrackController::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
    // The manager's pointer is cleared only while it still points here, so another track that has
    // taken over is not unhooked.
    if (GameManager* gm = GameManager::Instance(); gm && gm->patternCtrl == this) gm->patternCtrl = nullptr;
}

Routine TrackController::FinishLoading() {
    co_await WaitSeconds(1.0f);
    // The manager is looked up after the wait, not before, because it may have gone in that
    // second.
    if (GameManager* gm = GameManager::Instance()) gm->LoadingPercent = 100.0f;
}

// --- patterns ----------------------------------------------------------------

void TrackController::InitPattern() {
    // The lists are emptied first so that a second call, from RebuildTrack, does not add each
    // pattern twice. They hold pointers into library_, which must therefore not be reloaded while
    // they are in use. A theme enters `themes` once, when its first pattern is met.
    themeTrackPatterns.clear();
    themes.clear();
    for (const TrackPatternData& p : library_.Patterns()) {
        auto [it, added] = themeTrackPatterns.try_emplace(p.theme);
        if (added) themes.push_back(p.theme);
        it->second.push_back(&p);
    }
    themeBuildingPatterns.clear();
    for (const auto& t : Resources::Instance().LoadAll<Template>("Pattern/Race/Building")) {
        // The theme is read from the pattern's root component.
        Node* holder = Node::Create("BuildingReader", nullptr);
        // The holder is switched off before the copy is made, so the copy is never active in the
        // scene while its theme is read. The holder is destroyed with its copy before the next
        // template is tried.
        holder->SetActive(false);
        Node* copy = Instantiate(t, holder);
        const BuildingPattern* bp = copy ? copy->GetComponent<BuildingPattern>() : nullptr;
        // A template that gives no copy, or whose root has no BuildingPattern, is filed under the
        // Race theme.
        themeBuildingPatterns[bp ? bp->theme : Theme::Race].push_back(t);
        Engine::Current().DestroyImmediate(holder);
    }
}

// Picks evenly among the theme's patterns whose speed range holds the current speed, both ends
// included: at speed 10, ranges 0 to 10 and 10 to 20 both fit. Without a game manager the speed
// counts as 0. Callers must expect null when nothing fits.
const TrackPatternData* TrackController::GetThemeTrackRandom(Theme theme) const {
    auto it = themeTrackPatterns.find(theme);
    if (it == themeTrackPatterns.end() || it->second.empty()) return nullptr;
    const GameManager* gm = GameManager::Instance();
    const float speed = gm ? gm->speed : 0.0f;
    std::vector<const TrackPatternData*> fits;
    for (const TrackPatternData* p : it->second)
        if (static_cast<float>(p->minSpeed) <= speed && speed <= static_cast<float>(p->maxSpeed)) fits.push_back(p);
    if (fits.empty()) return nullptr;
    if (fits.size() == 1) return fits.front();
    return fits[static_cast<size_t>(Random::Range(0, static_cast<int>(fits.size())))];
}

// The index counts within the theme's own list, in library order, and is not a pattern id.
const TrackPatternData* TrackController::GetThemeTrackByIndex(Theme theme, int index) const {
    auto it = themeTrackPatterns.find(theme);
    if (it == themeTrackPatterns.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<size_t>(index)];
}

const TrackPatternData* TrackController::GetThemeTrackStart(Theme theme) const {
    auto it = themeTrackPatterns.find(theme);
    if (it == themeTrackPatterns.end()) return nullptr;
    // The first pattern marked as a start wins if a theme has several; GetThemeTrackEnd chooses in
    // the same way.
    for (const TrackPatternData* p : it->second)
        if (p->isStart) return p;
    return nullptr;
}

const TrackPatternData* TrackController::GetThemeTrackEnd(Theme theme) const {
    auto it = themeTrackPatterns.find(theme);
    if (it == themeTrackPatterns.end()) return nullptr;
    for (const TrackPatternData* p : it->second)
        if (p->isEnd) return p;
    return nullptr;
}

std::shared_ptr<const Template> TrackController::GetRandomBuildingPattern(Theme theme) const {
    auto it = themeBuildingPatterns.find(theme);
    if (it == themeBuildingPatterns.end() || it->second.empty()) return nullptr;
    if (it->second.size() == 1) return it->second.front();
    // The upper bound of Range is exclusive, so the result is a valid index.
    return it->second[static_cast<size_t>(Random::Range(0, static_cast<int>(it->second.size())))];
}

// --- looks -------------------------------------------------------------------

Node* TrackController::MakeItemLook(const RaceItemData& item, Node* parent) const {
    auto it = looks_.find(item.model);
    if (it == looks_.end() || !it->second.look) {
        Log::Warning("race item {} has no look", item.model);
        return nullptr;
    }
    Node* n = Instantiate(it->second.look, parent);
    n->SetLocalPosition({item.x, item.y, item.z});
    // A look is made at its item's usual size; an item of another size
    // stretches it to the box the racers collide with.
    const RaceItemData& p = it->second.prototype;
    // An item 3 wide whose look was made for a width of 2 gets an x scale of 1.5. A prototype side
    // of zero or less keeps scale 1, which avoids a division by zero.
    auto ratio = [](float want, float made) { return made > 0.0f ? want / made : 1.0f; };
    n->SetLocalScale({ratio(item.sx, p.sx), ratio(item.sy, p.sy), ratio(item.sz, p.sz)});
    return n;
}

// Goes from the item to its slot, from the slot to the section standing there, and from that to
// the item's place in the section's pattern. In random mode most of a long course has no section
// standing, so null is an ordinary answer.
Node* TrackController::ItemLook(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= itemSlot_.size()) return nullptr;
    const int slot = itemSlot_[static_cast<size_t>(index)];
    if (slot < 0 || static_cast<size_t>(slot) >= bySlot_.size()) return nullptr;
    TrackSection* s = bySlot_[static_cast<size_t>(slot)].Get();
    return s ? s->ItemLook(static_cast<size_t>(itemLocal_[static_cast<size_t>(index)])) : nullptr;
}

void TrackController::MoveMovers(const float* moverX) {
    for (int i : movers_) {
        Node* n = ItemLook(i);
        if (!n) continue;
        glm::vec3 p = n->LocalPosition();
        // moverX is indexed by the item's mover number, not its item index, so the array must
        // reach the highest mover number of the course. Only x is replaced; y and z stay as laid
        // out.
        p.x = moverX[course_.items[static_cast<size_t>(i)].mover];
        n->SetLocalPosition(p);
    }
}

void TrackController::HideItem(int index) {
    if (Node* n = ItemLook(index)) n->SetActive(false);
}

// --- building ----------------------------------------------------------------

const TrackPatternData* TrackController::CourseSection(int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= course_.sections.size()) return nullptr;
    return course_.sections[static_cast<size_t>(slot)];
}

// Sections already under the track are reused and copies made only for the shortfall: with four
// standing and six wanted, two are made. If the template fails, the list stays short, so callers
// must also check its size.
void TrackController::CollectSections(size_t count) {
    trackSections.clear();
    std::vector<TrackSection*> found;
    for (size_t i = 0; i < GetNode()->ChildCount(); ++i)
        if (auto* s = GetNode()->Child(i)->GetComponent<TrackSection>()) found.push_back(s);
    for (TrackSection* s : found) trackSections.emplace_back(s);
    while (trackSections.size() < count) {
        Node* n = trackTemplate ? Instantiate(trackTemplate.Get(), GetNode()) : nullptr;
        TrackSection* s = n ? n->GetComponent<TrackSection>() : nullptr;
        if (!s) {
            Log::Error("the race track's section template has no TrackSection");
            return;
        }
        trackSections.emplace_back(s);
    }
}

// Takes the front section, moves it to slot `index` and appends it, which keeps the list in z
// order as long as the indices rise. With sections of 64 units, slot 5 stands at z 320. The
// section's trackPattern must be set before the call, because the reload happens here.
void TrackController::UpdateTrackSectionLoop(int index) {
    if (trackSections.empty()) return;
    TrackSection* s = trackSections.front().Get();
    trackSections.erase(trackSections.begin());
    if (!s) return;
    const int old = s->Slot();
    // The old slot is emptied only if it still names this section; one that another section has
    // since taken is left alone.
    if (old >= 0 && static_cast<size_t>(old) < bySlot_.size() && bySlot_[static_cast<size_t>(old)].Get() == s)
        bySlot_[static_cast<size_t>(old)] = nullptr;
    glm::vec3 p = s->GetNode()->LocalPosition();
    p.z = static_cast<float>(index) * preSectionLength;
    s->GetNode()->SetLocalPosition(p);
    // The start line with its stretch of cloud behind it, where the camera
    // looks from, belongs to the first slot only.
    if (Node* start = s->GetNode()->FindChild("Start")) start->SetActive(index == 0);
    s->ReloadTrack();
    // A slot past the course's end gets no table entry, though the section still moves there and
    // stays in the list.
    if (index >= 0 && static_cast<size_t>(index) < bySlot_.size()) bySlot_[static_cast<size_t>(index)] = s;
    trackSections.emplace_back(s);
}

// Each call moves the front section to the back, so n calls go once round the list and restore its
// order. With four sections they fill slots 0 to 3 and nextIndex becomes 3, so NextTrack goes on
// at slot 4. The table is sized to the course first because the placements write into it.
void TrackController::PlaceAll() {
    bySlot_.assign(course_.sections.size(), nullptr);
    const int n = static_cast<int>(trackSections.size());
    for (int i = 0; i < n; ++i) UpdateTrackSectionLoop(i);
    nextIndex = n - 1;
}

void TrackController::BuildRaceTrack(int index, uint64_t seed) {
    const auto& tracks = library_.Tracks();
    if (tracks.empty()) return;
    // The seed and the clamped index are kept so that the overload without arguments lays out the
    // same course again on a reset.
    seed_ = seed;
    curRaceTrackPatternIndex = std::clamp(index, 0, static_cast<int>(tracks.size()) - 1);
    track_ = &tracks[static_cast<size_t>(curRaceTrackPatternIndex)];
    const bool random = isRandom || track_->isRandom;
    // A track that is random by itself brings its own section count; one made random by the
    // scene's switch gets a course of trackCount sections.
    course_ = random ? RaceCourse::BuildRandom(library_, initTheme, track_->isRandom ? track_->randomSections : trackCount, seed)
                     : RaceCourse::Build(library_, *track_);
    // Where each course item's look is found: its section's slot, its place in
    // that section's pattern.
    itemSlot_.assign(course_.items.size(), -1);
    itemLocal_.assign(course_.items.size(), -1);
    movers_.clear();
    for (size_t i = 0; i < course_.items.size(); ++i) {
        const RaceCourseItem& it = course_.items[i];
        const TrackPatternData* pattern = CourseSection(it.section);
        itemSlot_[i] = it.section;
        // The source points into the pattern's item array, so the difference of the pointers is
        // the item's index: the fifth item gives 4. Items without a pattern or source keep -1.
        if (pattern && it.source) itemLocal_[i] = static_cast<int>(it.source - pattern->items.data());
        if (it.mover >= 0) movers_.push_back(static_cast<int>(i));
    }
    currentTheme = initTheme;
    // A fixed course gets a node for each section, while a random one keeps only trackCount nodes,
    // at least one, however long it is. A random course of 20 sections with a trackCount of 4
    // starts with slots 0 to 3 standing.
    const size_t count = random ? static_cast<size_t>(std::max(trackCount, 1)) : course_.sections.size();
    CollectSections(count);
    for (size_t i = 0; i < count && i < trackSections.size(); ++i) {
        TrackSection* s = trackSections[i].Get();
        s->GetNode()->SetName("Track" + std::to_string(i));
        s->trackPattern = CourseSection(static_cast<int>(i));
        // The section gets a bare pointer; themeBuildingPatterns holds the shared ownership that
        // keeps the template alive.
        s->buildingPattern = GetRandomBuildingPattern(initTheme).get();
        s->ReloadBuilding();
    }
    // Placing comes last because it reloads each section from the pattern assigned above.
    PlaceAll();
}

void TrackController::ResetTrack() {
    if (isTest) return;
    BuildRaceTrack();
}

void TrackController::RebuildTrack() {
    // The children are copied to a list first, since destroying them changes the child list being
    // walked. They go before InitPattern empties the pattern lists, so no old section is left
    // pointing at a released building template.
    std::vector<Node*> children;
    for (size_t i = 0; i < GetNode()->ChildCount(); ++i) children.push_back(GetNode()->Child(i));
    for (Node* n : children) Engine::Current().DestroyImmediate(n);
    trackSections.clear();
    InitPattern();
    ResetTrack();
}

void TrackController::LoadItem() {
    std::vector<ItemSlot*> slots;
    // Inactive slots are included, so slots under hidden nodes are loaded too; ClearItem matches
    // this.
    GetNode()->GetComponentsInChildren<ItemSlot>(slots, true);
    for (ItemSlot* slot : slots) slot->Load();
}

void TrackController::ClearItem() {
    std::vector<ItemSlot*> slots;
    GetNode()->GetComponentsInChildren<ItemSlot>(slots, true);
    for (ItemSlot* slot : slots) slot->Clear();
}

void TrackController::NextTrack() {
    if (!course_.isRandom || trackSections.empty()) return;
    TrackSection* s = trackSections.front().Get();
    if (!s) return;
    // The course drew its sections from the seed before the race: the recycled
    // section shows the course's next one, the one the racers will meet there.
    s->trackPattern = CourseSection(nextIndex + 1);
    ++nextIndex;
    UpdateTrackSectionLoop(nextIndex);
}

// --- ITrack ------------------------------------------------------------------

void TrackController::SwitchGoldStatus(bool isDouble) {
    // Only active items are switched. Single coins and coin columns are separate types, so each
    // needs its own cast; other items are left as they are.
    for (Item* item : Below<Item>(GetNode(), false)) {
        if (auto* coin = dynamic_cast<ItemGold*>(item)) coin->SwitchStatus(isDouble);
        else if (auto* column = dynamic_cast<ItemColumnGold*>(item)) column->SwitchStatus(isDouble);
    }
}

void TrackController::SwitchScoreStatus(bool isDouble) {
    for (Item* item : Below<Item>(GetNode(), false)) {
        if (auto* token = dynamic_cast<ItemScore*>(item)) token->SwitchStatus(isDouble);
        else if (auto* column = dynamic_cast<ItemColumnScore*>(item)) column->SwitchStatus(isDouble);
    }
}

void TrackController::ShowHighGold(bool) {
    // The race's own items give no flight: only a flying runner of the endless
    // run (with the sky-coin spawner in its scene) gets a trail, and a landing
    // one (time 0) has it cleared.
    SkyItem* sky = SkyItem::instance;
    GameManager* gm = GameManager::Instance();
    PlayerController* runner = gm ? gm->PlayerCtrl() : nullptr;
    if (!sky || !runner) return;
    sky->MakeItem(gm->speed, runner->TimeFly, runner->GetNode()->Position().z);
}

// Hides active items within a fixed 25 units of the middle of the road at playerZ; the second
// argument is not used. The distance counts x and y too: an item at ground level 7 to the side and
// 24 ahead is exactly 25 away and still goes. High coins are spared.
void TrackController::ClearObstacle(float playerZ, float) {
    const glm::vec3 centre(0.0f, 0.0f, playerZ);
    constexpr float kRadius = 25.0f;
    for (Item* item : Below<Item>(GetNode(), false)) {
        if (auto* coin = dynamic_cast<ItemGold*>(item); coin && coin->isHigh) continue;
        const Collider* c = item->GetNode()->GetComponent<Collider>();
        const glm::vec3 p = c ? c->GetNode()->Position() : item->GetNode()->Position();
        if (glm::length(p - centre) <= kRadius) item->GetNode()->SetActive(false);
    }
}

void TrackController::StopItemCoroutine() {
    // Inactive items are included, so an item already hidden has its timed steps stopped as well.
    for (Item* item : Below<Item>(GetNode(), true)) item->StopTimedSteps();
}

void TrackController::SwitchTrackTheme(int themeId) {
    currentTheme = static_cast<Theme>(themeId);
    // Starts at 1 so that the nearest section keeps its look. With four sections, the second gets
    // the new theme's start pattern and the last two get random ones that fit the current speed;
    // those three also get new buildings.
    for (size_t i = 1; i < trackSections.size(); ++i) {
        TrackSection* s = trackSections[i].Get();
        if (!s) continue;
        s->SwitchTrack(i == 1 ? GetThemeTrackStart(currentTheme) : GetThemeTrackRandom(currentTheme));
        s->SwitchBuilding(GetRandomBuildingPattern(currentTheme).get());
    }
}
