#pragma once
// Code page 437, the character set of the VGA's ROM fonts, and its Unicode
// equivalents. 01h-1Fh and 7Fh are the IBM glyphs (smileys, card suits,
// arrows, house), not control characters, because that is what the ROM font
// draws for them; 00h is shown as a blank.
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

char32_t Cp437ToUnicode(uint8_t character);

// The character's UTF-8 form (one to three bytes).
std::string_view Cp437AsUtf8(uint8_t character);

// The code page 437 character that shows `codePoint`, or -1 where none does.
int UnicodeToCp437(char32_t codePoint);

// Appends the UTF-8 form of every character of `text`.
void AppendCp437AsUtf8(std::string_view text, std::string& out);

}  // namespace host
