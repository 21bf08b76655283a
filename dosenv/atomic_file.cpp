/*
 * Reads a file into a string, and replaces a file through a temporary one beside it. ReplaceFile
 * fills and closes the temporary file before renaming it; the first step to fail fixes the
 * reported reason and stops the rename. Reasons come from errno, so the text is taken before a
 * later call can change it.
 */
#include "dosenv/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dosenv {
namespace {

std::string Why(const std::string& path)
{
    return path + ": " + std::strerror(errno);
}

bool WriteAll(int descriptor, const std::string& contents)
{
    size_t written = 0;
    // write may take fewer bytes than asked: with 4 of 10 taken, the next turn offers 6 from
    // offset 4.
    while (written < contents.size()) {
        ssize_t now = write(descriptor, contents.data() + written, contents.size() - written);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            return false;
        }
        written += static_cast<size_t>(now);
    }
    return true;
}

// The mode a new file gets: 0666 less the umask, or the mode of the file replaced.
mode_t ModeFor(const std::string& path)
{
    struct stat status{};
    if (stat(path.c_str(), &status) == 0) {
        return status.st_mode & 07777;
    }
    // umask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents, bool& exists, std::string& error)
{
    contents.clear();
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A failure other than ENOENT counts as existing, so an unreadable file is not taken for a
    // missing one.
    exists = descriptor >= 0 || errno != ENOENT;
    if (descriptor < 0) {
        error = exists ? Why(path) : "";
        return !exists;
    }
    char buffer[65536];
    for (;;) {
        ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = Why(path);
            close(descriptor);
            return false;
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<size_t>(got));
    }
    close(descriptor);
    return true;
}

std::string ReplaceFile(const std::string& path, const std::string& contents)
{
    std::string temporary = path + ".XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return Why(path);
    }
    // mkstemp makes the file with mode 0600, so the wanted mode has to be set here.
    bool written = fchmod(descriptor, ModeFor(path)) == 0 && WriteAll(descriptor, contents);
    std::string why = written ? "" : Why(path);
    if (close(descriptor) != 0 && why.empty()) {
        why = Why(path);
    }
    if (why.empty() && rename(temporary.c_str(), path.c_str()) != 0) {
        why = Why(path);
    }
    if (!why.empty()) {
        unlink(temporary.c_str());
    }
    return why;
}

}  // namespace dosenv
