// Whole-process times of packing 500 small files: b-noxp -d (through our
// command interpreter and pkzip, each source checked and then deleted)
// against a shell loop that runs Info-ZIP's zip -q -m once per file. The two
// alternate, round after round, in fresh folders; each round gives a ratio,
// and the median and range of the ratios are printed. Another b-noxp (an
// older build, say) can join the rounds for a comparison on the same noise,
// with the command and pkzip of its own folder where it has them. The
// folders are made under TMPDIR: on a disk, not tmpfs, for flushes to cost
// what they cost.
//   build/release/bin/bnoxp_pack_bench [FILES [ROUNDS [OTHER_B_NOXP]]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

using test::TestFolder;

void MakeFiles(const TestFolder& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.TXT", i);
        folder.Write(name, "small file number " + std::to_string(i) + "\r\n");
    }
}

double SecondsToRun(const std::vector<std::string>& arguments, const test::ProcessSetup& setup, int& exitCode)
{
    auto start = std::chrono::steady_clock::now();
    exitCode = test::RunProcess(arguments, setup).ExitCode;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The folder of the program's own command and pkzip: beside it, or this build's.
std::filesystem::path ToolsOf(const std::string& program)
{
    std::filesystem::path folder = std::filesystem::path(program).parent_path();
    return std::filesystem::exists(folder / "command") && std::filesystem::exists(folder / "pkzip") ? folder
                                                                                                    : BIN_FOLDER;
}

double BnoxpSeconds(const std::string& program, int files, int& exitCode)
{
    TestFolder folder;
    MakeFiles(folder, files);
    std::filesystem::path tools = ToolsOf(program);
    return SecondsToRun({program, "-d"},
                        {folder.Path(),
                         {{"PC_DISPLAY", "none"},
                          {"PC_KEYS", std::nullopt},
                          {"COMSPEC", (tools / "command").string()},
                          {"PATH", test::PathStartingWith(tools)}}},
                        exitCode);
}

double ZipLoopSeconds(int files, int& exitCode)
{
    TestFolder folder;
    MakeFiles(folder, files);
    return SecondsToRun({"/bin/sh", "-c", "for f in *; do zip -q -m \"${f%????}.ZIP\" \"$f\"; done"},
                        {folder.Path(), {}}, exitCode);
}

void PrintRatios(const char* what, std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-28s median %.2f, range %.2f-%.2f\n", what, ratios[ratios.size() / 2], ratios.front(), ratios.back());
}

}  // namespace

int main(int argc, char** argv)
{
    int files = argc > 1 ? std::atoi(argv[1]) : 500;
    int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);  // at least five, for a median and a range
    std::vector<std::string> programs{B_NOXP_PATH};
    if (argc > 3) {
        programs.emplace_back(argv[3]);
    }
    std::vector<std::vector<double>> ratios(programs.size());
    std::vector<double> thisOverOther;
    bool allExitedZero = true;
    for (int round = 0; round < rounds; ++round) {
        int exitCode = 0;
        double loop = ZipLoopSeconds(files, exitCode);
        allExitedZero = allExitedZero && exitCode == 0;
        std::printf("round %d: zip loop %.3f s", round + 1, loop);
        for (size_t p = 0; p < programs.size(); ++p) {
            double seconds = BnoxpSeconds(programs[p], files, exitCode);
            allExitedZero = allExitedZero && exitCode == 0;
            ratios[p].push_back(seconds / loop);
            std::printf(", b-noxp%s %.3f s", p == 0 ? "" : " (other)", seconds);
        }
        std::printf("\n");
        if (programs.size() > 1) {
            thisOverOther.push_back(ratios[0].back() / ratios[1].back());
        }
    }
    std::printf("files %d, rounds %d; ratio b-noxp -d / zip loop (goal: 1.5 or less)\n", files, rounds);
    PrintRatios("this b-noxp", ratios[0]);
    if (programs.size() > 1) {
        PrintRatios(programs[1].c_str(), ratios[1]);
        PrintRatios("this b-noxp / the other", thisOverOther);
    }
    return allExitedZero ? 0 : 1;
}
