// The host's pkzip with what goes wrong in real folders: archives grown one
// entry at a time, entries replaced, what it refuses, modes, and signals in
// the middle of a write.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

extern char** environ;

namespace {

using test::ProcessResult;
using test::TestFolder;

// Bytes that deflate hardly shrinks, the same on every run.
std::string Noise(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

uint32_t Little(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

// The local header's method, CRC-32 and packed bytes of entry `name` (sizes
// in the local header, as both zip and pkzip write them to a file); empty
// when the archive has no such entry.
std::string PackedEntry(const std::string& archive, const std::string& name)
{
    for (size_t at = archive.find("PK\3\4"); at != std::string::npos; at = archive.find("PK\3\4", at + 1)) {
        if (at + 30 > archive.size()) {
            break;
        }
        uint32_t nameLength = Little(archive, at + 26, 2);
        uint32_t extraLength = Little(archive, at + 28, 2);
        uint32_t packed = Little(archive, at + 18, 4);
        if (archive.compare(at + 30, nameLength, name) == 0) {
            return archive.substr(at + 8, 2) + archive.substr(at + 14, 4) +
                   archive.substr(at + 30 + nameLength + extraLength, packed);
        }
    }
    return {};
}

class PkzipTest : public testing::Test {
protected:
    ProcessResult Run(const std::vector<std::string>& arguments) const
    {
        return test::RunProcess(arguments, {folder_.Path(), {}});
    }
    // Under a time limit: a pkzip that hangs fails the test with exit code 124.
    ProcessResult Pkzip(const std::vector<std::string>& words) const
    {
        std::vector<std::string> arguments{"/usr/bin/timeout", "20", PKZIP_PATH};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return Run(arguments);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    mode_t ModeOf(const std::string& name) const
    {
        struct stat status {};
        return stat((folder_ / name).c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    TestFolder folder_;
};

TEST_F(PkzipTest, GrowsAnArchiveEntryAfterEntry)
{
    // REPORT.TXT, REPORT.DOC and REPORT.BAK share REPORT.ZIP, each of a few KB.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"REPORT.TXT", Noise(3000, 1)}, {"REPORT.DOC", Noise(4096, 2)}, {"REPORT.BAK", Noise(5000, 3)}};
    for (const auto& [name, contents] : files) {
        folder_.Write(name, contents);
        ProcessResult added = Pkzip({"REPORT.ZIP", name});
        ASSERT_EQ(added.ExitCode, 0) << name << ": " << added.Output;
        ProcessResult tested = Run({"/usr/bin/unzip", "-t", "REPORT.ZIP"});
        ASSERT_EQ(tested.ExitCode, 0) << tested.Output;
    }
    for (const auto& [name, contents] : files) {
        EXPECT_EQ(Run({"/usr/bin/unzip", "-p", "REPORT.ZIP", name}).Output, contents) << name;
    }
}

TEST_F(PkzipTest, AReplacedEntryLeavesItsNeighboursByteForByte)
{
    std::string text;
    for (int line = 0; line < 200; ++line) {
        text += "line " + std::to_string(line) + " of a file that deflate shrinks\r\n";
    }
    folder_.Write("A.TXT", text);
    folder_.Write("B.TXT", "old B");
    folder_.Write("C.DAT", Noise(6000, 4));
    ASSERT_EQ(Run({"/usr/bin/zip", "-q", "X.ZIP", "A.TXT", "B.TXT", "C.DAT"}).ExitCode, 0);
    ASSERT_EQ(Run({"/bin/sh", "-c", "echo 'quarterly reports' | zip -q -z X.ZIP"}).ExitCode, 0);
    std::string before = folder_.Read("X.ZIP");
    ASSERT_FALSE(PackedEntry(before, "A.TXT").empty());
    ASSERT_FALSE(PackedEntry(before, "C.DAT").empty());

    folder_.Write("B.TXT", "new B, longer than the old one");
    ProcessResult replaced = Pkzip({"X.ZIP", "B.TXT"});
    ASSERT_EQ(replaced.ExitCode, 0) << replaced.Output;
    std::string after = folder_.Read("X.ZIP");
    EXPECT_EQ(PackedEntry(after, "A.TXT"), PackedEntry(before, "A.TXT"));
    EXPECT_EQ(PackedEntry(after, "C.DAT"), PackedEntry(before, "C.DAT"));
    EXPECT_EQ(Run({"/usr/bin/unzip", "-t", "X.ZIP"}).ExitCode, 0);
    EXPECT_EQ(Run({"/usr/bin/unzip", "-p", "X.ZIP", "B.TXT"}).Output, "new B, longer than the old one");
    EXPECT_EQ(Run({"/usr/bin/unzip", "-p", "X.ZIP", "A.TXT"}).Output, text);
    EXPECT_EQ(Run({"/usr/bin/unzip", "-z", "-q", "X.ZIP"}).Output, "quarterly reports\n");  // the comment kept
}

// As DOS archivers name them: the entry of a/b/FILE is FILE.
TEST_F(PkzipTest, NamesAnEntryWithoutItsFolders)
{
    std::filesystem::create_directories(folder_ / "a" / "b");
    folder_.Write("a/b/FILE.TXT", "in a folder");
    ProcessResult added = Pkzip({"F.ZIP", "a/b/FILE.TXT"});
    ASSERT_EQ(added.ExitCode, 0) << added.Output;
    EXPECT_EQ(Run({"/usr/bin/unzip", "-Z1", "F.ZIP"}).Output, "FILE.TXT\n");
}

// Whatever pkzip refuses (a missing or odd file, an archive it cannot read or
// replace, a name that is no regular file, a line it cannot parse), it says
// so in one line and leaves every file as it was, with no temporary file.
TEST_F(PkzipTest, RefusesWithOneLineAndLeavesEveryFileAsItWas)
{
    folder_.Write("A.TXT", "a");
    ASSERT_EQ(Pkzip({"A.ZIP", "A.TXT"}).ExitCode, 0);
    const std::string archive = folder_.Read("A.ZIP");
    folder_.Write("NOTZIP.ZIP", "not an archive");
    folder_.Write("EMPTY.ZIP", "");
    std::filesystem::create_directory(folder_ / "FOLDER.ZIP");
    std::filesystem::create_directory(folder_ / "SUB");
    ASSERT_EQ(mkfifo((folder_ / "PIPE.ZIP").c_str(), 0600), 0);
    std::filesystem::create_symlink("A.ZIP", folder_ / "LINK.ZIP");
    struct Case {
        std::vector<std::string> Words;
        int ExitCode;         // 2: the line is wrong
        const char* Message;  // how the line begins
    };
    const Case cases[] = {
        {{"A.ZIP", "A.TXT", "MISSING.TXT"}, 1, "pkzip: MISSING.TXT: no such file"},
        {{"A.ZIP", "SUB"}, 1, "pkzip: SUB: not a regular file"},
        {{"NOTZIP.ZIP", "A.TXT"}, 1, "pkzip: NOTZIP.ZIP: "},
        {{"EMPTY.ZIP", "A.TXT"}, 1, "pkzip: EMPTY.ZIP: not a zip archive"},
        {{"FOLDER.ZIP", "A.TXT"}, 1, "pkzip: FOLDER.ZIP: "},
        {{"NOFOLDER/B.ZIP", "A.TXT"}, 1, "pkzip: NOFOLDER/B.ZIP: "},
        {{"-v", "MISSING.ZIP"}, 1, "pkzip: MISSING.ZIP: "},
        {{"A.ZIP"}, 2, "pkzip: usage: pkzip"},
        {{"PIPE.ZIP", "A.TXT"}, 1, "pkzip: PIPE.ZIP: not a regular file"},
        {{"A.ZIP", "PIPE.ZIP"}, 1, "pkzip: PIPE.ZIP: not a regular file"},
        {{"-v", "PIPE.ZIP"}, 1, "pkzip: PIPE.ZIP: not a regular file"},
        {{"LINK.ZIP", "A.TXT"}, 1, "pkzip: LINK.ZIP: not a regular file"},  // a rename would replace the link
        {{"A.ZIP", "/dev/zero"}, 1, "pkzip: /dev/zero: not a regular file"},
    };
    for (const Case& c : cases) {
        ProcessResult result = Pkzip(c.Words);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Words[0] << ": " << result.Output;
        EXPECT_EQ(result.Output.rfind(c.Message, 0), 0u) << result.Output;
        EXPECT_EQ(std::count(result.Output.begin(), result.Output.end(), '\n'), 1) << result.Output;
    }
    EXPECT_EQ(folder_.Read("A.ZIP"), archive);
    EXPECT_EQ(folder_.Read("NOTZIP.ZIP"), "not an archive");
    EXPECT_EQ(folder_.Read("EMPTY.ZIP"), "");
    EXPECT_TRUE(std::filesystem::is_fifo(folder_ / "PIPE.ZIP"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "LINK.ZIP"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.TXT", "A.ZIP", "EMPTY.ZIP", "FOLDER.ZIP", "LINK.ZIP", "NOTZIP.ZIP",
                                                 "PIPE.ZIP", "SUB"}));
}

TEST_F(PkzipTest, ANewArchiveTakesTheUmaskAndAReplacedOneKeepsItsMode)
{
    folder_.Write("A.TXT", "a");
    struct Case {
        const char* Umask;
        mode_t Mode;  // 0666 less the umask
    };
    const Case cases[] = {{"027", 0640}, {"077", 0600}, {"002", 0664}, {"000", 0666}};
    for (const Case& c : cases) {
        std::filesystem::remove(folder_ / "N.ZIP");
        ProcessResult made =
            Run({"/bin/sh", "-c", std::string("umask ") + c.Umask + "; exec " + PKZIP_PATH + " N.ZIP A.TXT"});
        ASSERT_EQ(made.ExitCode, 0) << made.Output;
        EXPECT_EQ(ModeOf("N.ZIP"), c.Mode) << "umask " << c.Umask;
    }
    ASSERT_EQ(chmod((folder_ / "N.ZIP").c_str(), 0604), 0);
    ProcessResult replaced = Run({"/bin/sh", "-c", std::string("umask 077; exec ") + PKZIP_PATH + " N.ZIP A.TXT"});
    ASSERT_EQ(replaced.ExitCode, 0) << replaced.Output;
    EXPECT_EQ(ModeOf("N.ZIP"), 0604u);
}

// The file pkzip is writing: one it holds open in the folder that is neither
// of the named files (unnamed, it shows as "#INODE (deleted)").
bool WritesItsOwnFile(pid_t pid, const std::filesystem::path& folder, const std::vector<std::string>& named)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.parent_path() == folder &&
            std::find(named.begin(), named.end(), target.filename().string()) == named.end()) {
            return true;
        }
    }
    return false;
}

TEST_F(PkzipTest, ASignalInTheMiddleLeavesNothingBehind)
{
    folder_.Write("SMALL.TXT", "small");
    folder_.Write("NOISE.DAT", Noise(48 << 20, 5));  // takes pkzip long enough to be caught writing
    ASSERT_EQ(Pkzip({"BIG.ZIP", "SMALL.TXT"}).ExitCode, 0);
    std::string archive = folder_.Read("BIG.ZIP");
    const std::vector<std::string> names{"BIG.ZIP", "NOISE.DAT", "SMALL.TXT"};
    // SIGKILL cannot be caught: only a file that never had a name leaves nothing.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        std::string arguments[] = {PKZIP_PATH, (folder_ / "BIG.ZIP").string(), (folder_ / "NOISE.DAT").string()};
        char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, PKZIP_PATH, nullptr, nullptr, argv, environ), 0);
        bool writing =
            test::WaitUntil([&] { return WritesItsOwnFile(pid, folder_.Path(), names); }, std::chrono::seconds(20));
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(writing) << "pkzip ended before it was seen writing";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal;
        EXPECT_EQ(Names(), names) << "signal " << signal;
        EXPECT_EQ(folder_.Read("BIG.ZIP"), archive);
    }
}

