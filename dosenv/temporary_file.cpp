#include "dosenv/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "dosenv/words.h"

namespace dosenv {
namespace {

constexpr std::string_view Marker = ".pkzip-";
constexpr size_t NameLetters = 6;
constexpr int NameTries = 8;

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

// "FINAL.pkzip-" and six letters or digits, as mkostemp makes them.
bool IsTemporaryName(std::string_view name)
{
    size_t marker = name.rfind(Marker);
    if (marker == std::string_view::npos || name.size() - marker - Marker.size() != NameLetters) {
        return false;
    }
    for (char c : name.substr(marker + Marker.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string RandomName(const std::string& finalPath)
{
    return finalPath + std::string(Marker) +
           RandomLetters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", NameLetters);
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
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        if (IsTemporaryName(entry->d_name)) {
            RemoveIfLeftBehind(folder + "/" + entry->d_name);
        }
    }
    closedir(directory);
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
    if (finalPath.size() + Marker.size() + NameLetters >= sizeof PendingName) {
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
        descriptor_ = OpenNamed(finalPath);
    }
    int writer = descriptor_ < 0 ? -1 : fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
    if (writer < 0) {
        error = Why(finalPath);
    }
    return writer;
}

// Another run may take the new file for left behind before it is locked: it
// is made again until the locked file is the one under the name.
int TemporaryFile::OpenNamed(const std::string& finalPath)
{
    for (int tries = 0; tries < NameTries; ++tries) {
        std::string name = finalPath + std::string(Marker) + "XXXXXX";
        int descriptor = mkostemp(name.data(), O_CLOEXEC);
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
    for (int tries = 0; !named_ && tries < NameTries; ++tries) {
        std::string name = RandomName(finalPath_);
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
