#pragma once
// What the emulated PC saw of a file that a program read to its end: device,
// inode, size and the modification and change times. The PC hands the
// fingerprints to the next command it starts in NORVIK_FILES_READ, one
// "DEVICE:INODE:SIZE:MTIME:CTIME" item a file (times in nanoseconds since
// 1970), separated by commas; the interpreter's del refuses a file whose
// fingerprint differs by then, or was not handed over. Header-only: the
// statically linked interpreter reads it without the PC's libraries.
#include <sys/stat.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

inline constexpr const char* FilesReadVariable = "NORVIK_FILES_READ";

struct FileFingerprint {
    uint64_t Device;
    uint64_t Inode;
    uint64_t Size;
    int64_t Modified;  // nanoseconds
    int64_t Changed;

    bool operator==(const FileFingerprint&) const = default;
    bool SameFile(const FileFingerprint& other) const { return Device == other.Device && Inode == other.Inode; }
};

inline FileFingerprint FingerprintOf(const struct stat& status)
{
    constexpr int64_t NanosecondsPerSecond = 1000000000;
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
            static_cast<uint64_t>(status.st_size),
            static_cast<int64_t>(status.st_mtim.tv_sec) * NanosecondsPerSecond + status.st_mtim.tv_nsec,
            static_cast<int64_t>(status.st_ctim.tv_sec) * NanosecondsPerSecond + status.st_ctim.tv_nsec};
}

inline std::string FingerprintsText(const std::vector<FileFingerprint>& fingerprints)
{
    std::string text;
    for (const FileFingerprint& print : fingerprints) {
        text += (text.empty() ? "" : ",") + std::to_string(print.Device) + ":" + std::to_string(print.Inode) + ":" +
                std::to_string(print.Size) + ":" + std::to_string(print.Modified) + ":" + std::to_string(print.Changed);
    }
    return text;
}

// One "DEVICE:INODE:SIZE:MTIME:CTIME" item; false for anything else.
inline bool ParseFingerprint(std::string_view item, FileFingerprint& print)
{
    const char* at = item.data();
    const char* end = item.data() + item.size();
    auto number = [&](auto& value, bool last) {
        auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || (last ? next != end : next == end || *next != ':')) {
            return false;
        }
        at = last ? next : next + 1;
        return true;
    };
    return number(print.Device, false) && number(print.Inode, false) && number(print.Size, false) &&
           number(print.Modified, false) && number(print.Changed, true);
}

// Nothing when the text is not a list of fingerprints.
inline std::optional<std::vector<FileFingerprint>> ParseFingerprints(std::string_view text)
{
    std::vector<FileFingerprint> fingerprints;
    while (!text.empty()) {
        size_t comma = text.find(',');
        FileFingerprint print{};
        if (!ParseFingerprint(text.substr(0, comma), print)) {
            return std::nullopt;
        }
        fingerprints.push_back(print);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (comma != std::string_view::npos && text.empty()) {
            return std::nullopt;
        }
    }
    return fingerprints;
}

}  // namespace host
