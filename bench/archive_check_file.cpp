// B-NOXP's check before a delete as a program of its own, for the benches:
// does the archive in the current folder give the file back byte for byte?
//   archive_check_file ARCHIVE FILE   exit code 0: it does; else the ArchiveCheck found
#include <cstdio>

#include "bnoxp/archive_check/archive_check.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: archive_check_file ARCHIVE FILE\n");
        return 100;
    }
    ArchiveName archive;
    archive.Assign(argv[1]);
    FileName file;
    file.Assign(argv[2]);
    return static_cast<int>(CheckArchiveHolds(archive, file));
}
