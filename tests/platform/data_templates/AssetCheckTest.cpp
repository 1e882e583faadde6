// The asset check over a folder with good and broken files: every broken file is
// reported, no good one is.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "platform/app/AssetCheck.h"
#include "tests/harness/TempFolder.h"
#include "tests/platform/data_templates/TestComponents.h"

using namespace engine;
using namespace templates_test;

namespace {

// Runs the asset check over the fixture folder and compares the set of files it reports with an
// exact list, so both a missed broken file and a wrongly reported good one fail. CheckAssets
// returns the structured report, while RunAssetCheck prints the problems as text and returns their
// number. The second test covers roots that offer nothing to check.
class AssetCheckTest : public TemplatesFixture {};

TEST_F(AssetCheckTest, ReportsEveryBrokenFileAndNoGoodOne) {
    AssetReport report = CheckAssets(FixtureAssets());
    // A set, because one file may have several problems and only its name matters here.
    std::set<std::string> files;
    for (const auto& p : report.problems)
        files.insert(p.file);
    const std::set<std::string> expected = {"Broken/BadJson.json",       "Broken/BadOverride.json",
                                            "Broken/DanglingAsset.json", "Broken/DanglingComponent.json",
                                            "Broken/DanglingNode.json",  "Broken/DuplicateKey.json",
                                            "Broken/NotAPng.png",        "Broken/SelfNest.json",
                                            "Broken/Short.csv",          "Broken/UnknownComponent.json",
                                            "Broken/UnknownEnum.json",   "Broken/UnknownField.json",
                                            "Broken/WrongType.json",     "Data/BadTable.json",
                                            "Scenes/BrokenScene.json"};
    EXPECT_EQ(files, expected);
    EXPECT_EQ(report.scenes, 2);
    EXPECT_EQ(report.sprites, 2);
    EXPECT_EQ(report.templates, 15);

    // Returns the first problem for the file, or an empty one when there is none, so a missing
    // report fails the comparison below instead of ending the test.
    auto find = [&](const std::string& file) {
        for (const auto& p : report.problems)
            if (p.file == file) return p;
        return AssetProblem{};
    };
    EXPECT_EQ(find("Broken/Short.csv").reason, "line 3 has 2 cells; the first line has 3");
    EXPECT_EQ(find("Data/BadTable.json").pointer, "/Items");

    std::ostringstream out;
    // The return value is the number of problems, so zero means that nothing was found.
    EXPECT_EQ(RunAssetCheck(FixtureAssets(), out), static_cast<int>(report.problems.size()));
    EXPECT_NE(
        out.str().find("Broken/WrongType.json: /children/1/components/0/fields/speed: expected a number"),
        std::string::npos)
        << out.str();
}

// A missing folder, and a folder with nothing in it to check (most likely the
// wrong one was given), are each one problem naming the folder: neither passes.
TEST_F(AssetCheckTest, AMissingOrEmptyFolderIsOneProblemNamingIt) {
    test::TempFolder empty("assets");
    // One root does not exist and the other exists but is empty.
    for (const std::filesystem::path& root : {FixtureRoot() / "no-such-folder", empty.Path()}) {
        AssetReport report = CheckAssets(root);
        ASSERT_EQ(report.problems.size(), 1u) << root;
        EXPECT_EQ(report.files, 0);
        EXPECT_NE(report.problems[0].reason.find(root.string()), std::string::npos)
            << report.problems[0].reason;
        std::ostringstream out;
        // Finding no files still gives 1, so a mistyped path cannot pass as a good result.
        EXPECT_EQ(RunAssetCheck(root, out), 1);
    }
}

}  // namespace
