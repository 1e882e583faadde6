/*
 * Keeps one process-wide spdlog logger, built on first use, so lines logged before Init already
 * reach standard error and the capture sink. Init adds the file sink: it drops the one from an
 * earlier call, shifts the kept logs back one place, then opens a new runner.log. The logger's
 * level filters lines before they reach the sinks, so the verbose switch affects all of them
 * alike.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>

namespace engine {

namespace {

// Forwards formatted lines to a test's capture function.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    void Set(std::function<void(spdlog::level::level_enum, const std::string&)> f) {
        // The base sink holds this same non-recursive mutex while it calls sink_it_, so a capture
        // function must not log or set a new capture itself: it would deadlock.
        std::lock_guard lock(this->mutex_);
        fn = std::move(f);
    }

  protected:
    std::function<void(spdlog::level::level_enum, const std::string&)> fn;

    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is the message with its arguments filled in, without the time and level that
        // the pattern adds.
        if (fn) fn(msg.level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    // Null while no file is open; otherwise the same pointer as in the logger's sink list, which
    // is how Init finds it.
    std::shared_ptr<spdlog::sinks::sink> file;
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
    bool verbose = false;
};

LogState& State() {
    static LogState s = [] {
        LogState st;
        auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        st.logger = std::make_shared<spdlog::logger>("runner", spdlog::sinks_init_list{err, st.capture});
        st.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        st.logger->set_level(spdlog::level::info);
        st.logger->flush_on(spdlog::level::warn);
        // Registered so that the registry's worker flushes it every second.
        spdlog::register_logger(st.logger);
#ifdef __EMSCRIPTEN__
        // The page has no threads for the periodic flush: every line is flushed.
        st.logger->flush_on(spdlog::level::trace);
#else
        spdlog::flush_every(std::chrono::seconds(1));
#endif
        return st;
    }();
    return s;
}

// runner.log -> runner.1.log -> ... -> runner.<kKeptRuns>.log; the oldest goes.
void RotateLogs(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    auto name = [&](int i) {
        return dir / (i == 0 ? std::string("runner.log") : "runner." + std::to_string(i) + ".log");
    };
    std::error_code ec;
    fs::remove(name(Log::kKeptRuns), ec);
    // Goes from the oldest down so that each target name is already vacated: with 4 kept, 3
    // becomes 4, then 2 becomes 3, 1 becomes 2 and runner.log becomes 1.
    for (int i = Log::kKeptRuns - 1; i >= 0; --i) {
        if (fs::exists(name(i), ec)) fs::rename(name(i), name(i + 1), ec);
    }
}

}  // namespace

void Log::Init(const std::string& dataDir, bool verbose) {
    auto& s = State();
    SetVerbose(verbose);
    if (s.file) {
        s.logger->flush();
        auto& sinks = s.logger->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
        s.file.reset();
    }
    // Comes after the old sink is dropped, so an empty folder also ends file logging.
    if (dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    RotateLogs(dataDir);
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(dataDir + "/runner.log", true);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.logger->sinks().push_back(file);
        s.file = file;
    } catch (const spdlog::spdlog_ex& e) {
        s.logger->warn("cannot open the log file in {}: {}", dataDir, e.what());
    }
}

void Log::Flush() {
    State().logger->flush();
}

void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
    State().logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
}

bool Log::Verbose() {
    return State().verbose;
}

void Log::SetCapture(std::function<void(spdlog::level::level_enum, const std::string&)> capture) {
    State().capture->Set(std::move(capture));
}

spdlog::logger& Log::Logger() {
    return *State().logger;
}

}  // namespace engine
