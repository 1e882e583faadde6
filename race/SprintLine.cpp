/*
 * Keeps one speed-line effect per engine context in a slot that Start fills and OnDestroy empties.
 * The static calls reach the effect through that slot, and Update animates its layers only while
 * the effect node is active.
 */
#include "race/SprintLine.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

using namespace engine;

namespace {
// One per engine context: the race scene's.
struct SprintLineSlot {
    Ref<SprintLine> line;
};
SprintLineSlot& Slot() { return Engine::Current().Singleton<SprintLineSlot>(); }
}  // namespace

SprintLine* SprintLine::Instance() { return Slot().line.Get(); }

void SprintLine::Start() {
    Slot().line = this;
    if (Node* n = fx.Get()) n->SetActive(false);
}

void SprintLine::OnDestroy() {
    // Clears the slot only when it still holds this component, so a newer instance that has
    // already started stays registered.
    if (Slot().line.Get() == this) Slot().line = nullptr;
}

void SprintLine::Show() {
    if (SprintLine* s = Instance())
        if (Node* n = s->fx.Get()) n->SetActive(true);
}

void SprintLine::Hide() {
    if (SprintLine* s = Instance())
        if (Node* n = s->fx.Get()) n->SetActive(false);
}

bool SprintLine::IsShown() {
    SprintLine* s = Instance();
    return s && s->fx.Get() && s->fx->ActiveSelf();
}

void SprintLine::Update() {
    Node* n = fx.Get();
    if (!n || !n->ActiveSelf()) return;
    // About eight pulses a second: the rays grow a little and flicker, and the
    // two layers of rays turn against each other.
    time_ += Time::DeltaTime();
    // Runs from 0 to 1. At 1 the first layer is scaled to 1.06 and the second to 1.12, both turned
    // 3 degrees but opposite ways, with alpha 0.9; at 0 alpha is 0.55.
    const float pulse = 0.5f + 0.5f * std::sin(time_ * 50.0f);
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        Node* layer = n->Child(i);
        const float s = 1.0f + 0.06f * pulse * static_cast<float>(i + 1);
        layer->SetLocalScale({s, s, 1.0f});
        layer->SetLocalEulerAngles({0.0f, 0.0f, (i % 2 == 0 ? 1.0f : -1.0f) * 3.0f * pulse});
        if (auto* g = layer->GetComponent<Graphic>()) {
            glm::vec4 c = g->Color();
            c.a = 0.55f + 0.35f * pulse;
            g->SetColor(c);
        }
    }
}
