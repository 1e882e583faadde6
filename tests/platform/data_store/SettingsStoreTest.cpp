// The settings store: values of each type, strict types, deletes, durability of a
// returned write, large and unusual strings, and the fallbacks for a damaged file
// and an unusable folder.
#include "platform/data/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/harness/TempFolder.h"

namespace {

using engine::SettingsStore;
using engine::test::TempFolder;

// Exercises SettingsStore against a real folder, mostly by writing through one store, closing it
// and reading through a new one, so that the values must come from the file. Each test gets its
// own temporary folder from the fixture, and SetUp stops the test if it could not be made. Other
// tests read the database directly with SQLite, or damage the file before opening, and then expect
// a working store, a copy kept aside and a logged error. ErrorLog collects those error lines for
// as long as it is in scope, so it is created before the store whose messages matter.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder.Path().empty()); }
    std::unique_ptr<SettingsStore> Open() { return std::make_unique<SettingsStore>(folder.Path()); }
    std::filesystem::path File() const { return folder.Path() / SettingsStore::kFileName; }

    // Captures error lines while alive.
    struct ErrorLog {
        std::vector<std::string> lines;
        ErrorLog() {
            // The callback holds this, so the object must stay where it is while the capture is
            // set. Lines below error level are dropped, which lets a test treat a non-empty list
            // as proof that an error was logged.
            engine::Log::SetCapture([this](spdlog::level::level_enum level, const std::string& line) {
                if (level >= spdlog::level::err) lines.push_back(line);
            });
        }
        // Clearing the capture here keeps later log lines from reaching a destroyed object.
        ~ErrorLog() { engine::Log::SetCapture(nullptr); }
    };

    TempFolder folder;
};

TEST_F(SettingsStoreTest, ValuesOfEachTypeReadBackAfterReopening) {
    const std::string big(1 << 20, 'x');
    // The length is given because construction from a plain literal would stop at the zero byte
    // after 'a'. The five bytes are a, zero, b, 0xFF and 0xC3, and the last two are not valid
    // UTF-8.
    const std::string binary("a\0b\xFF\xC3", 5);
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->SetInt("CurRoleID", 3));
        EXPECT_TRUE(store->SetInt("min", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store->SetInt("max", std::numeric_limits<int>::max()));
        EXPECT_TRUE(store->SetFloat("TodayDistance", 0.1f));
        // The smallest positive float shows any rounding or flush to zero on the way to the file
        // and back.
        EXPECT_TRUE(store->SetFloat("tiny", std::numeric_limits<float>::denorm_min()));
        EXPECT_TRUE(store->SetFloat("inf", -std::numeric_limits<float>::infinity()));
        EXPECT_TRUE(store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_TRUE(store->SetString("data_123", R"({"checkID":1})"));
        EXPECT_TRUE(store->SetString("用户名", "小猫 🙂"));
        EXPECT_TRUE(store->SetString("", "empty key"));
        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->SetString("big", big));
        EXPECT_TRUE(store->SetString(std::string("bin\0key", 7), binary));
        EXPECT_TRUE(store->SetInt("CurRoleID", 4));  // overwrite
    }
    // The first store was destroyed at the end of the block above, so nothing read from here on
    // can come from its memory.
    auto store = Open();
    EXPECT_EQ(store->GetInt("CurRoleID"), 4);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("TodayDistance"), 0.1f);
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct read.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetString("data_123"), R"({"checkID":1})");
    EXPECT_EQ(store->GetString("用户名"), "小猫 🙂");
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_TRUE(store->HasKey("empty"));
    // The fallback differs from the stored value, which tells an empty string that was found from
    // a key that is missing.
    EXPECT_EQ(store->GetString("empty", "fallback"), "");
    EXPECT_EQ(store->GetString("big"), big);
    EXPECT_EQ(store->GetString(std::string("bin\0key", 7)), binary);
    // Had the key "bin\0key" been cut at its zero byte, it would be stored as "bin" and found
    // here.
    EXPECT_FALSE(store->HasKey("bin"));
}

TEST_F(SettingsStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    auto store = Open();
    store->SetInt("i", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "7");
    // Each fallback differs from the stored value, so a conversion such as 5 to 5.0 would be
    // noticed.
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f"), "");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    // The text "7" is not parsed as a number; with no fallback given, the result is 0.
    EXPECT_EQ(store->GetFloat("s"), 0.0f);
    EXPECT_EQ(store->GetInt("missing", 9), 9);
    EXPECT_FALSE(store->HasKey("missing"));

    // Writing another type replaces the value and its type, on disk too.
    store->SetString("i", "now a string");
    // The old store must be closed first: in a plain assignment, Open() would run while the
    // previous store still had the file open.
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i"), "now a string");
}

