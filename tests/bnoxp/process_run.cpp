/*
 * Starts a program in a child process and collects its output and exit code. The child sends both
 * output streams into one pipe, changes folder and environment, and then becomes the program. The
 * parent reads the pipe to its end before it waits for the child.
 */
#include "tests/bnoxp/process_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace bnoxp_test {
namespace {

// Called in the child after fork, so the test's own environment stays as it was.
void ApplyEnvironment(const ProcessSetup& setup)
{
    for (const auto& [name, value] : setup.Environment) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup)
{
    // The pointers borrow from `arguments`, which must hold at least the program's path: execv
    // does not search PATH.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        if (!setup.Folder.empty() && chdir(setup.Folder.c_str()) != 0) {
            // _exit skips the exit handlers and buffered output inherited from the test. 120 means
            // the folder failed, 121 the program.
            _exit(120);
        }
        ApplyEnvironment(setup);
        execv(argv[0], argv.data());
        _exit(121);
    }
    // While the parent held this end open, read would never report the end of the output.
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
    waitpid(pid, &status, 0);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string PathStartingWith(const std::filesystem::path& folder)
{
    const char* path = std::getenv("PATH");
    return folder.string() + ":" + (path == nullptr ? "/usr/bin:/bin" : path);
}

}  // namespace bnoxp_test
