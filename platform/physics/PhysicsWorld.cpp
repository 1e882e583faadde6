#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace engine {

namespace {

// Slides per Move: a floor, a wall and the crease between them take three.
constexpr int kMaxSlides = 4;
// Moves shorter than this are not swept (far below anything visible).
constexpr float kMinMove = 1e-6f;
// A contact normal steeper than this (its up component) is ground or ceiling;
// flatter ones are sides.
constexpr float kFloorNormalY = 0.1f;

CollisionFlags Classify(const glm::vec3& normal) {
    if (normal.y > kFloorNormalY) return CollisionFlags::Below;
    if (normal.y < -kFloorNormalY) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

// What is left of `motion` once it may no longer go into any of the planes
// touched so far: along one plane if that clears the others, else along the
// crease of the last two, else nothing.
glm::vec3 Slide(const glm::vec3& motion, const glm::vec3* planes, int count) {
    const float tolerance = -1e-6f * glm::length(motion);
    auto clearOf = [&](const glm::vec3& v, int skip) {
        for (int j = 0; j < count; ++j)
            if (j != skip && glm::dot(v, planes[j]) < tolerance) return false;
        return true;
    };
    if (clearOf(motion, -1)) return motion;
    for (int i = 0; i < count; ++i) {
        const float into = glm::dot(motion, planes[i]);
        if (into >= 0.0f) continue;
        const glm::vec3 along = motion - planes[i] * into;
        if (clearOf(along, i)) return along;
    }
    if (count >= 2) {
        glm::vec3 crease = glm::cross(planes[count - 2], planes[count - 1]);
        const float len = glm::length(crease);
        if (len < 1e-6f) return glm::vec3(0.0f);
        crease /= len;
        return crease * glm::dot(crease, motion);
    }
    return glm::vec3(0.0f);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : engine_(&Engine::Current()) {
    for (auto& row : layerCollides_)
        row = 0xFFFFFFFFu;
    // Room for a busy scene, so that the steady state never grows a container.
    slots_.reserve(1024);
    freeSlots_.reserve(1024);
    moved_.reserve(1024);
    broad_.Reserve(1024);
    candidates_.reserve(1024);
    solids_.reserve(256);
    triggers_.reserve(256);
    pending_.reserve(256);
    dispatching_.reserve(256);
    engine_->AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    engine_->RemoveSystem(this);
    for (auto& s : slots_)
        if (s.collider) {
            s.collider->world_ = nullptr;
            s.collider->slot_ = -1;
        }
}

// --- settings ---------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    if (ignore) {
        layerCollides_[layerA] &= ~(1u << layerB);
        layerCollides_[layerB] &= ~(1u << layerA);
    } else {
        layerCollides_[layerA] |= 1u << layerB;
        layerCollides_[layerB] |= 1u << layerA;
    }
    // Rare: test every collider again at the next pass, which drops pairs now
    // ignored and finds pairs now allowed.
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].collider) MarkMoved(i);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (layerCollides_[layerA] & (1u << layerB)) == 0;
}

namespace {
std::pair<uint64_t, uint64_t> PairKey(const Collider* a, const Collider* b) {
    return std::minmax(a->InstanceId(), b->InstanceId());
}
}  // namespace

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    const auto key = PairKey(a, b);
    auto it = std::lower_bound(ignored_.begin(), ignored_.end(), key);
    const bool present = it != ignored_.end() && *it == key;
    if (ignore) {
        if (!present) {
            ignored_.insert(it, key);
            ++a->ignoreCount_;
            ++b->ignoreCount_;
        }
        if (a->world_ == this && b->world_ == this) RemovePair(a->slot_, b->slot_);
    } else if (present) {
        ignored_.erase(it);
        --a->ignoreCount_;
        --b->ignoreCount_;
        // A pair that overlaps now begins at the next pass.
        if (a->world_ == this) MarkMoved(a->slot_);
        if (b->world_ == this) MarkMoved(b->slot_);
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    return a && b && a != b && IsIgnoredPair(a, b);
}

bool PhysicsWorld::IsIgnoredPair(const Collider* a, const Collider* b) const {
    return std::binary_search(ignored_.begin(), ignored_.end(), PairKey(a, b));
}

