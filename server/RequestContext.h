#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace runner::server {

// The request a request thread is serving right now: its id (sent back in
// X-Request-Id and put in front of every log line about it) and when it
// started: thread-local state, set by GameServer on the thread that serves
// the request, for the log lines written while serving it.
class RequestContext {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts a request with the proxy's id when one was given (and is safe to
    // log), else a new one.
    static void Begin(std::string_view givenId);
    // Continues on this thread a request whose id and start were set elsewhere
    // (its head is read on an I/O thread, its work done on a worker).
    static void Adopt(const std::string& id, Clock::time_point started);
    static const std::string& Id();
    static Clock::time_point Started();
    // The reply's "err" code (or status, for replies without an envelope), for
    // the access log and the metrics; -1 until a reply is made.
    static void SetResult(int result);
    static int Result();

    // True when `id` may be adopted: 1 to 64 of [A-Za-z0-9._-].
    static bool IsSafeId(std::string_view id);
    // A new id: 8 hex digits for this process, 8 for the request's number.
    static std::string NewId();
};

}  // namespace runner::server
