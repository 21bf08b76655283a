#include "machine/host/terminal/terminal_input.h"

#include "machine/host/pc/render/cp437.h"
#include "machine/host/pc/keys/scan_codes.h"
#include "machine/host/pc/keys/utf8.h"

namespace host {
namespace {

constexpr char EscByte = 0x1B;
// The largest number of an "ESC [ n ~" key; past it the digits stop counting.
constexpr int LargestTildeNumber = 24;

// clang-format off
// "ESC [ n ~" keys of xterm and the Linux console.
uint8_t KeyOfTildeNumber(int number)
{
    switch (number) {
    case 1: case 7: return ScanCode::Home;
    case 2: return ScanCode::Insert;
    case 3: return ScanCode::Delete;
    case 4: case 8: return ScanCode::End;
    case 5: return ScanCode::PageUp;
    case 6: return ScanCode::PageDown;
    case 11: case 12: case 13: case 14: case 15: return static_cast<uint8_t>(ScanCode::F1 + number - 11);
    case 17: case 18: case 19: case 20: case 21: return static_cast<uint8_t>(ScanCode::F1 + 5 + number - 17);
    case 23: return ScanCode::F11;
    case 24: return ScanCode::F12;
    default: return 0;
    }
}
// clang-format on

// clang-format off
// The final letter of "ESC [ ... X" or "ESC O X".
uint8_t KeyOfFinalLetter(char letter)
{
    switch (letter) {
    case 'A': return ScanCode::Up;
    case 'B': return ScanCode::Down;
    case 'C': return ScanCode::Right;
    case 'D': return ScanCode::Left;
    case 'H': return ScanCode::Home;
    case 'F': return ScanCode::End;
    case 'P': case 'Q': case 'R': case 'S': return static_cast<uint8_t>(ScanCode::F1 + letter - 'P');
    default: return 0;
    }
}
// clang-format on

// clang-format off
// The key of a single byte below 80h.
HostKey KeyOfByte(uint8_t byte)
{
    switch (byte) {
    case 0x03: return HostKey::Break();
    case 0x0D: case 0x0A: return HostKey::Press(ScanCode::Enter, 0x0D);
    case 0x7F: case 0x08: return HostKey::Press(ScanCode::Backspace, 0x08);
    case 0x09: return HostKey::Press(ScanCode::Tab, 0x09);
    case 0x1B: return HostKey::Press(ScanCode::Esc, 0x1B);
    default: break;
    }
    if (const uint8_t scan = ScanCode::OfControlCharacter(byte)) {
        return HostKey::Press(scan, byte);
    }
    return HostKey::Press(ScanCode::OfCharacter(byte), byte);
}
// clang-format on

// Length of a CSI sequence "ESC [ params final" at the front, 0 if incomplete.
size_t CsiLength(std::string_view text)
{
    for (size_t i = 2; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c >= 0x40 && c <= 0x7E && !(i == 2 && c == '[')) {
            return i + 1;
        }
    }
    return 0;
}

// The key of a complete CSI sequence, 0 for the ones that are no key (mouse, paste, ...).
uint8_t KeyOfCsi(std::string_view sequence)
{
    const char final = sequence.back();
    if (sequence.size() == 4 && sequence[2] == '[') {
        return final >= 'A' && final <= 'E' ? static_cast<uint8_t>(ScanCode::F1 + final - 'A') : 0;
    }
    if (final == '~') {
        int number = 0;
        for (size_t i = 2; i < sequence.size() && sequence[i] >= '0' && sequence[i] <= '9'; ++i) {
            number = number * 10 + (sequence[i] - '0');
            if (number > LargestTildeNumber) {
                return 0;  // any number of digits may come; none of them makes a key
            }
        }
        return KeyOfTildeNumber(number);
    }
    return KeyOfFinalLetter(final);
}

}  // namespace

void TerminalInput::Feed(std::string_view bytes, uint64_t nowMs, std::vector<HostKey>& keys)
{
    if (bytes.empty()) {
        return;
    }
    Pending.append(bytes);
    Decode(keys);
    // A remainder made only of the new bytes waits from now.
    if (Pending.size() <= bytes.size()) {
        PendingSinceMs = nowMs;
    }
}

void TerminalInput::Flush(uint64_t nowMs, std::vector<HostKey>& keys)
{
    if (Pending.empty() || nowMs - PendingSinceMs < EscTimeoutMs) {
        return;
    }
    // What waited too long is no sequence: a lone Esc is the key, a cut
    // UTF-8 character is dropped.
    if (Pending[0] == EscByte) {
        keys.push_back(KeyOfByte(EscByte));
    }
    Pending.erase(0, 1);
    Decode(keys);
    Flush(nowMs, keys);
}

void TerminalInput::Decode(std::vector<HostKey>& keys)
{
    while (!Pending.empty()) {
        const size_t length = DecodeOne(keys);
        if (length == 0) {
            return;
        }
        Pending.erase(0, length);
    }
}

size_t TerminalInput::DecodeOne(std::vector<HostKey>& keys) const
{
    const std::string_view text = Pending;
    const auto lead = static_cast<uint8_t>(text[0]);
    if (lead == EscByte) {
        if (text.size() < 2) {
            return 0;
        }
        if (text[1] == '[') {
            const size_t length = CsiLength(text);
            if (length != 0) {
                if (const uint8_t scan = KeyOfCsi(text.substr(0, length))) {
                    keys.push_back(HostKey::Extended(scan));
                }
            }
            return length;
        }
        if (text[1] == 'O') {
            if (text.size() < 3) {
                return 0;
            }
            if (const uint8_t scan = KeyOfFinalLetter(text[2])) {
                keys.push_back(HostKey::Extended(scan));
            } else if (text[2] == 'M') {
                keys.push_back(KeyOfByte(0x0D));
            }
            return 3;
        }
        // Esc followed by anything else: the Esc key, then that.
        keys.push_back(KeyOfByte(lead));
        return 1;
    }
    if (lead < 0x80) {
        if (lead != 0) {
            keys.push_back(KeyOfByte(lead));
        }
        return 1;
    }
    if (lead < 0xC0) {
        return 1;  // a stray continuation byte
    }
    const size_t length = Utf8SequenceLength(lead);
    if (text.size() < length) {
        return 0;
    }
    const int character = UnicodeToCp437(DecodeUtf8(text.substr(0, length)));
    if (character > 0) {
        keys.push_back(HostKey::Press(0, static_cast<uint8_t>(character)));
    }
    return length;
}

}  // namespace host
