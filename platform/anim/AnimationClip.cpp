/*
 * Loads, builds and samples keyframed clips. Loading runs from LoadFromFile through LoadFromText
 * to AnimationFileParser, and a failure at either step is logged and returned as null. SampleCurve
 * finds the key before the wanted time by binary search and blends towards the next one, which
 * relies on keys being sorted by time.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/anim/AnimationFileParser.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// The index of the last key at or before t; keys[0] when t precedes them all.
template <class Key>
size_t KeyAtOrBefore(const std::vector<Key>& keys, float t) {
    // With key times 0, 1, 1, 2 and t = 1 the search stops at index 3, so the answer is 2: of keys
    // at equal times the later wins, which makes a jump.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

glm::vec3 SampleVec3(const std::vector<Vec3Key>& keys, float t, CurveInterpolation mode) {
    const size_t i = KeyAtOrBefore(keys, t);
    // The last test catches a time before the first key, where index 0 is not yet reached.
    // Otherwise keys 0 -> 0 and 2 -> 10 sampled at 0.5 give a fraction of 0.25 and the value 2.5.
    if (mode == CurveInterpolation::Step || i + 1 >= keys.size() || t <= keys[i].time) return keys[i].value;
    const Vec3Key& a = keys[i];
    const Vec3Key& b = keys[i + 1];
    const float span = b.time - a.time;
    return span > 0.0f ? glm::mix(a.value, b.value, (t - a.time) / span) : b.value;
}

glm::quat SampleQuat(const std::vector<QuatKey>& keys, float t, CurveInterpolation mode) {
    const size_t i = KeyAtOrBefore(keys, t);
    if (mode == CurveInterpolation::Step || i + 1 >= keys.size() || t <= keys[i].time) return keys[i].value;
    const QuatKey& a = keys[i];
    const QuatKey& b = keys[i + 1];
    const float span = b.time - a.time;
    return span > 0.0f ? glm::slerp(a.value, b.value, (t - a.time) / span) : b.value;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

// The returned reference is good until the next AddCurve, which may move the vector's storage;
// fill one curve before adding another.
BoneCurve& AnimationClip::AddCurve(std::string path, CurveInterpolation interpolation) {
    BoneCurve& c = curves_.emplace_back();
    c.path = std::move(path);
    c.interpolation = interpolation;
    return c;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound places an event after those of equal time, so they keep the order in which they
    // were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::SampleCurve(size_t index, float seconds, BoneTransform& bone) const {
    const BoneCurve& c = curves_[index];
    // The samplers read keys[0] without a check, so an empty channel must be skipped here. The
    // index is not checked either.
    if (!c.position.empty()) bone.position = SampleVec3(c.position, seconds, c.interpolation);
    if (!c.rotation.empty()) bone.rotation = SampleQuat(c.rotation, seconds, c.interpolation);
    if (!c.scale.empty()) bone.scale = SampleVec3(c.scale, seconds, c.interpolation);
}

std::shared_ptr<const AnimationClip> AnimationClip::LoadFromText(std::string_view text, std::string_view name,
                                                                 std::string* error) {
    std::string reason;
    auto clip = AnimationFileParser::ParseClip(text, name, reason);
    if (!clip) {
        Log::Error("animation clip '{}' not loaded: {}", name, reason);
        if (error) *error = reason;
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::LoadFromFile(const std::string& path,
                                                                 std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("animation clip '{}' not loaded: cannot open the file", path);
        if (error) *error = "cannot open the file";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path also serves as the clip's name.
    return LoadFromText(text.str(), path, error);
}

}  // namespace engine
