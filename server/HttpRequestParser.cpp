/*
 * Turns a connection's bytes into one request with a state machine that keeps its place between
 * calls. Parse waits for the blank line that ends the head, then checks request line, header lines
 * and framing in one go and returns HeadReady, so that the caller can decide before the body is
 * touched. The next call enters ParseBody, which follows either a byte count or the chunk phases
 * until BodyReady. A failure sticks, as does a finished request, until Reset. Bytes not counted in
 * consumed must be at the front of the next call's data.
 */
#include "server/HttpRequestParser.h"

#include <algorithm>

namespace runner::server {
namespace {

constexpr std::string_view kCrlf = "\r\n";
// A chunk-size line, and all trailer lines together: short, since each piece
// of them that arrives is searched again for its line end.
constexpr std::size_t kMaxChunkLine = 1024;
constexpr std::size_t kMaxTrailers = 4096;

// RFC 9110 token characters: what a method or a header name may hold.
bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// Compared as unsigned, bytes from 0x80 up are not negative, so UTF-8 text is not taken for
// control characters.
bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string_view TrimWhitespace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

// Meaningful only once the head is parsed, since HasBody rests on what CheckFraming stored.
bool HttpRequestParser::ExpectsContinue() const {
    return request_.minorVersion >= 1 && HasBody() && request_.HasToken("Expect", "100-continue");
}

// Starts over with a blank request, so what was noted in the old one, such as remoteAddress, is
// gone too. Bytes of a following request are still in the caller's buffer.
void HttpRequestParser::Reset() {
    phase_ = Phase::Head;
    request_ = HttpRequest();
    headStarted_ = false;
    scanned_ = 0;
    lineDone_ = false;
    chunked_ = false;
    contentLength_ = 0;
    left_ = 0;
    trailerBytes_ = 0;
    bodyBytes_ = 0;
    dropBody_ = false;
    errorStatus_ = 0;
    errorReason_.clear();
}

// Returns the status so that Parse and ParseBody can pass it straight on; the bool helpers call it
// and return false instead.
HttpRequestParser::Status HttpRequestParser::Fail(int status, std::string reason) {
    phase_ = Phase::Failed;
    errorStatus_ = status;
    errorReason_ = std::move(reason);
    return Status::Failed;
}

HttpRequestParser::Status HttpRequestParser::Parse(std::string_view data, std::size_t& consumed) {
    consumed = 0;
    // A failed or finished request takes no more bytes: consumed stays 0, and a pipelined next
    // request waits for Reset.
    if (phase_ == Phase::Failed) return Status::Failed;
    if (phase_ == Phase::Done) return Status::BodyReady;
    if (phase_ != Phase::Head) return ParseBody(data, consumed);

    if (!headStarted_) {
        // Blank lines before a request are allowed (some clients end a body with
        // an extra CRLF).
        while (data.size() - consumed >= 2 && data.substr(consumed, 2) == kCrlf)
            consumed += 2;
        data.remove_prefix(consumed);
        // A lone CR may be the first half of another blank line, so it stays unconsumed until more
        // bytes decide.
        if (data.empty() || data == "\r") return Status::NeedMore;
        headStarted_ = true;
    }
    // Search only what is new, from a little before it (the end may straddle).
    const std::size_t from = scanned_ >= 3 ? scanned_ - 3 : 0;
    // The end mark is four bytes long, so up to three of them may lie in the part already
    // searched: after 10 bytes the search resumes at 7.
    const std::size_t end = data.find("\r\n\r\n", from);
    if (end == std::string_view::npos) {
        scanned_ = data.size();
        // Searched once per piece, from where the last search ended, so that a
        // head sent a byte at a time costs no more than one sent at once.
        if (!lineDone_) {
            lineDone_ = data.find(kCrlf, from) != std::string_view::npos;
            if (!lineDone_ && data.size() > limits_.maxLine) return Fail(414, "request line too long");
        }
        if (data.size() > limits_.maxHead) return Fail(431, "request headers too large");
        return Status::NeedMore;
    }
    // A head whose end has been found skips the size check above, so it is measured here.
    if (end + 4 > limits_.maxHead) return Fail(431, "request headers too large");
    // The last line's CRLF is passed on, the blank line is not. With the lines "GET / HTTP/1.1"
    // and "Host: a" the mark starts at 23: ParseHead gets 25 bytes and 27 are consumed.
    if (!ParseHead(data.substr(0, end + 2))) return Status::Failed;
    consumed += end + 4;
    phase_ = Phase::HeadDone;
    return Status::HeadReady;
}

// Needs every line, the last included, to end with CRLF, so that the searches find one; a head
// without header lines skips the loop.
bool HttpRequestParser::ParseHead(std::string_view head) {
    std::size_t lineEnd = head.find(kCrlf);
    if (lineEnd > limits_.maxLine) {
        Fail(414, "request line too long");
        return false;
    }
    if (!ParseRequestLine(head.substr(0, lineEnd))) return false;
    std::size_t start = lineEnd + 2;
    while (start < head.size()) {
        lineEnd = head.find(kCrlf, start);
        if (!ParseHeaderLine(head.substr(start, lineEnd - start))) return false;
        // Tested after the line is added, so exactly maxHeaders lines pass and one more fails.
        if (request_.headers.size() > limits_.maxHeaders) {
            Fail(431, "too many request headers");
            return false;
        }
        start = lineEnd + 2;
    }
    return CheckFraming();
}

bool HttpRequestParser::ParseRequestLine(std::string_view line) {
    const std::size_t space1 = line.find(' ');
    const std::size_t space2 = space1 == std::string_view::npos ? space1 : line.find(' ', space1 + 1);
    if (space2 == std::string_view::npos || line.find(' ', space2 + 1) != std::string_view::npos) {
        Fail(400, "bad request line");
        return false;
    }
    const std::string_view method = line.substr(0, space1);
    const std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
    const std::string_view version = line.substr(space2 + 1);
    if (!IsToken(method) || target.empty() || std::any_of(target.begin(), target.end(), IsControl)) {
        Fail(400, "bad request line");
        return false;
    }
    if (version == "HTTP/1.1") {
        request_.minorVersion = 1;
    } else if (version == "HTTP/1.0") {
        request_.minorVersion = 0;
    } else if (version.size() == 8 && version.substr(0, 5) == "HTTP/" && version[6] == '.') {
        // Text shaped like a version, such as HTTP/2.0 or HTTP/1.2, gets 505; anything else gets
        // the 400 below.
        Fail(505, "HTTP version not supported");
        return false;
    } else {
        Fail(400, "bad request line");
        return false;
    }
    std::string_view path = target;
    // A proxy may send the absolute form; the path is what follows the authority.
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (path.size() > scheme.size() && HttpRequest::EqualNoCase(path.substr(0, scheme.size()), scheme)) {
            const std::size_t slash = path.find('/', scheme.size());
            path = slash == std::string_view::npos ? std::string_view("/") : path.substr(slash);
        }
    }
    if (path.front() != '/' && !(path == "*" && method == "OPTIONS")) {
        Fail(400, "bad request target");
        return false;
    }
    request_.method = method;
    request_.target = target;
    request_.path = path.substr(0, path.find('?'));
    return true;
}

bool HttpRequestParser::ParseHeaderLine(std::string_view line) {
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        Fail(400, "folded header line");
        return false;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        Fail(400, "header line without a colon");
        return false;
    }
    const std::string_view name = line.substr(0, colon);
    if (!IsToken(name)) {
        Fail(400, "bad header name");
        return false;
    }
    const std::string_view value = TrimWhitespace(line.substr(colon + 1));
    // A tab may stand inside a value, but a stray CR, LF or NUL may not.
    if (std::any_of(value.begin(), value.end(), [](char c) { return c != '\t' && IsControl(c); })) {
        Fail(400, "bad header value");
        return false;
    }
    request_.headers.push_back({std::string(name), std::string(value)});
    return true;
}

