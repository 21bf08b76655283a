/*
 * Runs a program in a forked child and collects its exit code. The child alters its own copy of
 * the environment and its streams before exec, so the parent's stay as they were. Wait polls and
 * stores the code once the child is reaped; the destructor kills and reaps a child whose code was
 * never collected, so none outlives its object.
 */
#include "tests/displays/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace host::test {

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::map<std::string, std::string>& settings,
                           const std::filesystem::path& output, const std::filesystem::path& errors)
{
    Pid = fork();
    if (Pid == 0) {
        for (const auto& [name, value] : settings) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        const auto redirect = [](const std::filesystem::path& path, int stream) {
            if (!path.empty()) {
                dup2(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), stream);
            }
        };
        redirect(output, STDOUT_FILENO);
        redirect(errors, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which would otherwise run or be written twice; 127 is the shell's code
        // for a command not found.
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    // A failed fork leaves -1, and kill(-1) would signal every process it may. Once Code is set
    // the child is reaped and its id may belong to another process.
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
            // WNOHANG returns 0 while the child runs. A child can be reaped only once, so a stored
            // Code ends the asking and later calls return it again.
            if (!Code && waitpid(Pid, &status, WNOHANG) == Pid) {
                // A child ended by SIGKILL (9) gives 137.
                Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            return Code.has_value();
        },
        timeout);
    return Code;
}

}  // namespace host::test
