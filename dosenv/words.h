#pragma once
// Small text helpers shared by the stand-ins for the DOS environment.
#include <string>
#include <string_view>
#include <vector>

namespace dosenv {

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Split at runs of blanks and tabs, as a command line's words are.
std::vector<std::string> SplitWords(std::string_view line);

}  // namespace dosenv
