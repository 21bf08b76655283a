/*
 * Saves a picture as a PNG and, for text screens, the text in a file beside it. Frame and exit
 * snapshots differ only in their base name and share WriteSnapshot, which reports a failure on
 * stderr and returns false. FolderTakesFiles is a separate check that files can be made in a
 * folder.
 */
#include "machine/host/capture/snapshot_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "machine/host/capture/png_image.h"
#include "machine/host/pc/one_line_text.h"
#include "machine/host/pc/render/text_snapshot.h"

namespace host {
namespace {

bool ReportUnwritable(const std::filesystem::path& path)
{
    std::fprintf(stderr, "pc: PC_OUT: cannot write \"%s\"\n", OneLineText(path.string()).c_str());
    return false;
}

bool WriteSnapshot(const std::filesystem::path& folder, const std::string& baseName, const Picture& picture,
                   const TextScreen& text)
{
    const std::filesystem::path png = folder / (baseName + ".png");
    if (!WritePng(picture, png)) {
        return ReportUnwritable(png);
    }
    // Graphics screens have no text, so the PNG alone is success.
    if (!text.IsText()) {
        return true;
    }
    const std::filesystem::path txt = folder / (baseName + ".txt");
    std::ofstream out(txt, std::ios::binary);
    out << TextScreenText(text);
    // Closing flushes the buffered text, so a full disk may show in the stream state only after
    // this.
    out.close();
    return out ? true : ReportUnwritable(txt);
}

}  // namespace

bool FolderTakesFiles(const std::filesystem::path& folder, std::string& reason)
{
    // Taking an error code keeps these calls from throwing; a lookup that fails counts as no such
    // folder.
    std::error_code ignored;
    if (!std::filesystem::exists(folder, ignored)) {
        reason = "no such folder";
        return false;
    }
    if (!std::filesystem::is_directory(folder, ignored)) {
        reason = "not a folder";
        return false;
    }
    // Making a real file tests the folder directly. mkstemp replaces the X's in place, so it needs
    // a writable string.
    std::string probe = (folder / ".pc-out-probe-XXXXXX").string();
    const int file = mkstemp(probe.data());
    if (file < 0) {
        reason = std::string("no file can be made in it: ") + std::strerror(errno);
        return false;
    }
    close(file);
    unlink(probe.c_str());
    return true;
}

std::string SnapshotBaseName(uint64_t frameNumber)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06llu", static_cast<unsigned long long>(frameNumber));
    return name;
}

bool WriteFrameSnapshot(const std::filesystem::path& folder, uint64_t frameNumber, const Picture& picture,
                        const TextScreen& text)
{
    return WriteSnapshot(folder, SnapshotBaseName(frameNumber), picture, text);
}

bool WriteExitSnapshot(const std::filesystem::path& folder, const Picture& picture, const TextScreen& text)
{
    return WriteSnapshot(folder, ExitSnapshotBaseName, picture, text);
}

}  // namespace host
