// Crash safety of the settings store. The test re-runs its own executable as a
// writer child that performs a known sequence of writes and reports each one that
// returned through a pipe; the parent kills it with SIGKILL at random moments,
// reopens the store and checks that it holds every reported write and nothing
// torn: exactly the writes reported, plus at most the one that was in flight.
#include "platform/data/SettingsStore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "tests/harness/TempFolder.h"

extern char** environ;

namespace {

using engine::SettingsStore;
using Value = std::variant<int, float, std::string>;
using Model = std::map<std::string, Value>;

// The writer child is told what to do through these variables.
constexpr const char* kEnvFolder = "RUNNER_SETTINGS_CRASH_FOLDER";
constexpr const char* kEnvSeed = "RUNNER_SETTINGS_CRASH_SEED";
constexpr const char* kEnvFirstOp = "RUNNER_SETTINGS_CRASH_FIRST_OP";
// The child's end of the acknowledgement pipe, out of the way of anything the
// process opens itself.
constexpr int kAckFd = 200;

constexpr int kKeyCount = 24;

std::string KeyName(int k) {
    return k % 3 == 0 ? "键" + std::to_string(k) : "key" + std::to_string(k);
}

// One write of the sequence. Every kind is idempotent, so running an op twice
// (once before a kill, once after) gives the same state.
struct Op {
    enum Kind { SetInt, SetFloat, SetString, Delete, DeleteAll } kind = SetInt;
    std::string key;
    int i = 0;
    float f = 0;
    std::size_t size = 0;  // SetString: the string's length
};

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Op `index` of the sequence `seed`: the child and the parent compute the same.
Op MakeOp(uint64_t seed, uint64_t index) {
    uint64_t r = SplitMix(seed * 0x100000001B3ull + index);
    auto next = [&r](uint64_t bound) {
        r = SplitMix(r);
        return r % bound;
    };
    Op op;
    op.key = KeyName(static_cast<int>(next(kKeyCount)));
    const uint64_t kind = next(100);
    if (kind < 35) {
        op.kind = Op::SetInt;
        op.i = static_cast<int>(static_cast<uint32_t>(next(1ull << 32)));
    } else if (kind < 50) {
        op.kind = Op::SetFloat;
        op.f = static_cast<float>(next(1000000)) / 64.0f;
    } else if (kind < 85) {
        op.kind = Op::SetString;
        const uint64_t band = next(100);
        // Mostly short strings, some tens of KiB, a few up to 1 MiB.
        op.size = band < 60 ? next(100) : band < 85 ? next(64 << 10) : next((1 << 20) + 1);
    } else if (kind < 99) {
        op.kind = Op::Delete;
    } else {
        op.kind = Op::DeleteAll;
    }
    return op;
}

// The string value of a SetString op: its index first, so a value from another op
// (or a torn one) never matches.
std::string StringFor(uint64_t index, std::size_t size) {
    std::string s = "op" + std::to_string(index) + ":";
    s.resize(std::max(size, s.size()), static_cast<char>('a' + index % 26));
    s.resize(size);
    return s;
}

void Apply(Model& model, const Op& op, uint64_t index) {
    switch (op.kind) {
        case Op::SetInt:
            model[op.key] = op.i;
            break;
        case Op::SetFloat:
            model[op.key] = op.f;
            break;
        case Op::SetString:
            model[op.key] = StringFor(index, op.size);
            break;
        case Op::Delete:
            model.erase(op.key);
            break;
        case Op::DeleteAll:
            model.clear();
            break;
    }
}

bool Apply(SettingsStore& store, const Op& op, uint64_t index) {
    switch (op.kind) {
        case Op::SetInt:
            return store.SetInt(op.key, op.i);
        case Op::SetFloat:
            return store.SetFloat(op.key, op.f);
        case Op::SetString:
            return store.SetString(op.key, StringFor(index, op.size));
        case Op::Delete:
            return store.DeleteKey(op.key);
        case Op::DeleteAll:
            return store.DeleteAll();
    }
    return false;
}

// What the store holds, read through its public interface: a getter whose result
// does not depend on the fallback found a value of its type.
Model Snapshot(const SettingsStore& store) {
    Model snapshot;
    for (int k = 0; k < kKeyCount; ++k) {
        const std::string key = KeyName(k);
        if (!store.HasKey(key)) continue;
        if (store.GetInt(key, 1) == store.GetInt(key, 2)) {
            snapshot[key] = store.GetInt(key);
        } else if (store.GetFloat(key, 1) == store.GetFloat(key, 2)) {
            snapshot[key] = store.GetFloat(key);
        } else {
            snapshot[key] = store.GetString(key);
        }
    }
    return snapshot;
}

// The child: write ops from firstOp on and acknowledge each, until killed.
[[noreturn]] void RunWriterChild(const char* folder) {
    const uint64_t seed = std::strtoull(std::getenv(kEnvSeed), nullptr, 10);
    const uint64_t first = std::strtoull(std::getenv(kEnvFirstOp), nullptr, 10);
    SettingsStore store(folder);
    if (!store.IsPersistent()) _exit(3);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (uint64_t index = first; std::chrono::steady_clock::now() < giveUp; ++index) {
        if (!Apply(store, MakeOp(seed, index), index)) _exit(4);
        // Eight bytes are below PIPE_BUF: a write to the pipe is whole or absent.
        if (::write(kAckFd, &index, sizeof index) != sizeof index) _exit(5);
    }
    _exit(6);  // never killed: the parent is gone or stuck
}

// Runs before the test framework starts, and only in the child.
[[maybe_unused]] const bool kIsWriterChild = [] {
    if (const char* folder = std::getenv(kEnvFolder)) RunWriterChild(folder);
    return false;
}();

struct ChildRun {
    pid_t pid = -1;
    int ackFd = -1;
};

ChildRun StartWriter(const std::filesystem::path& folder, uint64_t seed, uint64_t firstOp) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    // Everything the child needs is built before fork: after it, only exec.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(kEnvFolder) + "=" + folder.string());
    env.push_back(std::string(kEnvSeed) + "=" + std::to_string(seed));
    env.push_back(std::string(kEnvFirstOp) + "=" + std::to_string(firstOp));
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=-*";
    char* argv[] = {self.data(), filter.data(), nullptr};

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], kAckFd);  // the duplicate does not close on exec
        ::execve(self.c_str(), argv, envp.data());
        _exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// Reads acknowledgements that are ready (or, with a timeout, waits that long for one).
