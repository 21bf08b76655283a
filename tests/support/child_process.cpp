#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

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

// Forks and execs; `collect` (>= 0) takes the streams that go to no file.
pid_t Start(const std::vector<std::string>& arguments, const ProcessSetup& setup, int collect)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    if (collect >= 0) {
        dup2(collect, STDOUT_FILENO);
        dup2(collect, STDERR_FILENO);
    }
    SendTo(setup.Output, STDOUT_FILENO);
    SendTo(setup.Errors, STDERR_FILENO);
    if (!setup.Folder.empty() && chdir(setup.Folder.c_str()) != 0) {
        _exit(120);
    }
    for (const auto& [name, value] : setup.Environment) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    execv(argv[0], argv.data());
    _exit(127);
}

int ExitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0) {
            result.Output.append(buffer, static_cast<size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(output[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.ExitCode = ExitCodeOf(status);
    return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup)
    : Pid(Start(arguments, setup, -1))
{
}

ChildProcess::~ChildProcess()
{
    if (Pid > 0 && !Code) {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    WaitUntil(
        [this] {
            int status = 0;
            if (!Code && waitpid(Pid, &status, WNOHANG) == Pid) {
                Code = ExitCodeOf(status);
            }
            return Code.has_value();
        },
        timeout);
    return Code;
}

std::string PathStartingWith(const std::filesystem::path& folder)
{
    const char* path = std::getenv("PATH");
    return folder.string() + ":" + (path == nullptr ? "/usr/bin:/bin" : path);
}

}  // namespace test
