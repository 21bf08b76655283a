/*
 * Turns free text and numbers into short strings fit for test names.
 */
#include "tests/support/case_name.h"

#include <cctype>
#include <cstdio>

namespace test {

std::string CaseName(std::string_view text)
{
    std::string name;
    bool gap = false;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            // A gap counts only once the name has begun, so "(a) b!" gives "a_b" with no '_' at
            // either end.
            gap = !name.empty();
            continue;
        }
        if (gap) {
            name += '_';
            gap = false;
        }
        name += c;
    }
    return name.empty() ? "Empty" : name;
}

std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%Xh", value);
    return text;
}

}  // namespace test
