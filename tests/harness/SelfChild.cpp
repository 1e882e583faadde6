/*
 * Forks and re-executes the running test binary with a filter, an extra environment entry and a
 * pipe back to the parent.
 */
#include "tests/harness/SelfChild.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace engine::test {

SelfChild StartSelfAsChild(std::string_view gtestFilter, std::string_view envName, const std::string& envValue,
                           int childFd) {
    int fds[2];
    // Close-on-exec drops both original ends in the child; the dup2 copy at childFd lacks the flag
    // and survives execve.
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    // Everything the child needs is built before the fork: after it only
    // async-signal-safe calls run in the child.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(envName) + "=" + envValue);
    // These pointers alias the strings in env, so env must not change from here on.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + std::string(gtestFilter);
    char* argv[] = {self.data(), filter.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], childFd);
        ::execve(self.c_str(), argv, envp.data());
        // Reached only if execve fails; _exit skips the exit handlers and stdio buffers inherited
        // from the parent.
        _exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

}  // namespace engine::test
