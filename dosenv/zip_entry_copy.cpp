/*
 * Walks the source archive and writes the entries that are not skipped to the target, still
 * compressed. For each one the central header is read first, then the entry is opened raw, its
 * local extra field fetched, a matching entry opened in the target and the bytes passed through.
 * One Entry carries the header data between these steps. minizip's result codes travel up to
 * CopyEntries, which turns the first failure into text. Both archives stay open for the caller to
 * close.
 */
#include "dosenv/zip_entry_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dosenv {
namespace {

constexpr short Zip64ExtraTag = 0x0001;       // rewritten by minizip where sizes need it
constexpr uLong SizesAfterDataFlag = 0x0008;  // minizip puts the sizes in the local header
constexpr uLong LevelFlags = 0x0006;          // minizip sets them from the level
constexpr ZPOS64_T Zip64Limit = 0xFFFFFFFF;

std::string Failure(int code)
{
    // ZIP_ERRNO has the same value as UNZ_ERRNO, so a failed write is also explained through
    // errno.
    return code == UNZ_ERRNO ? std::strerror(errno) : "a damaged entry";
}

struct Entry {
    unz_file_info64 Info{};
    std::string Name;
    std::string CentralExtra;
    std::string LocalExtra;
    std::string Comment;
};

// Asks twice: the first call, without buffers, yields the lengths by which the strings are sized
// for the second.
int ReadEntryHeader(unzFile from, Entry& entry)
{
    int code = unzGetCurrentFileInfo64(from, &entry.Info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (code != UNZ_OK) {
        return code;
    }
    entry.Name.resize(entry.Info.size_filename);
    entry.CentralExtra.resize(entry.Info.size_file_extra);
    entry.Comment.resize(entry.Info.size_file_comment);
    // One byte more for the name: minizip ends it with a NUL, which the string's own end holds.
    return unzGetCurrentFileInfo64(from, &entry.Info, entry.Name.data(), entry.Name.size() + 1,
                                   entry.CentralExtra.data(), entry.CentralExtra.size(), entry.Comment.data(),
                                   entry.Comment.size());
}

// The entry must already be open in the source. With no buffer minizip returns the field's length;
// with one, the number of bytes copied, so only a negative result is a failure.
int ReadLocalExtra(unzFile from, Entry& entry)
{
    int size = unzGetLocalExtrafield(from, nullptr, 0);
    if (size < 0) {
        return size;
    }
    entry.LocalExtra.resize(static_cast<size_t>(size));
    return unzGetLocalExtrafield(from, entry.LocalExtra.data(), static_cast<unsigned>(size)) < 0 ? UNZ_BADZIPFILE
                                                                                                 : UNZ_OK;
}

void DropZip64Extra(std::string& extra)
{
    int size = static_cast<int>(extra.size());
    // The block is cut out within the buffer and size lowered, so the string has to shrink to
    // match. A field that minizip refuses stays whole.
    if (size > 0 && zipRemoveExtraInfoBlock(extra.data(), &size, Zip64ExtraTag) == ZIP_OK) {
        extra.resize(static_cast<size_t>(size));
    }
}

int OpenCopy(zipFile to, Entry& entry, int method, int level)
{
    zip_fileinfo info{};
    info.dosDate = entry.Info.dosDate;
    info.internal_fa = entry.Info.internal_fa;
    info.external_fa = entry.Info.external_fa;
    DropZip64Extra(entry.LocalExtra);
    DropZip64Extra(entry.CentralExtra);
    // Decided before any data is written, because the local header needs its room for 64-bit sizes
    // now. 0xFFFFFFFF itself marks a size held elsewhere, hence >= and not >.
    bool zip64 = entry.Info.uncompressed_size >= Zip64Limit || entry.Info.compressed_size >= Zip64Limit;
    // The other flags survive: 0x080A becomes 0x0800, which marks a UTF-8 name.
    uLong flags = entry.Info.flag & ~(SizesAfterDataFlag | LevelFlags);
    // The 1 after level selects raw mode: the bytes are stored as handed over, so the deflate
    // settings after it can be zero.
    return zipOpenNewFileInZip4_64(to, entry.Name.c_str(), &info, entry.LocalExtra.data(),
                                   static_cast<uInt>(entry.LocalExtra.size()), entry.CentralExtra.data(),
                                   static_cast<uInt>(entry.CentralExtra.size()),
                                   entry.Comment.empty() ? nullptr : entry.Comment.c_str(), method, level, 1, 0, 0, 0,
                                   nullptr, 0, entry.Info.version, flags, zip64 ? 1 : 0);
}

int CopyPackedBytes(unzFile from, zipFile to)
{
    char buffer[65536];
    for (;;) {
        // A positive result is a block's length, 0 the end and a negative one an error code.
        // Returning 0 therefore also means UNZ_OK.
        int got = unzReadCurrentFile(from, buffer, sizeof buffer);
        if (got <= 0) {
            return got;
        }
        if (int code = zipWriteInFileInZip(to, buffer, static_cast<unsigned>(got)); code != ZIP_OK) {
            return code;
        }
    }
}

int CopyCurrent(unzFile from, zipFile to, Entry& entry)
{
    int method = 0;
    int level = 0;
    // The final 1 opens the entry raw, so reads deliver packed bytes; method and level are filled
    // in for the target's header.
    if (int code = unzOpenCurrentFile2(from, &method, &level, 1); code != UNZ_OK) {
        return code;
    }
    int code = ReadLocalExtra(from, entry);
    if (code == UNZ_OK) {
        code = OpenCopy(to, entry, method, level);
    }
    if (code == UNZ_OK) {
        code = CopyPackedBytes(from, to);
        // Closed even after a failed copy, whose code then takes precedence. In raw mode minizip
        // never sees the unpacked data, so its size and CRC must come from the source entry.
        int closed = zipCloseFileInZipRaw64(to, entry.Info.uncompressed_size, entry.Info.crc);
        code = code != UNZ_OK ? code : closed;
    }
    int ended = unzCloseCurrentFile(from);
    return code != UNZ_OK ? code : ended;
}

}  // namespace

std::string CopyEntries(unzFile from, zipFile to, const std::vector<std::string>& skipped, std::string& comment)
{
    unz_global_info64 global{};
    if (int code = unzGetGlobalInfo64(from, &global); code != UNZ_OK) {
        return Failure(code);
    }
    comment.assign(global.size_comment, '\0');
    if (!comment.empty() && unzGetGlobalComment(from, comment.data(), static_cast<uLong>(comment.size())) < 0) {
        return Failure(UNZ_BADZIPFILE);
    }
    int code = unzGoToFirstFile(from);
    for (; code == UNZ_OK; code = unzGoToNextFile(from)) {
        Entry entry;
        code = ReadEntryHeader(from, entry);
        // Names must match exactly, case included: skipping "A.TXT" still copies "a.txt".
        if (code == UNZ_OK && std::find(skipped.begin(), skipped.end(), entry.Name) == skipped.end()) {
            code = CopyCurrent(from, to, entry);
        }
        if (code != UNZ_OK) {
            return Failure(code);
        }
    }
    // The loop condition also ends on a real error; only the end-of-list code means that every
    // entry was visited.
    return code == UNZ_END_OF_LIST_OF_FILE ? "" : Failure(code);
}

}  // namespace dosenv