void PhysicsWorld::ForgetIgnores(Collider* c) {
    // The partner's count stays raised; it only gates a lookup that now misses.
    const uint64_t id = c->InstanceId();
    std::erase_if(ignored_, [id](const auto& k) { return k.first == id || k.second == id; });
    c->ignoreCount_ = 0;
}

// --- registration -----------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (c->world_) return;
    uint32_t i;
    if (!freeSlots_.empty()) {
        i = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        i = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        slots_.back().partners.reserve(8);  // a slot is reused, and its room with it
    }
    Slot& s = slots_[i];
    s.collider = c;
    s.node = c->GetNode();
    s.seq = ++nextSeq_;
    s.synced = false;
    s.moved = false;
    s.partners.clear();
    c->world_ = this;
    c->slot_ = static_cast<int32_t>(i);
    ++liveCount_;
    Refresh(i);  // files it and lists it as moved: its overlaps begin at the next pass
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->world_ != this) return;
    const uint32_t i = static_cast<uint32_t>(c->slot_);
    Slot& s = slots_[i];
    // Its pairs end silently; a queued enter of a pair that no longer exists is skipped.
    for (uint32_t p : s.partners)
        std::erase(slots_[p].partners, i);
    s.partners.clear();
    broad_.Remove(i);
    if (s.moved) std::erase(moved_, i);
    s.collider = nullptr;
    s.node = nullptr;
    s.seq = 0;
    s.moved = false;
    s.synced = false;
    freeSlots_.push_back(i);
    c->world_ = nullptr;
    c->slot_ = -1;
    --liveCount_;
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (c->world_ == this) Refresh(static_cast<uint32_t>(c->slot_));
}

void PhysicsWorld::Refresh(uint32_t i) {
    Slot& s = slots_[i];
    Collider* c = s.collider;
    s.shape = c->ComputeWorldShape();
    // Read after the shape: computing it brings the node's world matrix up to
    // date, and only then does the next change raise the version again.
    s.version = c->GetNode()->TransformVersion();
    s.synced = true;
    s.trigger = c->IsTrigger() && !c->AsController();
    broad_.Set(i, s.shape.Bounds());
    MarkMoved(i);
}

void PhysicsWorld::MarkMoved(uint32_t i) {
    if (slots_[i].moved) return;
    slots_[i].moved = true;
    moved_.push_back(i);
}

void PhysicsWorld::SyncTransforms() {
    const uint32_t n = static_cast<uint32_t>(slots_.size());
    for (uint32_t i = 0; i < n; ++i) {
        const Slot& s = slots_[i];
        if (!s.collider) continue;
        if (s.synced && s.node->TransformVersion() == s.version) continue;
        Refresh(i);
    }
}

size_t PhysicsWorld::OverlapCount(const Collider* c) const {
    return c && c->world_ == this ? slots_[c->slot_].partners.size() : 0;
}

// --- pairs ------------------------------------------------------------------

bool PhysicsWorld::CanTouch(uint32_t a, uint32_t b) const {
    const Collider* ca = slots_[a].collider;
    const Collider* cb = slots_[b].collider;
    if ((layerCollides_[ca->Layer()] & (1u << cb->Layer())) == 0) return false;
    if (ca->ignoreCount_ > 0 && cb->ignoreCount_ > 0 && IsIgnoredPair(ca, cb)) return false;
    const Node* na = ca->GetNode();
    const Node* nb = cb->GetNode();
    return !na->IsChildOf(nb) && !nb->IsChildOf(na);  // one body: never touches itself
}

bool PhysicsWorld::HasPair(uint32_t a, uint32_t b) const {
    const auto& pa = slots_[a].partners;
    const auto& pb = slots_[b].partners;
    if (pa.size() <= pb.size()) return std::find(pa.begin(), pa.end(), b) != pa.end();
    return std::find(pb.begin(), pb.end(), a) != pb.end();
}

void PhysicsWorld::AddPair(uint32_t a, uint32_t b) {
    slots_[a].partners.push_back(b);
    slots_[b].partners.push_back(a);
}

void PhysicsWorld::RemovePair(uint32_t a, uint32_t b) {
    auto drop = [](std::vector<uint32_t>& v, uint32_t x) {
        auto it = std::find(v.begin(), v.end(), x);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    };
    drop(slots_[a].partners, b);
    drop(slots_[b].partners, a);
}

