// The scan over real host folders, with its messages on the emulated screen.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bnoxp/directory_scan.h"
#include "tests/support/test_pc.h"
#include "tests/support/test_folder.h"

namespace {

using test::InFolder;
using test::TestFolder;

// Reads entries 1 to FileCount and sorts them, because the host returns directory entries in no
// fixed order. Along the way it checks that the scan left each FullName empty.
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

// For a blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the result is an
// empty string.
std::string FirstRow(const test::TestPc& pc)
{
    std::string row = pc.TextRows()[0];
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// Reads the current folder, so it must be called while the test is inside the scanned one. Keeping
// only names that begin with F drops the dot entries and the A*.ZIP archives, which leaves the
// files the scan should list.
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

// Every name begins with F, which DirectoryOrder relies on to tell these files from the archives.
void WriteNumberedFiles(const TestFolder& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        folder.Write("F" + std::to_string(i) + ".TXT", "");
    }
}

// Names ending in "/" are made as folders, "NAME->TARGET" as links.
void MakeEntries(const TestFolder& folder, const std::vector<std::string>& entries)
{
    for (const std::string& entry : entries) {
        // In LINK->NOWHERE the arrow is at 4, so the link name is the first 4 characters and the
        // target starts at 6. The target need not exist.
        size_t arrow = entry.find("->");
        if (entry.ends_with('/')) {
            std::filesystem::create_directory(folder / entry);
        } else if (arrow != std::string::npos) {
            std::filesystem::create_symlink(entry.substr(arrow + 2), folder / entry.substr(0, arrow));
        } else {
            folder.Write(entry, "contents");
        }
    }
}

// The message depends on whether ordinary files were found, not on whether any were listed: a
// folder of archives alone lists nothing and stays silent. Links, folders and dot names do not
// count as ordinary files, so a folder with nothing else gets the message.
TEST(DirectoryScanTest, ListsOrdinaryFilesOnly)
{
    struct Case {
        const char* What;
        std::vector<std::string> Entries;
        // Must be in sorted order to match ListedNames; capitals sort before small letters, so
        // notes.zip comes last.
        std::vector<std::string> Listed;
        const char* Message;
    };
    const Case cases[] = {
        {"ordinary files and the rest",
         {"REPORT.TXT", "MAKEFILE", "notes.zip", "OLD.ZIP", "OLD.ARJ", ".HIDDEN", "-d", "SUBDIR/",
          "LINK.TXT->REPORT.TXT"},
         {"MAKEFILE", "REPORT.TXT", "notes.zip"},  // lower-case zip is no archive here
         ""},
        {"no ordinary file", {".HIDDEN", "SUBDIR/", "LINK->NOWHERE"}, {}, "No files in this directory!"},
        {"an empty folder", {}, {}, "No files in this directory!"},
        {"archives only", {"A.ZIP", "B.ARJ"}, {}, ""},
        // An archiver would take them for switches; DOS lists them.
        {"names beginning with a dash", {"-d", "-R.TXT", "A-B.TXT"}, {"A-B.TXT"}, ""},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        MakeEntries(folder, c.Entries);
        InFolder inside(folder.Path());
        test::TestPc pc;
        ScanDirectory();
        EXPECT_EQ(ListedNames(), c.Listed) << c.What;
        EXPECT_EQ(FirstRow(pc), c.Message) << c.What;
    }
}

// Covers both sides of the limit: exactly 2199 files fit without a message, and one more brings
// the message while the first 2199 stay listed.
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
        // These take the folder to 2204 entries in the second case, yet the table must not count
        // as full.
        for (int i = 0; i < c.Archives; ++i) {
            folder.Write("A" + std::to_string(i) + ".ZIP", "");
        }
        InFolder inside(folder.Path());
        test::TestPc pc;
        ScanDirectory();
        EXPECT_EQ(FileCount, c.Listed) << c.Files;
        EXPECT_EQ(FirstRow(pc), c.Message) << c.Files;
        // The first ones in directory order, as the host lists them.
        std::vector<std::string> order = DirectoryOrder();
        for (int16_t i = 0; i < FileCount; ++i) {
            // Stops at the first mismatch, since one shifted entry would make all the later ones
            // fail too. The std::string on the right makes this a comparison of text, not of
            // pointers.
            ASSERT_EQ(ReadFileEntry(static_cast<int16_t>(i + 1)).Name.CString(), order[static_cast<size_t>(i)]);
        }
    }
}

}  // namespace
