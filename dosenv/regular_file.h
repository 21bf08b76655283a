#pragma once
// Opening a file for reading only when it is a regular file: a FIFO, a
// device or a folder of that name is refused before anything waits on it.
#include <sys/stat.h>

#include <string>

namespace dosenv {

// Closes its descriptor unless Take() has handed it on.
struct OpenedFile {
    OpenedFile() = default;
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&&) = delete;
    ~OpenedFile();

    int Take();

    int Descriptor = -1;   // -1 when the file could not be opened
    bool Missing = false;  // no file of that name at all
    struct stat Status {};
    std::string Error;  // "NAME: why" when Descriptor is -1
};

// `followLinks` false refuses a symbolic link too: a file replaced by rename
// must be the file itself, not a link to one.
OpenedFile OpenRegularFile(const std::string& path, bool followLinks);

}  // namespace dosenv
