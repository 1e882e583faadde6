#include "run/items/SkyItem.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/data/Instantiate.h"

using namespace engine;

SkyItem* SkyItem::instance = nullptr;

namespace {
enum class Side { Left, Middle, Right };

float SideX(Side s) {
    return s == Side::Left ? -SkyItem::kSideX : s == Side::Right ? SkyItem::kSideX : 0.0f;
}

// Random::Range excludes its maximum.
int DrawRun() { return Random::Range(SkyItem::kRunMin, SkyItem::kRunMax + 1); }
}  // namespace

void SkyItem::Start() { instance = this; }

void SkyItem::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SkyItem::ClearAll() {
    Node* self = GetNode();
    // Immediately, so that a trail laid in the same frame does not count the old coins.
    while (self->ChildCount() > 0)
        Engine::Current().DestroyImmediate(self->Child(self->ChildCount() - 1));
}

void SkyItem::MakeCoin(float x, float z, const char* name, int index) {
    Node* c = Instantiate(coin.Get(), GetNode());
    if (!c) return;
    c->SetName(std::string(name) + std::to_string(index));
    c->SetLocalPosition({x, 0.0f, z});
}

void SkyItem::MakeItem(float speed, float time, float zDistance) {
    ClearAll();
    Node* self = GetNode();
    glm::vec3 p = self->LocalPosition();
    p.z = zDistance;
    self->SetLocalPosition(p);

    const float distance = speed * time;
    const int count = distance > 0.0f ? static_cast<int>(std::floor(distance)) : 0;
    if (count == 0 || !coin.Get()) return;
    int run = DrawRun();
    Side side = Side::Middle;
    for (int i = 0; i < count;) {
        MakeCoin(SideX(side), static_cast<float>(i), "coin", i);
        if (--run > 0) {
            ++i;
            continue;
        }
        // A side change always passes through the middle: the extra coin sits
        // halfway between the middle and the side being left or entered.
        Side next = side;
        float half = 0.0f;
        if (side == Side::Middle) {
            next = Random::Value() < 0.5f ? Side::Left : Side::Right;
            half = next == Side::Left ? -kStepX : kStepX;
        } else {
            half = side == Side::Left ? -kStepX : kStepX;
            next = Side::Middle;
        }
        MakeCoin(half, static_cast<float>(i + 1), "extra", i);
        side = next;
        run = DrawRun();
        i += 2;
    }
}
