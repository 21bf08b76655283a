// Whole-process times of packing 500 small files: b-noxp -d (through our
// command interpreter and pkzip, each source checked and then deleted)
// against a shell loop that runs Info-ZIP's zip -q -m once per file.
//   build/release/bin/bnoxp_pack_bench [FILES]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/bnoxp/process_run.h"
#include "tests/bnoxp/test_folder.h"

namespace {

using bnoxp_test::TestFolder;

void MakeFiles(const TestFolder& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.TXT", i);
        folder.Write(name, "small file number " + std::to_string(i) + "\r\n");
    }
}

double SecondsToRun(const std::vector<std::string>& arguments, const bnoxp_test::ProcessSetup& setup, int& exitCode)
{
    auto start = std::chrono::steady_clock::now();
    exitCode = bnoxp_test::RunProcess(arguments, setup).ExitCode;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int files = argc > 1 ? std::atoi(argv[1]) : 500;
    TestFolder bnoxp;
    TestFolder loop;
    MakeFiles(bnoxp, files);
    MakeFiles(loop, files);

    int bnoxpExit = 0;
    double bnoxpSeconds = SecondsToRun({B_NOXP_PATH, "-d"},
                                       {bnoxp.Path(),
                                        {{"PC_DISPLAY", "none"},
                                         {"PC_KEYS", std::nullopt},
                                         {"COMSPEC", COMMAND_PATH},
                                         {"PATH", bnoxp_test::PathStartingWith(BIN_FOLDER)}}},
                                       bnoxpExit);
    int loopExit = 0;
    double loopSeconds =
        SecondsToRun({"/bin/sh", "-c", "for f in *; do zip -q -m \"${f%????}.ZIP\" \"$f\"; done"}, {loop.Path(), {}},
                     loopExit);

    std::printf("files                      %d\n", files);
    std::printf("b-noxp -d                  %.3f s (exit %d)\n", bnoxpSeconds, bnoxpExit);
    std::printf("sh loop of zip -q -m       %.3f s (exit %d)\n", loopSeconds, loopExit);
    std::printf("ratio b-noxp / zip loop    %.2f (goal: 1.5 or less)\n", bnoxpSeconds / loopSeconds);
    return bnoxpExit == 0 && loopExit == 0 ? 0 : 1;
}
