/*
 * Checks a zone before setting it process-wide through TZ, and formats times in whatever zone is
 * then in force.
 */
#include "server/ServerClock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>

namespace runner::server {

bool ServerClock::UseTimeZone(const std::string& zone, std::string& error) {
    if (zone.empty()) return true;

    // Without dots or a leading slash, a name cannot lead out of the zone directory.
    static const std::regex kName(R"([A-Za-z0-9_+\-]+(/[A-Za-z0-9_+\-]+)*)");
    static const std::regex kPosixRule(R"([A-Za-z]{3,}[+-]?[0-9]{1,2}(:[0-9]{2}){0,2}([A-Za-z]{3,}.*)?)");
    bool known = false;
    if (std::regex_match(zone, kName)) {
        const char* dir = std::getenv("TZDIR");
        const std::filesystem::path file =
            std::filesystem::path(dir != nullptr ? dir : "/usr/share/zoneinfo") / zone;
        std::error_code ec;
        // The error_code overload reports a missing file as false instead of throwing; a directory
        // such as "Asia" is no zone either.
        known = std::filesystem::is_regular_file(file, ec);
    }
    // "CST-8" also fits kName but normally has no file, so the rule pattern accepts it. POSIX
    // signs count westward: CST-8 is eight hours ahead of UTC.
    if (!known && !std::regex_match(zone, kPosixRule)) {
        error = "unknown time zone '" + zone + "' (use a name such as Asia/Shanghai or a rule such as CST-8)";
        return false;
    }
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
    return true;
}

std::string ServerClock::Format(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[64];  // room for any int the compiler can imagine in each field
    // tm counts years from 1900 and months from 0.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Counted from the epoch, so the chosen zone has no effect.
std::int64_t ServerClock::NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace runner::server
