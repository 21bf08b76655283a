#pragma once
// Small text helpers shared by the stand-ins for the DOS environment.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dosenv {

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Split at runs of blanks and tabs, as a command line's words are.
std::vector<std::string> SplitWords(std::string_view line);

// `count` characters drawn at random from `letters`, for a name no other run
// picks; should the system give no randomness, they are all the first letter,
// and a caller that finds the name taken tries again.
std::string RandomLetters(std::string_view letters, size_t count);

}  // namespace dosenv