void PhysicsWorld::QueueEnter(uint32_t a, uint32_t b) {
    if (slots_[a].seq > slots_[b].seq) std::swap(a, b);
    pending_.push_back({slots_[a].seq, slots_[b].seq, a, b});
}

void PhysicsWorld::UpdatePairsOf(uint32_t i) {
    if (++markCounter_ == 0) {  // wrapped: clear the old marks
        for (auto& s : slots_)
            s.mark = 0;
        markCounter_ = 1;
    }
    const uint32_t mark = markCounter_;
    candidates_.clear();
    broad_.Query(broad_.BoxOf(i), candidates_);
    for (uint32_t c : candidates_) {
        if (c == i || (!slots_[i].trigger && !slots_[c].trigger)) continue;  // solids tell nothing
        if (!CanTouch(i, c) || !slots_[i].shape.Overlaps(slots_[c].shape)) continue;
        slots_[c].mark = mark;
        if (!HasPair(i, c)) {
            AddPair(i, c);
            QueueEnter(i, c);
        }
    }
    // Pairs not seen overlapping now have ended (swap-removal from the back is safe here).
    auto& partners = slots_[i].partners;
    for (size_t k = partners.size(); k-- > 0;)
        if (slots_[partners[k]].mark != mark) RemovePair(i, partners[k]);
}

void PhysicsWorld::RunTriggerPass() {
    SyncTransforms();
    for (size_t k = 0; k < moved_.size(); ++k) {
        const uint32_t i = moved_[k];
        slots_[i].moved = false;
        if (slots_[i].collider) UpdatePairsOf(i);
    }
    moved_.clear();
    DispatchEnters();
}

void PhysicsWorld::DispatchEnters() {
    if (inDispatch_) return;  // a callback queued more: the running loop takes them next
    inDispatch_ = true;
    while (!pending_.empty()) {
        dispatching_.swap(pending_);
        std::sort(dispatching_.begin(), dispatching_.end(), [](const Enter& a, const Enter& b) {
            return a.seqLo != b.seqLo ? a.seqLo < b.seqLo : a.seqHi < b.seqHi;
        });
        for (const Enter& e : dispatching_) {
            // Skip a pair that an earlier callback ended (a collider disabled,
            // destroyed, or ignored): the slot numbers tell a re-used slot apart.
            if (slots_[e.slotLo].seq != e.seqLo || slots_[e.slotHi].seq != e.seqHi) continue;
            if (!HasPair(e.slotLo, e.slotHi)) continue;
            Ref<Collider> lo(slots_[e.slotLo].collider);
            Ref<Collider> hi(slots_[e.slotHi].collider);
            // Once begun, both sides hear of it, unless one is destroyed meanwhile.
            TellNode(lo, hi);
            TellNode(hi, lo);
        }
        dispatching_.clear();
    }
    inDispatch_ = false;
}

void PhysicsWorld::TellNode(const Ref<Collider>& self, const Ref<Collider>& other) {
    for (size_t i = 0;; ++i) {
        Collider* s = self.Get();
        Collider* o = other.Get();
        if (!s || !o) return;
        Node* n = s->GetNode();
        if (!n || i >= n->ComponentCount()) return;
        Component* c = n->ComponentAt(i);
        if (c->IsActiveAndEnabled()) c->OnTriggerEnter(o);
    }
}

// --- queries ----------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, bool includeTriggers) {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
    SyncTransforms();
    const glm::vec3 dir = direction / len;
    const glm::vec3 invDir = 1.0f / dir;
    float best = maxDistance;
    uint64_t bestSeq = 0;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (!s.collider || (s.trigger && !includeTriggers)) continue;
        if ((layerMask & (1u << s.collider->Layer())) == 0) continue;
        if (!broad_.BoxOf(i).RayHits(origin, invDir, best)) continue;
        float d;
        glm::vec3 n;
        if (!s.shape.Raycast(origin, dir, best, d, n)) continue;
        if (bestSeq != 0 && (d > best || (d == best && s.seq > bestSeq))) continue;
        best = d;
        bestSeq = s.seq;
        hit.point = origin + dir * d;
        hit.normal = n;
        hit.distance = d;
        hit.collider = s.collider;
    }
    return bestSeq != 0;
}

bool PhysicsWorld::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, uint32_t layerMask,
                            bool includeTriggers) {
    const glm::vec3 d = end - start;
    return Raycast(start, d, hit, glm::length(d), layerMask, includeTriggers);
}

