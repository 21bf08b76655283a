#include "dosenv/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace dosenv {
namespace {

// The signal handler's copy of the pending name: it may only use what is
// already in memory.
char PendingName[PATH_MAX];

constexpr int TerminatingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                                      SIGXCPU, SIGVTALRM, SIGPROF, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};

void RemovePendingAndDie(int signal)
{
    if (PendingName[0] != 0) {
        unlink(PendingName);
    }
    // Blocked while the handler runs: the default action follows its return.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void CatchTerminatingSignals()
{
    struct sigaction action {};
    action.sa_handler = RemovePendingAndDie;
    sigfillset(&action.sa_mask);
    for (int signal : TerminatingSignals) {
        sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

// Signals held off while the pending name changes, so a handler never sees half a name.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

std::string Why(const std::string& path)
{
    return path + ": " + std::strerror(errno);
}

}  // namespace

mode_t NewFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int TemporaryFile::Create(const std::string& finalPath, std::string& error)
{
    std::string name = finalPath + ".pkzip-XXXXXX";
    if (name.size() >= sizeof PendingName) {
        error = finalPath + ": " + std::strerror(ENAMETOOLONG);
        return -1;
    }
    CatchTerminatingSignals();
    SignalsHeld held;
    int descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) {
        error = Why(finalPath);
        return -1;
    }
    std::memcpy(PendingName, name.c_str(), name.size() + 1);
    finalPath_ = finalPath;
    pending_ = true;
    return descriptor;
}

std::string TemporaryFile::Commit(mode_t mode)
{
    std::string why;
    SignalsHeld held;
    if (chmod(PendingName, mode) != 0 || rename(PendingName, finalPath_.c_str()) != 0) {
        why = Why(finalPath_);
        unlink(PendingName);
    }
    PendingName[0] = 0;
    pending_ = false;
    return why;
}

TemporaryFile::~TemporaryFile()
{
    if (pending_) {
        SignalsHeld held;
        unlink(PendingName);
        PendingName[0] = 0;
    }
}

}  // namespace dosenv
