#pragma once
// TestPattern: a developer component that pins the item pattern every new floor
// gets. While its `index` is negative (the default) the level generator draws
// patterns as usual; at 0 or more every floor gets that pattern. The first one
// started is the engine context's instance and stays it until destroyed.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class TestPattern : public engine::Component {
    RUNNER_FIELDS(index);

  public:
    // The live instance, or null.
    static TestPattern* Instance();
    const char* TypeName() const override { return "TestPattern"; }
    void Awake() override;
    void OnDestroy() override;

    int index = -1;
};
