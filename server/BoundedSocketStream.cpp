/*
 * Buffers one connection in both directions for httplib. Reading hands out bytes from in_ and goes
 * to the socket only when those are used up, while writing collects into out_ until Flush sends
 * it. The two sides are coupled: a read first flushes a pending reply, and the start of a reply
 * resets the byte count that the budget limits.
 */
#include "server/BoundedSocketStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace runner::server {
namespace {

// An address family other than IPv4 or IPv6 gives an empty ip and leaves port as the caller set
// it.
void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

BoundedSocketStream::BoundedSocketStream(socket_t socket, std::chrono::milliseconds readTimeout,
                                         std::chrono::milliseconds writeTimeout, std::size_t budget)
    : socket_(socket), readTimeout_(readTimeout), writeTimeout_(writeTimeout), budget_(budget) {
    in_.reserve(kReadBuffer);
}

// The socket must still be open here, and it stays open afterwards: closing it is the job of the
// code that owns it.
BoundedSocketStream::~BoundedSocketStream() {
    Flush();
}

bool BoundedSocketStream::WaitFor(short events, std::chrono::milliseconds timeout) const {
    pollfd fd{socket_, events, 0};
    while (true) {
        const int n = ::poll(&fd, 1, static_cast<int>(timeout.count()));
        if (n < 0 && errno == EINTR) continue;
        // A hang-up or socket error also makes poll return above zero, so true means the next call
        // will not block, not that data is there.
        return n > 0;
    }
}

bool BoundedSocketStream::is_readable() const {
    // Bytes already in in_ have left the kernel, so poll alone would miss them.
    return inPos_ < in_.size() || WaitFor(POLLIN, readTimeout_);
}

bool BoundedSocketStream::is_writable() const {
    return WaitFor(POLLOUT, writeTimeout_);
}

ssize_t BoundedSocketStream::read(char* ptr, std::size_t size) {
    // The server reads again only once its reply is complete (or, after
    // "100 Continue", when it wants the body): send the reply first.
    if (writing_ && !Flush()) return -1;
    if (inPos_ == in_.size()) {
        if (readSinceReply_ >= budget_) {
            exhausted_ = true;
            return -1;
        }
        if (!WaitFor(POLLIN, readTimeout_)) return -1;
        in_.resize(kReadBuffer);
        ssize_t n = 0;
        do {
            // The request is capped by what is left of the budget. With a budget of 20000, a first
            // full receive takes 16384 bytes and the next asks for at most 3616; after that the
            // check above fails the read.
            n = ::recv(socket_, in_.data(), std::min(kReadBuffer, budget_ - readSinceReply_), 0);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            // in_ was grown to full size before the receive, so without this its filler bytes
            // would pass for input.
            in_.clear();
            inPos_ = 0;
            return n;
        }
        in_.resize(static_cast<std::size_t>(n));
        inPos_ = 0;
        readSinceReply_ += static_cast<std::size_t>(n);
    }
    // May return fewer bytes than asked for, since one call never combines the buffer with a new
    // receive.
    const std::size_t count = std::min(size, in_.size() - inPos_);
    std::copy_n(in_.data() + inPos_, count, ptr);
    inPos_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t BoundedSocketStream::write(const char* ptr, std::size_t size) {
    if (!writing_) {
        // A reply starts: the next request has a fresh budget.
        writing_ = true;
        readSinceReply_ = 0;
        replyHead_.clear();
        headDone_ = false;
        replyCloses_ = false;
    }
    if (!headDone_) NoteReplyHead(ptr, size);
    out_.append(ptr, size);
    if (out_.size() >= kGatherLimit && !Flush()) return -1;
    return static_cast<ssize_t>(size);
}

void BoundedSocketStream::NoteReplyHead(const char* ptr, std::size_t size) {
    // The inner min keeps the subtraction from wrapping below zero. With 8000 bytes noted, a
    // 500-byte piece adds only 192, reaching the 8192 limit.
    replyHead_.append(ptr, std::min(size, kMaxHead - std::min(kMaxHead, replyHead_.size())));
    const auto end = replyHead_.find("\r\n\r\n");
    if (end == std::string::npos && replyHead_.size() < kMaxHead) return;
    headDone_ = true;
    // Every header line, the last one included, ends with CRLF here.
    const std::string head = replyHead_.substr(0, end) + "\r\n";
    // The CRLF on both sides makes this match a whole header line, in exactly this spelling.
    replyCloses_ = head.find("\r\nConnection: close\r\n") != std::string::npos;
}

bool BoundedSocketStream::Flush() {
    std::size_t sent = 0;
    while (sent < out_.size()) {
        if (!WaitFor(POLLOUT, writeTimeout_)) break;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE, which by default would end the process.
        const ssize_t n = ::send(socket_, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    const bool complete = sent == out_.size();
    // Cleared after a failure too, so the unsent rest is dropped and the destructor does not try
    // it again.
    out_.clear();
    writing_ = false;
    return complete;
}

void BoundedSocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // On failure ip and port keep the caller's values.
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        AddressOf(address, ip, port);
    }
}

void BoundedSocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        AddressOf(address, ip, port);
    }
}

}  // namespace runner::server
