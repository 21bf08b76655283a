#include "dosenv/temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace dosenv {
namespace {

// A named temporary file takes one of a few fixed names of its folder, none
// of them a DOS name, so that find first/next never lists it and a start
// finds what killed runs left by a look at each, not a read of the folder.
constexpr std::string_view SlotPrefix = "pkzip-temporary-";
constexpr int Slots = 16;
constexpr size_t SlotDigits = 2;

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

bool SetPending(const std::string& name)
{
    if (name.size() >= sizeof PendingName) {
        return false;
    }
    std::memcpy(PendingName, name.c_str(), name.size() + 1);
    return true;
}

std::string SlotName(const std::string& folder, int slot)
{
    return folder + "/" + std::string(SlotPrefix) + (slot < 10 ? "0" : "") + std::to_string(slot);
}

// A temporary file whose writer lives holds its lock; one that can be locked
// was left by a run that ended before it could remove it.
void RemoveIfLeftBehind(const std::string& path)
{
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (descriptor < 0) {
        return;
    }
    struct stat opened {};
    struct stat named {};
    if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        unlink(path.c_str());
    }
    close(descriptor);
}

void RemoveLeftBehind(const std::string& folder)
{
    for (int slot = 0; slot < Slots; ++slot) {
        RemoveIfLeftBehind(SlotName(folder, slot));
    }
}

bool Unsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

void SyncFolder(const std::string& folder)
{
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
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
    std::filesystem::path folder = std::filesystem::path(finalPath).parent_path();
    folder_ = folder.empty() ? "." : folder.string();
    finalPath_ = finalPath;
    if (folder_.size() + 1 + SlotPrefix.size() + SlotDigits >= sizeof PendingName) {
        error = finalPath + ": " + std::strerror(ENAMETOOLONG);
        return -1;
    }
    RemoveLeftBehind(folder_);
    CatchTerminatingSignals();
    SignalsHeld held;
    descriptor_ = open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor_ >= 0) {
        flock(descriptor_, LOCK_EX);  // before a link could show it to another run
    } else if (Unsupported(errno)) {
        descriptor_ = OpenNamed();
    }
    int writer = descriptor_ < 0 ? -1 : fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
    if (writer < 0) {
        error = Why(finalPath);
    }
    return writer;
}

// Another run may take the new file for left behind before it is locked:
// then it is made under the next free name.
int TemporaryFile::OpenNamed()
{
    for (int slot = 0; slot < Slots; ++slot) {
        std::string name = SlotName(folder_, slot);
        int descriptor = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0 && errno == EEXIST) {
            continue;
        }
        if (descriptor < 0) {
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (flock(descriptor, LOCK_EX) == 0 && fstat(descriptor, &opened) == 0 && lstat(name.c_str(), &named) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
            named_ = SetPending(name);
            return descriptor;
        }
        close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

// Under a name, the file takes the final name by rename; unnamed, it gets a
// temporary name first, as a link cannot replace a file.
std::string TemporaryFile::Place()
{
    SignalsHeld held;
    for (int slot = 0; !named_ && slot < Slots; ++slot) {
        std::string name = SlotName(folder_, slot);
        std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            named_ = SetPending(name);
        } else if (errno != EEXIST) {
            return Why(finalPath_);
        }
    }
    if (!named_) {
        return finalPath_ + ": no free temporary name";
    }
    if (rename(PendingName, finalPath_.c_str()) != 0) {
        return Why(finalPath_);
    }
    PendingName[0] = 0;
    named_ = false;
    return {};
}

std::string TemporaryFile::Commit(mode_t mode)
{
    std::string why;
    // The data before the name: a name on the disk never points to data that is not.
    if (fchmod(descriptor_, mode) != 0 || fsync(descriptor_) != 0) {
        why = Why(finalPath_);
    }
    if (why.empty()) {
        why = Place();
    }
    // The archive is in place whatever this gives: a program that must know
    // it is on the disk writes it out itself (B-NOXP commits it through DOS).
    if (why.empty()) {
        SyncFolder(folder_);
    }
    return why;
}

TemporaryFile::~TemporaryFile()
{
    SignalsHeld held;
    if (named_) {
        unlink(PendingName);
        PendingName[0] = 0;
    }
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

}  // namespace dosenv
