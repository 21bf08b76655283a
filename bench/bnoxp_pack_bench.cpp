// Whole-process times of packing 500 small files: b-noxp -d (through our
// command interpreter and pkzip, each source checked and then deleted)
// against a shell loop that runs Info-ZIP's zip -q -m once per file; with
// -arj, b-noxp -arj -d (through the interpreter and Debian's arj) against a
// loop of arj m, which moves each file into its archive. The two alternate,
// round after round, in fresh folders; each round gives a ratio, and the
// median and range of the ratios are printed. Another b-noxp (an older
// build, say) can join the rounds for a comparison on the same noise, with
// the command and pkzip of its own folder where it has them. The folders are
// made under TMPDIR: on a disk, not tmpfs, for flushes to cost what they cost.
// A second loop makes each archive safe as b-noxp does before its source
// goes: it packs, writes the archive and its folder out (sync FILE .), then
// removes the source; b-noxp's ratio to it is what is left beside the flushes.
// A third runs b-noxp's two command lines a file through the same command
// interpreter from the shell (its del, handed no fingerprints, just removes
// the file), with no flush of its own: its ratio to the first loop is what
// the programs b-noxp starts cost before b-noxp adds anything.
//
// Each round also runs b-noxp -d with its commit before each delete made a
// no-op (no_flush.cpp preloaded into b-noxp alone: the command interpreter
// and pkzip are static and keep their flushes), and with every flush of the
// run made a no-op (under without_flushes), in an order that turns round by
// round: the ratios to the run with its flushes are what the commit, and
// all the flushing together, cost.
//   build/release/bin/bnoxp_pack_bench [-arj] [FILES [ROUNDS [OTHER_B_NOXP]]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

using test::TestFolder;

// What is packed with, and the loop b-noxp is measured against.
struct Archiver {
    const char* Name;
    std::vector<std::string> Switches;  // b-noxp's
    const char* Loop;
    const char* DurableLoop;  // the same, each archive and its folder on the disk before its source goes
    const char* CommandLoop;  // b-noxp's two command lines a file, through the same interpreter, from the shell
    const char* Goal;         // the most b-noxp may take, as a ratio to the loop
};

// clang-format off
const Archiver Zip{"zip", {"-d"},
                   "for f in *; do zip -q -m \"${f%????}.ZIP\" \"$f\"; done",
                   "for f in *; do zip -q \"${f%????}.ZIP\" \"$f\" && sync \"${f%????}.ZIP\" . && rm \"$f\"; done",
                   "for f in *; do \"$COMSPEC\" /C pkzip \"${f%????}.ZIP\" \"$f\" > /dev/null && \"$COMSPEC\" /C del \"$f\"; done",
                   "1.5"};
const Archiver Arj{"arj", {"-arj", "-d"},
                   "for f in *; do arj m \"${f%????}.ARJ\" \"$f\" > /dev/null; done",
                   "for f in *; do arj a \"${f%????}.ARJ\" \"$f\" > /dev/null && sync \"${f%????}.ARJ\" . && rm \"$f\"; done",
                   "for f in *; do \"$COMSPEC\" /C arj a \"${f%????}.ARJ\" \"$f\" > /dev/null && \"$COMSPEC\" /C del \"$f\"; done",
                   "1.3"};
// clang-format on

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

enum class Flushes { Made, CommitSkipped, AllSkipped };

double BnoxpSeconds(const Archiver& archiver, const std::string& program, int files, Flushes flushes, int& exitCode)
{
    TestFolder folder;
    MakeFiles(folder, files);
    std::filesystem::path tools = ToolsOf(program);
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), archiver.Switches.begin(), archiver.Switches.end());
    std::optional<std::string> preload;
    if (flushes == Flushes::CommitSkipped) {
        preload = NO_FLUSH_LIBRARY;
    } else if (flushes == Flushes::AllSkipped) {
        arguments.insert(arguments.begin(), WITHOUT_FLUSHES_PATH);
    }
    return SecondsToRun(arguments,
                        {folder.Path(),
                         {{"PC_DISPLAY", "none"},
                          {"PC_KEYS", std::nullopt},
                          {"LD_PRELOAD", preload},
                          {"COMSPEC", (tools / "command").string()},
                          {"PATH", test::PathStartingWith(tools)}}},
                        exitCode);
}

// Seconds by Flushes.
struct FlushTimes {
    double Of[3] = {};
};

// This b-noxp three ways, the order turned by one each round.
FlushTimes BnoxpSecondsThreeWays(const Archiver& archiver, int files, int round, bool& allExitedZero)
{
    FlushTimes times;
    for (int i = 0; i < 3; ++i) {
        int way = (round + i) % 3;
        int exitCode = 0;
        times.Of[way] = BnoxpSeconds(archiver, B_NOXP_PATH, files, static_cast<Flushes>(way), exitCode);
        allExitedZero = allExitedZero && exitCode == 0;
    }
    return times;
}