bool ReadAcks(int fd, std::vector<uint64_t>& acks, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    uint64_t buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    acks.insert(acks.end(), buffer, buffer + n / static_cast<ssize_t>(sizeof(uint64_t)));
    return true;
}

TEST(SettingsStoreCrash, EveryAcknowledgedWriteSurvivesKill9AndNothingIsTorn) {
    engine::test::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const uint64_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<uint32_t>(seed));

    constexpr int kRounds = 30;
    Model model;
    uint64_t nextOp = 0;
    uint64_t acknowledged = 0;
    int inFlightCommitted = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", first op " + std::to_string(nextOp));
        ChildRun child = StartWriter(folder.Path(), seed, nextOp);
        ASSERT_GT(child.pid, 0);
        std::vector<uint64_t> acks;
        // Every third round kills at a random moment from the start (maybe while the
        // store opens); the others once writing is under way.
        const auto now = std::chrono::steady_clock::now();
        auto killAt = now + std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng));
        if (round % 3 != 0) {
            while (acks.empty() && std::chrono::steady_clock::now() - now < std::chrono::seconds(10)) {
                ReadAcks(child.ackFd, acks, 100);
            }
            ASSERT_FALSE(acks.empty()) << "the writer never acknowledged a write";
            killAt = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng));
        }
        while (std::chrono::steady_clock::now() < killAt)
            ReadAcks(child.ackFd, acks, 1);
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        while (ReadAcks(child.ackFd, acks, 0)) {
        }
        ::close(child.ackFd);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;

        // Acknowledgements come in op order, from where this child started.
        for (std::size_t i = 0; i < acks.size(); ++i)
            ASSERT_EQ(acks[i], nextOp + i);
        for (uint64_t index : acks)
            Apply(model, MakeOp(seed, index), index);
        nextOp += acks.size();
        acknowledged += acks.size();

        SettingsStore store(folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_FALSE(std::filesystem::exists(folder.Path() / "settings.db.corrupt"));
        const Model found = Snapshot(store);
        if (found != model) {
            // Only the op in flight at the kill may have landed as well.
            Model withInFlight = model;
            Apply(withInFlight, MakeOp(seed, nextOp), nextOp);
            ASSERT_TRUE(found == withInFlight) << "the store lost an acknowledged write or holds a torn one";
            model = std::move(withInFlight);
            ++nextOp;
            ++inFlightCommitted;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("acknowledged_writes", static_cast<int>(acknowledged));
    RecordProperty("in_flight_writes_found", inFlightCommitted);
    RecordProperty("milliseconds", static_cast<int>(seconds * 1000));
    std::printf("%d kills, %llu acknowledged writes, %d in-flight writes found committed, %.2f s\n", kRounds,
                static_cast<unsigned long long>(acknowledged), inFlightCommitted, seconds);
}

}  // namespace
