// The shipped text table: every line holds a key and exactly one text per
// language, keys are unique, and every text key that the game's code, layouts,
// scenes and tables name is there in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/LanguageController.h"
#include "platform/core/Engine.h"
#include "platform/data/Csv.h"
#include "platform/data/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = RUNNER_SOURCE_DIR;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every match of `pattern` in the game's sources and in the assets' JSON files.
std::set<std::string> KeysUsed(const std::regex& pattern) {
    std::set<std::string> keys;
    std::vector<fs::path> roots;
    for (const char* dir :
         {"core", "run", "race", "park", "growth", "economy", "data", "ui", "online", "apps", "assets"})
        roots.push_back(kSource / dir);
    for (const fs::path& root : roots) {
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json")) continue;
            const std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
                keys.insert((*it)[1].str());
        }
    }
    return keys;
}

TEST(TextTableTest, EveryLineHasAKeyAndOneTextPerLanguage) {
    const std::string text = ReadFile(kSource / "assets/Language/Language.csv");
    ASSERT_FALSE(text.empty());
    std::set<std::string> keys;
    const std::regex keyForm("Text_[0-9]{5}");
    for (const Csv::Row& row : Csv::Split(text)) {
        ASSERT_FALSE(row.empty());
        const std::string& key = row[0];
        EXPECT_TRUE(std::regex_match(key, keyForm)) << "not a text key: " << key;
        EXPECT_TRUE(keys.insert(key).second) << "key twice: " << key;
        // An ASCII comma inside a text would show here as an extra cell.
        ASSERT_EQ(row.size(), 3u) << key << " has " << row.size() - 1 << " texts";
        for (size_t i = 1; i < row.size(); ++i) {
            EXPECT_FALSE(row[i].empty()) << key << " text " << i;
            EXPECT_FALSE(!row[i].empty() && (row[i].front() == ' ' || row[i].back() == ' '))
                << key << " text " << i << " starts or ends with a space";
        }
    }
    EXPECT_GT(keys.size(), 100u);
}

TEST(TextTableTest, EveryTextKeyTheGameNamesIsInTheTable) {
    Engine engine;
    Resources::Instance().SetRoot(kSource / "assets");
    const LanguageController& table = LanguageController::Instance();
    const std::set<std::string> used = KeysUsed(std::regex("\"(Text_[0-9]{5})\""));
    for (const std::string& key : used) {
        EXPECT_TRUE(table.HasKey(key)) << key;
        EXPECT_NE(table.GetLanguage(key, LanguageID::Chinese), key) << key;
        EXPECT_NE(table.GetLanguage(key, LanguageID::English), key) << key;
    }
}

}  // namespace
