#pragma once
// Object: the base of everything that lives in a scene (nodes and components).
// It carries the control block that weak references (Ref<T>) point at, so a Ref
// reads as null once its object is gone, without the object knowing its Refs.
#include <cstdint>

namespace engine {

class Object;

// Shared between an object and the Refs to it. Freed when the object is gone
// and no Ref is left.
struct ObjectControl {
    Object* object = nullptr;
    uint32_t weakRefs = 0;
};

class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectControl* Control() const { return control_; }
    // A number unique to this object in the process, never reused.
    uint64_t InstanceId() const { return instanceId_; }
    // True once Destroy was asked for (the object stays usable until the end of the frame).
    bool IsDestroyPending() const { return destroyPending_; }

  private:
    friend class Engine;
    ObjectControl* control_;
    uint64_t instanceId_;
    bool destroyPending_ = false;
};

}  // namespace engine
