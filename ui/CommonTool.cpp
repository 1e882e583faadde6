/*
 * Searches node trees by name, rebinds bone lists to another skeleton by matching names, and turns
 * a direction into an angle. The subtree searches hand a lambda to Visit, whose return value
 * decides only whether that node's children are entered, so siblings are still visited after a
 * hit. Results are plain pointers into the tree and are usable only while those nodes exist.
 */
#include "ui/CommonTool.h"

#include <cmath>
#include <numbers>

#include "platform/core/Log.h"

using engine::Log;
using engine::Node;

void CommonTool::LogNotFound(std::string_view name) {
    Log::Info("Can not find :{}", name);
}

Node* CommonTool::GetNodeByName(Node* root, std::string_view name) {
    Node* found = nullptr;
    Visit(root, [&](Node* n) {
        // The !found test keeps the first match, because later siblings still reach this lambda.
        if (!found && n->Name() == name) found = n;
        return !found;
    });
    if (!found) LogNotFound(name);
    return found;
}

Node* CommonTool::GetNodeContainsName(Node* root, std::string_view name) {
    Node* found = nullptr;
    Visit(root, [&](Node* n) {
        if (!found && n->Name().find(name) != std::string::npos) found = n;
        return !found;
    });
    if (!found) LogNotFound(name);
    return found;
}

std::vector<Node*> CommonTool::GetNodesContainName(Node* root, std::string_view name) {
    std::vector<Node*> out;
    Visit(root, [&](Node* n) {
        if (n->Name().find(name) != std::string::npos) out.push_back(n);
        return true;
    });
    if (out.empty()) LogNotFound(name);
    return out;
}

Node* CommonTool::GetParentByName(Node* child, std::string_view name) {
    // A null child returns without the log line, unlike a failed search.
    if (!child) return nullptr;
    for (Node* n = child->Parent(); n; n = n->Parent())
        if (n->Name() == name) return n;
    LogNotFound(name);
    return nullptr;
}

CommonTool::NodeDict CommonTool::InitNodeDict(Node* root) {
    NodeDict dict;
    Visit(root, [&](Node* n) {
        auto [it, inserted] = dict.emplace(n->Name(), n);
        if (!inserted && n->Name().find("Question") == std::string::npos)
            Log::Debug("duplicate element name: {}", n->Name());
        return true;
    });
    return dict;
}

void CommonTool::ApplyBones(std::vector<engine::Ref<Node>>& bones, Node* rootBone) {
    if (!rootBone) return;
    ApplyBones(bones, CollectBones(rootBone));
}

CommonTool::BoneMap CommonTool::CollectBones(Node* rootBone) {
    BoneMap skeleton;
    Visit(rootBone, [&](Node* n) {
        // Returning false skips the whole branch below an inactive node.
        if (!n->ActiveInHierarchy()) return false;
        if (!skeleton.emplace(n->Name(), n).second) Log::Info("bone exist{}", n->Name());
        return true;
    });
    return skeleton;
}

void CommonTool::ApplyBones(std::vector<engine::Ref<Node>>& bones, const BoneMap& skeleton) {
    for (auto& bone : bones) {
        if (!bone) continue;
        // A bone without a namesake keeps its old node, and the list's order and length never
        // change.
        if (auto it = skeleton.find(bone->Name()); it != skeleton.end()) bone = it->second;
    }
}

float CommonTool::GetAngle(float dx, float dy) {
    const float len = std::sqrt(dx * dx + dy * dy);
    // Avoids dividing by zero; -1 lies outside the normal range, so callers can tell it apart.
    if (len == 0.0f) return -1.0f;
    // Absolute dy folds theta into 0 to 90, and the signs then pick the quadrant: (-1, -1) gives
    // 45, then 180 + 45 = 225.
    const float theta = std::asin(std::fabs(dy) / len) * 180.0f / std::numbers::pi_v<float>;
    if (dx > 0 && dy >= 0) return theta;            // quadrant I and +x
    if (dx <= 0 && dy > 0) return 180 - theta;      // quadrant II and +y
    if (dx < 0 && dy <= 0) return 180 + theta;      // quadrant III and -x
    return dy < 0 && dx >= 0 ? 360 - theta : 0.0f;  // quadrant IV and -y
}
