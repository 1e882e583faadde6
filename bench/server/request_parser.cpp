// The HTTP request parser on the requests the game sends: a save (the
// largest), a load and a clock request, whole and in the small pieces a slow
// network delivers.

#include <benchmark/benchmark.h>

#include <string>

#include "server/HttpRequestParser.h"

namespace {

using runner::server::HttpRequestParser;

// The body is built first so that Content-Length comes from its real size: 59 characters of fields
// plus 1800 of data give 1859.
std::string Save() {
    const std::string body =
        "uid=k3v9x2m7q4w8&pwd=0123456789abcdef0123456789abcdef&data=" + std::string(1800, 'a');
    return "POST /runner/save.php HTTP/1.1\r\nHost: game.example.com\r\nAccept: */*\r\n"
           "User-Agent: runner/1.3.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Load() {
    // The length here is written by hand and must match the body: "uid=" plus 12 characters is 16.
    return "POST /runner/load.php HTTP/1.1\r\nHost: game.example.com\r\nAccept: */*\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 16\r\n\r\nuid=k3v9x2m7q4w8";
}

std::string Now() {
    return "GET /runner/now.php HTTP/1.1\r\nHost: game.example.com\r\nAccept: */*\r\n\r\n";
}

// One parser and one buffer serve every iteration, so each request must be fully consumed and the
// parser reset before the next begins.
void Parse(benchmark::State& state, const std::string& bytes) {
    const auto piece = static_cast<std::size_t>(state.range(0));
    HttpRequestParser parser(HttpRequestParser::Limits{});
    std::string buffer;
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            // append stops at the end of bytes, so the last piece may be shorter.
            buffer.append(bytes, at, piece);
            while (true) {
                std::size_t consumed = 0;
                const auto status = parser.Parse(buffer, consumed);
                // Consumed bytes go before the status is examined, so the next call starts at the
                // first unread byte.
                buffer.erase(0, consumed);
                if (status == HttpRequestParser::Status::BodyReady) {
                    benchmark::DoNotOptimize(parser.request().body.size());
                    parser.Reset();
                    break;
                }
                // After the head, the loop parses again at once, since the body may already be in
                // the buffer; other statuses move on to the next piece.
                if (status != HttpRequestParser::Status::HeadReady) break;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ParseSave(benchmark::State& state) {
    Parse(state, Save());
}
void BM_ParseLoad(benchmark::State& state) {
    Parse(state, Load());
}
void BM_ParseNow(benchmark::State& state) {
    Parse(state, Now());
}

// A piece of 1 << 20 bytes exceeds each request, so it arrives whole; 16 splits the 69-byte clock
// request into five.
BENCHMARK(BM_ParseSave)->Arg(1 << 20)->Arg(1460)->Arg(64);
BENCHMARK(BM_ParseLoad)->Arg(1 << 20)->Arg(64);
BENCHMARK(BM_ParseNow)->Arg(1 << 20)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
