#pragma once
// DragRotationPet: turns the pet on show by swiping. While enabled it listens to
// the gesture recognizer's swipe updates and turns `target` about the world's
// vertical axis by -dx degrees, dx being the finger's horizontal movement in
// pixels since the last update (positive to the right). The grow-up frame puts
// it on its pet area and points it at the centred pet.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class Node;
struct Gesture;
}  // namespace engine

class DragRotationPet : public engine::Component {
  public:
    const char* TypeName() const override { return "DragRotationPet"; }

    engine::Ref<engine::Node> target;

    // One swipe update (the recognizer calls it while this is enabled).
    void OnSwipeUpdate(const engine::Gesture& g);

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventToken token_ = 0;
};
