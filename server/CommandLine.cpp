/*
 * Declares one CLI11 option per server setting, each bound to a field of the caller's config, and
 * lets a single parse fill them from the arguments and the config file. The environment is merged
 * in a separate pass after that, because it has to replace what the file set but not what the
 * arguments set. The order in Parse therefore matters: bind the options, parse, then overlay the
 * environment. An error or a help request ends the work before the overlay and becomes an exit
 * status.
 */
#include "server/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace runner::server {

// An empty variable counts as unset, so the search moves on instead of building a path from
// nothing. With only HOME=/home/u set, the result is /home/u/.config/runner-server/server.toml.
std::string CommandLine::DefaultConfigFile() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        // Without a base folder the result is empty. Joining the names anyway would give a path
        // relative to the working directory.
        return {};
    }
    return (base / "runner-server" / "server.toml").string();
}

// Options hold references to the fields of `config`, so a setting that no source names keeps the
// value it had on entry. When a status is returned, some fields may already have been written.
std::optional<int> CommandLine::Parse(int argc, const char* const* argv, ServerConfig& config) {
    CLI::App app{
        "runner-server: the game server of the runner game. Answers the game's version check, video offer,\n"
        "server time, user ids, player record load and save and race records under /runner/, plus\n"
        "/healthz and Prometheus metrics at /metrics."};
    app.get_formatter()->column_width(34);
    // The file is optional while its path is the default one, but a file named explicitly with
    // --config must exist or the parse fails.
    app.set_config("--config", DefaultConfigFile(),
                   "Read settings from this TOML file (key = value, keys as the long options below)");

    // capture_default_str copies the field's current value into the help text, so it has to run
    // before the parse. Options without it do not show their stored value there.
    app.add_option("--listen", config.listenAddress, "Address to listen on")->capture_default_str();
    // Both ends of the range are accepted: 0 and 65535 pass, 65536 is a parse error. The check
    // covers a port from the config file too.
    app.add_option("--port", config.port, "TCP port; 0 picks a free one and prints it")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--data-dir", config.dataDir,
                   "Data folder for the default SQLite database "
                   "(default $XDG_DATA_HOME/runner-server or ~/.local/share/runner-server)");
    app.add_option("--database", config.database,
                   "Database URL: sqlite:PATH, or postgresql://user@host/db to share one database between "
                   "several server processes (default: runner-server.db in the data folder)");
    app.add_option("--salt", config.salt,
                   "The 12-character salt of save signatures, the same as the game's "
                   "(default: the game's built-in salt)");
    app.add_option(
           "--min-version", config.minVersion,
           "Oldest game version allowed to play (dotted numbers); older ones are sent to --download-url")
        ->capture_default_str();
    app.add_option("--download-url", config.downloadUrl, "Where too old versions download the current one");
    app.add_option("--video-url", config.videoUrl, "Video offered by /runner/video.php (default: none)");
    app.add_option(
        "--time-zone", config.timeZone,
        "Time zone of /runner/now.php and race records, e.g. Asia/Shanghai (default: the system's)");
    app.add_option("--max-body", config.maxBodyBytes,
                   "Largest request body in bytes; larger ones are refused before they are read")
        ->capture_default_str();
    app.add_option("--rate-limit", config.rateLimit,
                   "Requests per second allowed per client address, on average (0: no limit)")
        ->capture_default_str();
    app.add_option("--rate-burst", config.rateBurst,
                   "Requests a client address may make at once (default: twice --rate-limit)");
    app.add_option("--trusted-proxy", config.trustedProxies,
                   "Address of a reverse proxy whose X-Forwarded-For and X-Request-Id are believed "
                   "(repeat for several)");
    app.add_option("--threads", config.threads,
                   "Worker threads for the requests that touch the database (open connections hold none)")
        ->capture_default_str();
    app.add_option("--io-threads", config.ioThreads,
                   "Event-loop threads that read and write the connections (0: from the number of cores)")
        ->capture_default_str();
    app.add_option("--head-timeout", config.headTimeout,
                   "Seconds a client has for a whole request head, however it trickles in")
        ->capture_default_str();
    app.add_option("--body-timeout", config.bodyTimeout,
                   "Seconds a client has for a whole request body, and to take a whole reply")
        ->capture_default_str();
    app.add_option("--idle-timeout", config.idleTimeout, "Seconds an idle keep-alive connection stays open")
        ->capture_default_str();
    app.add_option("--max-connections", config.maxConnections,
                   "Open connections at most; when full, the longest idle one is closed for a new one")
        ->capture_default_str();
    app.add_option("--max-connections-per-client", config.maxConnectionsPerClient,
                   "Open connections at most from one client address (as the socket sees it)")
        ->capture_default_str();
    app.add_option("--db-pool", config.dbPoolSize, "PostgreSQL connections per server process")
        ->capture_default_str();
    // The match is case-sensitive, so "info" passes and "INFO" is refused.
    app.add_option("--log-level", config.logLevel, "Log level")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}))
        ->capture_default_str();
    app.add_option("--assets", config.assetsDir,
                   "The game's assets folder, whose race tracks uploaded race records are replayed on "
                   "(default: the assets the server was built with)");
    app.add_option("--log-file", config.logFile, "Also write the log to this file");
    app.add_option("--web-root", config.webRoot,
                   "Serve the game's browser build (tools/build-web.sh) from this folder under /");
    app.footer(
        "Environment: RUNNER_SERVER_DATABASE and RUNNER_SERVER_SALT stand in for --database and --salt.\n"
        "Precedence: command line, then environment, then the config file.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help also arrives here as an exception: exit prints it to stdout and returns 0, while
        // real errors go to stderr with a nonzero status.
        return app.exit(e, std::cout, std::cerr);
    }

    // CLI11 would rank the environment below the config file; deployments
    // inject secrets through the environment to override a shipped file, so
    // the environment is applied here, unless the command line named the
    // option itself.
    const auto onCommandLine = [&](std::string_view flag) {
        // Scans the raw arguments because CLI11 also counts an option as given when its value came
        // from the config file.
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            // Accepts "--salt X" and "--salt=X". For "--salt=abc" the first 6 characters equal the
            // flag and character 6 is '='. The size test comes first so that this index stays in
            // range, and the '=' test keeps a longer option with the same beginning from matching.
            if (arg == flag ||
                (arg.size() > flag.size() && arg.substr(0, flag.size()) == flag && arg[flag.size()] == '=')) {
                return true;
            }
        }
        return false;
    };
    // These values are written straight into the config, past CLI11, so a check added to either
    // option above would not apply to them.
    const struct {
        std::string_view flag;
        const char* variable;
        std::string* setting;
    } fromEnvironment[] = {{"--database", "RUNNER_SERVER_DATABASE", &config.database},
                           {"--salt", "RUNNER_SERVER_SALT", &config.salt}};
    for (const auto& entry : fromEnvironment) {
        const char* value = std::getenv(entry.variable);
        // An empty variable leaves the setting from the file or the default in place.
        if (value != nullptr && *value != '\0' && !onCommandLine(entry.flag)) *entry.setting = value;
    }
    return std::nullopt;
}

}  // namespace runner::server
