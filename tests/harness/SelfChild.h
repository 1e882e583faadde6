#pragma once
// StartSelfAsChild: starts this test program again as a child process that runs
// only the tests of one filter, with one more environment variable and the write
// end of a pipe at a fixed descriptor. The crash tests use it to run a game in a
// process they can kill at any moment and to hear from it through the pipe.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace engine::test {

struct SelfChild {
    pid_t pid = -1;   // -1 when the pipe or the fork failed
    int readFd = -1;  // the parent's end of the pipe (close it when done)
};

// `gtestFilter` is the value of --gtest_filter; the child sees `envName`=`envValue`
// beside the parent's environment and the pipe's write end as descriptor `childFd`.
SelfChild StartSelfAsChild(std::string_view gtestFilter, std::string_view envName, const std::string& envValue,
                           int childFd);

}  // namespace engine::test
