#pragma once
// RunnerOptions: the game executable's command line.
#include <cstdint>
#include <string>

struct RunnerOptions {
    bool headless = false;
    int64_t frames = -1;
    double fixedDt = 1.0 / 30.0;
    uint64_t seed = 1;
    std::string dataDir;
    bool verbose = false;
};

// Parses argv; returns an exit code >= 0 when the program should stop (help, error).
int ParseRunnerOptions(int argc, char** argv, RunnerOptions& out);
