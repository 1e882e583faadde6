#pragma once
// BuildingPattern: the root component of a building-pattern template, naming the
// theme the pattern belongs to. Used when pattern templates are put together
// (the race track's pattern builder reads it); the endless generator does not.
// Owned by its template's root node.
#include "core/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class BuildingPattern : public engine::Component {
    RUNNER_FIELDS(theme);

  public:
    const char* TypeName() const override { return "BuildingPattern"; }

    Theme theme = Theme::Candy;
};
