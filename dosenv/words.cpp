/*
 * Independent text helpers that share no state: a case-blind comparison, a splitter into words and
 * a maker of random names.
 */
#include "dosenv/words.h"

#include <sys/random.h>

#include <cctype>

namespace dosenv {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower accepts only values of unsigned char or EOF, so a byte above 127 must not reach
        // it as a negative char.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> SplitWords(std::string_view line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        size_t end = line.find_first_of(" \t", start);
        // For the last word end is npos and substr stops at the line's end: " a  bc" gives "a" and
        // "bc".
        words.emplace_back(line.substr(start, end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

std::string RandomLetters(std::string_view letters, size_t count)
{
    std::string random(count, '\0');
    getrandom(random.data(), count, 0);
    for (char& letter : random) {
        // The size is the divisor, so letters must not be empty.
        letter = letters[static_cast<unsigned char>(letter) % letters.size()];
    }
    return random;
}

}  // namespace dosenv
