/*
 * Shows, moves and turns the parts of a two-look pickup without keeping any state. Callers hold
 * the parts and the positions taken by Record, and pass both back to the other functions, which
 * match them by index. A switch to double stacks the parts, then steps them outward; a switch to
 * single steps them back in.
 */
#include "run/items/DoubleLook.h"

#include <algorithm>

#include "platform/core/Node.h"

using namespace engine;

namespace {
// Only x is dropped: (0.3, 0.1, 0) becomes (0, 0.1, 0).
glm::vec3 Centre(const glm::vec3& p) {
    return glm::vec3(0.0f, p.y, p.z);
}
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    // Landing on `to` when less than a step is left prevents overshoot and keeps a zero length out
    // of the division.
    if (len <= step || len == 0.0f) return to;
    return from + d / len * step;
}
}  // namespace

void DoubleLook::Record(const std::vector<Ref<Node>>& parts, std::vector<glm::vec3>& positions) {
    positions.clear();
    // A missing part still gets an entry, so that index i means the same part in both lists.
    for (const Ref<Node>& p : parts)
        positions.push_back(p ? p->LocalPosition() : glm::vec3(0.0f));
}

void DoubleLook::ShowLooks(Node* single, const std::vector<Ref<Node>>& parts, bool showSingle,
                           bool showDouble) {
    if (single) single->SetActive(showSingle);
    for (const Ref<Node>& p : parts)
        if (Node* n = p.Get()) n->SetActive(showDouble);
}

void DoubleLook::ResetParts(const std::vector<Ref<Node>>& parts, const std::vector<glm::vec3>& positions) {
    for (size_t i = 0; i < parts.size() && i < positions.size(); ++i)
        if (Node* n = parts[i].Get()) n->SetLocalPosition(positions[i]);
}

void DoubleLook::StackParts(const std::vector<Ref<Node>>& parts, const std::vector<glm::vec3>& positions) {
    for (size_t i = 0; i < parts.size() && i < positions.size(); ++i)
        if (Node* n = parts[i].Get()) n->SetLocalPosition(Centre(positions[i]));
}

// Starts from where each part is now, so a switch reversed halfway carries on without a jump. At
// kPartSpeed a 0.02 s frame moves a part 0.012, about 0.3 over the whole switch.
void DoubleLook::StepParts(const std::vector<Ref<Node>>& parts, const std::vector<glm::vec3>& positions,
                           bool spread, float step) {
    for (size_t i = 0; i < parts.size() && i < positions.size(); ++i)
        if (Node* n = parts[i].Get())
            n->SetLocalPosition(
                MoveTowards(n->LocalPosition(), spread ? positions[i] : Centre(positions[i]), step));
}

void DoubleLook::Spin(Node* single, const std::vector<Ref<Node>>& parts, float dt) {
    const glm::vec3 turn(0.0f, kSpinSpeed * dt, 0.0f);
    // A hidden look isn't turned, so the two looks can differ in angle until Unspin.
    if (single && single->ActiveSelf()) single->Rotate(turn);
    for (const Ref<Node>& p : parts)
        if (Node* n = p.Get(); n && n->ActiveSelf()) n->Rotate(turn);
}

void DoubleLook::Unspin(Node* single, const std::vector<Ref<Node>>& parts) {
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    if (single) single->SetLocalRotation(none);
    for (const Ref<Node>& p : parts)
        if (Node* n = p.Get()) n->SetLocalRotation(none);
}
