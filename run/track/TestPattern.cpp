/*
 * Keeps one slot per engine context for the live component. Awake fills it only while it is empty,
 * and OnDestroy clears it only for its holder, so destroying a duplicate changes nothing.
 */
#include "run/track/TestPattern.h"

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

using namespace engine;

namespace {
struct TestPatternSlot {
    Ref<TestPattern> instance;
};
}  // namespace

TestPattern* TestPattern::Instance() {
    return Engine::Current().Singleton<TestPatternSlot>().instance.Get();
}

void TestPattern::Awake() {
    auto& slot = Engine::Current().Singleton<TestPatternSlot>();
    if (!slot.instance) slot.instance = this;
}

void TestPattern::OnDestroy() {
    auto& slot = Engine::Current().Singleton<TestPatternSlot>();
    if (slot.instance.Get() == this) slot.instance.Reset();
}
