/*
 * Turns one open file into one deflated entry. The file's status supplies the entry's date and the
 * window size, then the contents go to minizip in blocks of up to 64 KiB, and closing the entry
 * completes it. The descriptor is read from its current position and, like the archive, is left
 * open for the caller. Failures become text through PackerFailure, which reads errno and so must
 * run before another call can change it.
 */
#include "dosenv/zip_file_add.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace dosenv {
namespace {

constexpr int SmallestWindowBits = 9;     // zlib's least for raw deflate
constexpr int MemLevelBelowWindow = 7;    // zlib's default pairs 15 bits with memLevel 8
constexpr uLong ArchiveAttribute = 0x20;  // DOS marks every new file for backup
constexpr off_t Zip64Limit = 0xFFFFFFFF;

// Uses local time, as ZIP's DOS timestamps carry no zone. dosDate stays 0, which makes minizip
// build the stamp from tmz_date.
zip_fileinfo InfoOf(const struct stat& status)
{
    zip_fileinfo info{};
    std::tm local{};
    localtime_r(&status.st_mtime, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // tm_year counts from 1900, so 95 is passed on as 1995; the month is 0 to 11 on both sides.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    info.external_fa = ArchiveAttribute;
    return info;
}

// ZIP_ERRNO with `readFailed` set when the file could not be read.
int DeflateFrom(int descriptor, zipFile to, bool& readFailed)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(descriptor, buffer, sizeof buffer);
        // A signal arrived before any byte was read; nothing is lost by reading again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            readFailed = got < 0;
            return got == 0 ? ZIP_OK : ZIP_ERRNO;
        }
        if (int code = zipWriteInFileInZip(to, buffer, static_cast<unsigned>(got)); code != ZIP_OK) {
            return code;
        }
    }
}

}  // namespace

std::string PackerFailure(const std::string& name, int code)
{
    return name + ": " + (code == ZIP_ERRNO ? std::strerror(errno) : "the packer failed");
}

int WindowBitsFor(off_t size)
{
    // Doubles the window until it holds the file: 1000 bytes take 10 bits (1024), an empty file
    // stays at 9, and 100000 bytes stop at 15.
    int bits = SmallestWindowBits;
    while (bits < MAX_WBITS && (off_t{1} << bits) < size) {
        ++bits;
    }
    return bits;
}

std::string AddFileEntry(zipFile to, const std::string& archive, const std::string& path, const std::string& entryName,
                         int descriptor, const struct stat& status)
{
    zip_fileinfo info = InfoOf(status);
    // The same number also sets the memory level below: 9 bits give level 2, 15 bits give level 8.
    int bits = WindowBitsFor(status.st_size);
    // Negative bits: raw deflate, as ZIP entries hold it.
    int code = zipOpenNewFileInZip3_64(to, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, 0, -bits, bits - MemLevelBelowWindow, Z_DEFAULT_STRATEGY,
                                       nullptr, 0, status.st_size >= Zip64Limit ? 1 : 0);
    if (code != ZIP_OK) {
        return PackerFailure(archive, code);
    }
    bool readFailed = false;
    if (code = DeflateFrom(descriptor, to, readFailed); code != ZIP_OK) {
        // The text is made before the entry is closed, since closing may overwrite errno.
        std::string why = PackerFailure(readFailed ? path : archive, code);
        zipCloseFileInZip(to);
        return why;
    }
    // Closing flushes what the deflater still holds, so a full disk may show up only here.
    code = zipCloseFileInZip(to);
    return code == ZIP_OK ? "" : PackerFailure(archive, code);
}

}  // namespace dosenv
