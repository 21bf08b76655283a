#pragma once
// What `b-noxp -d` says of a folder of more files than the screen has rows,
// as a terminal's scrollback or a log keeps it: the banner and its empty line,
// the archiver's "Adding" line for each file, the empty line and the count line.
#include <set>
#include <string>
#include <vector>

namespace test {

// FILE01.TXT to FILE27.TXT: three more than a 25-row screen can show at once.
std::set<std::string> WholeRunFileNames();

// `lines` without their trailing blanks, from the banner on; the first
// 3 + names + 2 are checked, the "Adding" lines in any order, each file once.
void ExpectTheWholeZipRun(const std::vector<std::string>& lines, const std::set<std::string>& names);

}  // namespace test
