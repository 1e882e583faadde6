#pragma once
// Counts calls to the global operator new while a counter is alive, so a test
// can show that a steady interface frame allocates nothing. This test program
// replaces operator new and delete for it (AllocationCounter.cpp).
#include <cstddef>

namespace ui_test {

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    size_t Count() const;
};

}  // namespace ui_test
