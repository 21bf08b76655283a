#pragma once
// One event of the host keyboard, in the terms of a PC keyboard: what the
// keyboard controller puts at port 60h and what the BIOS puts into its buffer.
#include <cstdint>

namespace host {

struct HostKey {
    enum class Kind : uint8_t { Key, CtrlBreak };
    Kind What = Kind::Key;
    uint8_t PortCode = 0;  // scan code set 1 byte for port 60h (bit 7: release); 0 = none
    uint16_t BiosKey = 0;  // scan code << 8 | character for the buffer; 0 = none

    // A key with a buffer entry: its make code to port 60h too.
    static constexpr HostKey Press(uint8_t scanCode, uint8_t character)
    {
        return {Kind::Key, scanCode, static_cast<uint16_t>(scanCode << 8 | character)};
    }
    // An extended key (arrows, F-keys): character 0, then its scan code; the
    // BIOS reports F11 and F12 (make codes 57h, 58h) as 85h and 86h.
    static constexpr HostKey Extended(uint8_t scanCode)
    {
        const uint8_t biosCode = scanCode == 0x57 ? 0x85 : scanCode == 0x58 ? 0x86 : scanCode;
        return {Kind::Key, scanCode, static_cast<uint16_t>(biosCode << 8)};
    }
    // Port 60h only: shift keys, and presses whose character follows as text.
    static constexpr HostKey PortOnly(uint8_t code) { return {Kind::Key, code, 0}; }
    static constexpr HostKey Release(uint8_t scanCode) { return PortOnly(scanCode | 0x80); }
    static constexpr HostKey Break() { return {Kind::CtrlBreak, 0, 0}; }

    friend constexpr bool operator==(const HostKey&, const HostKey&) = default;
};

}  // namespace host
