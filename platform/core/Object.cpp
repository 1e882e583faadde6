/*
 * Gives each object a process-wide id and a control block that outlives it while weakRefs is
 * nonzero.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : control_(new ObjectControl{this, 0}), instanceId_(nextInstanceId++) {}

Object::~Object() {
    control_->object = nullptr;
    if (control_->weakRefs == 0) delete control_;
}

}  // namespace engine
