/*
 * Keeps a tree of named nodes, each owned by its parent or, for a root, by its scene. Activity
 * flows down the tree: a node is active when its own flag and its parent's state are both on, and
 * a change calls the components' hooks and tells the engine. Transforms are stored relative to the
 * parent; setters mark the world matrices of the subtree stale, and the next read rebuilds them.
 * SetParent joins the two: it moves ownership, can keep the world pose, then works out activity
 * again.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {

namespace {
constexpr float kRad = 3.14159265358979323846f / 180.0f;

// Brings an angle into the range from 0 up to 360: -90 becomes 270 and 725 becomes 5. A result
// within 1e-4 of 360 snaps to 0, so rounding noise around zero does not read as nearly a full
// turn.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& d) {
    // Applied z, then x, then y: q = qy * qx * qz.
    glm::quat qx = glm::angleAxis(d.x * kRad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(d.y * kRad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(d.z * kRad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // For R = Ry * Rx * Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
    // m10 = cos x sin z, m11 = cos x cos z (row, column).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine just past 1, where asin would return NaN.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {  // looking straight up or down: fold z into y
        // Within about a quarter of a degree of vertical, y and z turn about nearly the same axis,
        // so only their combination can be recovered: (90, 30, 10) comes back as (90, 20, 0).
        z = 0.0f;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {Wrap360(x / kRad), Wrap360(y / kRad), Wrap360(z / kRad)};
}

Node* Node::Create(std::string name, Node* parent) {
    Engine& engine = Engine::Current();
    std::unique_ptr<Node> owned(new Node());
    Node* n = owned.get();
    n->name_ = std::move(name);
    engine.CountNodeCreated();
    if (parent) {
        n->parent_ = parent;
        n->scene_ = parent->scene_;
        parent->children_.push_back(std::move(owned));
        n->UpdateActiveInHierarchy(parent->activeInHierarchy_);
    } else {
        Scene* scene = engine.Scenes().CreationTarget();
        if (!scene) scene = &engine.Scenes().PersistentScene();
        n->scene_ = scene;
        scene->AddRoot(std::move(owned));
        n->UpdateActiveInHierarchy(scene->IsLive());
    }
    return n;
}

Node* Node::CreateInScene(Scene& scene, std::string name) {
    Engine::Current().CountNodeCreated();
    std::unique_ptr<Node> owned(new Node());
    Node* n = owned.get();
    n->name_ = std::move(name);
    n->scene_ = &scene;
    scene.AddRoot(std::move(owned));
    n->UpdateActiveInHierarchy(scene.IsLive());
    return n;
}

Node::~Node() {
    // Children and components go with their node; lifecycle calls were made by
    // Engine::DestroyImmediate before this point.
    components_.clear();
    children_.clear();
}

bool Node::SetLayerByName(std::string_view name) {
    int i = Engine::Current().Layers().IndexOf(name);
    if (i < 0) return false;
    layer_ = i;
    return true;
}

std::string Node::LayerName() const {
    return Engine::Current().Layers().NameOf(layer_);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->IsLive());
    UpdateActiveInHierarchy(parentActive);
}

// Applies the parent's state to this node and, only on a change, to its own components and then
// its children. The new state is stored before any hook runs, so hooks read the new value and a
// nested call that reaches the same result returns at once.
void Node::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& engine = Engine::Current();
    if (now) {
        // Index loops: Awake and OnEnable may add components or children.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            // A component already waiting for destruction is not enabled again, but one that has
            // never awoken still gets its Awake.
            if (c->IsDestroyPending() && c->awoken_) continue;
            // Each flag is set before its hook. A component added from within a hook is woken by
            // Attach, and when this loop reaches it the flags keep Awake and OnEnable from running
            // twice.
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && activeInHierarchy_ && !c->activeAndEnabled_) {
                c->activeAndEnabled_ = true;
                c->OnEnable();
                engine.OnComponentActivated(c);
            }
        }
        for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i)
            children_[i]->UpdateActiveInHierarchy(true);
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->activeAndEnabled_) {
                c->activeAndEnabled_ = false;
                c->OnDisable();
                engine.OnComponentDeactivated(c);
            }
            // Stands outside the check above, so the coroutines of disabled components stop too.
            c->StopAllCoroutines();
        }
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->UpdateActiveInHierarchy(false);
    }
}

// On an inactive node the component is only stored, and its Awake waits for the first activation.
// The sequence number is taken now, so creation order follows attachment, not waking.
void Node::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    raw->creationSeq_ = Engine::Current().NextCreationSeq();
    components_.push_back(std::move(c));
    if (!activeInHierarchy_) return;
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && activeInHierarchy_ && !raw->activeAndEnabled_) {
        raw->activeAndEnabled_ = true;
        raw->OnEnable();
        Engine::Current().OnComponentActivated(raw);
    }
}

void Node::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_)
        ch->SetSceneRecursive(s);
}

// Hands ownership to the caller, who must store it again or the node is deleted with it. scene_
// keeps its old value.
std::unique_ptr<Node> Node::DetachFromParent() {
    if (parent_) {
        auto& v = parent_->children_;
        auto it = std::find_if(v.begin(), v.end(), [this](auto& p) { return p.get() == this; });
        std::unique_ptr<Node> self = std::move(*it);
        v.erase(it);
        parent_ = nullptr;
        return self;
    }
    if (scene_) return scene_->RemoveRoot(this);
    return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot make '{}' a child of its own descendant '{}'", name_, parent->name_);
        return;
    }
    // The world pose must be read while the old parent is still linked.
    glm::vec3 wp = Position();
    glm::quat wr = Rotation();
    glm::vec3 ws = LossyScale();
    Scene* targetScene = parent ? parent->scene_ : scene_;
    std::unique_ptr<Node> self = DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        targetScene->AddRoot(std::move(self));
    }
    if (targetScene != scene_) SetSceneRecursive(targetScene);
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * wr);
            // Divides axis by axis: a world scale of 6 under a parent scale of 2 gives a local 3.
            // Where the parent's scale is 0 no local value can match, and the world value is
            // stored instead.
            glm::vec3 ps = parent->LossyScale();
            localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                    ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkWorldDirty();
    // Comes last so that hooks fired by the move see the new parent, scene and transform.
    bool parentActive = parent ? parent->activeInHierarchy_ : (scene_ && scene_->IsLive());
    UpdateActiveInHierarchy(parentActive);
}

int Node::SiblingIndex() const {
    if (parent_) {
        auto& v = parent_->children_;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].get() == this) return static_cast<int>(i);
        return -1;
    }
    return scene_ ? scene_->RootIndex(this) : -1;
}

// The index counts after the node is taken out: in A, B, C, D, moving A to 2 gives B, C, A, D. An
// index out of range goes to the nearest end.
void Node::SetSiblingIndex(int index) {
    auto& v = parent_ ? parent_->children_ : scene_->roots_;
    int cur = SiblingIndex();
    if (cur < 0) return;
    index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    if (index == cur) return;
    std::unique_ptr<Node> self = std::move(v[cur]);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + index, std::move(self));
}

Node* Node::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Walks down one level per name and ignores empty parts, so "a//b/" equals "a/b" and an empty path
// yields this node. It takes the first child of each name and does not go back: if that child
// lacks the next part, a later sibling of the same name is not tried.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) cur = cur->FindChild(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(cur);
}

// Searches a child's whole subtree before its next sibling, so a deep match can win over a nearer
// one.
Node* Node::FindDeep(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* n = c->FindDeep(name)) return n;
    }
    return nullptr;
}

std::string Node::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

// --- transform --------------------------------------------------------------

void Node::MarkWorldDirty() {
    // Rebuilding a child also rebuilds its ancestors, so below a stale node everything is stale,
    // and the walk can skip branches already marked. The version counts only changes from fresh to
    // stale: three moves with no read of the matrix between them add one.
    if (!worldDirty_) {
        worldDirty_ = true;
        ++transformVersion_;
    }
    for (auto& c : children_)
        if (!c->worldDirty_) c->MarkWorldDirty();
}

uint32_t Node::TransformVersion() const {
    return transformVersion_;
}

// Scale is applied first, then rotation, then translation. Asking the parent for its matrix
// rebuilds any stale ancestors on the way.
void Node::ComputeWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldDirty_ = false;
}

const glm::mat4& Node::LocalToWorld() const {
    if (worldDirty_) ComputeWorld();
    return world_;
}

glm::mat4 Node::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

void Node::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkWorldDirty();
}
void Node::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkWorldDirty();
}
void Node::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkWorldDirty();
}
glm::vec3 Node::LocalEulerAngles() const {
    return EulerFromQuat(localRotation_);
}
void Node::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(QuatFromEuler(d));
}

glm::vec3 Node::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

// Multiplies the stored rotations up the chain instead of reading the world matrix, where scale is
// mixed in.
glm::quat Node::Rotation() const {
    glm::quat q = localRotation_;
    for (const Node* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return glm::normalize(q);
}

// An axis-by-axis product that ignores the rotations in between, so below an unevenly scaled
// parent a rotated node gets only an approximation.
glm::vec3 Node::LossyScale() const {
    glm::vec3 s = localScale_;
    for (const Node* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void Node::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkWorldDirty();
}

void Node::SetRotation(const glm::quat& q) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : glm::normalize(q);
    MarkWorldDirty();
}

glm::vec3 Node::EulerAngles() const {
    return EulerFromQuat(Rotation());
}
void Node::SetEulerAngles(const glm::vec3& d) {
    SetRotation(QuatFromEuler(d));
}

void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Node::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Node::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Node::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Node::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1));
}
glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1));
}
glm::vec3 Node::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Node::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

void Node::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 f = target - Position();
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(up, f);
    // Looking straight up with up at +Y, this gives right = -X and, below, up = +Z. The next
    // fallback covers, for example, an up vector and a direction that both lie along Z.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // up parallel to forward
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: right, up, forward
    SetRotation(glm::quat_cast(basis));
}

void Node::Translate(const glm::vec3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

// Multiplying on the left turns the node about the world axes; multiplying on the right turns it
// about its own.
void Node::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat r = QuatFromEuler(eulerDegrees);
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

}  // namespace engine
