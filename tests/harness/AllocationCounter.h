#pragma once
// AllocationCounter: counts calls to the global operator new made while a scope
// is open, so tests can prove a steady frame allocates nothing. Every test
// program links the harness, whose AllocationCounter.cpp replaces operator
// new/delete with a counting pair over malloc/free.
#include <cstddef>

namespace engine::test {

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    size_t Count() const;
};

}  // namespace engine::test