TEST_F(SettingsStoreTest, DeletesPersist) {
    {
        auto store = Open();
        for (const char* key : {"a", "b", "c"})
            store->SetInt(key, 1);
        EXPECT_TRUE(store->DeleteKey("b"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(store->DeleteKey("never-there"));
        EXPECT_FALSE(store->HasKey("b"));
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->DeleteAll());
        EXPECT_FALSE(store->HasKey("a"));
        // Written after DeleteAll in the same session, so the reopened store must show the
        // deletion and this later write together.
        store->SetInt("after", 2);
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 2);
}

TEST_F(SettingsStoreTest, AReturnedWriteIsInTheFileWhileTheStoreIsStillOpen) {
    auto store = Open();
    ASSERT_TRUE(store->SetString("UserID", "u-42"));
    ASSERT_TRUE(store->SetInt("gone", 1));
    ASSERT_TRUE(store->DeleteKey("gone"));

    // A second, independent connection sees the committed rows.
    sqlite3* db = nullptr;
    // The store is still open here, so the rows can only be visible if each call committed before
    // it returned.
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key", -1, &select, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(select) == SQLITE_ROW) {
        // Key and value are read as blobs with their byte counts, since SQLite does not promise a
        // terminating zero for a blob.
        rows.push_back(std::string(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                                   static_cast<std::size_t>(sqlite3_column_bytes(select, 0))) +
                       "=" +
                       std::string(static_cast<const char*>(sqlite3_column_blob(select, 1)),
                                   static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    // "gone" was written and deleted again, so one row remains.
    EXPECT_EQ(rows, std::vector<std::string>{"UserID=u-42"});
}

TEST_F(SettingsStoreTest, AFileThatIsNotADatabaseIsKeptAsideAndAFreshStoreStarts) {
    {
        std::ofstream garbage(File(), std::ios::binary);
        // An SQLite database starts with a fixed header text, which a run of one repeated byte
        // does not have.
        garbage << std::string(8192, '\x5a');
    }
    ErrorLog log;
    {
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("anything"));
        EXPECT_TRUE(store->SetInt("fresh", 1));
    }
    // The copy still has the 8192 bytes written above, so the damaged file was moved aside whole
    // and not cut or rebuilt.
    EXPECT_EQ(std::filesystem::file_size(folder.Path() / "settings.db.corrupt"), 8192u);
    EXPECT_FALSE(log.lines.empty());
    EXPECT_EQ(Open()->GetInt("fresh"), 1);
}

// A second damaged file does not overwrite the first one's copy: each is kept.
TEST_F(SettingsStoreTest, EachDamagedFileIsKeptUnderANameOfItsOwn) {
    ErrorLog log;
    for (int round = 0; round < 3; ++round) {
        {
            // trunc replaces the fresh database that the previous round left under the same name.
            std::ofstream garbage(File(), std::ios::binary | std::ios::trunc);
            // The sizes are 4096, 8192 and 12288 bytes, so the size alone tells which round a copy
            // came from.
            garbage << std::string(4096 * (round + 1), static_cast<char>('a' + round));
        }
        // The temporary store is destroyed at the end of this statement, so the next round
        // overwrites a file that is no longer open.
        EXPECT_TRUE(Open()->IsPersistent());
    }
    const char* const copies[] = {"settings.db.corrupt", "settings.db.corrupt.2", "settings.db.corrupt.3"};
    for (int round = 0; round < 3; ++round) {
        const auto copy = folder.Path() / copies[round];
        ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
        EXPECT_EQ(std::filesystem::file_size(copy), 4096u * static_cast<unsigned>(round + 1)) << copy;
    }
}

TEST_F(SettingsStoreTest, ADamagedTableIsKeptAsideAndAFreshStoreStarts) {
    {
        auto store = Open();
        // 200 values of 100 bytes are about 20000 bytes, too much for a single 4096-byte page.
        for (int i = 0; i < 200; ++i)
            store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    {
        // Page 2 holds the settings table; overwrite it with noise.
        std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
        // Pages count from 1, so with 4096-byte pages the second starts at offset 4096. Page 1 and
        // its header stay intact, and the file still looks like a database until the table itself
        // is read.
        file.seekp(4096);
        file << std::string(4096, '\x7f');
    }
    ErrorLog log;
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("key0"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "settings.db.corrupt"));
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(SettingsStoreTest, AnUnusableFolderKeepsValuesForThisRunOnly) {
    const std::filesystem::path blocker = folder.Path() / "not-a-folder";
    // The temporary stream closes at the end of the statement. A regular file now sits at the
    // folder's path, so no database can be created inside it.
    std::ofstream(blocker) << "a file where the data folder should be";
    ErrorLog log;
    SettingsStore store(blocker);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(log.lines.empty());
    // False means the value was not saved to disk; it is still kept in memory, as the next line
    // shows. DeleteKey below follows the same rule.
    EXPECT_FALSE(store.SetInt("CurPark", 2));
    EXPECT_EQ(store.GetInt("CurPark"), 2);
    EXPECT_FALSE(store.DeleteKey("CurPark"));
    EXPECT_FALSE(store.HasKey("CurPark"));
}

}  // namespace
