#pragma once
// AnimationSettings: the animation state of one engine context — how a controller
// path becomes a controller, and whether animators pose their bones at all. Owned
// by the Engine (Current() makes it on first use).
//
// The resource loader installs `controllerLoader` so that animators whose
// controller is given by path ("Anim/Player") get it through the game's asset
// lookup and cache. Without one, the path is read as a file, once per path.
//
// `samplePoses` off skips clip sampling and bone writes in every animator of the
// context, for runs where nothing is drawn (headless bots, the server). The state
// machines, their times, transitions, behaviours and clip events run the same
// either way, so game logic does not depend on it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/anim/AnimatorController.h"

namespace engine {

class AnimationSettings {
  public:
    using ControllerLoader = std::function<std::shared_ptr<const AnimatorController>(std::string_view path)>;

    static AnimationSettings& Current();

    ControllerLoader controllerLoader;
    bool samplePoses = true;

    // Through controllerLoader, else from the file (kept for the next request).
    // Null when it cannot be had; the loader has logged why.
    std::shared_ptr<const AnimatorController> LoadController(std::string_view path);

  private:
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> fileCache_;
};

}  // namespace engine
