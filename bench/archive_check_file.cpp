// B-NOXP's check before a delete as a program of its own, for the benches:
// does the archive in the current folder give the file back byte for byte?
// It runs on a headless PC made from the PC_* settings, as B-NOXP's does, so
// that the check finds the DOS memory it borrows (PC_MEMORY=80: too little).
//   archive_check_file ARCHIVE FILE   exit code 0: it does; else the ArchiveCheck found
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "bnoxp/archive_check/archive_check.h"
#include "machine/host/pc/machine.h"
#include "machine/host/pc/settings.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: archive_check_file ARCHIVE FILE\n");
        return 100;
    }
    std::string error;
    std::optional<host::Settings> settings = host::ReadSettings(host::EnvironmentSettings(), error);
    if (!settings) {
        std::fprintf(stderr, "pc: %s\n", error.c_str());
        return 101;
    }
    auto machine = host::StartMachine(std::move(*settings), host::MachineOptions{}, false);
    ArchiveName archive;
    archive.Assign(argv[1]);
    FileName file;
    file.Assign(argv[2]);
    return static_cast<int>(CheckArchiveHolds(archive, file));
}
