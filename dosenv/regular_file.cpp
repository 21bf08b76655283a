/*
 * Checks a path twice, by name before opening and by descriptor after, and hands back an
 * OpenedFile that owns the descriptor. Failures return early with Error set and Descriptor still
 * -1; the descriptor is stored only once both checks have passed.
 */
#include "dosenv/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace dosenv {

// Take leaves -1 in the source, so its destructor does not close the descriptor that now belongs
// to this object.
OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : Descriptor(other.Take()), Missing(other.Missing), Status(other.Status), Error(std::move(other.Error))
{
}

OpenedFile::~OpenedFile()
{
    if (Descriptor >= 0) {
        close(Descriptor);
    }
}

// From here on the caller must close the descriptor.
int OpenedFile::Take()
{
    int taken = Descriptor;
    Descriptor = -1;
    return taken;
}

OpenedFile OpenRegularFile(const std::string& path, bool followLinks)
{
    OpenedFile file;
    // Looked at before opening: opening a device can have effects of its own.
    int looked = followLinks ? stat(path.c_str(), &file.Status) : lstat(path.c_str(), &file.Status);
    if (looked != 0) {
        file.Missing = errno == ENOENT;
        file.Error = path + ": " + (file.Missing ? "no such file" : std::strerror(errno));
        return file;
    }
    if (!S_ISREG(file.Status.st_mode)) {
        file.Error = path + ": not a regular file";
        return file;
    }
    // Non-blocking and checked again: the name may have been swapped for a FIFO meanwhile.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    int descriptor = open(path.c_str(), flags);
    if (descriptor < 0) {
        // With O_NOFOLLOW, open reports a symbolic link as ELOOP.
        file.Error = path + ": " + (errno == ELOOP ? "not a regular file" : std::strerror(errno));
        return file;
    }
    if (fstat(descriptor, &file.Status) != 0 || !S_ISREG(file.Status.st_mode)) {
        close(descriptor);
        file.Error = path + ": not a regular file";
        return file;
    }
    // O_NONBLOCK was needed for the open alone, so it is cleared before a reader gets the
    // descriptor.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    file.Descriptor = descriptor;
    return file;
}

}  // namespace dosenv
