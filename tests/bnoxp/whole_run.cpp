/*
 * Supplies the file names for a run longer than the screen and checks the lines that run leaves
 * behind.
 */
#include "tests/bnoxp/whole_run.h"

#include <gtest/gtest.h>

namespace test {

std::set<std::string> WholeRunFileNames()
{
    std::set<std::string> names;
    for (int file = 1; file <= 27; ++file) {
        // The padding makes every name ten characters long, as the check below expects.
        names.insert("FILE" + std::string(file < 10 ? "0" : "") + std::to_string(file) + ".TXT");
    }
    return names;
}

void ExpectTheWholeZipRun(const std::vector<std::string>& lines, const std::set<std::string>& names)
{
    // Index of the count line: 3 + 27 + 1 = 31 for 27 files. The assertion below keeps every later
    // index in range.
    const size_t countLine = 3 + names.size() + 1;
    ASSERT_GT(lines.size(), countLine) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(lines[0], "B-NoxP  -  one archive for every file");
    EXPECT_EQ(lines[1], "Made on special request of ZiNK-Ra");
    EXPECT_EQ(lines[2], "");
    const std::string adding = "  Adding: ";
    std::set<std::string> added;
    for (size_t line = 3; line < 3 + names.size(); ++line) {
        const std::string& text = lines[line];
        // The min keeps substr from throwing on a line shorter than the prefix.
        const std::string name = text.substr(std::min(text.size(), adding.size()), 10);
        EXPECT_EQ(text, adding + name + " to " + name.substr(0, 6) + ".ZIP, deflated");
        EXPECT_TRUE(added.insert(name).second) << name << " twice";
    }
    EXPECT_EQ(added, names);
    EXPECT_EQ(lines[countLine - 1], "");
    EXPECT_EQ(lines[countLine], "Total files:" + std::to_string(names.size()));
}

}  // namespace test
