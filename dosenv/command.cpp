// command /C LINE: the command interpreter that B-NOXP starts through COMSPEC.
// It carries out one line: "del NAME" itself, any other first word as a
// program found on PATH, started without a shell, so that no character of a
// file name can change what runs.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dosenv/del_command.h"
#include "dosenv/path_search.h"
#include "dosenv/tools.h"
#include "dosenv/words.h"

namespace {

constexpr int UsageExit = 2;
constexpr int NotFoundExit = 127;
constexpr int NotStartedExit = 126;

constexpr const char* Usage = "usage: command /C LINE\n"
                              "  runs one command line: \"del NAME\", or a program found on PATH and its arguments\n"
                              "usage: command --help   shows this\n";

int Misused()
{
    std::fprintf(stderr, "command: usage: command /C LINE (command --help tells more)\n");
    return UsageExit;
}

// Joins the arguments from argv[2] on with single blanks, so /C del A.TXT and /C "del A.TXT" give
// the same line.
std::string JoinedLine(int argc, char** argv)
{
    std::string line;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) {
            line += ' ';
        }
        line += argv[i];
    }
    return line;
}

// Finds the first word on PATH and runs it with the rest as arguments, either in this process
// through RunTool or by execv, which replaces the process. The pointers in arguments belong to
// program and words, so both must stay unchanged until the program has run.
int RunProgram(const std::vector<std::string>& words)
{
    const char* path = std::getenv("PATH");
    // FindOnPath takes an empty path as the current folder, so that is where an unset PATH leads.
    std::string program = dosenv::FindOnPath(words[0], path == nullptr ? "" : path);
    if (program.empty()) {
        std::fprintf(stderr, "command: Bad command or file name: %s\n", words[0].c_str());
        return NotFoundExit;
    }
    std::vector<char*> arguments;
    arguments.push_back(program.data());
    for (size_t i = 1; i < words.size(); ++i) {
        arguments.push_back(const_cast<char*>(words[i].c_str()));
    }
    // execv needs the closing null; the count for RunTool leaves it out, so "pkzip A.ZIP A.TXT"
    // gives four pointers and a count of 3.
    arguments.push_back(nullptr);
    if (dosenv::IsThisProgram(program)) {
        return dosenv::RunTool(static_cast<int>(arguments.size() - 1), arguments.data());
    }
    execv(program.c_str(), arguments.data());
    // Reached only when execv failed, as it does not return on success.
    std::fprintf(stderr, "command: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return NotStartedExit;
}

}  // namespace

int dosenv::CommandMain(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc < 2 || !dosenv::EqualsIgnoringCase(argv[1], "/C")) {
        return Misused();
    }
    std::vector<std::string> words = dosenv::SplitWords(JoinedLine(argc, argv));
    if (words.empty()) {
        return 0;
    }
    if (dosenv::EqualsIgnoringCase(words[0], "del")) {
        return dosenv::RunDel(words);
    }
    return RunProgram(words);
}
