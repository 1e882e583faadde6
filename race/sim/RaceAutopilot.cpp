/*
 * Picks at most one input per call from the course items ahead of a racer. Decide finds the
 * nearest threat in the racer's lane, lets Reacts settle by a seeded draw whether it is noticed,
 * and answers by its kind, measuring the neighbouring lanes when it is a wall. The draw state
 * carries over between calls, so a seed repeats its choices only for the same sequence of calls.
 */
#include "race/sim/RaceAutopilot.h"

#include <cmath>

uint32_t RaceAutopilot::Next() {
    // The product wraps modulo 2^64. The low bits of such a generator repeat quickly, so only the
    // top 31 are returned.
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(rng_ >> 33);
}

bool RaceAutopilot::Reacts(int32_t index) {
    // Decide asks about the same item on many frames. Keeping the verdict gives one draw per
    // approach; a fresh draw each frame would make even a low skill react sooner or later.
    if (index != judgedItem_) {
        judgedItem_ = index;
        // A whole-number threshold keeps the draw the same on every machine.
        const uint32_t threshold = static_cast<uint32_t>(skill_ * 1000.0f);
        // Skill 0.75 gives threshold 750, so draws 0 to 749 of 0 to 999 react.
        judgedReact_ = Next() % 1000u < threshold;
    }
    return judgedReact_;
}

RaceAutopilot::Threat RaceAutopilot::Classify(const RaceCourseItem& it, const RaceSetting& st) const {
    if (it.kind != RaceItemKind::Obstacle && it.kind != RaceItemKind::PingPang) return Threat::None;
    if (it.y >= st.rollHeight) return Threat::High;  // roll under it
    if (it.y + it.sy <= 1.0f) return Threat::Low;    // jump over it
    return Threat::Wall;
}

float RaceAutopilot::Nearest(const RacerSim& racer, const float* moverX, Position lane, float range, Threat& kind,
                             int32_t& index) const {
    const RacerState& s = racer.State();
    const RaceSetting& st = racer.Setting();
    const auto& items = racer.Course()->items;
    const float laneX = RacerSim::LaneX(lane);
    const float front = s.z + st.halfDepth;
    kind = Threat::None;
    index = -1;
    float best = range;
    for (size_t i = 0; i < items.size(); ++i) {
        const RaceCourseItem& it = items[i];
        const float d = it.z - it.halfZ - front;
        if (it.z + it.halfZ < s.z - st.halfDepth) continue;
        // Items are ordered by their near edge, so nothing after this one can begin closer.
        if (d > best) break;
        const Threat t = Classify(it, st);
        if (t == Threat::None) continue;
        const float ix = it.mover >= 0 ? moverX[it.mover] : it.x;
        // A moving item blocks its whole sweep: minX -1, maxX 1 and halfX 0.5 give a half width of
        // 1.5 around 0.
        const float halfX = it.mover >= 0 ? (it.maxX - it.minX) * 0.5f + it.halfX : it.halfX;
        const float cx = it.mover >= 0 ? (it.maxX + it.minX) * 0.5f : ix;
        if (std::fabs(cx - laneX) >= halfX + st.halfWidth) continue;
        if (d < best || kind == Threat::None) {
            // An item the racer already overlaps counts as distance 0, not negative.
            best = std::max(d, 0.0f);
            kind = t;
            index = static_cast<int32_t>(i);
        }
    }
    return best;
}

std::optional<VirtualInputType> RaceAutopilot::Decide(const RacerSim& racer, const float* moverX) {
    if (!racer.IsRacing()) return std::nullopt;
    const RacerState& s = racer.State();
    const float perFrame = s.moveSpeed * RaceSetting::kFrameInterval;
    // Sprinting comes before any look at the course, so a threat ahead waits for a later call.
    if (racer.CanSprint()) return VirtualInputType::Sprint;
    const bool settled = std::fabs(s.x - RacerSim::LaneX(s.lane)) < 0.25f;

    Threat kind = Threat::None;
    int32_t index = -1;
    const float d = Nearest(racer, moverX, s.lane, 16.0f, kind, index);
    if (kind == Threat::None || !Reacts(index)) return std::nullopt;

    if (kind == Threat::Wall) {
        // Still between lanes, the racer finishes that change before starting another.
        if (!settled || d > 12.0f) return std::nullopt;
        // The neighbouring lane with the longest free run.
        float bestFree = -1;
        std::optional<VirtualInputType> move;
        const int32_t lane = static_cast<int32_t>(s.lane);
        for (int32_t side : {-1, 1}) {
            const int32_t other = lane + side;
            if (other < 0 || other > 2) continue;
            Threat k2 = Threat::None;
            int32_t i2 = -1;
            const float free = Nearest(racer, moverX, static_cast<Position>(other), 30.0f, k2, i2);
            // A lane whose first threat is no wall scores 30, or 30.5 on the right, so the right
            // wins when both are open. A wall 18 units off scores 18.
            const float score = k2 == Threat::Wall ? free : 30.0f + (side > 0 ? 0.5f : 0.0f);
            if (score > bestFree) {
                bestFree = score;
                move = side < 0 ? VirtualInputType::Left : VirtualInputType::Right;
            }
        }
        return move;
    }
    // The distance grows with speed: at 0.1 units per race frame a jump comes within 2 units and a
    // roll within 2.5.
    if (kind == Threat::Low && s.grounded && d <= 20.0f * perFrame) return VirtualInputType::Jump;
    if (kind == Threat::High && !racer.IsRoll() && d <= 25.0f * perFrame) return VirtualInputType::Roll;
    return std::nullopt;
}
