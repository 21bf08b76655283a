#pragma once
// A file written beside its final name and renamed over it in one step, so
// that a reader sees the old file or the new one, never a part.
#include <sys/types.h>

#include <string>

namespace dosenv {

class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Makes "FINAL.pkzip-XXXXXX" in the folder of `finalPath`: not a DOS
    // name, so find first/next never lists it. From here on a terminating
    // signal removes it before the process dies, and a write past the file
    // size limit fails (EFBIG) instead of killing the process. Returns the
    // open descriptor, or -1 with `error` set.
    int Create(const std::string& finalPath, std::string& error);

    // Gives the file `mode` and renames it over the final name. Returns an
    // empty text on success, else why; the file is removed either way.
    // The descriptor must be closed by then.
    std::string Commit(mode_t mode);

private:
    std::string finalPath_;
    bool pending_ = false;
};

// 0666 less the process's umask: the mode of a newly made file.
mode_t NewFileMode();

}  // namespace dosenv
