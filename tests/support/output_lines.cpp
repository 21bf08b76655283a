/*
 * Searches captured output row by row.
 */
#include "tests/support/output_lines.h"

#include <sstream>

namespace test {

bool ShowsLine(const std::string& output, const std::string& text)
{
    std::istringstream rows(output);
    for (std::string row; std::getline(rows, row);) {
        // In a blank row npos + 1 wraps to 0, leaving "" to compare.
        if (row.substr(0, row.find_last_not_of(" \r") + 1) == text) {
            return true;
        }
    }
    return false;
}

}  // namespace test
