#pragma once

#include <optional>
#include <string>

#include "server/ServerConfig.h"

namespace runner::server {

// Reads the server's settings from the command line, the environment
// (RUNNER_SERVER_DATABASE, RUNNER_SERVER_SALT) and a TOML config file whose
// keys are the long option names. The command line wins over the
// environment, which wins over the file. Stateless.
class CommandLine {
  public:
    // Fills `config`. Returns the exit status when the process should stop
    // instead of serving (after --help, or on a bad option); nothing otherwise.
    static std::optional<int> Parse(int argc, const char* const* argv, ServerConfig& config);

    // $XDG_CONFIG_HOME/runner-server/server.toml, else under ~/.config; read
    // when it exists and no --config is given.
    static std::string DefaultConfigFile();
};

}  // namespace runner::server
