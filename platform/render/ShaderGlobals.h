#pragma once
// ShaderGlobals: shader parameters shared by every material, set by name — the
// world bend "_QOffset" is the one the built-in track shader reads. Owned by the
// renderer; game code sets values any time, the renderer reads them per view.
// A short flat list: there are a handful of globals and lookups are by short
// names, so a linear search beats hashing and never allocates after the first set.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class ShaderGlobals {
  public:
    void SetVector(std::string_view name, const glm::vec4& value);
    // Unset names read as zero, as unset shader globals do.
    glm::vec4 GetVector(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool Has(std::string_view name) const;
    void Clear();

  private:
    struct Entry {
        std::string name;
        glm::vec4 value;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
