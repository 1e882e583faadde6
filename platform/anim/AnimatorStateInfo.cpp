/*
 * Matches a name against a state snapshot by hashing it once and comparing the four stored hashes.
 */
#include "platform/anim/AnimatorStateInfo.h"

#include "platform/core/NameHash.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    if (!valid) return false;
    const int32_t h = NameHash(name);
    return h == shortNameHash || h == fullPathHash || h == layerNameHash || h == machineNameHash;
}

}  // namespace engine
