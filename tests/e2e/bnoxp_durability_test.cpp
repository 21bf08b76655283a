// Whole runs of b-noxp -d against a power cut and a writer racing the run.
// A power cut keeps what reached the disk in the order it was written out,
// so strace's record of the run's flushes, links, renames and deletes shows
// what a cut at any moment leaves; a writer appending lines all through the
// run shows whether a line written before a delete can be lost.
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/e2e/bnoxp_environment.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/test_folder.h"

namespace {

using test::ProcessResult;
using test::TestFolder;
using Environment = std::map<std::string, std::optional<std::string>>;

Environment BnoxpEnvironment()
{
    Environment environment = test::HeadlessBnoxpEnvironment();
    environment["ASAN_OPTIONS"] = "detect_leaks=0";  // LeakSanitizer cannot run under ptrace
    return environment;
}

// One system call strace saw succeed: its name begins with `Call` and its
// line holds `Holding` (FOLDER stands for the run's folder).
struct Step {
    const char* Call;
    std::string Holding;
};

struct FlushCase {
    const char* Name;
    std::vector<std::string> Switches;
    const char* Archive;
    std::vector<Step> Steps;  // in this order
};

const std::string Source = "REPORT.TXT";
const std::string MovedAside = "\"REPORT.TXT.del-";  // del's rename before its unlink

// clang-format off
const FlushCase FlushCases[] = {
    // pkzip: the unnamed file's data, its link and rename into place, its
    // folder; then B-NOXP's commit of the archive and its folder; then del.
    {"Zip", {"-d"}, "REPORT.ZIP",
     {{"fsync(", "(deleted)"}, {"linkat(", "pkzip-temporary-"}, {"rename", "\"REPORT.ZIP\""},
      {"fsync(", "<FOLDER>)"}, {"fsync(", "<FOLDER/REPORT.ZIP>)"}, {"fsync(", "<FOLDER>)"},
      {"rename", MovedAside}, {"unlink", MovedAside}}},
    // arj writes out nothing itself: B-NOXP's commit is all.
    {"Arj", {"-arj", "-d"}, "REPORT.ARJ",
     {{"fsync(", "<FOLDER/REPORT.ARJ>)"}, {"fsync(", "<FOLDER>)"}, {"rename", MovedAside}, {"unlink", MovedAside}}},
};
// clang-format on

void PrintTo(const FlushCase& flush, std::ostream* out)
{
    *out << flush.Name;
}

std::string WithFolder(std::string text, const std::string& folder)
{
    if (size_t at = text.find("FOLDER"); at != std::string::npos) {
        text.replace(at, 6, folder);
    }
    return text;
}

bool IsStep(const std::string& line, const Step& step, const std::string& folder)
{
    size_t call = line.find(step.Call);
    return call != std::string::npos && line.find(" = 0") != std::string::npos &&
           (call == 0 || line[call - 1] == ' ') && line.find(WithFolder(step.Holding, folder)) != std::string::npos;
}

class FlushOrderTest : public testing::TestWithParam<FlushCase> {};

TEST_P(FlushOrderTest, TheArchiveIsOnTheDiskBeforeItsSourceGoes)
{
    if (!std::filesystem::exists("/usr/bin/strace")) {
        GTEST_SKIP() << "strace is not installed";
    }
    TestFolder work;
    TestFolder records;
    work.Write(Source, "report\r\n");
    std::vector<std::string> arguments{
        "/usr/bin/strace",
        "-f",
        "-qq",
        "-y",
        "-e",
        "signal=none",
        "-o",
        (records / "calls").string(),
        "-e",
        "trace=fsync,fdatasync,syncfs,sync,rename,renameat,renameat2,linkat,unlink,unlinkat",
        B_NOXP_PATH};
    arguments.insert(arguments.end(), GetParam().Switches.begin(), GetParam().Switches.end());
    ProcessResult result = test::RunProcess(arguments, {work.Path(), BnoxpEnvironment()});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    ASSERT_FALSE(work.Holds(Source)) << result.Output;
    std::vector<std::string> calls = test::FileLines(records / "calls");
    const std::string folder = work.Path().string();
    size_t at = 0;
    for (const Step& step : GetParam().Steps) {
        while (at < calls.size() && !IsStep(calls[at], step, folder)) {
            ++at;
        }
        ASSERT_LT(at, calls.size()) << step.Call << " " << WithFolder(step.Holding, folder) << " in order, in:\n"
                                    << test::FileContents(records / "calls");
        ++at;
    }
    // Nothing but del's rename and unlink, found after the commit, touched the source's name.
    size_t touched = 0;
    for (const std::string& line : calls) {
        touched += line.find("\"" + Source) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(touched, 2u) << test::FileContents(records / "calls");
}

INSTANTIATE_TEST_SUITE_P(Archivers, FlushOrderTest, testing::ValuesIn(FlushCases), test::NamedBy<&FlushCase::Name>());

// A writer appends a line to one of 200 files every millisecond, round-robin,
// all through the run, as a log writer would (open, append, close; never
// making a file anew). Every line it wrote must be found afterwards: in the
// file, where it is kept, or else in its archive.
struct AppenderCase {
    const char* Name;
    std::vector<std::string> Switches;
    const char* Extension;
    std::vector<std::string> Unpacker;  // followed by the archive and the entry, writes the entry to stdout
};

const AppenderCase AppenderCases[] = {
    {"Zip", {"-d"}, ".ZIP", {"/usr/bin/unzip", "-p"}},
    {"Arj", {"-arj", "-d"}, ".ARJ", {"/usr/bin/arj", "p", "-y"}},
};

void PrintTo(const AppenderCase& appender, std::ostream* out)
{
    *out << appender.Name;
}

constexpr int Files = 200;

std::string FileName(int file)
{
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.TXT", file);
    return name;
}

std::string Line(int file, int number)
{
    return "file " + std::to_string(file) + " line " + std::to_string(number) + "\n";
}

class Appender {
public:
    explicit Appender(const std::filesystem::path& folder) : folder_(folder), written_(Files, 0)
    {
        thread_ = std::thread([this] { Run(); });
    }
    ~Appender() { Stop(); }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    void Stop()
    {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    // Lines 1 to Written(file) were appended whole.
    int Written(int file) const { return written_[file]; }

private:
    void Run()
    {
        std::vector<bool> gone(Files, false);
        for (int turn = 0; !stop_; ++turn) {
            int file = turn % Files;
            if (!gone[file]) {
                gone[file] = !Append(file);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool Append(int file)
    {
        int descriptor = open((folder_ / FileName(file)).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (descriptor < 0) {
            return false;
        }
        std::string line = Line(file, written_[file] + 1);
        bool written = write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        // An open that waited for the delete's lease to go got the file it had
        // looked up, by then without a name: a line written after the delete,
        // into a file nobody can read, as into any file rm removes meanwhile.
        struct stat status {};
        bool named = fstat(descriptor, &status) == 0 && status.st_nlink > 0;
        close(descriptor);
        if (written && named) {
            ++written_[file];
        }
        return named;
    }

    std::filesystem::path folder_;
    std::vector<int> written_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

class AppenderRaceTest : public testing::TestWithParam<AppenderCase> {};

TEST_P(AppenderRaceTest, NoLineWrittenBeforeADeleteIsLost)
{
    TestFolder work;
    for (int file = 0; file < Files; ++file) {
        work.Write(FileName(file), Line(file, 0));
    }
    std::vector<std::string> arguments{B_NOXP_PATH};
    arguments.insert(arguments.end(), GetParam().Switches.begin(), GetParam().Switches.end());
    ProcessResult result;
    Appender appender(work.Path());
    result = test::RunProcess(arguments, {work.Path(), BnoxpEnvironment()});
    appender.Stop();
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    int lost = 0;
    int deleted = 0;
    for (int file = 0; file < Files; ++file) {
        std::string name = FileName(file);
        std::string kept;
        if (work.Holds(name)) {
            kept = work.Read(name);
        } else {
            ++deleted;
            std::vector<std::string> unpack = GetParam().Unpacker;
            unpack.insert(unpack.end(), {name.substr(0, 4) + GetParam().Extension, name});
            kept = test::RunProcess(unpack, {work.Path(), {}}).Output;
        }
        for (int number = 0; number <= appender.Written(file); ++number) {
            if (kept.find(Line(file, number)) == std::string::npos) {
                ADD_FAILURE() << name << ": line " << number << " of " << appender.Written(file) << " lost";
                ++lost;
                break;
            }
        }
    }
    EXPECT_EQ(lost, 0);
    EXPECT_GT(deleted, 0) << "no file was deleted at all:\n" << result.Output;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".del-"), std::string::npos) << "left aside: " << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Archivers, AppenderRaceTest, testing::ValuesIn(AppenderCases),
                         test::NamedBy<&AppenderCase::Name>());

}  // namespace
