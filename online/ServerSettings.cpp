/*
 * Chooses the server address and the save salt by trying candidates in order of precedence and
 * keeping the first one that passes its check. Resolve reads the config file once, lists the
 * candidates for each setting and starts from the defaults, so a missing or refused value still
 * leaves a usable setting. Set applies the same checks to values given directly. The config parser
 * works on text alone and doesn't judge the values it finds.
 */
#include "online/ServerSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using engine::Log;

ServerSettings& ServerSettings::Current() {
    return engine::Engine::Current().Singleton<ServerSettings>();
}

const char* ServerSettings::DefaultGetenv(const char* name) {
    return std::getenv(name);
}

std::optional<std::string> ServerSettings::NormalizeBaseUrl(std::string_view url) {
    size_t hostStart = 0;
    if (url.starts_with("http://"))
        hostStart = 7;
    else if (url.starts_with("https://"))
        hostStart = 8;
    else
        return std::nullopt;
    while (url.size() > hostStart && url.back() == '/')
        url.remove_suffix(1);
    if (url.size() == hostStart || url[hostStart] == '/') return std::nullopt;
    // A query or fragment mark would swallow the path that Url appends. The unsigned cast lets
    // bytes from 0x80 up pass; as signed chars they would be negative and count as control
    // characters.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F || c == '?' || c == '#') return std::nullopt;
    return std::string(url);
}

bool ServerSettings::ValidSalt(std::string_view salt) {
    if (salt.size() != kSaltLength) return false;
    // Bytes outside ASCII fail whether char is signed or not: they are either negative or above
    // 0x7E.
    for (const char c : salt)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

bool ServerSettings::Set(std::string_view baseUrl, std::string_view salt) {
    auto url = NormalizeBaseUrl(baseUrl);
    // Both values are checked before either is stored, so a bad salt can't leave a new address
    // paired with the old salt.
    if (!url || !ValidSalt(salt)) return false;
    baseUrl_ = *url;
    salt_ = std::string(salt);
    return true;
}

std::filesystem::path ServerSettings::DefaultConfigFile() {
    // A variable that is set but empty counts as unset. With neither variable usable the path is
    // empty, and Resolve then reads no file.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "runner" / "runner.toml";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "runner" / "runner.toml";
    return {};
}

std::optional<std::string> ServerSettings::ReadConfigValue(std::string_view text, std::string_view key) {
    std::optional<std::string> found;
    size_t pos = 0;
    // With no final line feed, end becomes the text's size and pos moves one past it, so the last
    // line is still read and the loop then stops.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const auto trim = [](std::string_view s) {
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
                s.remove_prefix(1);
            while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
                s.remove_suffix(1);
            return s;
        };
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)) != key) continue;
        std::string_view value = trim(line.substr(eq + 1));
        std::string out;
        if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
            // A quoted text: up to the matching quote; in "..." a backslash escapes " and \.
            const char quote = value.front();
            // Starts after the opening quote. "a\"b" in double quotes yields a"b; in single quotes
            // a backslash is an ordinary character. Whatever follows the closing quote is ignored,
            // so a comment may stand there.
            size_t i = 1;
            bool closed = false;
            for (; i < value.size(); ++i) {
                const char c = value[i];
                if (quote == '"' && c == '\\' && i + 1 < value.size() &&
                    (value[i + 1] == '"' || value[i + 1] == '\\')) {
                    out.push_back(value[++i]);
                } else if (c == quote) {
                    closed = true;
                    break;
                } else {
                    out.push_back(c);
                }
            }
            // A line with an unclosed quote is skipped, and a value found earlier for the key
            // stays.
            if (!closed) continue;
        } else {
            // A bare value ends at a comment.
            if (const size_t hash = value.find('#'); hash != std::string_view::npos)
                value = trim(value.substr(0, hash));
            out = std::string(value);
        }
        found = std::move(out);  // the last line of a key wins
    }
    return found;
}

void ServerSettings::Resolve(std::string_view flagUrl, const std::filesystem::path& configFile,
                             const char* (*getenv)(const char*)) {
    // Stays empty when the file is missing or can't be opened, so both config lookups below find
    // nothing.
    std::string configText;
    if (!configFile.empty()) {
        std::ifstream in(configFile, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            configText = s.str();
        }
    }
    const std::string configName = configFile.string();

    struct Source {
        std::optional<std::string> value;
        std::string name;
    };
    const char* envUrl = getenv(kUrlVariable);
    const Source urls[] = {
        {flagUrl.empty() ? std::nullopt : std::optional<std::string>(std::string(flagUrl)), "--server"},
        {envUrl && *envUrl ? std::optional<std::string>(envUrl) : std::nullopt, kUrlVariable},
        {ReadConfigValue(configText, "server"), configName},
    };
    baseUrl_ = kDefaultBaseUrl;
    baseUrlSource_ = "default";
    for (const auto& source : urls) {
        if (!source.value) continue;
        if (auto url = NormalizeBaseUrl(*source.value)) {
            baseUrl_ = *url;
            baseUrlSource_ = source.name;
            break;
        }
        Log::Warning("ignored the server address '{}' from {}: not an http or https address", *source.value,
                     source.name);
    }

    // Handled apart from the address, so the two settings may come from different sources. An
    // empty variable is no candidate and causes no warning.
    const char* envSalt = getenv(kSaltVariable);
    const Source salts[] = {
        {envSalt && *envSalt ? std::optional<std::string>(envSalt) : std::nullopt, kSaltVariable},
        {ReadConfigValue(configText, "salt"), configName},
    };
    salt_ = kDefaultSalt;
    for (const auto& source : salts) {
        if (!source.value) continue;
        if (ValidSalt(*source.value)) {
            salt_ = *source.value;
            break;
        }
        Log::Warning("ignored the save salt from {}: it must be {} printable characters", source.name,
                     kSaltLength);
    }
}
