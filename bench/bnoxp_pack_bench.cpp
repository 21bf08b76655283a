// Whole-process times of packing 500 small files: b-noxp -d (through our
// command interpreter and pkzip, each source checked and then deleted)
// against a shell loop that runs Info-ZIP's zip -q -m once per file. The two
// run in alternating pairs on fresh folders, so that the machine's changing
// load falls on both alike; the figure is the median of the pairs' ratios.
//   build/release/bin/bnoxp_pack_bench [FILES [PAIRS]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/bnoxp/process_run.h"
#include "tests/bnoxp/test_folder.h"

namespace {

using bnoxp_test::TestFolder;

constexpr int LeastPairs = 5;

void MakeFiles(const TestFolder& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.TXT", i);
        folder.Write(name, "small file number " + std::to_string(i) + "\r\n");
    }
}

// Seconds, or a negative number when the run failed.
double SecondsToRun(const std::vector<std::string>& arguments, const bnoxp_test::ProcessSetup& setup)
{
    auto start = std::chrono::steady_clock::now();
    int exitCode = bnoxp_test::RunProcess(arguments, setup).ExitCode;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return exitCode == 0 ? seconds : -1;
}

double BnoxpSeconds(int files)
{
    TestFolder folder;
    MakeFiles(folder, files);
    return SecondsToRun({B_NOXP_PATH, "-d"}, {folder.Path(),
                                              {{"PC_DISPLAY", "none"},
                                               {"PC_KEYS", std::nullopt},
                                               {"COMSPEC", COMMAND_PATH},
                                               {"PATH", bnoxp_test::PathStartingWith(BIN_FOLDER)}}});
}

double ZipLoopSeconds(int files)
{
    TestFolder folder;
    MakeFiles(folder, files);
    return SecondsToRun({"/bin/sh", "-c", "for f in *; do zip -q -m \"${f%????}.ZIP\" \"$f\"; done"},
                        {folder.Path(), {}});
}

}  // namespace

int main(int argc, char** argv)
{
    int files = argc > 1 ? std::atoi(argv[1]) : 500;
    int pairs = std::max(LeastPairs, argc > 2 ? std::atoi(argv[2]) : LeastPairs);
    std::printf("files %d, pairs %d\n", files, pairs);
    std::printf("pair   b-noxp -d   zip loop   ratio\n");
    std::vector<double> ratios;
    for (int pair = 1; pair <= pairs; ++pair) {
        double bnoxp = BnoxpSeconds(files);
        double loop = ZipLoopSeconds(files);
        if (bnoxp < 0 || loop < 0) {
            std::printf("pair %d: a run failed (b-noxp %s, zip loop %s)\n", pair, bnoxp < 0 ? "failed" : "ran",
                        loop < 0 ? "failed" : "ran");
            return 1;
        }
        ratios.push_back(bnoxp / loop);
        std::printf("%4d   %7.3f s  %7.3f s   %.2f\n", pair, bnoxp, loop, ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    size_t middle = ratios.size() / 2;
    double median = ratios.size() % 2 == 1 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
    std::printf("ratio b-noxp / zip loop: median %.2f, range %.2f-%.2f (goal: median 1.5 or less)\n", median,
                ratios.front(), ratios.back());
    return 0;
}
