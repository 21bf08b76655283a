#pragma once
// A file written beside its final name and put in its place in one step, so
// that a reader sees the old file or the new one, never a part; and on the
// disk before it takes the name, so that a power cut leaves one or the other.
#include <sys/types.h>

#include <string>

namespace dosenv {

class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Makes the file in the folder of `finalPath`, unnamed (O_TMPFILE) where
    // the file system allows it, so that nothing is left of it however the
    // process ends; else under one of the folder's sixteen temporary names,
    // "pkzip-temporary-00" to "-15", none a DOS name, so find first/next
    // never lists it, and which a terminating signal removes before the
    // process dies. Either holds a lock while it lives, and every Create first
    // removes the unlocked files under those names: what killed runs left. A write past the file size limit fails
    // (EFBIG) instead of killing the process. Returns a descriptor of the file
    // for the writer to close, or -1 with `error` set.
    int Create(const std::string& finalPath, std::string& error);

    // Writes the file out to the disk, gives it `mode` and puts it in place
    // of the final name, then writes the folder out. Returns an empty text
    // on success, else why; the file is gone either way. The writer's
    // descriptor must be closed by then, its data flushed.
    std::string Commit(mode_t mode);

private:
    int OpenNamed();
    std::string Place();

    std::string finalPath_;
    std::string folder_;
    int descriptor_ = -1;
    bool named_ = false;
};

// 0666 less the process's umask: the mode of a newly made file.
mode_t NewFileMode();

}  // namespace dosenv
