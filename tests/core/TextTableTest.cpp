// The shipped text table and pictures: every line holds a key and exactly one
// text per language, keys are unique, and every text or picture key that the
// game's code, layouts, scenes, tables and the key list in the docs name is there
// in both languages; every button face has its pressed and disabled looks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ImageController.h"
#include "core/LanguageController.h"
#include "core/PictureGallery.h"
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

// Every match of `pattern` in the game's sources, the assets' JSON files and the docs.
std::set<std::string> KeysUsed(const std::regex& pattern) {
    std::set<std::string> keys;
    std::vector<fs::path> roots;
    for (const char* dir : {"core", "run", "race", "park", "growth", "economy", "data", "ui", "online",
                            "apps", "assets", "docs"})
        roots.push_back(kSource / dir);
    for (const fs::path& root : roots) {
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json" && ext != ".md"))
                continue;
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
    const std::set<std::string> used = KeysUsed(std::regex("[\"`](Text_[0-9]{5})[\"`]"));
    for (const std::string& key : used) {
        EXPECT_TRUE(table.HasKey(key)) << key;
        EXPECT_NE(table.GetLanguage(key, LanguageID::Chinese), key) << key;
        EXPECT_NE(table.GetLanguage(key, LanguageID::English), key) << key;
    }
}

TEST(TextTableTest, EveryPictureKeyTheGameNamesHasAPictureInBothLanguages) {
    Engine engine;
    Resources::Instance().SetRoot(kSource / "assets");
    const ImageController images;
    std::set<std::string> used = KeysUsed(std::regex("[\"`](Image_[0-9]{5}(_Down|_Gray)?)[\"`]"));
    EXPECT_GE(used.size(), 28u);  // at least the keys the frames name
    // Keys that are not of the "Image_" form, named by the login and park frames.
    used.insert({"logo", "growText"});
    for (const std::string& key : used) {
        EXPECT_TRUE(images.GetSpriteResource(LanguageID::Chinese, key)) << key << " (Chinese)";
        EXPECT_TRUE(images.GetSpriteResource(LanguageID::English, key)) << key << " (English)";
    }
}

// The keys the tables give their rows: a name and an icon for every reward id, pet,
// box, gold pack and piece of equipment, and a portrait for every role.
TEST(TextTableTest, EveryRowOfTheTablesHasItsNameAndIcon) {
    Engine engine;
    Resources::Instance().SetRoot(kSource / "assets");
    const LanguageController& table = LanguageController::Instance();
    const ImageController images;
    auto key = [](const char* prefix, int number) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%04d", prefix, number);
        return std::string(text);
    };
    std::vector<int> ids;
    for (int id = 0; id <= 11; ++id)
        ids.push_back(id);  // gold, diamonds, bricks, skill fragments, props
    for (int id = 100; id <= 111; ++id)
        ids.push_back(id);  // pet fragments
    for (int id = 200; id <= 211; ++id)
        ids.push_back(id);  // pets
    for (int id = 300; id <= 302; ++id)
        ids.push_back(id);  // boxes
    for (int id = 400; id <= 405; ++id)
        ids.push_back(id);  // gold packs
    for (int id : ids) {
        EXPECT_TRUE(table.HasKey(key("Text_1", id))) << key("Text_1", id);
        EXPECT_TRUE(images.GetSpriteResource(LanguageID::English, key("Image_1", id))) << key("Image_1", id);
    }
    for (int slot = 1; slot <= 6; ++slot)
        for (int suit = 0; suit < 3; ++suit) {
            const int id = slot * 100 + suit;
            EXPECT_TRUE(table.HasKey(key("Text_3", id))) << key("Text_3", id);
            EXPECT_TRUE(images.GetSpriteResource(LanguageID::Chinese, key("Image_2", id)))
                << key("Image_2", id);
        }
    for (int role = 0; role < 2; ++role)
        EXPECT_TRUE(images.GetSpriteResource(LanguageID::Chinese, "Image_" + std::to_string(10712 + role)));
}

TEST(TextTableTest, PicturesWithWordsExistInBothLanguagesAndButtonsHaveTheirLooks) {
    Engine engine;
    Resources::Instance().SetRoot(kSource / "assets");
    const std::vector<std::string> zh = PictureGallery::Keys("Chinese");
    const std::vector<std::string> en = PictureGallery::Keys("English");
    EXPECT_EQ(zh, en);  // a picture with words is drawn in both languages
    const std::set<std::string> keys(zh.begin(), zh.end());
    for (const std::string& key : keys) {
        for (const char* look : {"_Down", "_Gray"}) {
            if (!key.ends_with(look)) continue;
            const std::string face = key.substr(0, key.size() - 5);
            EXPECT_TRUE(keys.count(face)) << key << " has no face";
            EXPECT_TRUE(keys.count(face + "_Down") && keys.count(face + "_Gray")) << face << " lacks a look";
        }
    }
}

}  // namespace
