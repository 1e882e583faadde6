#pragma once

#include <httplib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

namespace runner::server {

// The stream a request thread reads its connection's requests from and writes
// the replies to, in place of cpp-httplib's own.
//
// It exists for its read budget: httplib reads a request line or header of
// any length into memory. Here every request may read at most `budget` bytes
// (counted from the start of the reply to the previous request); a read past
// that fails, and httplib then drops the connection. It also notes whether a
// reply announced "Connection: close". Reads are buffered; writes are
// gathered and sent when the server next reads or waits (which it does only
// once a reply is complete), so that a reply's headers and body leave in one
// segment. Lives on the stack of the thread serving one connection.
class BoundedSocketStream final : public httplib::Stream {
  public:
    BoundedSocketStream(socket_t socket, std::chrono::milliseconds readTimeout,
                        std::chrono::milliseconds writeTimeout, std::size_t budget);
    ~BoundedSocketStream() override;  // sends what is still gathered

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, std::size_t size) override;
    ssize_t write(const char* ptr, std::size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

    // Waits up to `timeout` for the start of another request; false when none
    // came or the connection closed. `keepWaiting` is asked every 100 ms.
    template <typename Predicate>
    bool WaitForRequest(std::chrono::milliseconds timeout, Predicate keepWaiting);
    // Sends the gathered reply; false when the peer is gone.
    bool Flush();
    // True when the budget ran out (the connection must be dropped).
    bool Exhausted() const { return exhausted_; }
    // True when the last reply said "Connection: close". httplib decides that
    // from the request as it arrived; the server also closes after refusing a
    // request whose body it did not read, and says so only in the reply.
    bool ReplyClosesConnection() const { return replyCloses_; }

  private:
    static constexpr std::size_t kReadBuffer = 16 * 1024;
    static constexpr std::size_t kGatherLimit = 64 * 1024;
    static constexpr std::size_t kMaxHead = 8 * 1024;  // of a reply, as far as it is looked at

    bool WaitFor(short events, std::chrono::milliseconds timeout) const;
    void NoteReplyHead(const char* ptr, std::size_t size);

    const socket_t socket_;
    const std::chrono::milliseconds readTimeout_;
    const std::chrono::milliseconds writeTimeout_;
    const std::size_t budget_;
    std::size_t readSinceReply_ = 0;
    bool exhausted_ = false;
    bool writing_ = false;   // a reply has been started since the last read
    std::string replyHead_;  // the current reply's head, until its blank line
    bool headDone_ = false;
    bool replyCloses_ = false;
    std::string in_;
    std::size_t inPos_ = 0;
    std::string out_;
};

template <typename Predicate>
bool BoundedSocketStream::WaitForRequest(std::chrono::milliseconds timeout, Predicate keepWaiting) {
    if (!Flush()) return false;
    if (inPos_ < in_.size()) return true;  // a pipelined request is already here
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (keepWaiting()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if (WaitFor(POLLIN, std::min(left, std::chrono::milliseconds(100)))) return true;
    }
    return false;
}

}  // namespace runner::server
