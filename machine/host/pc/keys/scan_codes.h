#pragma once
// Scan code set 1 make codes of the US PC keyboard, as the BIOS reports them.
#include <cstdint>

namespace host::ScanCode {
inline constexpr uint8_t Esc = 0x01;
inline constexpr uint8_t Backspace = 0x0E;
inline constexpr uint8_t Tab = 0x0F;
inline constexpr uint8_t Enter = 0x1C;
inline constexpr uint8_t LeftCtrl = 0x1D;
inline constexpr uint8_t LeftShift = 0x2A;
inline constexpr uint8_t RightShift = 0x36;
inline constexpr uint8_t LeftAlt = 0x38;
inline constexpr uint8_t Space = 0x39;
inline constexpr uint8_t F1 = 0x3B;  // F1-F10 are consecutive
inline constexpr uint8_t F10 = 0x44;
inline constexpr uint8_t Home = 0x47;
inline constexpr uint8_t Up = 0x48;
inline constexpr uint8_t PageUp = 0x49;
inline constexpr uint8_t Left = 0x4B;
inline constexpr uint8_t Right = 0x4D;
inline constexpr uint8_t End = 0x4F;
inline constexpr uint8_t Down = 0x50;
inline constexpr uint8_t PageDown = 0x51;
inline constexpr uint8_t Insert = 0x52;
inline constexpr uint8_t Delete = 0x53;
inline constexpr uint8_t F11 = 0x57;  // make codes of the 101-key keyboard
inline constexpr uint8_t F12 = 0x58;
// The BIOS reports F11 and F12 with these scan codes in its buffer.
inline constexpr uint8_t BiosF11 = 0x85;
inline constexpr uint8_t BiosF12 = 0x86;

// The key that types ASCII character `c` (20h-7Eh) on a US keyboard, 0 if none.
uint8_t OfCharacter(uint8_t c);
// The key of a Ctrl+letter control character (01h-1Ah), 0 otherwise.
uint8_t OfControlCharacter(uint8_t c);
// The buffer entry of a key with a meaning of its own (Enter, Esc, Backspace,
// Tab, the arrows and the keys above them, F1-F12), 0 for the others.
uint16_t OwnBiosKey(uint8_t scanCode);
}  // namespace host::ScanCode
