#include <gtest/gtest.h>

#include <string>

#include "server/HttpRequestParser.h"

namespace runner::server {
namespace {

using Status = HttpRequestParser::Status;

struct Parsed {
    Status status = Status::NeedMore;
    HttpRequest request;
    int error = 0;
    std::string rest;  // bytes after the request
};

// Feeds `bytes` one at a time, as the slowest client would send them.
Parsed ParseByteByByte(const std::string& bytes) {
    HttpRequestParser::Limits limits;
    limits.maxBody = 64;
    HttpRequestParser parser(limits);
    Parsed out;
    std::string buffer;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        buffer.push_back(bytes[i]);
        while (true) {
            std::size_t consumed = 0;
            out.status = parser.Parse(buffer, consumed);
            buffer.erase(0, consumed);
            if (out.status != Status::HeadReady) break;
        }
        if (out.status == Status::Failed) {
            out.error = parser.errorStatus();
            return out;
        }
        if (out.status == Status::BodyReady) {
            out.request = parser.request();
            out.rest = buffer + bytes.substr(i + 1);
            return out;
        }
    }
    return out;
}

TEST(HttpRequestParser, ReadsWhatHttpAllowsWhateverThePieces) {
    auto p = ParseByteByByte(
        "\r\n\r\nGET http://game.example.com/runner/now.php?x=1 HTTP/1.0\r\n"
        "Connection: Keep-Alive\r\nX-Empty:\r\n\r\nNEXT");
    ASSERT_EQ(p.status, Status::BodyReady);
    EXPECT_EQ(p.request.path, "/runner/now.php") << "absolute form, query dropped";
    EXPECT_EQ(p.request.minorVersion, 0);
    EXPECT_TRUE(p.request.WantsKeepAlive());
    EXPECT_TRUE(p.request.Has("x-empty"));
    EXPECT_EQ(p.rest, "NEXT");

    p = ParseByteByByte(
        "POST /runner/save.php HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n"
        "4;name=value\r\nuid=\r\n3\r\nabc\r\n0\r\nX-Trailer: t\r\n\r\nNEXT");
    ASSERT_EQ(p.status, Status::BodyReady);
    EXPECT_EQ(p.request.body, "uid=abc") << "extensions and trailers are read past";
    EXPECT_EQ(p.rest, "NEXT");

    p = ParseByteByByte(
        "POST /runner/load.php HTTP/1.1\r\nContent-Length: 7\r\nConnection: close\r\n\r\nuid=abcNEXT");
    ASSERT_EQ(p.status, Status::BodyReady);
    EXPECT_EQ(p.request.body, "uid=abc");
    EXPECT_FALSE(p.request.WantsKeepAlive());
    EXPECT_EQ(p.rest, "NEXT");
}

TEST(HttpRequestParser, RefusesWhatCouldBeFramedTwoWays) {
    struct Case {
        std::string bytes;
        int status;
    };
    const std::string chunked = "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (const Case& c : {
             Case{chunked + "5\r\nabcdefg\r\n", 400},               // chunk longer than its size
             Case{chunked + "zz\r\n", 400},                         // not hex
             Case{chunked + "41\r\n" + std::string(65, 'a'), 413},  // past the body limit
             Case{chunked + "20\r\n" + std::string(32, 'a') + "\r\n21\r\n", 413},  // together past it
             Case{"GET / HTTP/2.0\r\n\r\n", 505},
             Case{"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414},
             Case{"GET / HTTP/1.1\r\nX: " + std::string(40000, 'a'), 431},
             Case{"GET nopath HTTP/1.1\r\n\r\n", 400},
             Case{"G@T / HTTP/1.1\r\n\r\n", 400},
         }) {
        const auto p = ParseByteByByte(c.bytes);
        EXPECT_EQ(p.status, Status::Failed) << c.bytes.substr(0, 60);
        EXPECT_EQ(p.error, c.status) << c.bytes.substr(0, 60);
    }
}

}  // namespace
}  // namespace runner::server
