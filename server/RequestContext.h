#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace runner::server {

// The request a request thread is serving right now: its id (sent back in
// X-Request-Id and put in front of every log line about it) and when it
// started. A request is served from start to end on one thread, so this is
// thread-local state, set by GameServer when a request's headers are read.
class RequestContext {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts a request with the proxy's id when one was given (and is safe to
    // log), else a new one.
    static void Begin(std::string_view givenId);
    static const std::string& Id();
    static Clock::time_point Started();
    // The reply's "err" code (or status, for replies without an envelope), for
    // the access log and the metrics; -1 until a reply is made.
    static void SetResult(int result);
    static int Result();
    // Whether admission already let the request in (it can be asked twice:
    // before "100 Continue" and again before routing).
    static void MarkAdmitted();
    static bool Admitted();

    // True when `id` may be adopted: 1 to 64 of [A-Za-z0-9._-].
    static bool IsSafeId(std::string_view id);
    // A new id: 8 hex digits for this process, 8 for the request's number.
    static std::string NewId();
};

}  // namespace runner::server
