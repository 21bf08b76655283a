/*
 * Walks the text from the front, copying whole printable characters and escaping what is left one
 * byte at a time.
 */
#include "machine/host/pc/one_line_text.h"

#include <cstdint>
#include <cstdio>

#include "machine/host/pc/keys/utf8.h"

namespace host {
namespace {

// The length of the printable UTF-8 character at the front, 0 if none: C1
// controls (80h-9Fh), overlong forms, surrogates and cut sequences are not.
size_t PrintableCharacterLength(std::string_view text)
{
    const auto lead = static_cast<uint8_t>(text[0]);
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    const size_t length = Utf8SequenceLength(lead);
    // The size test comes before the loop below, which would otherwise read past the end of a cut
    // sequence.
    if (lead < 0xC2 || lead > 0xF4 || text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Indexed by sequence length, the smallest code accepted. Two bytes start at A0h, not 80h, so
    // C2h 85h, the control 85h, is refused; E0h 80h 80h decodes below 800h and is refused as
    // overlong.
    constexpr char32_t Smallest[] = {0, 0, 0xA0, 0x800, 0x10000};
    const char32_t code = DecodeUtf8(text.substr(0, length));
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= Smallest[length] && code <= 0x10FFFF && !surrogate ? length : 0;
}

void AppendEscape(uint8_t byte, std::string& line)
{
    switch (byte) {
    case '\n':
        line += "\\n";
        return;
    case '\r':
        line += "\\r";
        return;
    case '\t':
        line += "\\t";
        return;
    default:
        break;
    }
    // Four characters and the terminating zero, as in \x1b.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    line += escape;
}

}  // namespace

std::string OneLineText(std::string_view text)
{
    std::string line;
    while (!text.empty()) {
        const size_t length = PrintableCharacterLength(text);
        // Tested first because both characters count as printable. Doubling the backslash keeps a
        // typed \n distinct from an escaped newline.
        if (text[0] == '\\' || text[0] == '"') {
            line += '\\';
            line += text[0];
            text.remove_prefix(1);
        } else if (length == 0) {
            AppendEscape(static_cast<uint8_t>(text[0]), line);
            // Only one byte goes, so a valid character right after a broken lead byte is still
            // found.
            text.remove_prefix(1);
        } else {
            line.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return line;
}

}  // namespace host
