/*
 * Joins id name and suffix into one string that serves as both cache key and resource path, and
 * asks Resources only when the cache has no entry.
 */
#include "core/EffectController.h"

#include "platform/core/Engine.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"

using namespace engine;

const char* EffectIDName(EffectID id) {
    switch (id) {
        case EffectID::Click:
            return "Click";
        case EffectID::Build:
            return "Build";
        case EffectID::LevelUp:
            return "LevelUp";
    }
    return "";
}

EffectController& EffectController::Instance() {
    return Engine::Current().Singleton<EffectController>();
}

std::shared_ptr<const Template> EffectController::GetEffectResource(EffectID id, std::string_view index) {
    std::string key = EffectIDName(id);
    key += index;
    // Tests for the entry, not the pointer: a stored null is returned as it is, without another
    // load.
    if (auto it = effectResourceDict.find(key); it != effectResourceDict.end()) return it->second;
    auto effect = Resources::Instance().LoadTemplate("Effect/" + key);
    effectResourceDict.emplace(key, effect);
    return effect;
}
