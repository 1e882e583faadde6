#pragma once
// ListShowcase: the list showcase scene's driver. Once the interface root
// exists it opens the showcase layout ("Showcase/ListShowcase") over it and
// binds its recycling list to `rows` items (developer option --scene
// ListShowcase; scenario scripts scroll it with drag steps).
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflect.h"

class ListShowcase : public engine::Component {
    RUNNER_FIELDS(rows);

  public:
    const char* TypeName() const override { return "ListShowcase"; }
    int rows = 200;

  protected:
    void Start() override;

  private:
    engine::Routine Open();
};
