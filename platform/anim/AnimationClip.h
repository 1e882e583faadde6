#pragma once
// AnimationClip: keyframed local poses of the bones of a character, addressed by
// their path relative to the animated node ("Body/ArmL"), with optional timed
// events. Clips are immutable once loaded and shared (std::shared_ptr<const
// AnimationClip>) by every controller and animator that plays them.
//
// A curve holds position, rotation and scale keys of one bone; a channel without
// keys leaves that part of the bone at its bind pose. Keys are sorted by time in
// [0, length]. Linear curves interpolate between neighbouring keys (rotations by
// the shortest spherical path; Euler keys are turned into quaternions when loaded,
// so two keys more than 180 degrees apart take the short way round); step curves
// hold each key until the next one. Before the first key and after the last the
// end key holds.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/BoneTransform.h"

namespace engine {

enum class CurveInterpolation { Linear, Step };

struct Vec3Key {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct QuatKey {
    float time = 0.0f;
    glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BoneCurve {
    std::string path;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

// A named moment of a clip, raised by the animator when playback passes it.
struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length, bool loop);

    // Reads a clip file's text (format: platform/anim/FORMAT.md). On failure logs
    // "animation clip '<name>' not loaded: <reason>", stores the reason in *error
    // when given, and returns null.
    static std::shared_ptr<const AnimationClip> LoadFromText(std::string_view text, std::string_view name,
                                                             std::string* error = nullptr);
    static std::shared_ptr<const AnimationClip> LoadFromFile(const std::string& path,
                                                             std::string* error = nullptr);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loop() const { return loop_; }
    const std::vector<BoneCurve>& Curves() const { return curves_; }
    // Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // Building a clip in code (tools, generators, tests). Keys must be added in
    // time order.
    BoneCurve& AddCurve(std::string path, CurveInterpolation interpolation = CurveInterpolation::Linear);
    void AddEvent(AnimationEvent event);

    // Overwrites the channels that curve `index` has keys for, at `seconds` into
    // the clip (clamped to the keyed range).
    void SampleCurve(size_t index, float seconds, BoneTransform& bone) const;

  private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<BoneCurve> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
