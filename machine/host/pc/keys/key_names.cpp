/*
 * Turns a key name into the keyboard events that pressing or releasing the key would cause.
 * KeyEventsNamed deals with "Ctrl-Break" and the "-down" or "-up" ending, then KeyNamed looks up
 * the rest as a scan code and a buffer entry. From these come a press, a release or both. Nothing
 * is kept between calls, and an unknown name gives nullopt rather than an empty list.
 */
#include "machine/host/pc/keys/key_names.h"

#include "machine/host/pc/keys/scan_codes.h"

namespace host {
namespace {

struct NamedKey {
    std::string_view Name;
    uint8_t ScanCode;
    uint8_t Character;  // 0 for an extended key
};

// clang-format off
constexpr NamedKey NamedKeys[] = {
    {"Space", ScanCode::Space, ' '},     {"Enter", ScanCode::Enter, 13},      {"Esc", ScanCode::Esc, 27},
    {"Backspace", ScanCode::Backspace, 8}, {"Tab", ScanCode::Tab, 9},        {"Up", ScanCode::Up, 0},
    {"Down", ScanCode::Down, 0},         {"Left", ScanCode::Left, 0},         {"Right", ScanCode::Right, 0},
    {"Home", ScanCode::Home, 0},         {"End", ScanCode::End, 0},           {"PgUp", ScanCode::PageUp, 0},
    {"PgDn", ScanCode::PageDown, 0},     {"Ins", ScanCode::Insert, 0},        {"Del", ScanCode::Delete, 0},
};
// clang-format on

struct Key {
    uint8_t ScanCode;
    uint16_t BiosKey;
};

std::optional<Key> KeyNamed(std::string_view name)
{
    if (name.size() == 1) {
        auto character = static_cast<uint8_t>(name[0]);
        uint8_t scanCode = ScanCode::OfCharacter(character);
        if (scanCode == 0) {
            return std::nullopt;
        }
        return Key{scanCode, static_cast<uint16_t>(scanCode << 8 | character)};
    }
    for (const NamedKey& key : NamedKeys) {
        if (key.Name == name) {
            // Scan code in the high byte, character in the low one: Enter gives 1C0Dh, Up gives
            // 4800h.
            return Key{key.ScanCode, static_cast<uint16_t>(key.ScanCode << 8 | key.Character)};
        }
    }
    // Capitals only: "Ctrl-c" is not a known name.
    if (name.size() == 6 && name.starts_with("Ctrl-") && name[5] >= 'A' && name[5] <= 'Z') {
        // 'A' to 'Z' become 1 to 26, so "Ctrl-C" gives 3.
        auto character = static_cast<uint8_t>(name[5] - 'A' + 1);
        uint8_t scanCode = ScanCode::OfControlCharacter(character);
        return Key{scanCode, static_cast<uint16_t>(scanCode << 8 | character)};
    }
    if (name.size() >= 2 && name[0] == 'F' &&
        name.substr(1).find_first_not_of("0123456789") == std::string_view::npos) {
        int number = 0;
        for (char digit : name.substr(1)) {
            number = number * 10 + (digit - '0');
        }
        if (number >= 1 && number <= 10) {
            // Relies on F1 to F10 being consecutive: F10 is 3Bh + 9 = 44h.
            auto scanCode = static_cast<uint8_t>(ScanCode::F1 + number - 1);
            return Key{scanCode, static_cast<uint16_t>(scanCode << 8)};
        }
        if (number == 11 || number == 12) {
            uint8_t scanCode = number == 11 ? ScanCode::F11 : ScanCode::F12;
            // The two codes differ here: F11 sends 57h to the port but puts 8500h into the buffer.
            uint8_t biosCode = number == 11 ? ScanCode::BiosF11 : ScanCode::BiosF12;
            return Key{scanCode, static_cast<uint16_t>(biosCode << 8)};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<HostKey>> KeyEventsNamed(std::string_view name)
{
    // Matched whole, before endings are cut off: a break has no release, so "Ctrl-Break-down"
    // stays unknown.
    if (name == "Ctrl-Break") {
        return std::vector<HostKey>{HostKey::Break()};
    }
    enum class Part { Both, Down, Up } part = Part::Both;
    // The length test leaves at least one character of name, so KeyNamed never gets an empty one
    // from here.
    if (name.size() > 5 && name.ends_with("-down")) {
        part = Part::Down;
        name.remove_suffix(5);
    } else if (name.size() > 3 && name.ends_with("-up")) {
        part = Part::Up;
        name.remove_suffix(3);
    }
    std::optional<Key> key = KeyNamed(name);
    if (!key) {
        return std::nullopt;
    }
    HostKey press{HostKey::Kind::Key, key->ScanCode, key->BiosKey};
    // Esc, 01h, is released as 81h, with no buffer entry.
    HostKey release = HostKey::Release(key->ScanCode);
    switch (part) {
    case Part::Down:
        return std::vector<HostKey>{press};
    case Part::Up:
        return std::vector<HostKey>{release};
    case Part::Both:
        break;
    }
    return std::vector<HostKey>{press, release};
}

}  // namespace host
