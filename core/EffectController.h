#pragma once
// EffectController: the visual-effect templates by EffectID and a suffix, loaded
// from "Effect/" + the id's name + the suffix ("Effect/Build_Food1") on first use
// and kept, a missing one remembered as none. The caller makes a copy of the
// template where it wants it; the template's DestroyEffect removes the copy once
// it has played. One per engine context.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Enums.h"

namespace engine {
class Template;
}

class EffectController {
  public:
    static EffectController& Instance();

    // The template of (id, index), or null when there is none.
    std::shared_ptr<const engine::Template> GetEffectResource(EffectID id, std::string_view index);

    // Cache key (the id's name + index) -> the template, null for one not found.
    std::unordered_map<std::string, std::shared_ptr<const engine::Template>> effectResourceDict;
};

// The name of an effect id ("Build" for EffectID::Build), as its templates are named.
const char* EffectIDName(EffectID id);
