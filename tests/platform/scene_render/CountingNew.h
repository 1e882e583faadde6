#pragma once
// CountingNew: counts the global operator new calls made while one is alive, so a
// test can show that a steady frame allocates nothing. This test program replaces
// operator new and delete (CountingNew.cpp) to do it.
#include <cstddef>

namespace engine::test {

class CountingNew {
  public:
    CountingNew();
    ~CountingNew();
    CountingNew(const CountingNew&) = delete;
    CountingNew& operator=(const CountingNew&) = delete;
    size_t Count() const;
};

}  // namespace engine::test
