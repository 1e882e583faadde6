#pragma once
// WardrobeShowcase: a look at the growth content in one scene ("Wardrobe"):
// with `showPets` false every role stands in a row per role, dressed in each suit
// and in a mix of single parts; with it true the twelve pets stand in two rows,
// the first row idle, the second following a moving stand. Developers and the
// screenshot runs open it with --scene; the game never does.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace engine {
class Node;
}

class WardrobeShowcase : public engine::Component {
    RUNNER_FIELDS(showPets, spacing);

  public:
    const char* TypeName() const override { return "WardrobeShowcase"; }
    bool showPets = false;
    float spacing = 1.1f;

    // The outfits of a row: each a list of equipment ids (one per part type).
    static std::vector<std::vector<int>> Outfits();

    void Start() override;
    void Update() override;

  private:
    std::vector<engine::Node*> movers_;
    float clock_ = 0.0f;
};
