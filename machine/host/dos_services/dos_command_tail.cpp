// The command tail of the running program, formed from the host's own
// command line (/proc/self/cmdline: the arguments, each ending in a zero byte).
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/dos.h"
#include "machine/host/dos_services/dos_services.h"

namespace host {

std::string CommandTailOf(const std::vector<std::string>& arguments)
{
    std::string tail;
    for (const std::string& argument : arguments) {
        if (!tail.empty()) {
            tail += ' ';
        }
        tail += argument;
    }
    return tail.substr(0, LongestCommandTail);
}

}  // namespace host

namespace {

std::vector<std::string> ProgramArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = all.find('\0');  // skip the program's own name
    while (start != std::string::npos && start + 1 < all.size()) {
        size_t end = all.find('\0', start + 1);
        arguments.push_back(all.substr(start + 1, end - start - 1));
        start = end;
    }
    return arguments;
}

}  // namespace

ShortString<LongestCommandTail> DosCommandTail()
{
    ShortString<LongestCommandTail> tail;
    tail.Assign(host::CommandTailOf(ProgramArguments()).c_str());
    return tail;
}