// Settles how ParseBody will find the body's end: by chunks, by a byte count, or, with neither
// header, no body at all.
bool HttpRequestParser::CheckFraming() {
    const std::size_t encodings = request_.Count("Transfer-Encoding");
    const std::size_t lengths = request_.Count("Content-Length");
    if (encodings > 0) {
        // Two framings: a proxy may have used the other one, so the body's end
        // cannot be known.
        if (lengths > 0) {
            Fail(400, "Content-Length with Transfer-Encoding");
            return false;
        }
        if (request_.minorVersion == 0) {
            Fail(400, "Transfer-Encoding in an HTTP/1.0 request");
            return false;
        }
        // The whole value must be "chunked", so a list such as "gzip, chunked" fails as well.
        if (encodings > 1 || !HttpRequest::EqualNoCase(request_.Value("Transfer-Encoding"), "chunked")) {
            Fail(400, "unsupported Transfer-Encoding");
            return false;
        }
        chunked_ = true;
        return true;
    }
    if (lengths == 0) return true;
    const std::string value = request_.Value("Content-Length");
    // 18 digits always fit in 63 bits.
    if (lengths > 1 || value.empty() || value.size() > 18 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        Fail(400, "bad Content-Length");
        return false;
    }
    // With only digits, and at least one, stoll cannot throw here and the length is never
    // negative.
    contentLength_ = std::stoll(value);
    return true;
}

