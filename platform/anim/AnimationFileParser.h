#pragma once
// AnimationFileParser: reads controller and clip files (JSON; the format is in
// platform/anim/FORMAT.md) into AnimatorController and AnimationClip. It checks
// everything it reads, so that a bad file is refused with the place and the
// reason ("layers[0].stateMachine.states[2].transitions[0]: unknown parameter
// 'Speed'") instead of failing later at run time. It never throws.
//
// The JSON library is included by its .cpp only; everything else in the engine
// goes through AnimatorController::LoadFromText / AnimationClip::LoadFromText.
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace engine {

class AnimationFileParser {
  public:
    // Null with `error` set on failure.
    static std::shared_ptr<AnimatorController> ParseController(std::string_view text, std::string_view name,
                                                               const AnimatorController::ClipResolver& clips,
                                                               std::string& error);
    static std::shared_ptr<AnimationClip> ParseClip(std::string_view text, std::string_view name,
                                                    std::string& error);
};

}  // namespace engine
