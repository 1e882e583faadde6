#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace runner::server {

// Every setting of the server, as read from the config file, the environment
// and the command line (CommandLine fills it). A plain value owned by main
// and copied into the server.
struct ServerConfig {
    // The salt the game puts in front of the user id when it signs a save; the
    // game's built-in default, so a stock client and a stock server agree.
    // Deployments set their own, on both sides.
    static constexpr const char* kDefaultSalt = "ZentraRunner";
    static constexpr std::size_t kSaltLength = 12;

    std::string listenAddress = "127.0.0.1";
    int port = 8080;       // 0 picks a free port and prints it
    std::string dataDir;   // empty: DefaultDataDir()
    std::string database;  // empty: a SQLite file in the data folder
    std::string salt = kDefaultSalt;
    std::string minVersion = "0";  // "0" lets every version play
    std::string downloadUrl;
    std::string videoUrl;  // empty: no video offered
    std::string timeZone;  // empty: the system's
    std::size_t maxBodyBytes = 256 * 1024;
    double rateLimit = 0;  // requests per second per client address; 0 is off
    double rateBurst = 0;  // 0: twice the rate
    std::vector<std::string> trustedProxies;
    int threads = 128;        // workers for the requests that touch storage
    int ioThreads = 0;        // event loops; 0: from the number of cores
    double headTimeout = 10;  // seconds for a whole request head
    double bodyTimeout = 30;  // seconds for a whole request body (and for a reply to be taken)
    double idleTimeout = 5;   // seconds a keep-alive connection may wait for its next request
    std::size_t maxConnections = 10000;
    std::size_t maxConnectionsPerClient = 512;
    int dbPoolSize = 16;
    std::string logLevel = "info";
    std::string logFile;
    // The game's assets, for the race tracks that uploaded records are
    // replayed on; empty: the assets of the tree the server was built from.
    std::string assetsDir;
    std::string ResolvedAssetsDir() const;
    std::string webRoot;  // the browser build's static files, served under "/"; empty: none

    // Empty when the settings can work together; otherwise what is wrong.
    std::string Validate() const;
    // The data folder: dataDir, else $XDG_DATA_HOME/runner-server, else
    // ~/.local/share/runner-server, else ./runner-server-data.
    std::string ResolvedDataDir() const;
    // The database URL: database, else "sqlite:" + the data folder's
    // runner-server.db.
    std::string ResolvedDatabase() const;
    std::size_t ResolvedIoThreads() const;
    double ResolvedBurst() const { return rateBurst > 0 ? rateBurst : 2 * rateLimit; }
};

}  // namespace runner::server
