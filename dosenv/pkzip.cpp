// pkzip ARCHIVE FILE...   adds the files to a ZIP archive (deflated)
// pkzip -v ARCHIVE        lists its entries
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dosenv/tools.h"
#include "dosenv/zip_update.h"

namespace {

constexpr int FailureExit = 1;
constexpr int UsageExit = 2;

constexpr const char* Usage =
    "usage: pkzip ARCHIVE FILE...   add the files (deflated), replacing entries of the same name\n"
    "       pkzip -v ARCHIVE        list the entries\n"
    "       pkzip --help            show this\n";

int Misused()
{
    std::fprintf(stderr, "pkzip: usage: pkzip ARCHIVE FILE... or pkzip -v ARCHIVE (pkzip --help tells more)\n");
    return UsageExit;
}

// Prints nothing on standard output until ListZip has succeeded, so a failed listing gives only
// the error and FailureExit.
int List(const std::string& archive)
{
    std::string error;
    std::vector<std::string> lines = dosenv::ListZip(archive, error);
    if (!error.empty()) {
        std::fprintf(stderr, "pkzip: %s\n", error.c_str());
        return FailureExit;
    }
    std::printf("    Length       Size  CRC-32    Name\n");
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

int Add(const std::string& archive, const std::vector<std::string>& files)
{
    // One call covers all the files, with one error for the call, so the Adding lines appear for
    // each file or for none.
    std::string error = dosenv::AddToZip(archive, files);
    if (!error.empty()) {
        std::fprintf(stderr, "pkzip: %s; %s left as it was\n", error.c_str(), archive.c_str());
        return FailureExit;
    }
    for (const std::string& file : files) {
        std::printf("  Adding: %s to %s, deflated\n", file.c_str(), archive.c_str());
    }
    return 0;
}

}  // namespace

int dosenv::PkzipMain(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Usage, stdout);
        return 0;
    }
    // The count includes the program name; -v alone or with two archives falls through to Misused
    // below.
    if (argc == 3 && std::strcmp(argv[1], "-v") == 0) {
        return List(argv[2]);
    }
    // The count is tested first, as argv[1] may not exist. A leading dash is refused, so a
    // mistyped switch is not taken for an archive name.
    if (argc < 3 || argv[1][0] == '-') {
        return Misused();
    }
    // argv + argc is one past the last file: pkzip A.ZIP A.TXT has argc 3 and gives a list of one.
    return Add(argv[1], std::vector<std::string>(argv + 2, argv + argc));
}
