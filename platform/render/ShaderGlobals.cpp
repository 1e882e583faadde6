/*
 * Stores named vectors in a flat list, where setting a known name overwrites its entry, so names
 * stay unique and lookups can stop at the first match.
 */
#include "platform/render/ShaderGlobals.h"

#include <algorithm>

namespace engine {

void ShaderGlobals::SetVector(std::string_view name, const glm::vec4& value) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    if (it != entries_.end())
        it->value = value;
    else
        entries_.push_back({std::string(name), value});
}

glm::vec4 ShaderGlobals::GetVector(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return e.value;
    return glm::vec4(0.0f);
}

// A float is a vector with the value in x, as shader globals share one store.
void ShaderGlobals::SetFloat(std::string_view name, float value) {
    SetVector(name, glm::vec4(value, 0, 0, 0));
}

// An unset name gives 0, and a name set as a vector gives its x.
float ShaderGlobals::GetFloat(std::string_view name) const {
    return GetVector(name).x;
}

bool ShaderGlobals::Has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

// Afterwards Has is false for every name, and reads give zero until it is set again.
void ShaderGlobals::Clear() {
    entries_.clear();
}

}  // namespace engine
