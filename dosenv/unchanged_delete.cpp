// The file is opened and given a read lease: while the lease holds, nobody
// can open it for writing or truncate it (they wait until it is let go), and
// it cannot be had while anybody has it open for writing. Under the lease the
// file is compared with what was seen, renamed aside to a name of its own
// (never over another file) and removed there, so a file made meanwhile under
// the old name is not the one removed. Where there are no leases (another
// owner's file, a file system without them), the same steps run unguarded.
#include "dosenv/unchanged_delete.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "dosenv/words.h"

namespace dosenv {
namespace {

constexpr int NameTries = 8;

class OpenForLook {
public:
    explicit OpenForLook(const std::string& name)
        : descriptor_(open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW))
    {
    }
    ~OpenForLook()
    {
        if (descriptor_ >= 0) {
            close(descriptor_);  // lets the lease go
        }
    }
    OpenForLook(const OpenForLook&) = delete;
    OpenForLook& operator=(const OpenForLook&) = delete;

    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

// False when somebody has the file open for writing; true also where no lease
// can be had at all.
bool LeaseOrNone(int descriptor)
{
    // A writer's open is announced by SIGIO, which would end this process.
    std::signal(SIGIO, SIG_IGN);
    return fcntl(descriptor, F_SETLEASE, F_RDLCK) == 0 || errno != EAGAIN;
}

bool SameAs(int descriptor, const host::FileFingerprint& seen)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && host::FingerprintOf(status) == seen;
}

bool NameIsFile(const std::string& name, const host::FileFingerprint& seen)
{
    struct stat status {};
    return lstat(name.c_str(), &status) == 0 && host::FingerprintOf(status).SameFile(seen);
}

// "NAME.del-XXXXXX": not a DOS name, so find first/next never lists it.
std::string AsideName(const std::string& name)
{
    return name + ".del-" + RandomLetters("abcdefghijklmnopqrstuvwxyz0123456789", 6);
}

// Errno EINVAL or ENOSYS where the file system cannot rename without replacing.
int RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

std::string RemoveAside(const std::string& name, const host::FileFingerprint& seen)
{
    for (int tries = 0; tries < NameTries; ++tries) {
        std::string aside = AsideName(name);
        int error = RenameWithoutReplacing(name, aside);
        if (error == EEXIST) {
            continue;
        }
        if (error == EINVAL || error == ENOSYS) {
            return unlink(name.c_str()) == 0 ? "" : std::strerror(errno);  // the look just made must do
        }
        if (error != 0) {
            return std::strerror(error);
        }
        if (NameIsFile(aside, seen)) {
            return unlink(aside.c_str()) == 0 ? "" : std::strerror(errno);
        }
        // Another file took the name between the look and the rename: it goes back, over nothing.
        if (RenameWithoutReplacing(aside, name) != 0) {
            return "replaced by another file, which is kept as " + aside;
        }
        return "replaced by another file, so not deleted";
    }
    return "no free name to move it aside to, so not deleted";
}

}  // namespace

std::string DeleteIfUnchanged(const std::string& name, const host::FileFingerprint& seen)
{
    OpenForLook file(name);
    if (file.Descriptor() < 0) {
        return std::strerror(errno);
    }
    if (!LeaseOrNone(file.Descriptor())) {
        return "open for writing elsewhere, so not deleted";
    }
    if (!SameAs(file.Descriptor(), seen)) {
        return "changed since it was read, so not deleted";
    }
    return RemoveAside(name, seen);
}

}  // namespace dosenv
