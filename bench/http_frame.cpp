// The network's share of a frame: HttpClient::Poll, run once per frame by the
// main loop, with 20 requests in flight — waiting on a server that has not
// answered yet, and kept at 20 against a server that answers at once (each
// frame then also delivers replies and starts new requests). Both servers are
// loopback test servers (the misbehaving proxy of the HTTP tests); the figure to watch is
// the time per frame, which must stay far below a 30 fps frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "tests/platform/net/support/FaultProxy.h"

using engine::HttpClient;
using engine::HttpResponse;
using net_test::FaultProxy;

namespace {

constexpr int kInFlight = 20;

void BM_PollWith20Waiting(benchmark::State& state) {
    engine::Engine engine;
    HttpClient client;
    FaultProxy silent;
    silent.SetMode(FaultProxy::Mode::Silent);
    const std::string url = silent.BaseUrl() + "/runner/now.php";
    for (int i = 0; i < kInFlight; ++i)
        client.Get(url, 0, [](const HttpResponse&) {});
    // Let the connections open and the requests go out first.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state)
        client.Poll();
    state.counters["in_flight"] = static_cast<double>(client.InFlight());
}
BENCHMARK(BM_PollWith20Waiting);

void BM_PollWith20Answered(benchmark::State& state) {
    engine::Engine engine;
    HttpClient client;
    FaultProxy answering;
    answering.SetMode(FaultProxy::Mode::Garbage);  // 200 at once; the body is not looked at
    const std::string url = answering.BaseUrl() + "/runner/now.php";
    int64_t replies = 0;
    HttpClient::Callback again;
    again = [&](const HttpResponse&) {
        ++replies;
        client.Get(url, 10, again);
    };
    for (int i = 0; i < kInFlight; ++i)
        client.Get(url, 10, again);
    for (auto _ : state)
        client.Poll();
    state.counters["replies_per_frame"] =
        benchmark::Counter(static_cast<double>(replies) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PollWith20Answered);

// The same 20 waiting requests inside a whole (empty) engine frame.
void BM_EngineFrameWith20Waiting(benchmark::State& state) {
    engine::Engine engine;
    HttpClient& client = HttpClient::Instance();
    FaultProxy silent;
    silent.SetMode(FaultProxy::Mode::Silent);
    const std::string url = silent.BaseUrl() + "/runner/now.php";
    for (int i = 0; i < kInFlight; ++i)
        client.Get(url, 0, [](const HttpResponse&) {});
    for (int i = 0; i < 50; ++i) {
        engine.RunFrame(1.0 / 30.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state)
        engine.RunFrame(1.0 / 30.0);
}
BENCHMARK(BM_EngineFrameWith20Waiting);

void BM_EngineFrameWithoutNetwork(benchmark::State& state) {
    engine::Engine engine;
    for (auto _ : state)
        engine.RunFrame(1.0 / 30.0);
}
BENCHMARK(BM_EngineFrameWithoutNetwork);

}  // namespace

BENCHMARK_MAIN();
