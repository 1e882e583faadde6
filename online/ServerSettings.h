#pragma once
// ServerSettings: where the game server is and the salt that signs saves, for
// the engine context. The base address comes from the first of: the --server
// option, the environment's RUNNER_SERVER_URL, "server" in the game's config
// file, and the server's own default http://127.0.0.1:8080. The salt comes from
// the environment's RUNNER_SERVER_SALT (the variable the server reads too), then
// "salt" in the config file, then the built-in default, which equals the
// server's. The salt is never logged or shown.
//
// The config file is $XDG_CONFIG_HOME/runner/runner.toml (else
// ~/.config/runner/runner.toml): lines of key = "value", # comments.
//
// Set once at start-up by the game executable (and by tests); read by the
// request layer and the cloud save. One per engine context.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class ServerSettings {
  public:
    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8080";
    static constexpr const char* kDefaultSalt = "ZentraRunner";
    static constexpr const char* kUrlVariable = "RUNNER_SERVER_URL";
    static constexpr const char* kSaltVariable = "RUNNER_SERVER_SALT";
    static constexpr size_t kSaltLength = 12;

    // The current engine's settings (the defaults until Set or Resolve).
    static ServerSettings& Current();

    const std::string& BaseUrl() const { return baseUrl_; }
    // Where the base address came from: "--server", the variable's name, the config file or "default".
    const std::string& BaseUrlSource() const { return baseUrlSource_; }
    const std::string& Salt() const { return salt_; }
    // The base address followed by path ("/runner/save.php").
    std::string Url(std::string_view path) const { return baseUrl_ + std::string(path); }

    // Sets both; an invalid address or salt is refused (false) and changes nothing.
    bool Set(std::string_view baseUrl, std::string_view salt);

    // Resolves the settings from the sources above. `flagUrl` is the --server option
    // (empty when not given), `getenv` reads the environment, `configFile` is the
    // config file (missing is fine). A value that is not valid is logged (never a
    // salt's text) and the next source is asked.
    void Resolve(std::string_view flagUrl, const std::filesystem::path& configFile,
                 const char* (*getenv)(const char*) = &DefaultGetenv);
    static std::filesystem::path DefaultConfigFile();

    // An http or https address with a host; a trailing "/" is dropped.
    static std::optional<std::string> NormalizeBaseUrl(std::string_view url);
    // Exactly 12 printable ASCII characters without spaces, as the server demands.
    static bool ValidSalt(std::string_view salt);
    // The value of `key` in a config file's text, or none.
    static std::optional<std::string> ReadConfigValue(std::string_view text, std::string_view key);

  private:
    static const char* DefaultGetenv(const char* name);

    std::string baseUrl_ = kDefaultBaseUrl;
    std::string baseUrlSource_ = "default";
    std::string salt_ = kDefaultSalt;
};
