#include "park/PlaygroundBuildingItem.h"

#include "core/GameManager.h"
#include "park/PlaygroundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/data/Instantiate.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// The price colour when the player has enough: (50, 237, 107) of 255.
constexpr glm::vec4 kAffordable{0.19607843f, 0.92941177f, 0.41960785f, 1.0f};
constexpr glm::vec4 kShort{1.0f, 0.0f, 0.0f, 1.0f};

// The first component T under `root` (inactive ones included) whose node's name
// contains `part`.
template <class T>
T* FindNamed(Node* root, std::string_view part) {
    std::vector<T*> all;
    root->GetComponentsInChildren(all, true);
    for (T* c : all)
        if (c->GetNode()->Name().find(part) != std::string::npos) return c;
    return nullptr;
}

Node* FindNodeNamed(Node* root, std::string_view part) {
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        Node* c = root->Child(i);
        if (c->Name().find(part) != std::string::npos) return c;
        if (Node* deeper = FindNodeNamed(c, part)) return deeper;
    }
    return nullptr;
}
}  // namespace

void PlaygroundBuildingItem::Awake() {
    if (Button* button = GetNode()->GetComponentInChildren<Button>(true))
        button->onClick.Add([this] { OnLevelUpClicked(); });
}

const Way* PlaygroundBuildingItem::GetRandomWay() const {
    if (ways.empty()) return nullptr;
    return &ways[static_cast<size_t>(Random::Range(0, static_cast<int>(ways.size())))];
}

namespace {
// A copy of the effect under `parent`, its particles scaled to the park.
Node* PlaceEffect(const std::shared_ptr<const Template>& effect, Node* parent) {
    GameManager* gm = GameManager::Instance();
    Node* node = Instantiate(effect, parent);
    // The park may be zoomed: the particles grow with it.
    float parkScale = 1.0f;
    if (gm && gm->PlaygroundCtrl()) parkScale = gm->PlaygroundCtrl()->GetNode()->LocalScale().x;
    std::vector<ParticleSystem*> systems;
    node->GetComponentsInChildren(systems, true);
    for (ParticleSystem* p : systems)
        p->GetNode()->SetLocalScale(glm::vec3(2.0f * parkScale));
    return node;
}
}  // namespace

void PlaygroundBuildingItem::PlayEffect(const std::string& name) {
    GameManager* gm = GameManager::Instance();
    auto effect = gm ? gm->GetEffect(EffectID::Build, name) : nullptr;
    if (!effect) {
        Log::Warning("not found build effect:{}", name);
        return;
    }
    PlaceEffect(effect, GetNode())->SetAsFirstSibling();
}

void PlaygroundBuildingItem::PlayLevelUpEffect() {
    GameManager* gm = GameManager::Instance();
    if (auto effect = gm ? gm->GetEffect(EffectID::LevelUp, "") : nullptr) {
        Node* node = PlaceEffect(effect, GetNode());
        node->SetLocalPosition(glm::vec3(0.0f, 4.0f, 0.0f));
        node->SetAsFirstSibling();
    }
}

void PlaygroundBuildingItem::RefreshBuilding(int level, const ParkBuildingInfo* row,
                                             const std::shared_ptr<const Template>& model) {
    buildingLevel = level;
    info = row ? std::optional<ParkBuildingInfo>(*row) : std::nullopt;
    if (level == 0) return;  // the unbuilt site stays
    if (Canvas* panel = GetNode()->GetComponentInChildren<Canvas>(true); panel && panel->GetNode()->Name() == "PricePanel")
        panel->GetNode()->SetActive(level < 5);
    // Only the model this item put there goes: the children in front of it (the
    // build effect, the panel, the button) stay whatever their number.
    if (Node* old = model_.Get()) Engine::Current().Destroy(old);
    model_.Reset();
    if (Node* site = GetNode()->FindChild("Site")) site->SetActive(false);
    if (model) {
        Node* built = Instantiate(model, GetNode());
        built->SetAsLastSibling();
        model_ = built;
    }
}

void PlaygroundBuildingItem::RefreshPrice(bool foodStyle) {
    if (!info) return;
    GameManager* gm = GameManager::Instance();
    const int gold = gm ? gm->TotalGold() : 0;
    const int bricks = gm ? gm->TotalBrick() : 0;
    Node* root = GetNode();
    if (Text* t = FindNamed<Text>(root, "GoldPrice")) {
        t->SetText(std::to_string(info->goldCost));
        t->SetColor(gold < info->goldCost ? kShort : kAffordable);
    }
    if (Text* t = FindNamed<Text>(root, "BrickPrice")) {
        t->SetText(std::to_string(info->brickCost));
        t->SetColor(bricks < info->brickCost ? kShort : kAffordable);
    }
    // Fun buildings: the image named after the brick price; food buildings: the
    // object "BrickPriceBg".
    Node* deco = nullptr;
    if (foodStyle) {
        deco = FindNodeNamed(root, "BrickPriceBg");
    } else if (Image* image = FindNamed<Image>(root, "BrickPrice")) {
        deco = image->GetNode();
    }
    if (deco) deco->SetActive(info->brickCost > 0);
}
