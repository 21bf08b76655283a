// libFuzzer entry for B-NOXP's check before a delete: any bytes as the
// archive of a fixed source file, in a folder of this process's own. The
// check runs inside that folder; libFuzzer's own files (corpus, crashes) stay
// where the caller's paths say. With ARCHIVE_FUZZ_HELD=FOLDER, a sample of
// the archives held goes there, for the real unpackers to confirm
// (ARCHIVE_FUZZ_CORPUS in archive_check_tests).
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "machine/host/pc/machine.h"
#include "machine/host/pc/settings.h"
#include "tests/archive_check/archive_fuzz_check.h"
#include "tests/archive_check/archive_fuzz_mutator.h"

namespace {

std::filesystem::path Folder;
// The PC the check borrows its history window from, for the whole run.
std::unique_ptr<host::Machine> Pc;
int CallersFolder = -1;
const char* HeldFolder = nullptr;
constexpr int HeldSampleEvery = 64;
constexpr int MostHeldSamples = 500;

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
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
    const std::string source = test::FuzzSourceContents();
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
    std::ofstream(Folder / test::FuzzSourceName, std::ios::binary) << source;
    Pc = host::StartMachine(host::Settings{}, host::MachineOptions{}, false);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    return test::MutateArchive(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (chdir(Folder.c_str()) != 0) {
        std::abort();
    }
    test::FuzzVerdict verdict = test::CheckFuzzedArchive(data, size);
    if (fchdir(CallersFolder) != 0 || !verdict.Confirmed) {
        std::abort();  // held, yet the archive does not give the file back
    }
    if (verdict.Check == ArchiveCheck::Holds) {
        SampleHeld(data, size);
    }
    return 0;
}
