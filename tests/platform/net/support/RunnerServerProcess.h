#pragma once
// RunnerServerProcess: the real runner-server executable of this build, on a
// loopback port, with its data in a folder of the test. Start() picks a free
// port the first time and reuses it on a restart (the same address comes back
// after an outage); Kill() stops it with SIGKILL, Stop() with SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace net_test {

class RunnerServerProcess {
  public:
    static std::string Executable() { return std::string(RUNNER_BINARY_DIR) + "/server/runner-server"; }

    explicit RunnerServerProcess(std::string dataDir, std::vector<std::string> extraArgs = {})
        : dataDir_(std::move(dataDir)), extra_(std::move(extraArgs)) {}
    ~RunnerServerProcess() { Kill(); }
    RunnerServerProcess(const RunnerServerProcess&) = delete;
    RunnerServerProcess& operator=(const RunnerServerProcess&) = delete;

    // Starts the server and waits for its "listening on" line; false when it did not come.
    bool Start() {
        if (pid_ > 0) return true;
        // A restart may race the old socket's release for a moment: try a few times.
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (Launch()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    void Kill() { End(SIGKILL); }
    void Stop() { End(SIGTERM); }

    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    bool Running() const { return pid_ > 0; }

  private:
    bool Launch() {
        std::vector<std::string> args{
            Executable(), "--listen", "127.0.0.1",   "--port", std::to_string(port_),
            "--data-dir", dataDir_,   "--log-level", "warn"};
        args.insert(args.end(), extra_.begin(), extra_.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // No config file of the machine's user: the settings are these alone.
        std::string config = "XDG_CONFIG_HOME=" + dataDir_;
        std::vector<char*> envp{config.data()};
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string_view(*e).substr(0, 16) != "XDG_CONFIG_HOME=" &&
                std::string_view(*e).substr(0, 19) != "RUNNER_SERVER_SALT=")
                envp.push_back(*e);
        envp.push_back(nullptr);
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            // A test that dies (a crash, an abort) takes its server with it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(out[1], STDOUT_FILENO);
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) ::dup2(devnull, STDERR_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        pid_ = pid;
        std::string output;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto at = output.find("listening on http://");
            if (at != std::string::npos) {
                const auto colon = output.find(':', at + 20);
                const auto end = output.find('\n', at);
                if (colon != std::string::npos && end != std::string::npos) {
                    port_ = std::stoi(output.substr(colon + 1, end - colon - 1));
                    out_ = out[0];  // kept open: a closed pipe would kill the server at its next line
                    return true;
                }
            }
            pollfd fd{out[0], POLLIN, 0};
            if (::poll(&fd, 1, 100) <= 0) continue;
            char buffer[1024];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;  // it ended (the port was still taken, say)
            output.append(buffer, static_cast<size_t>(n));
        }
        ::close(out[0]);
        End(SIGKILL);
        return false;
    }

    void End(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        if (out_ >= 0) ::close(out_);
        out_ = -1;
    }

    std::string dataDir_;
    std::vector<std::string> extra_;
    int port_ = 0;
    pid_t pid_ = -1;
    int out_ = -1;
};

}  // namespace net_test
