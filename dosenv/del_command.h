#pragma once
// The interpreter's built-in "del": one plain file name in the current folder;
// under the emulated PC, only as the program that ran it last read it.
#include <string>
#include <vector>

namespace dosenv {

// `words` are the command line's words, "del" first. Returns the exit code;
// refusals and failures are explained on standard error.
int RunDel(const std::vector<std::string>& words);

}  // namespace dosenv
