#pragma once
// The interpreter and the packer are one program, told apart by the name it
// is started under, as DOS tools on one disk are told apart by file name.
// The interpreter runs the packer it finds on PATH in its own process when
// that file is this very program: a process start, with the C library's
// set-up, is the biggest cost of packing a small file.
#include <string>

namespace dosenv {

int CommandMain(int argc, char** argv);
int PkzipMain(int argc, char** argv);

// The tool that argv[0]'s file name names: PkzipMain for "pkzip", any
// letter case, else CommandMain.
int RunTool(int argc, char** argv);

// Whether the file at `path` is the executable of this process.
bool IsThisProgram(const std::string& path);

}  // namespace dosenv
