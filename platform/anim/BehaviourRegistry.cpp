/*
 * Keeps the map from registered names to factory functions and makes state behaviours from it.
 * Create looks up the description's type and calls its factory, which sets the fields and sends
 * each one it could not set to ReportField.
 */
#include "platform/anim/BehaviourRegistry.h"

#include <map>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Built on first use, so registering works even during static initialization. std::less<> allows
// lookups by string_view without making a std::string.
std::map<std::string, BehaviourRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, BehaviourRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void BehaviourRegistry::Add(std::string name, Factory factory) {
    Factories()[std::move(name)] = factory;
}

bool BehaviourRegistry::IsRegistered(std::string_view name) {
    return Factories().find(name) != Factories().end();
}

void BehaviourRegistry::Unregister(std::string_view name) {
    if (auto it = Factories().find(name); it != Factories().end()) Factories().erase(it);
}

std::unique_ptr<StateMachineBehaviour> BehaviourRegistry::Create(const BehaviourDesc& desc,
                                                                 std::string_view where) {
    auto it = Factories().find(desc.type);
    if (it == Factories().end()) {
        Log::Warning("state behaviour '{}' of {} is not registered; it is left out", desc.type, where);
        return nullptr;
    }
    return it->second(desc, where);
}

void BehaviourRegistry::ReportField(const BehaviourDesc& desc, const BehaviourField& field,
                                    std::string_view where, bool known) {
    // `known` separates a field that exists but refused the value from a name the type does not
    // declare.
    if (known)
        Log::Warning("state behaviour '{}' of {}: field '{}' cannot take that value; it keeps its default",
                     desc.type, where, field.name);
    else
        Log::Warning("state behaviour '{}' of {} has no field '{}'", desc.type, where, field.name);
}

}  // namespace engine
