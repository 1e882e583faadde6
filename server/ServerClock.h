#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace runner::server {

// The server's wall clock: the time zone in which "/runner/now.php" answers
// and race records are stamped, and the "yyyy-MM-dd HH:mm:ss" form of both.
// The zone is process-wide (the TZ variable), so it is chosen once by main
// before any thread starts. Stateless.
class ServerClock {
  public:
    // Makes `zone` the local time zone: an IANA name such as "Asia/Shanghai"
    // (looked up in the system's zone database), a POSIX rule such as "CST-8",
    // or "" to keep the system's own. False with a reason for anything else.
    static bool UseTimeZone(const std::string& zone, std::string& error);

    // `when` in local time as "yyyy-MM-dd HH:mm:ss".
    static std::string Format(std::chrono::system_clock::time_point when);
    static std::string Now() { return Format(std::chrono::system_clock::now()); }
    static std::int64_t NowMillis();
};

}  // namespace runner::server