// Where the file system has no unnamed files, a killed pkzip leaves its named
// one, under one of the folder's temporary names, pkzip-temporary-00 to -15;
// the next pkzip in that folder, whatever its archive, removes it, but never
// one whose writer still holds it, and takes a name that is free.
TEST_F(PkzipTest, RemovesTheTemporaryFilesOfKilledRuns)
{
    folder_.Write("A.TXT", "a");
    folder_.Write("pkzip-temporary-00", "being written");
    folder_.Write("pkzip-temporary-07", "left by a killed run");
    folder_.Write("pkzip-temporary-15", "left by a killed run");
    folder_.Write("pkzip-temporary-16", "not a temporary name");
    folder_.Write("OLD.ZIP.pkzip-Ab12Cd", "not a temporary name");
    int writer = open((folder_ / "pkzip-temporary-00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    ProcessResult added = Pkzip({"A.ZIP", "A.TXT"});
    close(writer);
    ASSERT_EQ(added.ExitCode, 0) << added.Output;
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.TXT", "A.ZIP", "OLD.ZIP.pkzip-Ab12Cd", "pkzip-temporary-00",
                                                 "pkzip-temporary-16"}));
    EXPECT_EQ(folder_.Read("pkzip-temporary-00"), "being written");
}

// With all sixteen names held by live writers, pkzip gives up and the old archive stays.
TEST_F(PkzipTest, LeavesTheArchiveWhenEveryTemporaryNameIsHeld)
{
    folder_.Write("A.TXT", "a");
    ASSERT_EQ(Pkzip({"A.ZIP", "A.TXT"}).ExitCode, 0);
    const std::string archive = folder_.Read("A.ZIP");
    folder_.Write("A.TXT", "changed");
    std::vector<int> writers;
    for (int slot = 0; slot < 16; ++slot) {
        std::string name = std::string("pkzip-temporary-") + (slot < 10 ? "0" : "") + std::to_string(slot);
        folder_.Write(name, "being written");
        writers.push_back(open((folder_ / name).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_GE(writers.back(), 0);
        ASSERT_EQ(flock(writers.back(), LOCK_EX), 0);
    }
    ProcessResult added = Pkzip({"A.ZIP", "A.TXT"});
    for (int descriptor : writers) {
        close(descriptor);
    }
    EXPECT_EQ(added.ExitCode, 1) << added.Output;
    EXPECT_NE(added.Output.find("A.ZIP left as it was"), std::string::npos) << added.Output;
    EXPECT_EQ(folder_.Read("A.ZIP"), archive);
    EXPECT_EQ(Names().size(), 18u);  // A.TXT, A.ZIP and the sixteen, nothing more
}

}  // namespace
