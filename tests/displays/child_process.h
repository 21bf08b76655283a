#pragma once
// A program of ours run as a child process with settings in its environment,
// for tests that watch it from outside (a window, a terminal).
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace host::test {

class ChildProcess {
public:
    // Starts `program` with the current environment plus `settings` (an
    // empty value removes the variable); its standard output goes to
    // `output`, its standard error to `errors` (empty: inherited).
    ChildProcess(const std::filesystem::path& program, const std::map<std::string, std::string>& settings,
                 const std::filesystem::path& output = {}, const std::filesystem::path& errors = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit code (128 + signal for a signal), none if still running after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    pid_t Id() const { return Pid; }

private:
    pid_t Pid = -1;
    std::optional<int> Code;
};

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

}  // namespace host::test
