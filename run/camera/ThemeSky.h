#pragma once
// ThemeSky: gives the run camera the sky of the track's current theme — a
// gradient from the horizon colour (also the scene's fog colour, so that the far
// end of the track melts into the sky) up to the top colour. It sits on the run
// scene's main camera and follows the theme as the track switches it. Colours
// per theme, in the order of the themes' ids, come from the scene file.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class ThemeSky : public engine::Component {
    RUNNER_FIELDS(horizonColors, topColors);

  public:
    const char* TypeName() const override { return "ThemeSky"; }

    std::vector<glm::vec4> horizonColors;
    std::vector<glm::vec4> topColors;

    void Start() override;
    void LateUpdate() override;

    // The theme whose sky is shown (-1 before the first).
    int ShownTheme() const { return shown_; }

  private:
    void Show(int theme);
    int shown_ = -1;
};
