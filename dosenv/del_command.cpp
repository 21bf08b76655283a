/*
 * Deletes one file after a row of checks, each of which can end the command with exit code 1.
 * RunDel judges the name first, then what lstat says of the file. After that it unlinks the file
 * itself or, when the variable named by host::FilesReadVariable is set, leaves the decision to
 * DeleteAsSeen, which looks for the file among the fingerprints listed there.
 */
#include "dosenv/del_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "dosenv/unchanged_delete.h"
#include "machine/host/dos_services/file_fingerprint.h"

namespace dosenv {
namespace {

int Refuse(const std::string& name, const std::string& why)
{
    std::fprintf(stderr, "command: del: %s: %s\n", name.c_str(), why.c_str());
    return 1;
}

// Started by the emulated PC, del removes only a file that the program read
// whole just before, as it read it (machine/host/dos_services/file_fingerprint.h).
int DeleteAsSeen(const std::string& name, const struct stat& status, const char* filesRead)
{
    std::optional<std::vector<host::FileFingerprint>> seen = host::ParseFingerprints(filesRead);
    if (!seen) {
        return Refuse(name, std::string(host::FilesReadVariable) + " is not a list of files read, so not deleted");
    }
    host::FileFingerprint now = host::FingerprintOf(status);
    for (const host::FileFingerprint& print : *seen) {
        // SameFile only finds the entry; DeleteIfUnchanged then compares the whole fingerprint. It
        // is given print, not now, because now would also match a file changed after it was read.
        if (print.SameFile(now)) {
            std::string why = DeleteIfUnchanged(name, print);
            return why.empty() ? 0 : Refuse(name, why);
        }
    }
    return Refuse(name, "not read to its end unchanged before this del, so not deleted");
}

}  // namespace

int RunDel(const std::vector<std::string>& words)
{
    if (words.size() != 2) {
        std::fprintf(stderr, "command: del: give exactly one file name\n");
        return 1;
    }
    const std::string& name = words[1];
    if (name.find_first_of("*?") != std::string::npos) {
        return Refuse(name, "wildcards are refused; name one file");
    }
    if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") {
        return Refuse(name, "paths are refused; name a file in the current folder");
    }
    struct stat status {};
    // lstat does not follow a symbolic link, so a link fails the regular-file test below instead
    // of having its target judged.
    if (lstat(name.c_str(), &status) != 0) {
        return Refuse(name, errno == ENOENT ? "file not found" : std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return Refuse(name, "not a file");
    }
    // Find first/next shows a file without write permission as read-only,
    // and DOS's del refuses a read-only file, whoever asks.
    if ((status.st_mode & S_IWUSR) == 0) {
        return Refuse(name, "read-only, so not deleted (Access denied)");
    }
    // Being set is what counts: a list that does not parse leads to a refusal, not back to the
    // plain unlink.
    if (const char* filesRead = std::getenv(host::FilesReadVariable); filesRead != nullptr) {
        return DeleteAsSeen(name, status, filesRead);
    }
    if (unlink(name.c_str()) != 0) {
        return Refuse(name, std::strerror(errno));
    }
    return 0;
}

}  // namespace dosenv
