#pragma once
// CommonTool: the name lookups the interface code leans on (frames and entries
// address their elements by exact object name), the element index of a frame
// or list entry, moving a separately made skinned mesh onto a character's
// skeleton, and the swipe-angle function. Stateless; every lookup searches the
// whole subtree in hierarchy order (depth first, the root itself and inactive
// nodes included) and logs "Can not find :" with the name when it finds nothing.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"

class CommonTool {
  public:
    using NodeDict = std::unordered_map<std::string, engine::Node*>;

    static engine::Node* GetNodeByName(engine::Node* root, std::string_view name);
    static engine::Node* GetNodeContainsName(engine::Node* root, std::string_view name);
    static std::vector<engine::Node*> GetNodesContainName(engine::Node* root, std::string_view name);
    // The nearest ancestor named `name` (the child itself excluded), or null.
    static engine::Node* GetParentByName(engine::Node* child, std::string_view name);

    template <class T>
    static T* GetComponentByName(engine::Node* root, std::string_view name);
    template <class T>
    static T* GetComponentContainsName(engine::Node* root, std::string_view name);
    template <class T>
    static std::vector<T*> GetComponentsContainName(engine::Node* root, std::string_view name);

    // Every node of the subtree under its name; the first of a repeated name
    // keeps it and the later ones are logged, unless their name contains "Question".
    static NodeDict InitNodeDict(engine::Node* root);

    // Points a skinned mesh's bone list at the skeleton under `rootBone`: every
    // non-empty entry is replaced by the active node of the same name there, when
    // there is one. Nothing happens without a root bone.
    static void ApplyBones(std::vector<engine::Ref<engine::Node>>& bones, engine::Node* rootBone);
    // The same in two steps, so that several meshes put on one skeleton collect
    // its bones once: the active nodes under `rootBone` by name (a repeated name
    // logs "bone exist" and keeps the first), then the rebinding.
    using BoneMap = std::unordered_map<std::string, engine::Node*>;
    static BoneMap CollectBones(engine::Node* rootBone);
    static void ApplyBones(std::vector<engine::Ref<engine::Node>>& bones, const BoneMap& skeleton);
    // The same for any skinned renderer that exposes its bone list as Bones()/SetBones().
    template <class R>
    static void ApplyBones(R* renderer, engine::Node* rootBone) {
        if (!renderer || !rootBone) return;
        auto bones = renderer->Bones();
        ApplyBones(bones, rootBone);
        renderer->SetBones(std::move(bones));
    }
    template <class R>
    static void ApplyBones(R* renderer, const BoneMap& skeleton) {
        if (!renderer) return;
        auto bones = renderer->Bones();
        ApplyBones(bones, skeleton);
        renderer->SetBones(std::move(bones));
    }

    // Degrees in [0, 360) counter-clockwise from +x; -1 for the zero vector.
    static float GetAngle(float dx, float dy);

  private:
    template <class F>
    static void Visit(engine::Node* node, F&& f) {
        if (!node) return;
        if (!f(node)) return;
        for (size_t i = 0; i < node->ChildCount(); ++i)
            Visit(node->Child(i), f);
    }
    static void LogNotFound(std::string_view name);
};

template <class T>
T* CommonTool::GetComponentByName(engine::Node* root, std::string_view name) {
    T* found = nullptr;
    Visit(root, [&](engine::Node* n) {
        if (found) return false;
        if (n->Name() == name) found = n->GetComponent<T>();
        return !found;
    });
    if (!found) LogNotFound(name);
    return found;
}

template <class T>
T* CommonTool::GetComponentContainsName(engine::Node* root, std::string_view name) {
    T* found = nullptr;
    Visit(root, [&](engine::Node* n) {
        if (found) return false;
        if (n->Name().find(name) != std::string::npos) found = n->GetComponent<T>();
        return !found;
    });
    if (!found) LogNotFound(name);
    return found;
}

template <class T>
std::vector<T*> CommonTool::GetComponentsContainName(engine::Node* root, std::string_view name) {
    std::vector<T*> out;
    Visit(root, [&](engine::Node* n) {
        if (n->Name().find(name) != std::string::npos)
            if (T* c = n->GetComponent<T>()) out.push_back(c);
        return true;
    });
    if (out.empty()) LogNotFound(name);
    return out;
}
