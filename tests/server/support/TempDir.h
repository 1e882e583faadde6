#pragma once
// The server tests' temporary folder: the harness's, with the names those tests use.
#include <filesystem>
#include <string>

#include "tests/harness/TempFolder.h"

namespace runner::server::test {

class TempDir : public engine::test::TempFolder {
  public:
    TempDir() : TempFolder("server-test") {}

    const std::filesystem::path& path() const { return Path(); }
    std::string File(const std::string& name) const { return (Path() / name).string(); }
};

}  // namespace runner::server::test
