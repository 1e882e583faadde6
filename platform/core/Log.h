#pragma once
// Log: the process-wide logger. Info, warnings and errors go to standard error
// and to a file in the data folder; Debug lines are formatted but written only
// with --verbose. Format strings are fmt's ("{}").
//
// The file is "runner.log"; the runs before it are kept as "runner.1.log" (the
// one before) up to "runner.4.log". Warnings and errors reach the file at once,
// other lines within a second, so a killed process leaves its log behind.
#include <spdlog/spdlog.h>

#include <string>

namespace engine {

class Log {
  public:
    static constexpr int kKeptRuns = 4;

    // Opens the file sink in `dataDir` (empty: standard error only), moving the
    // earlier runs' logs one place back first. A second Init replaces the file.
    static void Init(const std::string& dataDir, bool verbose);
    // Writes out what is buffered (the file sink's lines).
    static void Flush();
    static void SetVerbose(bool verbose);
    static bool Verbose();
    // Sends lines to an extra sink (tests read what was logged).
    static void SetCapture(std::function<void(spdlog::level::level_enum, const std::string&)> capture);

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Logger().info(f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Logger().warn(f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Logger().error(f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Logger().debug(f, std::forward<A>(a)...);
    }

    static spdlog::logger& Logger();
};

}  // namespace engine
