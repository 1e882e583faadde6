#pragma once

#include <stdexcept>
#include <string>

namespace runner::server {

// Thrown by a storage backend when the database cannot do what was asked
// (unreachable, disk full, locked for too long). The request handlers turn it
// into an error reply that the game retries; it never means bad input.
class StorageError : public std::runtime_error {
  public:
    explicit StorageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace runner::server
