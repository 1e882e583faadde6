// Where the game finds its server and its salt: --server, the environment, the
// config file, the default; invalid values are passed over, the salt never logged.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "online/ServerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/harness/TempFolder.h"

namespace {

// Stands in for the process environment. FakeGetenv returns pointers into these strings, so
// changing or clearing an entry invalidates a pointer obtained earlier; the tests fill the map
// before calling Resolve and leave it alone during the call.
std::map<std::string, std::string> g_env;
// Follows getenv's contract: null means unset, while a name stored with an empty value yields an
// empty string.
const char* FakeGetenv(const char* name) {
    auto it = g_env.find(name);
    return it == g_env.end() ? nullptr : it->second.c_str();
}

TEST(ServerSettingsTest, BaseUrlAndSaltComeFromTheFirstSourceThatHasThem) {
    engine::test::TempFolder dir;
    const std::string file = (dir.Path() / "runner.toml").string();
    struct Case {
        const char* name;
        const char* flag;
        const char* envUrl;
        const char* envSalt;
        const char* config;  // null: no file
        const char* url;
        // Null when the expected source is the config file, whose temporary path is known only at
        // run time; the check then compares with that path.
        const char* source;
        const char* salt;
    };
    const Case cases[] = {
        {"defaults", "", nullptr, nullptr, nullptr, "http://127.0.0.1:8080", "default", "ZentraRunner"},
        {"flag over all", "http://flag:1/", "http://env:2", nullptr, "server = \"http://file:3\"",
         "http://flag:1", "--server", "ZentraRunner"},
        {"environment over file", "", "https://env:2", nullptr, "server = \"http://file:3\"", "https://env:2",
         "RUNNER_SERVER_URL", "ZentraRunner"},
        {"file", "", nullptr, nullptr,
         "# mine\nserver = \"http://file:3\"  # comment\nsalt = 'FileSalt0001'\n", "http://file:3", nullptr,
         "FileSalt0001"},
        {"bare value", "", nullptr, nullptr, "server = http://bare:4 # note", "http://bare:4", nullptr,
         "ZentraRunner"},
        {"invalid flag falls through", "ftp://x", "not a url", nullptr, "server = \"http://file:3\"",
         "http://file:3", nullptr, "ZentraRunner"},
        {"salt from the environment", "", nullptr, "EnvSalt00001", "salt = \"FileSalt0001\"",
         "http://127.0.0.1:8080", "default", "EnvSalt00001"},
        {"salt of the wrong length", "", nullptr, "short", "salt = \"also bad salt\"",
         "http://127.0.0.1:8080", "default", "ZentraRunner"},
    };
    for (const Case& c : cases) {
        engine::Engine engine;
        g_env.clear();
        // The null check matters because assigning a null pointer to a std::string is undefined.
        if (c.envUrl) g_env["RUNNER_SERVER_URL"] = c.envUrl;
        if (c.envSalt) g_env["RUNNER_SERVER_SALT"] = c.envSalt;
        // The cases share one path, so a file left by the previous case would feed a case that
        // expects none. Removing a file that is absent is not an error.
        std::filesystem::remove(file);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Resolve reads it.
        if (c.config) std::ofstream(file) << c.config;
        ServerSettings& s = ServerSettings::Current();
        s.Resolve(c.flag, file, &FakeGetenv);
        EXPECT_EQ(s.BaseUrl(), c.url) << c.name;
        EXPECT_EQ(s.BaseUrlSource(), c.source ? std::string(c.source) : file) << c.name;
        EXPECT_EQ(s.Salt(), c.salt) << c.name;
    }
}

TEST(ServerSettingsTest, TheSaltIsNeverLogged) {
    std::string log;
    engine::Log::SetCapture([&](spdlog::level::level_enum, const std::string& line) { log += line + "\n"; });
    {
        engine::Engine engine;
        // This 18-character value is refused and the file's salt is used instead, so one run
        // covers both a rejected and an accepted salt.
        g_env = {{"RUNNER_SERVER_SALT", "bad salt text here"}};
        engine::test::TempFolder dir;
        std::ofstream((dir.Path() / "runner.toml").string()) << "salt = \"Secret!Salt#\"\nsalt2 = x\n";
        ServerSettings::Current().Resolve("", (dir.Path() / "runner.toml").string(), &FakeGetenv);
        EXPECT_EQ(ServerSettings::Current().Salt(), "Secret!Salt#");
    }
    // The capture holds a reference to the local log string, so it is removed before that string
    // goes out of scope.
    engine::Log::SetCapture(nullptr);
    // Finding the variable's name also proves that the capture received lines; without it, the two
    // absence checks below would pass on an empty log.
    EXPECT_NE(log.find("RUNNER_SERVER_SALT"), std::string::npos) << "the bad value is reported by its source";
    EXPECT_EQ(log.find("bad salt text"), std::string::npos);
    EXPECT_EQ(log.find("Secret!Salt#"), std::string::npos);
}

TEST(ServerSettingsTest, AddressesAreHttpWithAHost) {
    struct Case {
        const char* in;
        const char* out;  // null: refused
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://game.example.com/", "https://game.example.com"},
        {"http://h/base//", "http://h/base"},
        {"http://", nullptr},
        {"http:///path", nullptr},
        {"file:///etc", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://h /x", nullptr},
        {"http://h/?q", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = ServerSettings::NormalizeBaseUrl(c.in);
        if (c.out) {
            // Stops the test here on failure, since the next line dereferences the optional.
            ASSERT_TRUE(got.has_value()) << c.in;
            EXPECT_EQ(*got, c.out) << c.in;
        } else {
            EXPECT_FALSE(got.has_value()) << c.in;
        }
    }
    engine::Engine engine;
    EXPECT_FALSE(ServerSettings::Current().Set("http://ok", "short"));
    EXPECT_FALSE(ServerSettings::Current().Set("nope", "ZentraRunner"));
    EXPECT_EQ(ServerSettings::Current().BaseUrl(), "http://127.0.0.1:8080");
}

}  // namespace
