#pragma once
// TempFolder: a fresh folder under the system's temporary directory, made when
// the object is made and removed with its contents when it goes away. Tests and
// benchmarks own one each for data folders, settings stores and written files.
#include <filesystem>
#include <string_view>

namespace engine::test {

class TempFolder {
  public:
    // The folder's name starts with "runner-<tag>-"; throws when it cannot be made,
    // since a test writing to a folder that does not exist proves nothing.
    explicit TempFolder(std::string_view tag = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace engine::test
