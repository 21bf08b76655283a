#pragma once
// Real programs run as child processes for the tests: one run waited for,
// with everything it wrote, or a program started and watched from outside
// (a window, a terminal) while it runs.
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
};

struct ProcessResult {
    int ExitCode;        // 128 + the signal when it was killed by one
    std::string Output;  // standard output and standard error, as they came
};

// Runs `arguments` (the program's path first) and waits for it to end.
ProcessResult RunProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup = {});

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup = {});
    // Killed if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit code (128 + the signal for a signal), none if still running after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    pid_t Id() const { return Pid; }

private:
    pid_t Pid = -1;
    std::optional<int> Code;
};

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
