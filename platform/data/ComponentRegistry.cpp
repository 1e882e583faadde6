/*
 * Stores the registered component types and finds them by file name or by C++ type. Add takes
 * ownership of each entry and indexes it in both maps, which the Find overloads then read; a
 * missing entry gives null.
 */
#include "platform/data/ComponentRegistry.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    return Engine::Current().Singleton<ComponentRegistry>();
}

void ComponentRegistry::Add(Type type) {
    if (type.name.empty()) {
        Log::Error("a component type was registered without a name");
        return;
    }
    if (byName_.count(type.name)) {
        Log::Error("component type '{}' is registered twice; the first registration stays", type.name);
        return;
    }
    // Each entry has its own heap allocation because byName_ is keyed by a view into the entry's
    // name and both maps hold its address; neither may move when types_ grows.
    auto owned = std::make_unique<Type>(std::move(type));
    const Type* t = owned.get();
    types_.push_back(std::move(owned));
    byName_.emplace(t->name, t);
    // A second name for the same class reads as an alias; writing uses the first.
    byType_.emplace(t->type, t);
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::string ComponentRegistry::KnownNames() const {
    std::vector<std::string_view> names;
    names.reserve(types_.size());
    for (const auto& t : types_)
        names.push_back(t->name);
    // types_ is in registration order, so the names are sorted to keep messages the same whatever
    // that order was.
    std::sort(names.begin(), names.end());
    std::string out;
    for (auto n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out.empty() ? "none" : out;
}

}  // namespace engine
