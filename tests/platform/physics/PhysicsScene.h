#pragma once
// Small builders shared by the physics tests: colliders on fresh nodes, and a
// component that writes down every trigger enter its node hears.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using engine::Node;

// Appends "<this node> <- <other node>" for every enter.
struct EnterLog : engine::Component {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(engine::Collider* other) override {
        log->push_back(GetNode()->Name() + "<-" + other->GetNode()->Name());
    }
};

inline Node* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger,
                 Node* parent = nullptr) {
    Node* n = Node::Create(name, parent);
    n->SetPosition(pos);
    auto* c = n->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return n;
}

inline Node* Sphere(const std::string& name, glm::vec3 pos, float radius, bool trigger,
                    Node* parent = nullptr) {
    Node* n = Node::Create(name, parent);
    n->SetPosition(pos);
    auto* c = n->AddComponent<engine::SphereCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return n;
}

inline EnterLog* Listen(Node* n, std::vector<std::string>& log) {
    auto* l = n->AddComponent<EnterLog>();
    l->log = &log;
    return l;
}

inline size_t Count(const std::vector<std::string>& log, const std::string& entry) {
    size_t n = 0;
    for (auto& e : log)
        n += e == entry;
    return n;
}

}  // namespace physics_test
