/*
 * Loads the role models once and keeps at most one of them as the current role. SwitchRole retires
 * the old node, then places the copy and remembers it for CurRole.
 */
#include "growth/RoleController.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"

using namespace engine;

RoleController& RoleController::Instance() {
    return Engine::Current().Singleton<RoleController>();
}

RoleController::RoleController() {
    roleList_ = Resources::Instance().LoadAll<Template>("Role");
}

std::shared_ptr<const Template> RoleController::GetRoleModel(int index) const {
    if (index < 0 || index >= static_cast<int>(roleList_.size())) return nullptr;
    return roleList_[static_cast<size_t>(index)];
}

Node* RoleController::SwitchRole(int targetID, const Node* anchor) {
    if (Node* old = curRole_.Get()) {
        // Out of every lookup at once (the destroy itself waits for the frame's end).
        old->SetActive(false);
        old->SetTag("Untagged");
        Engine::Current().Destroy(old);
    }
    // Cleared before the model lookup, so an unknown id leaves no current role: the old one is
    // already gone by then.
    curRole_ = nullptr;
    auto model = GetRoleModel(targetID);
    if (!model) {
        Log::Info("Can not load reousce:{}", targetID);
        return nullptr;
    }
    // The anchor may belong to the old role, since that node lives until the frame's end. Without
    // an anchor the copy gets no parent.
    const glm::vec3 pos = anchor ? anchor->Position() : playgroundStartPos;
    const glm::quat rot = anchor ? anchor->Rotation() : glm::quat(glm::radians(playgroundStartAng));
    Node* role = Instantiate(model, pos, rot, anchor ? anchor->Parent() : nullptr);
    curRole_ = role;
    return role;
}
