// How host directory entries and wildcard patterns map onto DOS 8.3 names.
#include <array>
#include <cctype>
#include <string_view>

#include "machine/host/dos_services/dos_services.h"

namespace host {
namespace {

bool IsDosNameCharacter(char c)
{
    auto code = static_cast<unsigned char>(c);
    if (code <= 32 || code >= 127) {
        return false;
    }
    return std::string_view("\"*+,./:;<=>?[\\]|").find(c) == std::string_view::npos;
}

// An empty part does not fit, which is why FitsDosName refuses "abc." and ".txt".
bool FitsPart(std::string_view part, size_t longest)
{
    if (part.empty() || part.size() > longest) {
        return false;
    }
    for (char c : part) {
        if (!IsDosNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

using FcbName = std::array<char, 11>;

// Blank-padded eight and three characters; "*" fills the rest of its part with "?".
void FillFcbPart(std::string_view part, char* field, size_t width)
{
    for (size_t i = 0; i < width; ++i) {
        field[i] = ' ';
    }
    // Characters past the width are dropped, so "abcdefghij" compares as "ABCDEFGH"; whether a
    // name fits DOS at all is for FitsDosName to decide.
    for (size_t i = 0; i < part.size() && i < width; ++i) {
        if (part[i] == '*') {
            for (size_t j = i; j < width; ++j) {
                field[j] = '?';
            }
            return;
        }
        field[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[i])));
    }
}

FcbName FcbOf(std::string_view name)
{
    FcbName fcb{};
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    FillFcbPart(base, fcb.data(), 8);
    FillFcbPart(extension, fcb.data() + 8, 3);
    return fcb;
}

}  // namespace

bool FitsDosName(std::string_view name)
{
    // The split is at the first dot, so in "a.b.c" the extension is "b.c" and its dot makes the
    // name unfit.
    size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return FitsPart(name, 8);
    }
    return FitsPart(name.substr(0, dot), 8) && FitsPart(name.substr(dot + 1), 3);
}

DosVisibility VisibilityOf(std::string_view name, bool isRegularFile)
{
    if (!isRegularFile) {
        return DosVisibility::NotListed;
    }
    if (name.starts_with('.')) {
        // The rest must fit by itself: ".profile" is listed as hidden, while ".gitignore" leaves
        // nine characters and is not listed.
        std::string_view rest = name.substr(1);
        return FitsDosName(rest) ? DosVisibility::ListedHidden : DosVisibility::NotListed;
    }
    return FitsDosName(name) ? DosVisibility::Listed : DosVisibility::NotListed;
}

// "?" also matches the blank padding, so "*.*" finds "README" and "A?.TXT" finds "a.txt". A lone
// "*" leaves the extension blank and finds only names without one.
bool MatchesDosPattern(std::string_view pattern, std::string_view name)
{
    FcbName wanted = FcbOf(pattern);
    FcbName have = FcbOf(name);
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] != '?' && wanted[i] != have[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace host
