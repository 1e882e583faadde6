#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/HttpRequest.h"

namespace runner::server {

// Reads one HTTP/1.x request at a time from a connection's bytes, strictly:
// anything two readers of HTTP could frame differently is refused rather than
// guessed at, because a reverse proxy in front may have framed it the other
// way (request smuggling). Refused are a Content-Length beside a
// Transfer-Encoding, any Transfer-Encoding but "chunked", several or
// malformed Content-Lengths, folded header lines, header lines without a
// colon or with whitespace before it, control characters, and lines not ended
// by CRLF. The head is bounded (request line and whole head), and a body is
// read only after the caller has admitted the head, up to the body limit.
// Owned by one connection; reused for each request on it.
class HttpRequestParser {
  public:
    struct Limits {
        std::size_t maxLine = 8 * 1024;   // the request line
        std::size_t maxHead = 32 * 1024;  // request line and headers together
        std::size_t maxHeaders = 100;
        std::size_t maxBody = 256 * 1024;
    };
    enum class Status {
        NeedMore,   // every byte given was taken or must be kept; give more
        HeadReady,  // request() has its line and headers; admit it, then Parse on
        BodyReady,  // the request is complete
        Failed,     // errorStatus() and errorReason() say why; end the connection
    };

    explicit HttpRequestParser(Limits limits) : limits_(limits) {}

    // Parses from `data`, the connection's unread bytes; `consumed` is how
    // many of them are done with (the caller drops them; the rest is given
    // again with more bytes after it).
    Status Parse(std::string_view data, std::size_t& consumed);

    HttpRequest& request() { return request_; }
    // True once bytes of a request head have come (blank lines between
    // requests do not count).
    bool HeadStarted() const { return headStarted_; }
    bool HeadDone() const { return phase_ != Phase::Head; }
    // Whether a body follows the head, and how long it says it is (-1: chunked).
    bool HasBody() const { return chunked_ || contentLength_ > 0; }
    std::int64_t ContentLength() const { return chunked_ ? -1 : contentLength_; }
    // "Expect: 100-continue" on an HTTP/1.1 request with a body.
    bool ExpectsContinue() const;
    // Reads the body on but keeps none of it (a refusal that keeps the connection).
    void DropBody() { dropBody_ = true; }

    int errorStatus() const { return errorStatus_; }
    const std::string& errorReason() const { return errorReason_; }

    // Ready for the next request of the connection.
    void Reset();

  private:
    enum class Phase {
        Head,
        HeadDone,
        LengthBody,
        ChunkSize,
        ChunkData,
        ChunkDataEnd,
        Trailers,
        Done,
        Failed
    };

    Status Fail(int status, std::string reason);
    bool ParseHead(std::string_view head);
    bool ParseRequestLine(std::string_view line);
    bool ParseHeaderLine(std::string_view line);
    bool CheckFraming();
    Status ParseBody(std::string_view data, std::size_t& consumed);

    const Limits limits_;
    Phase phase_ = Phase::Head;
    HttpRequest request_;
    bool headStarted_ = false;
    std::size_t scanned_ = 0;  // bytes of the head already searched for its end
    bool lineDone_ = false;    // the request line's end has been seen
    bool chunked_ = false;
    std::int64_t contentLength_ = 0;
    std::uint64_t left_ = 0;  // of the body or the current chunk
    std::size_t trailerBytes_ = 0;
    std::uint64_t bodyBytes_ = 0;  // of a chunked body so far
    bool dropBody_ = false;
    int errorStatus_ = 0;
    std::string errorReason_;
};

}  // namespace runner::server
