#pragma once
// Decoding UTF-8 as terminals and SDL's text events send it.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host {

// Bytes of the sequence that `lead` starts: 1 for ASCII and for a stray
// continuation byte, else 2-4.
constexpr size_t Utf8SequenceLength(uint8_t lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The code point of one whole sequence.
constexpr char32_t DecodeUtf8(std::string_view sequence)
{
    const auto lead = static_cast<uint8_t>(sequence[0]);
    if (sequence.size() == 1) {
        return lead;
    }
    char32_t code = lead & (0x7F >> sequence.size());
    for (size_t i = 1; i < sequence.size(); ++i) {
        code = code << 6 | (static_cast<uint8_t>(sequence[i]) & 0x3F);
    }
    return code;
}

}  // namespace host
