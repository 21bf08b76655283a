/*
 * Turns one keyboard event of the page into PC keys appended to the caller's list. The DOM
 * position name is looked up as a scan code, then a BIOS key is tried in a fixed order: the scan
 * code's own one, a letter with Ctrl or Alt, and last the character the page's layout typed.
 * Nothing is kept between events, so the modifiers come from each event's own flags.
 */
#include "machine/host/web/web_keyboard.h"

#include <array>
#include <utility>

#include "machine/host/pc/render/cp437.h"
#include "machine/host/pc/keys/scan_codes.h"
#include "machine/host/pc/keys/utf8.h"

namespace host {
namespace {

// Positions named by the US character on them.
constexpr std::array<std::pair<std::string_view, char>, 11> Punctuation{{
    {"Minus", '-'},
    {"Equal", '='},
    {"BracketLeft", '['},
    {"BracketRight", ']'},
    {"Backslash", '\\'},
    {"Semicolon", ';'},
    {"Quote", '\''},
    {"Backquote", '`'},
    {"Comma", ','},
    {"Period", '.'},
    {"Slash", '/'},
}};

// F1-F10 have consecutive scan codes; F11 and F12 came later, elsewhere.
constexpr std::array<std::string_view, 10> FunctionKeys{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};

constexpr std::array<std::pair<std::string_view, uint8_t>, 23> Named{{
    {"Enter", ScanCode::Enter},
    {"NumpadEnter", ScanCode::Enter},
    {"Escape", ScanCode::Esc},
    {"Backspace", ScanCode::Backspace},
    {"Tab", ScanCode::Tab},
    {"Space", ScanCode::Space},
    {"Insert", ScanCode::Insert},
    {"Home", ScanCode::Home},
    {"PageUp", ScanCode::PageUp},
    {"Delete", ScanCode::Delete},
    {"End", ScanCode::End},
    {"PageDown", ScanCode::PageDown},
    {"ArrowRight", ScanCode::Right},
    {"ArrowLeft", ScanCode::Left},
    {"ArrowDown", ScanCode::Down},
    {"ArrowUp", ScanCode::Up},
    {"F11", ScanCode::F11},
    {"F12", ScanCode::F12},
    {"ControlLeft", ScanCode::LeftCtrl},
    {"ControlRight", ScanCode::LeftCtrl},
    {"ShiftLeft", ScanCode::LeftShift},
    {"ShiftRight", ScanCode::RightShift},
    {"AltLeft", ScanCode::LeftAlt},
}};

// The code page 437 character of a key that types exactly one, else -1.
int TypedCharacter(std::string_view key)
{
    // The length announced by the first byte must be that of the whole string: "a" passes with 1
    // of 1, while "Enter" has 5 bytes against 1 and counts as a name. The empty test comes first
    // because key[0] is read.
    if (key.empty() || Utf8SequenceLength(static_cast<uint8_t>(key[0])) != key.size()) {
        return -1;
    }
    return UnicodeToCp437(DecodeUtf8(key));
}

bool IsLetterPosition(std::string_view code)
{
    // The size is tested first, so code[3] exists when it is read.
    return code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z';
}

}  // namespace

uint8_t ScanCodeOfPagePosition(std::string_view code)
{
    if (IsLetterPosition(code)) {
        return ScanCode::OfCharacter(static_cast<uint8_t>(code[3] - 'A' + 'a'));
    }
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
        return ScanCode::OfCharacter(static_cast<uint8_t>(code[5]));
    }
    for (size_t key = 0; key < FunctionKeys.size(); ++key) {
        if (code == FunctionKeys[key]) {
            return static_cast<uint8_t>(ScanCode::F1 + key);
        }
    }
    for (const auto& [name, character] : Punctuation) {
        if (code == name) {
            return ScanCode::OfCharacter(static_cast<uint8_t>(character));
        }
    }
    for (const auto& [name, scanCode] : Named) {
        if (code == name) {
            return scanCode;
        }
    }
    // Right Alt shares left Alt's code. A position found nowhere above, such as "Numpad5", gives
    // 0.
    return code == "AltRight" ? ScanCode::LeftAlt : 0;
}

void TakePageKey(const PageKeyEvent& event, std::vector<HostKey>& keys)
{
    const uint8_t scanCode = ScanCodeOfPagePosition(event.Code);
    if (!event.Down) {
        if (scanCode != 0) {
            keys.push_back(HostKey::Release(scanCode));
        }
        return;
    }
    // Tested ahead of the general path, so this press yields the break alone, without a scan code.
    if (event.Ctrl && (event.Code == "Pause" || event.Code == "F12" || event.Key == "Cancel")) {
        keys.push_back(HostKey::Break());
        return;
    }
    uint16_t biosKey = ScanCode::OwnBiosKey(scanCode);
    if (biosKey == 0 && IsLetterPosition(event.Code) && (event.Ctrl || event.Alt)) {
        // A is 1 and Z is 26: Ctrl+C, with scan code 2Eh, gives 2E03h and Alt+C gives 2E00h. With
        // both held, Ctrl decides.
        const auto letter = static_cast<uint8_t>(event.Code[3] - 'A' + 1);
        biosKey = static_cast<uint16_t>(scanCode << 8 | (event.Ctrl ? letter : 0));
    }
    if (biosKey == 0 && !event.Ctrl && !event.Alt) {
        // Above 0 rules out both the -1 of a named key and character 0.
        if (const int character = TypedCharacter(event.Key); character > 0) {
            biosKey = static_cast<uint16_t>(scanCode << 8 | character);
        }
    }
    // A position without a scan code can still deliver its typed character, with 0 in the high
    // byte.
    if (scanCode != 0 || biosKey != 0) {
        keys.push_back(HostKey{HostKey::Kind::Key, scanCode, biosKey});
    }
}

}  // namespace host
