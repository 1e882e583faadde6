#pragma once
// AllocationCounter: counts calls to the global operator new made while a scope
// is open, so tests can prove a steady frame allocates nothing. The test program
// replaces operator new/delete (AllocationCounter.cpp) for this.
#include <cstddef>

namespace engine::test {

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    size_t Count() const;
};

}  // namespace engine::test
