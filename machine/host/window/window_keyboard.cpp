/*
 * Turns SDL key events into HostKey entries appended to the caller's list, and hands the window's
 * own shortcuts back as an Action instead. KeyDown sorts out breaks and shortcuts first, then
 * sends the scan code, with a BIOS key where the press alone decides it. For other keys it leaves
 * the scan code in TypingScanCode, and TextInput joins that to the first character of the text, so
 * a press has to be handled before its text event.
 */
#include "machine/host/window/window_keyboard.h"

#include <algorithm>
#include <string_view>

#include "machine/host/pc/render/cp437.h"
#include "machine/host/pc/keys/scan_codes.h"
#include "machine/host/pc/keys/utf8.h"

namespace host {
namespace {

// SDL_SCANCODE_A-Z, 1-0 and the punctuation keys, by the US character on them.
constexpr std::string_view CharacterOfPosition = "abcdefghijklmnopqrstuvwxyz1234567890";
// The backslash stands twice because SDL has a second, non-US key between BACKSLASH and SEMICOLON;
// with one dropped, each later character would move to the wrong key.
constexpr std::string_view PunctuationFromMinus = "-=[]\\\\;'`,./";  // SDL_SCANCODE_MINUS to SLASH

// clang-format off
uint8_t NavigationScanCode(SDL_Scancode position)
{
    // Both Enter keys, both Ctrl keys and both Alt keys share a code, since set 1 tells the pairs
    // apart by a prefix byte that a single uint8_t can't hold.
    switch (position) {
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return ScanCode::Enter;
    case SDL_SCANCODE_ESCAPE: return ScanCode::Esc;
    case SDL_SCANCODE_BACKSPACE: return ScanCode::Backspace;
    case SDL_SCANCODE_TAB: return ScanCode::Tab;
    case SDL_SCANCODE_SPACE: return ScanCode::Space;
    case SDL_SCANCODE_INSERT: return ScanCode::Insert;
    case SDL_SCANCODE_HOME: return ScanCode::Home;
    case SDL_SCANCODE_PAGEUP: return ScanCode::PageUp;
    case SDL_SCANCODE_DELETE: return ScanCode::Delete;
    case SDL_SCANCODE_END: return ScanCode::End;
    case SDL_SCANCODE_PAGEDOWN: return ScanCode::PageDown;
    case SDL_SCANCODE_RIGHT: return ScanCode::Right;
    case SDL_SCANCODE_LEFT: return ScanCode::Left;
    case SDL_SCANCODE_DOWN: return ScanCode::Down;
    case SDL_SCANCODE_UP: return ScanCode::Up;
    case SDL_SCANCODE_F11: return ScanCode::F11;
    case SDL_SCANCODE_F12: return ScanCode::F12;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return ScanCode::LeftCtrl;
    case SDL_SCANCODE_LSHIFT: return ScanCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return ScanCode::RightShift;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return ScanCode::LeftAlt;
    default: return 0;
    }
}
// clang-format on

bool IsLetter(SDL_Scancode position)
{
    return position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z;
}

}  // namespace

uint8_t ScanCodeOfSdl(SDL_Scancode position)
{
    // SDL numbers A to Z, 1 to 9 and then 0 without a gap, so the distance from A is the index:
    // SDL_SCANCODE_1 is 26 on and finds '1'.
    if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_0) {
        return ScanCode::OfCharacter(static_cast<uint8_t>(CharacterOfPosition[position - SDL_SCANCODE_A]));
    }
    if (position >= SDL_SCANCODE_MINUS && position <= SDL_SCANCODE_SLASH) {
        return ScanCode::OfCharacter(static_cast<uint8_t>(PunctuationFromMinus[position - SDL_SCANCODE_MINUS]));
    }
    // F11 and F12 are left to NavigationScanCode, as their set 1 codes don't follow on from F10.
    if (position >= SDL_SCANCODE_F1 && position <= SDL_SCANCODE_F10) {
        return static_cast<uint8_t>(ScanCode::F1 + (position - SDL_SCANCODE_F1));
    }
    return NavigationScanCode(position);
}

WindowKeyboard::Action WindowKeyboard::KeyDown(const SDL_Keysym& key, std::vector<HostKey>& keys)
{
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    // Tested before the scan code lookup, or Ctrl+F12 would go out as an ordinary F12.
    if (ctrl && (key.scancode == SDL_SCANCODE_PAUSE || key.scancode == SDL_SCANCODE_F12 || key.sym == SDLK_CANCEL)) {
        keys.push_back(HostKey::Break());
        return Action::None;
    }
    if (alt && key.scancode == SDL_SCANCODE_RETURN) {
        return Action::ToggleFullScreen;
    }
    if (alt && key.scancode == SDL_SCANCODE_PAUSE) {
        return Action::TogglePause;
    }
    if (ctrl && key.scancode == SDL_SCANCODE_F5) {
        return Action::Screenshot;
    }
    const uint8_t scanCode = ScanCodeOfSdl(key.scancode);
    if (scanCode == 0) {
        return Action::None;
    }
    uint16_t biosKey = ScanCode::OwnBiosKey(scanCode);
    // Ctrl gives the letter's number as character, Alt gives none, and Ctrl wins when both are
    // held. With C (scan code 2Eh), Ctrl makes 2E03h and Alt 2E00h.
    if (biosKey == 0 && IsLetter(key.scancode) && (ctrl || alt)) {
        const auto letter = static_cast<uint8_t>(key.scancode - SDL_SCANCODE_A + 1);
        biosKey = static_cast<uint16_t>(scanCode << 8 | (ctrl ? letter : 0));
    }
    keys.push_back(HostKey{HostKey::Kind::Key, scanCode, biosKey});
    // A key that already has its BIOS key clears this, so that later text isn't joined to an older
    // key's scan code.
    TypingScanCode = biosKey == 0 ? scanCode : 0;
    return Action::None;
}

void WindowKeyboard::KeyUp(const SDL_Keysym& key, std::vector<HostKey>& keys)
{
    if (const uint8_t scanCode = ScanCodeOfSdl(key.scancode)) {
        keys.push_back(HostKey::Release(scanCode));
    }
}

void WindowKeyboard::TextInput(const char* utf8, std::vector<HostKey>& keys)
{
    std::string_view text = utf8;
    while (!text.empty()) {
        // The limit keeps a sequence cut off at the end of the text from reaching past it.
        const size_t length = std::min(Utf8SequenceLength(static_cast<uint8_t>(text[0])), text.size());
        const int character = UnicodeToCp437(DecodeUtf8(text.substr(0, length)));
        if (character > 0) {
            // The scan code field is 0 because KeyDown has already sent the press; the code
            // returns only in the BIOS key's high byte. For 'a' with 1Eh that is 1E61h.
            keys.push_back(HostKey{HostKey::Kind::Key, 0, static_cast<uint16_t>(TypingScanCode << 8 | character)});
        }
        TypingScanCode = 0;  // further characters of one event came from no key of ours
        text.remove_prefix(length);
    }
}

}  // namespace host
