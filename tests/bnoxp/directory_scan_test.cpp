// The scan over real host folders, with its messages on the emulated screen.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bnoxp/directory_scan.h"
#include "machine/host/test_pc.h"
#include "tests/bnoxp/test_folder.h"

namespace {

using bnoxp_test::InFolder;
using bnoxp_test::TestFolder;

std::vector<std::string> ListedNames()
{
    std::vector<std::string> names;
    for (int16_t i = 0; i < FileCount; ++i) {
        FileEntry entry = ReadFileEntry(static_cast<int16_t>(i + 1));
        names.emplace_back(entry.Name.CString());
        EXPECT_EQ(entry.FullName.Length, 0);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string FirstRow(const host::TestPc& pc)
{
    std::string row = pc.TextRows()[0];
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::vector<std::string> DirectoryOrder()
{
    std::vector<std::string> names;
    DIR* directory = opendir(".");
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == 'F') {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(directory);
    return names;
}

void WriteNumberedFiles(const TestFolder& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        folder.Write("F" + std::to_string(i) + ".TXT", "");
    }
}

TEST(DirectoryScanTest, ListsOrdinaryFilesAndSkipsArchives)
{
    TestFolder folder;
    folder.Write("REPORT.TXT", "r");
    folder.Write("MAKEFILE", "m");
    folder.Write("notes.zip", "lower-case zip is no archive here");
    folder.Write("OLD.ZIP", "z");
    folder.Write("OLD.ARJ", "a");
    folder.Write(".HIDDEN", "h");
    folder.Write("-d", "switch-like");
    std::filesystem::create_directory(folder / "SUBDIR");
    std::filesystem::create_symlink("REPORT.TXT", folder / "LINK.TXT");
    InFolder inside(folder.Path());
    host::TestPc pc;
    ScanDirectory();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"MAKEFILE", "REPORT.TXT", "notes.zip"}));
    EXPECT_EQ(FirstRow(pc), "");
}

TEST(DirectoryScanTest, ReportsAFolderWithoutOrdinaryFiles)
{
    TestFolder folder;
    folder.Write(".HIDDEN", "h");
    std::filesystem::create_directory(folder / "SUBDIR");
    InFolder inside(folder.Path());
    host::TestPc pc;
    ScanDirectory();
    EXPECT_EQ(FileCount, 0);
    EXPECT_EQ(FirstRow(pc), "No files in this directory!");
}

TEST(DirectoryScanTest, FolderOfArchivesOnlyGivesNoMessage)
{
    TestFolder folder;
    folder.Write("A.ZIP", "");
    folder.Write("B.ARJ", "");
    InFolder inside(folder.Path());
    host::TestPc pc;
    ScanDirectory();
    EXPECT_EQ(FileCount, 0);
    EXPECT_EQ(FirstRow(pc), "");
}

TEST(DirectoryScanTest, HoldsAtMost2199Files)
{
    struct Case {
        int Files;
        int Archives;
        int16_t Listed;
        const char* Message;
    };
    const Case cases[] = {
        {2199, 0, 2199, ""},
        {2199, 5, 2199, ""},  // skipped names do not count
        {2200, 0, 2199, "Too many files in directory!"},
        {2300, 0, 2199, "Too many files in directory!"},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        WriteNumberedFiles(folder, c.Files);
        for (int i = 0; i < c.Archives; ++i) {
            folder.Write("A" + std::to_string(i) + ".ZIP", "");
        }
        InFolder inside(folder.Path());
        host::TestPc pc;
        ScanDirectory();
        EXPECT_EQ(FileCount, c.Listed) << c.Files;
        EXPECT_EQ(FirstRow(pc), c.Message) << c.Files;
        // The first ones in directory order, as the host lists them.
        std::vector<std::string> order = DirectoryOrder();
        for (int16_t i = 0; i < FileCount; ++i) {
            ASSERT_EQ(ReadFileEntry(static_cast<int16_t>(i + 1)).Name.CString(), order[static_cast<size_t>(i)]);
        }
    }
}

}  // namespace
