#pragma once

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "server/GameServer.h"
#include "server/ServerConfig.h"
#include "server/Storage.h"
#include "tests/server/support/Backends.h"
#include "tests/server/support/Http.h"
#include "tests/server/support/RaceTracks.h"

namespace runner::server::test {

// A GameServer on a free loopback port over the backend of the test's
// parameter, talked to over real HTTP.
class ServerTest : public testing::TestWithParam<const char*> {
  protected:
    static constexpr const char* kSalt = "TestSalt0001";
    static constexpr const char* kDownload = "https://example.com/runner.apk";
    static constexpr const char* kVideo = "https://example.com/ad.mp4";

    static ServerConfig BaseConfig() {
        ServerConfig config;
        config.listenAddress = "127.0.0.1";
        config.port = 0;
        config.salt = kSalt;
        config.minVersion = "1.2.0";
        config.downloadUrl = kDownload;
        config.videoUrl = kVideo;
        config.maxBodyBytes = 64 * 1024;
        config.threads = 24;
        config.dbPoolSize = 8;
        config.assetsDir = RaceTracks::Get().assetsDir;
        return config;
    }

    void SetUp() override {
        spdlog::set_level(spdlog::level::warn);
        url_ = DatabaseFor(GetParam(), dir_);
        if (url_.empty()) GTEST_SKIP() << kNoPostgres;
        server_ = Start(BaseConfig());
        port_ = server_->port();
    }

    // Another server (other settings) on the same database.
    std::unique_ptr<GameServer> Start(ServerConfig config) {
        config.database = url_;
        auto server = std::make_unique<GameServer>(config, OpenStorage());
        server->Start();
        return server;
    }

    // A storage handle of its own on the test's database, to look behind the
    // server's back.
    std::unique_ptr<Storage> OpenStorage() {
        std::string error;
        return Storage::Open({*DatabaseUrl::Parse(url_, error), 4, 5000});
    }

    Reply Save(const std::string& uid, const std::string& data) {
        return Post(port_, "/runner/save.php", SaveFields(kSalt, uid, data));
    }
    Reply Load(const std::string& uid) { return Post(port_, "/runner/load.php", {{"uid", uid}}); }

    TempDir dir_;
    std::string url_;
    std::unique_ptr<GameServer> server_;
    int port_ = -1;
};

}  // namespace runner::server::test
