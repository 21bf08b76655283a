// Ctrl-Break (and Esc) at every point of a headless "b-noxp -d" run, each
// frame run twice: the same frame gives the same outcome, and no break is lost.
//
// Where the frames fall, by the headless rule for commands (a command takes
// two retraces: it starts as the first begins and ends as the second begins)
// and the program's own work between two commands taking well under one frame
// (a few dozen BIOS calls of 20 us at the default speed; a frame is 14.3 ms):
// the run starts in frame 0, and entry k's packing command has retraces
// 4k-3 and 4k-2, its delete command 4k-1 and 4k. The keys of a command's first
// retrace go to it at its start; those of its second come with no command
// running.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/e2e/bnoxp_environment.h"
#include "tests/support/child_process.h"
#include "tests/support/output_lines.h"
#include "tests/support/test_folder.h"

namespace {

using test::ProcessResult;
using test::TestFolder;

constexpr int Entries = 6;

// What a run left, told by entry number rather than name: each folder lists
// its files in an order of its own.
struct Outcome {
    int ExitCode = -1;
    bool CountLine = false;
    bool CaretC = false;
    // An entry each: 'm' moved (a sound archive, the file gone), 'b' both (a
    // sound archive and the file), 'f' the file alone.
    std::string Entries;
    int KeptLineOf = 0;  // the entry of the one "kept" line, 0 for none
    std::string Screen;

    bool operator==(const Outcome&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
    {
        return out << "exit " << outcome.ExitCode << ", count line " << outcome.CountLine << ", ^C " << outcome.CaretC
                   << ", entries " << outcome.Entries << ", kept line of " << outcome.KeptLineOf << "\n"
                   << outcome.Screen;
    }
};

struct BreakCase {
    const char* Name;
    std::string Keys;
    std::vector<std::string> Parameters;  // before "-d"
    const char* Speed;
    Outcome Expected;  // without its screen
};

int Frame(int entry, int retrace)
{
    return 4 * (entry - 1) + retrace;
}

std::string Keys(const char* key, int frame)
{
    return std::to_string(frame) + ":" + key;
}

bool SoundArchive(const TestFolder& folder, const std::string& archive)
{
    return folder.Holds(archive) &&
           test::RunProcess({"/usr/bin/unzip", "-tq", archive}, {folder.Path(), {}}).ExitCode == 0;
}

std::string ArchiveOf(const std::string& name)
{
    return name.substr(0, name.size() - 4) + ".ZIP";
}

Outcome RunWithBreak(const BreakCase& c)
{
    TestFolder work;
    for (int i = 1; i <= Entries; ++i) {
        work.Write("F" + std::to_string(i) + ".TXT", std::string(100 * i, static_cast<char>('a' + i)));
    }
    // Find first/next list the folder in its directory order, as this does.
    std::vector<std::string> order;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path())) {
        order.push_back(entry.path().filename().string());
    }
    std::map<std::string, std::optional<std::string>> environment = test::HeadlessBnoxpEnvironment();
    environment["PC_KEYS"] = c.Keys;
    environment["PC_SPEED"] = c.Speed;
    std::vector<std::string> arguments{B_NOXP_PATH};
    arguments.insert(arguments.end(), c.Parameters.begin(), c.Parameters.end());
    arguments.push_back("-d");
    ProcessResult result = test::RunProcess(arguments, {work.Path(), environment});

    Outcome outcome;
    outcome.ExitCode = result.ExitCode;
    outcome.CountLine = test::ShowsLine(result.Output, "Total files:" + std::to_string(Entries));
    outcome.CaretC = test::ShowsLine(result.Output, "^C");
    outcome.Screen = result.Output;
    for (size_t i = 0; i < order.size(); ++i) {
        const bool archived = SoundArchive(work, ArchiveOf(order[i]));
        outcome.Entries += !work.Holds(order[i]) ? (archived ? 'm' : '?') : (archived ? 'b' : 'f');
        if (result.Output.find(order[i] + " kept") != std::string::npos) {
            outcome.KeptLineOf = static_cast<int>(i + 1);
        }
    }
    return outcome;
}

class BnoxpCtrlBreak : public testing::TestWithParam<BreakCase> {};

TEST_P(BnoxpCtrlBreak, SameFrameSameOutcome)
{
    const BreakCase& c = GetParam();
    Outcome first = RunWithBreak(c);
    Outcome second = RunWithBreak(c);
    EXPECT_EQ(first, second) << "the same frame twice";
    first.Screen.clear();
    EXPECT_EQ(first, c.Expected) << c.Keys;
}

// The program writing 63 parameters back at 386SX speed is still at it in frame 1.
const std::vector<std::string> ManyParameters(63, "x");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Frames, BnoxpCtrlBreak, testing::Values(
    // The system holds it as the program starts, which ends there.
    BreakCase{"BeforeTheProgram", Keys("Ctrl-Break", 0), {}, "486",
              {255, false, true, "ffffff", 0, ""}},
    // The program's own: acted on at its next write, before the run.
    BreakCase{"BeforeTheFirstCommand", Keys("Ctrl-Break", 1), ManyParameters, "386sx",
              {255, false, true, "ffffff", 0, ""}},
    // Interrupted at its start: no archive, so the file is kept, and the run goes on.
    BreakCase{"DuringAPackingCommand", Keys("Ctrl-Break", Frame(3, 1)), {}, "486",
              {0, true, false, "mmfmmm", 3, ""}},
    // Held, as DOS holds it, for the delete command, which it interrupts at its start.
    BreakCase{"BetweenPackingAndDelete", Keys("Ctrl-Break", Frame(3, 2)), {}, "486",
              {0, true, false, "mmbmmm", 0, ""}},
    BreakCase{"DuringADelete", Keys("Ctrl-Break", Frame(3, 3)), {}, "486",
              {0, true, false, "mmbmmm", 0, ""}},
    // Held for the program's handler, back after the entry: the run goes on to
    // its end, and "^C" takes the count line's place.
    BreakCase{"AfterAnEntry", Keys("Ctrl-Break", Frame(3, 4)), {}, "486",
              {255, false, true, "mmmmmm", 0, ""}},
    BreakCase{"AtTheCountLine", Keys("Ctrl-Break", Frame(Entries, 4)), {}, "486",
              {255, false, true, "mmmmmm", 0, ""}},
    // The run is over before this frame comes.
    BreakCase{"AfterTheRun", Keys("Ctrl-Break", Frame(Entries, 4) + 1), {}, "486",
              {0, true, false, "mmmmmm", 0, ""}},
    // Esc held down stops the run once the entry's commands are back.
    BreakCase{"EscDuringAPackingCommand", Keys("Esc-down", Frame(3, 1)), {}, "486",
              {0, true, false, "mmmfff", 0, ""}}),
    test::NamedBy<&BreakCase::Name>());
// clang-format on

}  // namespace