// With this build's command interpreter in COMSPEC and its folder first on PATH, as b-noxp runs.
double LoopSeconds(const char* loop, int files, int& exitCode)
{
    TestFolder folder;
    MakeFiles(folder, files);
    const std::filesystem::path tools = BIN_FOLDER;
    return SecondsToRun(
        {"/bin/sh", "-c", loop},
        {folder.Path(), {{"COMSPEC", (tools / "command").string()}, {"PATH", test::PathStartingWith(tools)}}},
        exitCode);
}

void PrintRatios(const char* what, std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-28s median %.2f, range %.2f-%.2f\n", what, ratios[ratios.size() / 2], ratios.front(), ratios.back());
}

}  // namespace

int main(int argc, char** argv)
{
    const Archiver& archiver = argc > 1 && std::strcmp(argv[1], "-arj") == 0 ? Arj : Zip;
    if (&archiver == &Arj) {
        --argc;
        ++argv;
    }
    int files = argc > 1 ? std::atoi(argv[1]) : 500;
    int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);  // at least five, for a median and a range
    std::vector<std::string> programs{B_NOXP_PATH};
    if (argc > 3) {
        programs.emplace_back(argv[3]);
    }
    std::vector<std::vector<double>> ratios(programs.size());
    std::vector<double> overDurableLoop;
    std::vector<double> commandLoopOverLoop;
    std::vector<double> thisOverOther;
    std::vector<double> overCommitSkipped;
    std::vector<double> overAllSkipped;
    bool allExitedZero = true;
    for (int round = 0; round < rounds; ++round) {
        int exitCode = 0;
        double loop = LoopSeconds(archiver.Loop, files, exitCode);
        allExitedZero = allExitedZero && exitCode == 0;
        double durableLoop = LoopSeconds(archiver.DurableLoop, files, exitCode);
        allExitedZero = allExitedZero && exitCode == 0;
        double commandLoop = LoopSeconds(archiver.CommandLoop, files, exitCode);
        allExitedZero = allExitedZero && exitCode == 0;
        commandLoopOverLoop.push_back(commandLoop / loop);
        std::printf("round %d: %s loop %.3f s, durable loop %.3f s, command loop %.3f s", round + 1, archiver.Name,
                    loop, durableLoop, commandLoop);
        FlushTimes times = BnoxpSecondsThreeWays(archiver, files, round, allExitedZero);
        const double made = times.Of[static_cast<int>(Flushes::Made)];
        overCommitSkipped.push_back(made / times.Of[static_cast<int>(Flushes::CommitSkipped)]);
        overAllSkipped.push_back(made / times.Of[static_cast<int>(Flushes::AllSkipped)]);
        ratios[0].push_back(made / loop);
        overDurableLoop.push_back(made / durableLoop);
        std::printf(", b-noxp %.3f s, without its commit %.3f s, without any flush %.3f s", made,
                    times.Of[static_cast<int>(Flushes::CommitSkipped)],
                    times.Of[static_cast<int>(Flushes::AllSkipped)]);
        for (size_t p = 1; p < programs.size(); ++p) {
            double seconds = BnoxpSeconds(archiver, programs[p], files, Flushes::Made, exitCode);
            allExitedZero = allExitedZero && exitCode == 0;
            ratios[p].push_back(seconds / loop);
            std::printf(", b-noxp (other) %.3f s", seconds);
        }
        std::printf("\n");
        if (programs.size() > 1) {
            thisOverOther.push_back(ratios[0].back() / ratios[1].back());
        }
    }
    std::printf("files %d, rounds %d; ratio b-noxp / %s loop (goal: %s or less)\n", files, rounds, archiver.Name,
                archiver.Goal);
    PrintRatios("this b-noxp", ratios[0]);
    if (programs.size() > 1) {
        PrintRatios(programs[1].c_str(), ratios[1]);
        PrintRatios("this b-noxp / the other", thisOverOther);
    }
    std::printf(
        "ratio b-noxp / the loop that writes each archive and its folder out (sync) before it removes the source\n");
    PrintRatios("this b-noxp", overDurableLoop);
    std::printf("ratio of the shell's loop of b-noxp's two command lines (no flush) / %s loop\n", archiver.Name);
    PrintRatios("command loop", commandLoopOverLoop);
    std::printf("ratio b-noxp -d / the same with flushes skipped\n");
    PrintRatios("its commit skipped", overCommitSkipped);
    PrintRatios("every flush skipped", overAllSkipped);
    return allExitedZero ? 0 : 1;
}