HttpRequestParser::Status HttpRequestParser::ParseBody(std::string_view data, std::size_t& consumed) {
    // Dropped bytes still count as consumed, so the framing is followed to its end either way.
    const auto take = [&](std::size_t count) {
        if (!dropBody_) request_.body.append(data.substr(consumed, count));
        consumed += count;
        left_ -= count;
    };
    // The first call after HeadReady picks the framing; a request without a body completes here
    // with nothing consumed. DropBody has to come before this call to keep the whole body out of
    // memory.
    if (phase_ == Phase::HeadDone) {
        if (chunked_) {
            phase_ = Phase::ChunkSize;
        } else if (contentLength_ > 0) {
            phase_ = Phase::LengthBody;
            left_ = static_cast<std::uint64_t>(contentLength_);
            // Capped at maxBody, so a large declared length does not by itself reserve that much.
            if (!dropBody_) request_.body.reserve(std::min<std::size_t>(left_, limits_.maxBody));
        } else {
            phase_ = Phase::Done;
            return Status::BodyReady;
        }
    }
    while (true) {
        const std::string_view rest = data.substr(consumed);
        switch (phase_) {
            case Phase::LengthBody:
                take(static_cast<std::size_t>(std::min<std::uint64_t>(left_, rest.size())));
                if (left_ > 0) return Status::NeedMore;
                phase_ = Phase::Done;
                return Status::BodyReady;
            case Phase::ChunkSize: {
                const std::size_t end = rest.find(kCrlf);
                if (end == std::string_view::npos) {
                    if (rest.size() > kMaxChunkLine) return Fail(400, "bad chunk size line");
                    return Status::NeedMore;
                }
                std::string_view line = rest.substr(0, end);
                line = line.substr(0, line.find(';'));  // chunk extensions are ignored
                line = TrimWhitespace(line);
                // 15 hex digits are 60 bits, so size cannot overflow below.
                if (line.empty() || line.size() > 15) return Fail(400, "bad chunk size");
                std::uint64_t size = 0;
                for (const char c : line) {
                    int digit = 0;
                    if (c >= '0' && c <= '9') {
                        digit = c - '0';
                    } else if (c >= 'a' && c <= 'f') {
                        digit = c - 'a' + 10;
                    } else if (c >= 'A' && c <= 'F') {
                        digit = c - 'A' + 10;
                    } else {
                        return Fail(400, "bad chunk size");
                    }
                    // "1a" gives 1, then 1 * 16 + 10 = 26.
                    size = size * 16 + static_cast<std::uint64_t>(digit);
                }
                consumed += end + 2;
                if (size == 0) {
                    phase_ = Phase::Trailers;
                    break;
                }
                // The total is checked when a chunk announces its size, before its data is taken,
                // and also when the body is being dropped.
                bodyBytes_ += size;
                if (bodyBytes_ > limits_.maxBody) return Fail(413, "request body too large");
                left_ = size;
                phase_ = Phase::ChunkData;
                break;
            }
            case Phase::ChunkData:
                take(static_cast<std::size_t>(std::min<std::uint64_t>(left_, rest.size())));
                if (left_ > 0) return Status::NeedMore;
                phase_ = Phase::ChunkDataEnd;
                break;
            case Phase::ChunkDataEnd:
                // The CRLF may arrive split, so neither byte is consumed until both are there.
                if (rest.size() < 2) return Status::NeedMore;
                if (rest.substr(0, 2) != kCrlf) return Fail(400, "chunk not ended by CRLF");
                consumed += 2;
                phase_ = Phase::ChunkSize;
                break;
            case Phase::Trailers: {
                const std::size_t end = rest.find(kCrlf);
                if (end == std::string_view::npos) {
                    // The unfinished line is not in trailerBytes_ yet, so it is added here to hold
                    // all trailers to one budget.
                    if (trailerBytes_ + rest.size() > kMaxTrailers) return Fail(431, "trailers too large");
                    return Status::NeedMore;
                }
                consumed += end + 2;
                trailerBytes_ += end + 2;
                if (trailerBytes_ > kMaxTrailers) return Fail(431, "trailers too large");
                // An empty line ends the request; without trailers it is the first line after the
                // zero chunk.
                if (end == 0) {
                    phase_ = Phase::Done;
                    return Status::BodyReady;
                }
                break;  // trailer fields are read and ignored
            }
            // Parse deals with the remaining phases itself, so this is reached only if that
            // changes.
            default:
                return Fail(500, "parser in a wrong state");
        }
    }
}

}  // namespace runner::server
