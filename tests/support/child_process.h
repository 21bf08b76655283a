#pragma once
// Real programs run as child processes for the tests: one run waited for,
// with everything it wrote, or a program started and watched from outside
// (a window, a terminal) while it runs. Each child leads a process group of
// its own, and the group is killed when the run ends or the handle goes, so
// nothing the child started outlives the test; a child also dies with the
// test's process.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test {

// How a child starts, besides its arguments.
struct ProcessSetup {
    std::filesystem::path Folder = {};  // its working folder; empty: the test's
    // Changes to the test's own environment; std::nullopt removes a variable.
    std::map<std::string, std::optional<std::string>> Environment = {};
    // Files for its standard output and standard error (made or emptied);
    // empty: RunProcess collects them, a ChildProcess shares the test's.
    std::filesystem::path Output = {};
    std::filesystem::path Errors = {};
    // How long RunProcess waits before it kills the child's group.
    std::chrono::seconds Timeout = std::chrono::seconds(300);
};

struct ProcessResult {
    int ExitCode;        // 128 + the signal when it was killed by one
    std::string Output;  // standard output and standard error, as they came
    bool TimedOut = false;
};

// Runs `arguments` (the program's path first) and waits for it to end, and
// for whatever holds its output open, up to the setup's timeout.
ProcessResult RunProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup = {});

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup = {});
    // Its group killed, the child with it if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit code (128 + the signal for a signal), none if still running after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    pid_t Id() const { return Pid; }

private:
    pid_t Pid = -1;  // left unreaped until the handle goes, so no other group takes its number
    std::optional<int> Code;
};

// No such process, or one that has ended and waits for its parent.
bool HasEnded(pid_t pid);
// The process number a child wrote into `file` (a shell's `echo $$ > FILE`),
// waited for up to 30 s; 0 when none came.
pid_t ProcessIdIn(const std::filesystem::path& file);

// The test's own PATH with `folder` in front.
std::string PathStartingWith(const std::filesystem::path& folder);

// Polls `done` every 20 ms until it holds or `timeout` passes.
template <typename Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace test
