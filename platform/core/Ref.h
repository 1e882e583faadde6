#pragma once
// Ref<T>: a weak reference to a node or component. It reads as null once the
// target has been destroyed, so a field that points at another object is always
// safe to test before use. Copying a Ref is cheap and never allocates.
#include <cstddef>

#include "platform/core/Object.h"

namespace engine {

// g++ 12 at -O2 reports use-after-free in Ref's inlined copies: the control block
// is freed only when the last Ref lets go of it, which it cannot follow.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Attach(target ? static_cast<const Object*>(target)->Control() : nullptr); }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}
    Ref(const Ref& other) { Attach(other.control_); }
    Ref(Ref&& other) noexcept : control_(other.control_) { other.control_ = nullptr; }
    Ref& operator=(const Ref& other) {
        ObjectControl* c = other.control_;
        if (c) ++c->weakRefs;  // before releasing ours: other may be the last holder of c
        Release(control_);
        control_ = c;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Release(control_);
            control_ = other.control_;
            other.control_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) { return *this = Ref(target); }
    ~Ref() { Detach(); }

    T* Get() const { return control_ && control_->object ? static_cast<T*>(control_->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() { Detach(); }

  private:
    void Attach(ObjectControl* c) {
        control_ = c;
        if (c) ++c->weakRefs;
    }
    static void Release(ObjectControl* c) {
        if (c && --c->weakRefs == 0 && c->object == nullptr) delete c;
    }
    void Detach() {
        Release(control_);
        control_ = nullptr;
    }

    ObjectControl* control_ = nullptr;
};

#pragma GCC diagnostic pop

}  // namespace engine
