#include "dosenv/zip_update.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "dosenv/atomic_file.h"

namespace dosenv {
namespace {

std::string OpenError(const std::string& archive, int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = archive + ": " + zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Checked before anything is written, so a missing file fails the whole run.
std::string CheckReadable(const std::string& file)
{
    struct stat status{};
    if (stat(file.c_str(), &status) != 0) {
        return file + ": " + (errno == ENOENT ? "no such file" : std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return file + ": not a file";
    }
    if (access(file.c_str(), R_OK) != 0) {
        return file + ": " + std::strerror(errno);
    }
    return {};
}

// Entries are named as DOS archivers name them: without the folder.
std::string EntryName(const std::string& file)
{
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

std::string AddOne(zip_t* zip, const std::string& file)
{
    // Length -1: up to the end of the file.
    zip_source_t* source = zip_source_file(zip, file.c_str(), 0, -1);
    if (source == nullptr) {
        return file + ": " + zip_strerror(zip);
    }
    zip_int64_t index = zip_file_add(zip, EntryName(file).c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(source);
        return file + ": " + zip_strerror(zip);
    }
    if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
        return file + ": " + zip_strerror(zip);
    }
    return {};
}

// The bytes a memory source holds after libzip has written into it.
bool ContentsOf(zip_source_t* memory, std::string& contents)
{
    if (zip_source_open(memory) != 0) {
        return false;
    }
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_source_read(memory, buffer, sizeof buffer)) > 0) {
        contents.append(buffer, static_cast<size_t>(got));
    }
    zip_source_close(memory);
    return got == 0;
}

}  // namespace

// libzip works on a copy of the archive in memory and we write the result
// ourselves: its own temporary file would draw its name from OpenSSL's random
// generator, whose start costs more than packing a small file.
std::string AddToZip(const std::string& archive, const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        if (std::string why = CheckReadable(file); !why.empty()) {
            return why;
        }
    }
    std::string old;
    bool exists = false;
    std::string why;
    if (!ReadWholeFile(archive, old, exists, why)) {
        return why;
    }
    if (exists && old.empty()) {
        return archive + ": not a zip archive";  // never taken for an empty one
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(old.data(), old.size(), 0, &error);
    zip_t* zip = memory == nullptr ? nullptr : zip_open_from_source(memory, 0, &error);
    if (zip == nullptr) {
        why = archive + ": " + zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(memory);
        return why;
    }
    zip_source_keep(memory);
    for (const std::string& file : files) {
        if (why = AddOne(zip, file); !why.empty()) {
            zip_discard(zip);
            zip_source_free(memory);
            return why;
        }
    }
    if (zip_close(zip) != 0) {
        why = archive + ": " + zip_strerror(zip);
        zip_discard(zip);
        zip_source_free(memory);
        return why;
    }
    std::string updated;
    why = ContentsOf(memory, updated) ? ReplaceFile(archive, updated) : archive + ": " + zip_error_strerror(zip_source_error(memory));
    zip_source_free(memory);
    return why;
}

std::vector<std::string> ListZip(const std::string& archive, std::string& error)
{
    std::vector<std::string> lines;
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (zip == nullptr) {
        error = OpenError(archive, code);
        return lines;
    }
    zip_int64_t entries = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            continue;
        }
        char line[512];
        std::snprintf(line, sizeof line, "%10" PRIu64 " %10" PRIu64 "  %08" PRIx32 "  %s", stat.size, stat.comp_size,
                      stat.crc, stat.name);
        lines.emplace_back(line);
    }
    zip_discard(zip);
    error.clear();
    return lines;
}

}  // namespace dosenv
