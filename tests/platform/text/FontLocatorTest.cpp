/*
 * Checks the order in which FontLocator::Find settles on a font file: the override, then known
 * paths, then a search through folders. Touch creates files under root_ and returns their full
 * path, which a test compares with the string Find gives back. SetUp empties root_ and TearDown
 * removes it, so one test's fonts cannot turn up in another's search.
 */
#include "platform/ui/FontLocator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class FontLocatorTest : public testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep runs at the same time in separate folders.
        root_ = fs::temp_directory_path() / ("font_locator_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Touch(const fs::path& rel) {
        const fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        // The content is no real font; the search goes by the path alone.
        std::ofstream(p) << "font";
        return p.string();
    }

    fs::path root_;
    const std::vector<std::string> names_ = {"wqy-microhei.ttc", "wqy-zenhei.ttc"};
};

TEST_F(FontLocatorTest, OverrideThenKnownPathsThenFolders) {
    const std::string chosen = Touch("mine/Chosen.ttf");
    const std::string known = Touch("known/wqy-microhei.ttc");
    const std::string found = Touch("share/fonts/truetype/wqy/wqy-microhei.ttc");
    const std::vector<std::string> knownPaths = {(root_ / "absent.ttc").string(), known};
    const std::vector<std::string> dirs = {(root_ / "share/fonts").string()};

    EXPECT_EQ(FontLocator::Find(chosen, knownPaths, dirs, names_), chosen);
    // A missing override falls through to the search.
    EXPECT_EQ(FontLocator::Find((root_ / "gone.ttf").string(), knownPaths, dirs, names_), known);
    EXPECT_EQ(FontLocator::Find("", {}, dirs, names_), found);
    EXPECT_EQ(FontLocator::Find("", {}, {(root_ / "nowhere").string()}, names_), "");
}

TEST_F(FontLocatorTest, FolderSearchPrefersTheWantedFontOverAFallback) {
    const std::string fallback = Touch("a/wqy-zenhei.ttc");
    // The wanted font lies deeper and under a later folder name, so only its place in names_ can
    // make it win.
    const std::string wanted = Touch("b/c/d/wqy-microhei.ttc");
    EXPECT_EQ(FontLocator::Find("", {}, {root_.string()}, names_), wanted);
    fs::remove(wanted);
    EXPECT_EQ(FontLocator::Find("", {}, {root_.string()}, names_), fallback);
}

}  // namespace
}  // namespace engine
