#include "tests/archive_check/archive_fuzz_check.h"

#include <minizip/unzip.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "bnoxp/archive_check/dos_file_names.h"

namespace test {
namespace {

using ZipReader = std::unique_ptr<void, int (*)(unzFile)>;

bool IsArjBytes(const uint8_t* data, size_t size)
{
    return size >= 2 && data[0] == 0x60 && data[1] == 0xEA;
}

// The current entry's name, compared whole: a name with a zero byte in it is
// another name, though a C string would end there.
bool CurrentEntryIsSource(unzFile zip, unz_file_info& info)
{
    char name[sizeof(FuzzSourceName)];
    return unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
           info.size_filename == sizeof FuzzSourceName - 1 && std::memcmp(name, FuzzSourceName, sizeof name - 1) == 0;
}

// Exactly one entry of the source's name, as the check demands, left current.
bool FindOnlySourceEntry(unzFile zip)
{
    int found = 0;
    unz_file_pos place{};
    for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
        unz_file_info info{};
        if (CurrentEntryIsSource(zip, info)) {
            ++found;
            unzGetFilePos(zip, &place);
        }
    }
    return found == 1 && unzGoToFilePos(zip, &place) == UNZ_OK;
}

enum class MinizipReading { GivesBack, GivesOther, CannotFind };

// minizip stops at the size that the headers give, and checks the CRC-32
// when the entry is closed after its last byte; it uses zlib's inflate.
MinizipReading ReadWithMinizip(const std::string& expected)
{
    ZipReader zip(unzOpen(FuzzArchiveName), unzClose);
    unz_file_info info{};
    if (!zip || !FindOnlySourceEntry(zip.get()) || !CurrentEntryIsSource(zip.get(), info) ||
        (info.compression_method != 0 && info.compression_method != Z_DEFLATED) ||
        unzOpenCurrentFile(zip.get()) != UNZ_OK) {
        return MinizipReading::CannotFind;
    }
    std::string read;
    char block[4096];
    int got = 0;
    while ((got = unzReadCurrentFile(zip.get(), block, sizeof block)) > 0) {
        read.append(block, static_cast<size_t>(got));
    }
    bool same = unzCloseCurrentFile(zip.get()) == UNZ_OK && got == 0 && read == expected;
    return same ? MinizipReading::GivesBack : MinizipReading::GivesOther;
}

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The unpackers run through system(), their output going to files: a pipe's
// reads would end early on the fuzzer's timer signal, and system() waits
// through it.
bool RunsWell(const std::string& command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Info-ZIP's unzip, the unpacker a user would run.
bool UnzipGivesBack(const std::string& expected)
{
    constexpr char Unzipped[] = "UNZIPPED.OUT";
    return RunsWell(std::string("unzip -p -qq ") + FuzzArchiveName + " " + FuzzSourceName + " >" + Unzipped +
                    " 2>/dev/null") &&
           ReadWhole(Unzipped) == expected;
}

// arj itself, the entry extracted alone into a folder beside the source.
bool ArjGivesBack(const std::string& expected)
{
    constexpr char Unpacked[] = "UNPACKED";
    std::error_code ignored;
    std::filesystem::remove_all(Unpacked, ignored);
    std::filesystem::create_directory(Unpacked, ignored);
    return RunsWell(std::string("arj e -y -i ") + FuzzArchiveName + " " + Unpacked + "/ " + FuzzSourceName +
                    " >/dev/null 2>&1") &&
           ReadWhole(std::filesystem::path(Unpacked) / FuzzSourceName) == expected;
}

}  // namespace

std::string FuzzSourceContents()
{
    return ReadWhole(NORVIK_SOURCE_DIR "/tests/archive_check/archive_fuzz/REPORT.TXT");
}

FuzzVerdict CheckFuzzedArchive(const uint8_t* data, size_t size)
{
    {
        std::ofstream archive(FuzzArchiveName, std::ios::binary | std::ios::trunc);
        archive.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ArchiveName archiveName;
    archiveName.Assign(FuzzArchiveName);
    FileName fileName;
    fileName.Assign(FuzzSourceName);
    FuzzVerdict verdict{CheckArchiveHolds(archiveName, fileName), true};
    if (verdict.Check == ArchiveCheck::Holds) {
        static const std::string source = FuzzSourceContents();
        // minizip reads some archives another way (it takes the last end
        // record even where its comment cannot fit), so only an entry that
        // it finds must come back from it.
        verdict.Confirmed = IsArjBytes(data, size)
                                ? ArjGivesBack(source)
                                : UnzipGivesBack(source) && ReadWithMinizip(source) != MinizipReading::GivesOther;
    }
    return verdict;
}

}  // namespace test
