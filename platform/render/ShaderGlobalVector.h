#pragma once
// ShaderGlobalVector: sets one global shader vector (by default "_QOffset", the
// world bend the track shader reads) when it is enabled and whenever its value
// is changed through SetValue — for scenes that want a fixed bend without code.
// The game's own code sets the bend every frame instead. Owned by its node.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace engine {

class ShaderGlobalVector : public Component {
    RUNNER_FIELDS(name_, value_);

  public:
    const char* TypeName() const override { return "ShaderGlobalVector"; }

    const std::string& Name() const { return name_; }
    const glm::vec4& Value() const { return value_; }
    void SetValue(const glm::vec4& value);

    void OnEnable() override;

  private:
    std::string name_ = "_QOffset";
    glm::vec4 value_{0.0f};
};

}  // namespace engine
