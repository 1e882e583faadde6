#pragma once
// RoleController: the role models (every template under "Role", the position in
// the folder's order is the role id) and the one role now in the scene. Created
// on first use (Instance, one per engine context). SwitchRole replaces the role in
// the scene by a fresh copy of another; the game manager dresses it and hands it
// to the camera and the run.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace engine {
class Node;
class Template;
}  // namespace engine

class RoleController {
  public:
    static RoleController& Instance();
    RoleController();

    const std::vector<std::shared_ptr<const engine::Template>>& GetAllRoleModels() const { return roleList_; }
    // Role model `index`, or null.
    std::shared_ptr<const engine::Template> GetRoleModel(int index) const;
    int RoleCount() const { return static_cast<int>(roleList_.size()); }

    // Destroys the current role, then places a new copy of role `targetID` at the
    // park's start (or at `anchor`'s place and turn when one is given) and
    // returns it; null (logged) when there is no such role.
    engine::Node* SwitchRole(int targetID, const engine::Node* anchor = nullptr);
    engine::Node* CurRole() const { return curRole_.Get(); }

    static constexpr glm::vec3 playgroundStartPos{-0.8f, 0.0f, -41.9f};
    static constexpr glm::vec3 playgroundStartAng{0.0f, 180.0f, 0.0f};

  private:
    std::vector<std::shared_ptr<const engine::Template>> roleList_;
    engine::Ref<engine::Node> curRole_;
};
