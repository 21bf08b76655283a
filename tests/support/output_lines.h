#pragma once
// A program's output read as the rows it showed on the screen.
#include <string>

namespace test {

// A row that holds exactly `text`, before the blanks (and a '\r') that fill it.
bool ShowsLine(const std::string& output, const std::string& text);

}  // namespace test
