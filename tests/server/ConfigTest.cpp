#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "server/CommandLine.h"
#include "server/DatabaseUrl.h"
#include "server/ServerConfig.h"
#include "tests/server/support/TempDir.h"

namespace runner::server {
namespace {

std::optional<int> ParseArgs(std::vector<std::string> args, ServerConfig& config) {
    args.insert(args.begin(), "runner-server");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), config);
}

TEST(CommandLine, CommandLineBeatsEnvironmentBeatsConfigFile) {
    test::TempDir dir;
    const std::string file = dir.File("server.toml");
    std::ofstream(file) << "port = 9001\nsalt = \"FileSalt0001\"\nvideo-url = \"https://example.com/v.mp4\"\n"
                           "trusted-proxy = [\"10.0.0.1\", \"10.0.0.2\"]\nrate-limit = 20\n";
    ::setenv("RUNNER_SERVER_SALT", "EnvSalt00001", 1);
    ServerConfig config;
    EXPECT_FALSE(ParseArgs({"--config", file, "--port", "0"}, config));
    ServerConfig named;
    EXPECT_FALSE(ParseArgs({"--config", file, "--salt=CliSalt00001"}, named));
    ::unsetenv("RUNNER_SERVER_SALT");
    EXPECT_EQ(named.salt, "CliSalt00001");
    EXPECT_EQ(config.port, 0);
    EXPECT_EQ(config.salt, "EnvSalt00001");
    EXPECT_EQ(config.videoUrl, "https://example.com/v.mp4");
    EXPECT_EQ(config.trustedProxies, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(config.rateLimit, 20);
    EXPECT_EQ(config.ResolvedBurst(), 40) << "the burst defaults to twice the rate";
    EXPECT_EQ(config.Validate(), "");

    ServerConfig fromFile;
    EXPECT_FALSE(ParseArgs({"--config", file}, fromFile));
    EXPECT_EQ(fromFile.salt, "FileSalt0001");
    EXPECT_EQ(fromFile.port, 9001);
}

TEST(CommandLine, StopsOnHelpAndOnBadOptions) {
    ServerConfig config;
    EXPECT_EQ(ParseArgs({"--help"}, config), 0);
    EXPECT_NE(ParseArgs({"--port", "70000"}, config).value_or(0), 0);
    EXPECT_NE(ParseArgs({"--log-level", "loud"}, config).value_or(0), 0);
    EXPECT_NE(ParseArgs({"--no-such-option"}, config).value_or(0), 0);
    test::TempDir dir;
    EXPECT_NE(ParseArgs({"--config", dir.File("missing.toml")}, config).value_or(0), 0)
        << "a config file asked for by name must exist";
}

TEST(ServerConfig, DefaultsWorkAndContradictionsAreNamed) {
    ServerConfig defaults;
    defaults.dataDir = "/srv/runner";
    EXPECT_EQ(defaults.Validate(), "");
    EXPECT_EQ(defaults.salt, "ZentraRunner");
    EXPECT_EQ(defaults.salt.size(), ServerConfig::kSaltLength);
    EXPECT_EQ(defaults.ResolvedDatabase(), "sqlite:/srv/runner/runner-server.db");

    struct Case {
        void (*change)(ServerConfig&);
        const char* mentions;
    };
    for (const Case& c : {
             Case{[](ServerConfig& s) { s.salt = "short"; }, "12"},
             Case{[](ServerConfig& s) { s.salt = "has a space!"; }, "printable"},
             Case{[](ServerConfig& s) { s.minVersion = "1.x"; }, "min-version"},
             Case{[](ServerConfig& s) { s.minVersion = "1.2"; }, "download-url"},
             Case{[](ServerConfig& s) { s.maxBodyBytes = 10; }, "max-body"},
             Case{[](ServerConfig& s) { s.rateLimit = -1; }, "negative"},
             Case{[](ServerConfig& s) { s.threads = 1; }, "threads"},
             Case{[](ServerConfig& s) { s.database = "mysql://db/runner"; }, "unsupported"},
         }) {
        ServerConfig config = defaults;
        c.change(config);
        EXPECT_NE(config.Validate().find(c.mentions), std::string::npos) << config.Validate();
    }
    ServerConfig gated = defaults;
    gated.minVersion = "1.2";
    gated.downloadUrl = "https://example.com/get";
    EXPECT_EQ(gated.Validate(), "");
}

TEST(DatabaseUrl, TellsTheBackendAndHidesPasswords) {
    std::string error;
    struct Case {
        const char* url;
        DatabaseUrl::Kind kind;
        const char* target;
    };
    for (const Case& c : {Case{"sqlite:/var/lib/r.db", DatabaseUrl::Kind::Sqlite, "/var/lib/r.db"},
                          Case{"sqlite:///var/lib/r.db", DatabaseUrl::Kind::Sqlite, "/var/lib/r.db"},
                          Case{"sqlite:rel.db", DatabaseUrl::Kind::Sqlite, "rel.db"},
                          Case{"plain/path.db", DatabaseUrl::Kind::Sqlite, "plain/path.db"},
                          Case{"postgresql://u@h/db", DatabaseUrl::Kind::Postgres, "postgresql://u@h/db"},
                          Case{"postgres://h/db", DatabaseUrl::Kind::Postgres, "postgres://h/db"}}) {
        const auto url = DatabaseUrl::Parse(c.url, error);
        ASSERT_TRUE(url) << c.url << ": " << error;
        EXPECT_EQ(url->kind(), c.kind) << c.url;
        EXPECT_EQ(url->target(), c.target) << c.url;
    }
    for (const char* bad : {"", "sqlite:", "mysql://h/db", "redis://h"})
        EXPECT_FALSE(DatabaseUrl::Parse(bad, error)) << bad;

    EXPECT_EQ(DatabaseUrl::Parse("postgresql://runner:s3cr%40t@db.local:5432/game", error)->Redacted(),
              "postgresql://runner:***@db.local:5432/game");
    EXPECT_EQ(DatabaseUrl::Parse("postgresql:///game?host=/run/pg&password=hunter2&sslmode=require", error)
                  ->Redacted(),
              "postgresql:///game?host=/run/pg&password=***&sslmode=require");
    EXPECT_EQ(DatabaseUrl::Parse("postgresql://runner@db/game", error)->Redacted(),
              "postgresql://runner@db/game");
}

}  // namespace
}  // namespace runner::server
