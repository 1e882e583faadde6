/*
 * Keeps one record per thread, which Begin or Adopt overwrites whole, so a reused thread carries
 * nothing over from its previous request. The other accessors read or write the calling thread's
 * record only.
 */
#include "server/RequestContext.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdint>

#include "server/UserIdGenerator.h"

namespace runner::server {
namespace {

struct Current {
    std::string id;
    RequestContext::Clock::time_point started;
    int result = -1;
};

thread_local Current current;

}  // namespace

void RequestContext::Begin(std::string_view givenId) {
    current.id = IsSafeId(givenId) ? std::string(givenId) : NewId();
    current.started = Clock::now();
    current.result = -1;
}

// The result is not carried over: it starts at -1 here, whatever the other thread had set.
void RequestContext::Adopt(const std::string& id, Clock::time_point started) {
    current.id = id;
    current.started = started;
    current.result = -1;
}

void RequestContext::SetResult(int result) {
    current.result = result;
}

int RequestContext::Result() {
    return current.result;
}

// The reference points into this thread's record, so its text changes with the next Begin or
// Adopt; copy it to keep it or hand it on.
const std::string& RequestContext::Id() {
    return current.id;
}

RequestContext::Clock::time_point RequestContext::Started() {
    return current.started;
}

// The allowed characters leave out spaces and line breaks, so an id cannot split a log line.
bool RequestContext::IsSafeId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string RequestContext::NewId() {
    // The prefix tells apart the logs of several server processes.
    static const auto prefix = static_cast<std::uint32_t>(UserIdGenerator::OsRandom());
    static std::atomic<std::uint32_t> sequence{0};
    // fetch_add returns the old value, so numbering starts at 1: prefix 0xabcd gives
    // "0000abcd00000001". Relaxed order is enough because only distinct numbers matter; they wrap
    // after 2^32.
    return fmt::format("{:08x}{:08x}", prefix, sequence.fetch_add(1, std::memory_order_relaxed) + 1);
}

}  // namespace runner::server
