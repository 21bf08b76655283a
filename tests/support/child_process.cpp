#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <stdexcept>

#include "machine/host/dos_services/exec_lists.h"

namespace test {
namespace {

// In the child: its standard stream `stream` goes to `file` when one is named.
void SendTo(const std::filesystem::path& file, int stream)
{
    if (file.empty()) {
        return;
    }
    const int opened = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (opened < 0 || dup2(opened, stream) < 0) {
        _exit(126);
    }
}

// In the child: a process group of its own, which dies with the test. Out of
// the test's foreground group, reading the test's terminal would stop it.
void LeadOwnGroup(pid_t test)
{
    setpgid(0, 0);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != test) {
        _exit(125);
    }
    if (isatty(STDIN_FILENO) != 0) {
        const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0) {
            _exit(126);
        }
    }
}

// Forks and execs; `collect` (>= 0) takes the streams that go to no file.
// Everything the child needs is made before the fork: a thread of the test
// may hold the allocator's lock as it forks, so after it the child makes no
// call that could take a lock.
pid_t Start(const std::vector<std::string>& arguments, const ProcessSetup& setup, int collect)
{
    std::vector<std::string> words = arguments;
    std::vector<char*> argv = host::Pointers(words);
    std::vector<std::string> variables = host::EnvironmentWith(setup.Environment);
    std::vector<char*> environment = host::Pointers(variables);
    const pid_t test = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");  // and never a group of -1 to kill
    }
    if (pid > 0) {
        setpgid(pid, pid);  // here too: the group exists before the test may kill it
        return pid;
    }
    LeadOwnGroup(test);
    if (collect >= 0) {
        dup2(collect, STDOUT_FILENO);
        dup2(collect, STDERR_FILENO);
    }
    SendTo(setup.Output, STDOUT_FILENO);
    SendTo(setup.Errors, STDERR_FILENO);
    // The test's own files (GoogleTest's death-test pipe among them) stay
    // with the test: a child holding them would keep the test waiting.
    close_range(3, ~0u, 0);
    if (!setup.Folder.empty() && chdir(setup.Folder.c_str()) != 0) {
        _exit(120);
    }
    execve(argv[0], argv.data(), environment.data());
    _exit(127);
}

int ExitCodeOf(const siginfo_t& ended)
{
    return ended.si_code == CLD_EXITED ? ended.si_status : 128 + ended.si_status;
}

// The child's exit code once it has ended, without reaping it: while it is
// unreaped its number names no other process group.
std::optional<int> EndedWith(pid_t pid, int options)
{
    siginfo_t ended{};
    while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT | options) != 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return ended.si_pid == pid ? std::optional<int>(ExitCodeOf(ended)) : std::nullopt;
}

// Kills what is left of the child's group, then reaps the child.
void EndGroup(pid_t pid)
{
    kill(-pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Reads `stream` to its end; false when `deadline` came first.
bool ReadAll(int stream, std::chrono::steady_clock::time_point deadline, std::string& text)
{
    pollfd ready{stream, POLLIN, 0};
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue;  // EINTR, or the time is up: the next turn tells
        }
        const ssize_t got = read(stream, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got > 0) {
            text.append(buffer, static_cast<size_t>(got));
        } else if (errno != EINTR) {
            return true;
        }
    }
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup)
{
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = Start(arguments, setup, output[1]);
    close(output[1]);
    ProcessResult result{-1, {}};
    const auto deadline = std::chrono::steady_clock::now() + setup.Timeout;
    const bool readAll = ReadAll(output[0], deadline, result.Output);
    close(output[0]);
    std::optional<int> code;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!readAll || !WaitUntil([&] { return (code = EndedWith(pid, WNOHANG)).has_value(); }, left)) {
        result.TimedOut = true;
        kill(-pid, SIGKILL);
        code = EndedWith(pid, 0);
    }
    result.ExitCode = code.value_or(-1);
    EndGroup(pid);
    return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup)
    : Pid(Start(arguments, setup, -1))
{
}

ChildProcess::~ChildProcess()
{
    if (Pid > 0) {
        EndGroup(Pid);
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    WaitUntil(
        [this] {
            if (!Code) {
                Code = EndedWith(Pid, WNOHANG);
            }
            return Code.has_value();
        },
        timeout);
    return Code;
}

bool HasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    return !(stat >> id >> name >> state) || state == "Z";
}

pid_t ProcessIdIn(const std::filesystem::path& file)
{
    pid_t id = 0;
    WaitUntil([&] { return std::ifstream(file) >> id && id > 0; }, std::chrono::seconds(30));
    return id;
}

std::string PathStartingWith(const std::filesystem::path& folder)
{
    const char* path = std::getenv("PATH");
    return folder.string() + ":" + (path == nullptr ? "/usr/bin:/bin" : path);
}

}  // namespace test
