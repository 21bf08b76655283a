#include "tests/bnoxp/archive_fuzz_check.h"

#include <minizip/unzip.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "bnoxp/pack_line.h"

namespace bnoxp_test {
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

// minizip stops at the size that the headers give, and checks the CRC-32
// when the entry is closed after its last byte.
bool MinizipGivesBack(const std::string& expected)
{
    ZipReader zip(unzOpen(FuzzArchiveName), unzClose);
    unz_file_info info{};
    if (!zip || !FindOnlySourceEntry(zip.get()) || !CurrentEntryIsSource(zip.get(), info) ||
        (info.compression_method != 0 && info.compression_method != Z_DEFLATED) ||
        unzOpenCurrentFile(zip.get()) != UNZ_OK) {
        return false;
    }
    std::string read;
    char block[4096];
    int got = 0;
    while ((got = unzReadCurrentFile(zip.get(), block, sizeof block)) > 0) {
        read.append(block, static_cast<size_t>(got));
    }
    return unzCloseCurrentFile(zip.get()) == UNZ_OK && got == 0 && read == expected;
}

// Info-ZIP's unzip, where minizip reads the archive another way (it takes
// the last end record in the file even where its comment cannot fit). Its
// output goes to a file: a pipe's reads would end early on the fuzzer's
// timer signal, and system() waits through it.
bool UnzipGivesBack(const std::string& expected)
{
    constexpr char Unzipped[] = "UNZIPPED.OUT";
    const std::string command =
        std::string("unzip -p -qq ") + FuzzArchiveName + " " + FuzzSourceName + " >" + Unzipped + " 2>/dev/null";
    int status = std::system(command.c_str());
    std::ifstream in(Unzipped, std::ios::binary);
    const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && read == expected;
}

}  // namespace

std::string FuzzSourceContents()
{
    std::ifstream in(NOXP_SOURCE_DIR "/tests/bnoxp/archive_fuzz/REPORT.TXT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    if (verdict.Check == ArchiveCheck::Holds && !IsArjBytes(data, size)) {
        static const std::string source = FuzzSourceContents();
        verdict.Confirmed = MinizipGivesBack(source) || UnzipGivesBack(source);
    }
    return verdict;
}

}  // namespace bnoxp_test
