/*
 * Lends out ready-made copies of effect templates in rotation. Prewarm and Play both go through
 * Find, which holds one entry per template and fills it when its copies are absent. Calling
 * Prewarm during loading keeps the first Play from having to create nodes.
 */
#include "run/items/HitEffectPool.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {
const glm::vec3 kParked(-100.0f, -100.0f, -100.0f);
}

HitEffectPool& HitEffectPool::Current() {
    return Engine::Current().Singleton<HitEffectPool>();
}

HitEffectPool::Entry* HitEffectPool::Find(const Template* effect, bool create) {
    for (Entry& e : entries_)
        if (e.effect == effect) {
            // Copies of a scene that has gone are made again.
            bool alive = !e.copies.empty();
            for (const Ref<Node>& c : e.copies)
                alive = alive && c.Get() != nullptr;
            // One lost copy is enough to have the whole set made again, with the rotation back at
            // 0.
            if (!alive && create) {
                e.copies.clear();
                e.next = 0;
                for (int i = 0; i < kCopies; ++i) {
                    Node* copy = Instantiate(effect, kParked, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                    // A failed copy leaves a shorter or empty list, which is why Play checks for
                    // empty and wraps by the list's real size.
                    if (!copy) break;
                    copy->SetActive(false);
                    e.copies.emplace_back(copy);
                }
            }
            return &e;
        }
    if (!create) return nullptr;
    entries_.push_back(Entry{effect, {}, 0});
    // The entry now exists, so this second call fills and returns it without recursing further.
    // Adding an entry can move the others, so don't keep an Entry pointer across calls to Find.
    return Find(effect, true);
}

void HitEffectPool::Prewarm(const Template* effect) {
    if (effect) Current().Find(effect, true);
}

void HitEffectPool::Play(const Template* effect, Node* parent) {
    if (!effect || !parent) return;
    Entry* e = Current().Find(effect, true);
    if (!e || e->copies.empty()) return;
    Node* copy = e->copies[static_cast<size_t>(e->next)].Get();
    // Moves on before the null check, so a dead copy costs one burst and not the later ones; four
    // copies go 0, 1, 2, 3, 0.
    e->next = (e->next + 1) % static_cast<int>(e->copies.size());
    if (!copy) return;
    copy->SetActive(false);
    copy->SetParent(parent, false);
    copy->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->SetLocalPosition(glm::vec3(0.0f, 0.5f, 0.0f));
    copy->SetActive(true);
    if (ParticleSystem* ps = copy->GetComponentInChildren<ParticleSystem>()) {
        // The copy may still hold particles from its previous turn.
        ps->Clear();
        ps->Play();
    }
}

int HitEffectPool::LiveCopies() {
    int n = 0;
    for (const Entry& e : Current().entries_)
        for (const Ref<Node>& c : e.copies)
            if (c.Get()) ++n;
    return n;
}
