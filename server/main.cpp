// runner-server: reads its settings, opens the database, and serves the game's
// endpoints until SIGINT or SIGTERM, then finishes the requests in flight and
// the queued writes before it exits.

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "server/CommandLine.h"
#include "server/DatabaseUrl.h"
#include "server/GameServer.h"
#include "server/ServerClock.h"
#include "server/Storage.h"

using namespace runner::server;

namespace {

void SetUpLogging(const ServerConfig& config) {
    // Asynchronous, and dropping the oldest lines when the queue is full: a
    // burst of requests must never wait for the log.
    spdlog::init_thread_pool(16384, 1);
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_sink_mt>()};
    if (!config.logFile.empty()) {
        sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(config.logFile));
    }
    auto logger = std::make_shared<spdlog::async_logger>("runner-server", sinks.begin(), sinks.end(),
                                                         spdlog::thread_pool(),
                                                         spdlog::async_overflow_policy::overrun_oldest);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
    logger->set_level(spdlog::level::from_str(config.logLevel));
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    spdlog::flush_every(std::chrono::seconds(1));
}

// Every open connection is a descriptor: take all the process may have.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ServerConfig config;
    if (const auto status = CommandLine::Parse(argc, argv, config)) return *status;
    if (const std::string problem = config.Validate(); !problem.empty()) {
        std::cerr << "runner-server: " << problem << "\n";
        return 2;
    }
    if (std::string error; !ServerClock::UseTimeZone(config.timeZone, error)) {
        std::cerr << "runner-server: " << error << "\n";
        return 2;
    }

    // Only the signal thread takes SIGINT and SIGTERM; every thread started
    // from here on inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    RaiseDescriptorLimit();
    try {
        SetUpLogging(config);
    } catch (const std::exception& e) {
        std::cerr << "runner-server: cannot set up the log: " << e.what() << "\n";
        return 2;
    }

    std::string error;
    const auto url = DatabaseUrl::Parse(config.ResolvedDatabase(), error);
    std::unique_ptr<GameServer> server;
    try {
        if (url->kind() == DatabaseUrl::Kind::Sqlite) {
            const auto folder = std::filesystem::path(url->target()).parent_path();
            if (!folder.empty()) std::filesystem::create_directories(folder);
        }
        StorageOptions options{*url, config.dbPoolSize, 5000};
        server = std::make_unique<GameServer>(config, Storage::Open(options));
        const int port = server->Bind();
        std::cout << "runner-server listening on http://" << config.listenAddress << ":" << port << std::endl;
        spdlog::info("listening on {}:{} with {} event loops and {} workers, database {}",
                     config.listenAddress, port, config.ResolvedIoThreads(), config.threads, url->Redacted());
    } catch (const std::exception& e) {
        spdlog::critical("cannot start: {}", e.what());
        spdlog::shutdown();
        std::cerr << "runner-server: cannot start: " << e.what() << "\n";
        return 1;
    }

    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        spdlog::info("signal {} received, stopping", signal);
        server->Stop();
    });

    server->Run();
    // Run also returns when the server fails; wake the waiter so it can end.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    server.reset();  // the storage finishes its queued writes here
    spdlog::info("stopped");
    spdlog::shutdown();
    return 0;
}
