#include "server/ServerConfig.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "server/DatabaseUrl.h"
#include "server/VersionText.h"

namespace runner::server {

std::string ServerConfig::Validate() const {
    if (port < 0 || port > 65535) return "port must be between 0 and 65535";
    if (salt.size() != kSaltLength) return "the salt must be exactly 12 characters";
    for (const char c : salt) {
        if (c < 0x21 || c > 0x7E) return "the salt must be printable ASCII without spaces";
    }
    const auto minimum = VersionText::Parse(minVersion);
    if (!minimum) return "min-version must be dotted numbers such as 1.2.0";
    // A "too old" reply with an empty download address reads as "accepted" to
    // the game, so a minimum without an address would not turn anyone away.
    if (!minimum->IsZero() && downloadUrl.empty()) return "min-version needs a download-url";
    if (maxBodyBytes < 1024) return "max-body must be at least 1024 bytes";
    if (rateLimit < 0 || rateBurst < 0) return "rate limits cannot be negative";
    if (threads < 2) return "threads must be at least 2";
    if (dbPoolSize < 1) return "db-pool must be at least 1";
    if (ioThreads < 0 || ioThreads > 64) return "io-threads must be between 0 and 64";
    for (const double timeout : {headTimeout, bodyTimeout, idleTimeout}) {
        if (!(timeout >= 0.1 && timeout <= 3600)) return "timeouts must be between 0.1 and 3600 seconds";
    }
    if (maxConnections < 1 || maxConnectionsPerClient < 1) return "connection caps must be at least 1";
    std::string error;
    if (!DatabaseUrl::Parse(ResolvedDatabase(), error)) return error;
    return {};
}

std::size_t ServerConfig::ResolvedIoThreads() const {
    if (ioThreads > 0) return static_cast<std::size_t>(ioThreads);
    // One loop per core: a loop serves thousands of connections, and on a
    // machine shared with other work each one is a share of the processor.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(cores, 1, 16);
}

std::string ServerConfig::ResolvedDataDir() const {
    if (!dataDir.empty()) return dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return (std::filesystem::path(xdg) / "runner-server").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return (std::filesystem::path(home) / ".local" / "share" / "runner-server").string();
    }
    return "runner-server-data";
}

std::string ServerConfig::ResolvedDatabase() const {
    if (!database.empty()) return database;
    return "sqlite:" + (std::filesystem::path(ResolvedDataDir()) / "runner-server.db").string();
}

}  // namespace runner::server

namespace runner::server {

std::string ServerConfig::ResolvedAssetsDir() const {
    if (!assetsDir.empty()) return assetsDir;
    return RUNNER_SERVER_ASSETS_DIR;
}

}  // namespace runner::server
