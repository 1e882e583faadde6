#pragma once
// AllocationCounter: counts calls to the global operator new made while a scope
// is open, so tests and benchmarks can prove a steady frame allocates nothing.
// Every test and benchmark program links the harness, whose
// AllocationCounter.cpp replaces every form of the global operator new and
// delete (plain, array, sized, nothrow, aligned) with a counting set over
// malloc/free. All forms must be replaced together: a form left to the standard
// library (or to a sanitizer's runtime) would free through a function that did
// not allocate.
#include <cstddef>

namespace engine::test {

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    // Allocations since this counter was made (by any thread).
    size_t Count() const;
    // Allocations since the process started, counted whether or not a scope is
    // open: benchmarks take the difference over their measured loop.
    static size_t Total();

  private:
    size_t start_;
};

}  // namespace engine::test
