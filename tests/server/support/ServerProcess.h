#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace runner::server::test {

// The real runner-server executable, started with the given options and
// environment additions, its stdout read up to the line that tells the port.
// Killed (SIGKILL) if still running when the object goes.
class ServerProcess {
  public:
    static std::string Executable() { return std::string(RUNNER_BINARY_DIR) + "/server/runner-server"; }

    explicit ServerProcess(std::vector<std::string> args, std::vector<std::string> env = {})
        : args_(std::move(args)), env_(std::move(env)) {
        // Everything the child needs is built before fork: the tests fork while
        // other threads run, and after fork only async-signal-safe calls are safe
        // (no malloc).
        exe_ = Executable();
        std::vector<char*> argv{exe_.data()};
        for (auto& a : args_)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;  // the additions first: getenv takes the first match
        for (auto& e : env_)
            envp.push_back(e.data());
        for (char** e = environ; *e != nullptr; ++e)
            envp.push_back(*e);
        envp.push_back(nullptr);
        const bool keepLog = std::getenv("RUNNER_TEST_SERVER_LOG") != nullptr;

        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            if (!keepLog) {
                const int devnull = ::open("/dev/null", O_WRONLY);
                if (devnull >= 0) ::dup2(devnull, STDERR_FILENO);
            }
            ::execve(exe_.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }

    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Everything the process wrote to stdout until it exits or `timeout`.
    std::string ReadAll(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        while (ReadSome(timeout)) {
        }
        return output_;
    }

    // The port from the "listening on" line; -1 when the process ended or
    // `timeout` passed first.
    int WaitForPort(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            const auto at = output_.find("listening on http://");
            if (at != std::string::npos) {
                const auto colon = output_.find(':', at + 20);
                const auto end = output_.find('\n', at);
                if (colon != std::string::npos && end != std::string::npos) {
                    return std::stoi(output_.substr(colon + 1, end - colon - 1));
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(left)) return -1;
        }
    }

    void Signal(int signal) const { ::kill(pid_, signal); }

    // The exit status (or 128 + signal) once the process has ended.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return -1;
    }

    const std::string& output() const { return output_; }

  private:
    // False at end of file or on time-out.
    bool ReadSome(std::chrono::milliseconds timeout) {
        pollfd fd{out_, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    std::vector<std::string> args_;
    std::vector<std::string> env_;
    std::string exe_;
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    std::string output_;
};

}  // namespace runner::server::test
