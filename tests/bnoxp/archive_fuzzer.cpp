// libFuzzer entry for B-NOXP's check before a delete: any bytes as the
// archive of a fixed source file, in a folder of this process's own. The
// check runs inside that folder; libFuzzer's own files (corpus, crashes) stay
// where the caller's paths say. With ARCHIVE_FUZZ_HELD=FOLDER, a sample of
// the archives held goes there, for the real unpackers to confirm
// (ARCHIVE_FUZZ_CORPUS in bnoxp_tests).
#include <fcntl.h>
#include <unistd.h>

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "tests/bnoxp/archive_fuzz_check.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

std::filesystem::path Folder;
int CallersFolder = -1;
const char* HeldFolder = nullptr;
constexpr int HeldSampleEvery = 64;
constexpr int MostHeldSamples = 500;

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
}

uint32_t Word(const uint8_t* bytes, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// `size` bytes at `at` get their CRC-32 after them; false when that runs past the end.
bool RepairCrc(uint8_t* data, size_t end, size_t at, size_t size)
{
    if (at + size + 4 > end) {
        return false;
    }
    uint32_t crc = static_cast<uint32_t>(crc32(0, data + at, static_cast<uInt>(size)));
    for (int i = 0; i < 4; ++i) {
        data[at + size + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    return true;
}

// Extended headers from `at`, each a size and its data with a CRC-32, to a
// size of 0; `at` is left after them.
bool RepairExtendedHeaders(uint8_t* data, size_t size, size_t& at)
{
    for (;;) {
        if (at + 2 > size) {
            return false;
        }
        size_t extended = Word(data + at, 2);
        at += 2;
        if (extended == 0) {
            return true;
        }
        if (!RepairCrc(data, size, at, extended)) {
            return false;
        }
        at += extended + 4;
    }
}

// ARJ guards every header with a CRC-32, which a mutation nearly always breaks:
// after one, the chain of headers is followed and each CRC made right again,
// so that the fields behind them are explored too.
void RepairArjHeaderCrcs(uint8_t* data, size_t size)
{
    size_t at = 0;
    for (bool archiveHeader = true; at + 4 <= size && data[at] == 0x60 && data[at + 1] == 0xEA; archiveHeader = false) {
        size_t basic = Word(data + at + 2, 2);
        if (basic == 0 || !RepairCrc(data, size, at + 4, basic)) {
            return;
        }
        uint32_t packed = archiveHeader || basic < 16 ? 0 : Word(data + at + 4 + 12, 4);  // the packed size
        at += 4 + basic + 4;
        if (!RepairExtendedHeaders(data, size, at)) {
            return;
        }
        at += packed;
    }
}

// Every 64th archive held, up to 500, named by its bytes' hash.
void SampleHeld(const uint8_t* data, size_t size)
{
    static int held = 0;
    if (HeldFolder == nullptr || ++held % HeldSampleEvery != 0 || held / HeldSampleEvery > MostHeldSamples) {
        return;
    }
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const char* extension = size > 0 && data[0] == 0x60 ? ".arj" : ".zip";
    std::string name = std::to_string(std::hash<std::string_view>{}(bytes)) + extension;
    std::ofstream(std::filesystem::path(HeldFolder) / name, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "bnoxp-archive-fuzzer-XXXXXX").string();
    const std::string source = bnoxp_test::FuzzSourceContents();
    if (source.empty() || mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    Folder = pattern;
    std::atexit(RemoveFolder);
    HeldFolder = std::getenv("ARCHIVE_FUZZ_HELD");
    CallersFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (CallersFolder < 0) {
        std::abort();
    }
    std::ofstream(Folder / bnoxp_test::FuzzSourceName, std::ios::binary) << source;
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 4 != 0) {  // a quarter of them keep their broken CRCs
        RepairArjHeaderCrcs(data, size);
    }
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (chdir(Folder.c_str()) != 0) {
        std::abort();
    }
    bnoxp_test::FuzzVerdict verdict = bnoxp_test::CheckFuzzedArchive(data, size);
    if (fchdir(CallersFolder) != 0 || !verdict.Confirmed) {
        std::abort();  // held, yet the archive does not give the file back
    }
    if (verdict.Check == ArchiveCheck::Holds) {
        SampleHeld(data, size);
    }
    return 0;
}