size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                   uint32_t layerMask, bool includeTriggers) {
    out.clear();
    if (!(radius >= 0.0f)) return 0;
    SyncTransforms();
    const WorldShape sphere = WorldShape::Sphere(center, radius);
    candidates_.clear();
    broad_.Query(sphere.Bounds(), candidates_);
    std::sort(candidates_.begin(), candidates_.end(),
              [this](uint32_t a, uint32_t b) { return slots_[a].seq < slots_[b].seq; });
    for (uint32_t i : candidates_) {
        const Slot& s = slots_[i];
        if (s.trigger && !includeTriggers) continue;
        if ((layerMask & (1u << s.collider->Layer())) == 0) continue;
        if (sphere.Overlaps(s.shape)) out.push_back(s.collider);
    }
    return out.size();
}

// --- the character controller -------------------------------------------------

CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, const glm::vec3& motion) {
    if (cc.world_ != this) return CollisionFlags::None;
    const float reach = glm::length(motion);
    if (!std::isfinite(reach)) return CollisionFlags::None;  // a broken motion moves nothing
    SyncTransforms();
    const uint32_t self = static_cast<uint32_t>(cc.slot_);
    const WorldShape start = slots_[self].shape;

    // Everything the move could reach, split into what blocks and what it may cross.
    candidates_.clear();
    broad_.Query(broad_.BoxOf(self).Expanded(reach + WorldShape::kContactBand), candidates_);
    solids_.clear();
    triggers_.clear();
    for (uint32_t c : candidates_) {
        if (c == self || !CanTouch(self, c)) continue;
        (slots_[c].trigger ? triggers_ : solids_).push_back(c);
    }

    // Sweep, stop at the first surface, slide along it with what is left.
    glm::vec3 path[kMaxSlides + 1];
    int points = 1;
    path[0] = glm::vec3(0.0f);
    glm::vec3 total(0.0f), remaining = motion;
    glm::vec3 planes[3];
    int planeCount = 0;
    CollisionFlags flags = CollisionFlags::None;
    for (int it = 0; it < kMaxSlides; ++it) {
        if (glm::dot(remaining, remaining) <= kMinMove * kMinMove) break;
        const WorldShape from = start.Translated(total);
        float bestT = 2.0f;
        glm::vec3 bestNormal(0.0f);
        for (uint32_t s : solids_) {
            float t;
            glm::vec3 n;
            if (from.FirstContact(slots_[s].shape, remaining, t, n) && t < bestT) {
                bestT = t;
                bestNormal = n;
            }
        }
        if (bestT > 1.0f) {
            total += remaining;
            path[points++] = total;
            break;
        }
        total += remaining * bestT;
        path[points++] = total;
        flags = flags | Classify(bestNormal);
        remaining *= 1.0f - bestT;
        // A surface nearly parallel to one already met (the next floor box at a
        // seam) takes that one's place: the newest contact governs the slide.
        int same = -1;
        for (int j = 0; j < planeCount; ++j)
            if (glm::dot(planes[j], bestNormal) > 0.999f) same = j;
        if (same >= 0) {
            planes[same] = bestNormal;
        } else {
            if (planeCount == 3) break;  // boxed in
            planes[planeCount++] = bestNormal;
        }
        remaining = Slide(remaining, planes, planeCount);
    }

    if (total != glm::vec3(0.0f)) {
        Node* node = cc.GetNode();
        node->SetPosition(node->Position() + total);
        Refresh(self);  // the next pass tests its pairs where it stands now
    }
    cc.grounded_ = Any(flags & CollisionFlags::Below);
    cc.flags_ = flags;

    // Triggers met anywhere along the path, even when it ends beyond them.
    for (uint32_t tr : triggers_) {
        if (HasPair(self, tr)) continue;
        const WorldShape& shape = slots_[tr].shape;
        bool met = points == 1 && start.Overlaps(shape);
        for (int k = 0; k + 1 < points && !met; ++k)
            met = start.Translated(path[k]).TouchesDuring(shape, path[k + 1] - path[k]);
        if (met) {
            AddPair(self, tr);
            QueueEnter(self, tr);
        }
    }
    DispatchEnters();
    return flags;
}

}  // namespace engine
