#include "dosenv/zip_update.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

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

}  // namespace

std::string AddToZip(const std::string& archive, const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        if (std::string why = CheckReadable(file); !why.empty()) {
            return why;
        }
    }
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE, &code);
    if (zip == nullptr) {
        return OpenError(archive, code);
    }
    for (const std::string& file : files) {
        if (std::string why = AddOne(zip, file); !why.empty()) {
            zip_discard(zip);
            return why;
        }
    }
    if (zip_close(zip) != 0) {
        std::string why = archive + ": " + zip_strerror(zip);
        zip_discard(zip);
        return why;
    }
    return {};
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
