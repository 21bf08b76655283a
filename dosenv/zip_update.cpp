/*
 * Updates an archive by building its successor in a temporary file. All inputs are opened first,
 * then the old archive; its entries are copied except those being replaced, the new ones are
 * appended, and Commit is reached only when nothing failed. Errors travel as text, with an empty
 * string for success, and the first one is kept. Listing is separate and only reads.
 */
#include "dosenv/zip_update.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dosenv/regular_file.h"
#include "dosenv/temporary_file.h"
#include "dosenv/zip_entry_copy.h"
#include "dosenv/zip_file_add.h"
#include "dosenv/zip_streams.h"

namespace dosenv {
namespace {

// Keeps the file open from the first check until it is packed, so the status and the contents
// belong to the same file even if its name is reused meanwhile.
struct Input {
    std::string Path;
    std::string EntryName;
    OpenedFile File;
};

// Entries are named as DOS archivers name them: without the folder.
std::string EntryName(const std::string& file)
{
    // "games/run.exe" becomes "run.exe"; a name without a slash is used whole.
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// Every file opened before anything is written, so a missing one fails the whole run.
std::string OpenInputs(const std::vector<std::string>& files, std::vector<Input>& inputs)
{
    for (const std::string& file : files) {
        OpenedFile opened = OpenRegularFile(file, true);
        if (opened.Descriptor < 0) {
            return opened.Error;
        }
        inputs.push_back({file, EntryName(file), std::move(opened)});
    }
    return {};
}

std::string NotAnArchive(const std::string& archive)
{
    return archive + ": not a zip archive";
}

std::string CopyOldEntries(const std::string& archive, OpenedFile& old, zipFile to, const std::vector<Input>& inputs,
                           std::string& comment)
{
    // Take hands the descriptor to the reader, which closes it even when the open fails, so this
    // function must not close it again.
    unzFile from = OpenZipReader(old.Take());
    if (from == nullptr) {
        return NotAnArchive(archive);
    }
    std::vector<std::string> replaced;
    for (const Input& input : inputs) {
        // Old entries with these names are left out of the copy, as AddFileEntry writes their
        // replacements afterwards.
        replaced.push_back(input.EntryName);
    }
    std::string why = CopyEntries(from, to, replaced, comment);
    unzClose(from);
    return why.empty() ? why : archive + ": " + why;
}

std::string WriteArchive(const std::string& archive, OpenedFile& old, int descriptor, std::vector<Input>& inputs)
{
    zipFile to = OpenZipWriter(descriptor);
    if (to == nullptr) {
        return archive + ": " + std::strerror(errno);
    }
    std::string comment;
    // A negative descriptor here means there is no archive yet, so there is nothing to copy and
    // comment stays empty.
    std::string why = old.Descriptor >= 0 ? CopyOldEntries(archive, old, to, inputs, comment) : "";
    for (Input& input : inputs) {
        // After a failure the remaining inputs are passed over, but control still reaches
        // zipClose.
        if (why.empty()) {
            why = AddFileEntry(to, archive, input.Path, input.EntryName, input.File.Descriptor, input.File.Status);
        }
    }
    // Runs on failure too, because it releases the writer and closes its descriptor. It also
    // writes the central directory, so its own result matters when everything before it succeeded.
    int closed = zipClose(to, comment.empty() ? nullptr : comment.c_str());
    if (why.empty() && closed != ZIP_OK) {
        why = PackerFailure(archive, closed);
    }
    return why;
}

}  // namespace

std::string AddToZip(const std::string& archive, const std::vector<std::string>& files)
{
    std::vector<Input> inputs;
    if (std::string why = OpenInputs(files, inputs); !why.empty()) {
        return why;
    }
    OpenedFile old = OpenRegularFile(archive, false);
    // A missing archive is the one failure allowed here: it leads to a new archive being made.
    if (old.Descriptor < 0 && !old.Missing) {
        return old.Error;
    }
    if (old.Descriptor >= 0 && old.Status.st_size == 0) {
        return NotAnArchive(archive);  // never taken for an empty one
    }
    // A replaced archive keeps its permission bits, including set-id and sticky; only a new one
    // gets the default mode.
    mode_t mode = old.Descriptor >= 0 ? old.Status.st_mode & 07777 : NewFileMode();
    TemporaryFile temporary;
    std::string why;
    int descriptor = temporary.Create(archive, why);
    if (descriptor < 0) {
        return why;
    }
    why = WriteArchive(archive, old, descriptor, inputs);
    // Without Commit the finished file never takes the archive's name.
    return why.empty() ? temporary.Commit(mode) : why;
}

// On a damaged entry the lines gathered so far are still returned, so callers must look at error
// and not at whether the list is empty.
std::vector<std::string> ListZip(const std::string& archive, std::string& error)
{
    std::vector<std::string> lines;
    OpenedFile file = OpenRegularFile(archive, true);
    if (file.Descriptor < 0) {
        error = file.Error;
        return lines;
    }
    unzFile zip = OpenZipReader(file.Take());
    if (zip == nullptr) {
        error = NotAnArchive(archive);
        return lines;
    }
    int code = unzGoToFirstFile(zip);
    for (; code == UNZ_OK; code = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};  // a longer name is cut; the last byte stays its end
        if (code = unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0); code != UNZ_OK) {
            break;
        }
        // Large enough for the longest line: two 20-digit sizes, a 16-digit CRC, 5 blanks and 511
        // name characters make 572, plus the NUL.
        char line[640];
        std::snprintf(line, sizeof line, "%10llu %10llu  %08lx  %s", info.uncompressed_size, info.compressed_size,
                      info.crc, name);
        lines.emplace_back(line);
    }
    unzClose(zip);
    error = code == UNZ_END_OF_LIST_OF_FILE ? "" : archive + ": a damaged entry";
    return lines;
}

}  // namespace dosenv
