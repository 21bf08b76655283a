/*
 * Checks how SDL key and text events become PC keys, which key combinations the window keeps for
 * itself, and where the picture sits in a window. Each keyboard test starts with a fresh
 * WindowKeyboard, collects the keys of its calls in one vector and compares the whole vector, so a
 * surplus key fails as much as a missing one. The placement tests need no window, as
 * PictureRectangle works from two sizes.
 */
#include "machine/host/window/window_keyboard.h"

#include <gtest/gtest.h>

#include "machine/host/pc/keys/scan_codes.h"
#include "machine/host/window/window_display.h"

namespace {

using host::HostKey;
using host::PictureRectangle;
namespace ScanCode = host::ScanCode;
using host::ScanCodeOfSdl;
using host::WindowKeyboard;

// Builds the key part of an SDL keyboard event. The cases here leave the symbol unknown, so their
// results rest on the key's position and the modifiers.
SDL_Keysym Key(SDL_Scancode position, uint16_t modifiers = KMOD_NONE, SDL_Keycode symbol = SDLK_UNKNOWN)
{
    SDL_Keysym key{};
    key.scancode = position;
    key.sym = symbol;
    key.mod = modifiers;
    return key;
}

struct PressCase {
    // Becomes part of the test's name, so it must be unique in its list and hold only letters and
    // digits.
    const char* Name;
    SDL_Keysym Pressed;
    std::vector<HostKey> Keys;
};

class WindowKeyPress : public testing::TestWithParam<PressCase> {};

TEST_P(WindowKeyPress, GivesThesePcKeys)
{
    WindowKeyboard keyboard;
    std::vector<HostKey> keys;
    // None says the window has nothing to do itself, even for Ctrl+Pause, whose effect travels as
    // a PC key.
    EXPECT_EQ(keyboard.KeyDown(GetParam().Pressed, keys), WindowKeyboard::Action::None);
    EXPECT_EQ(keys, GetParam().Keys);
}

// The function keys F1 to F10 have consecutive scan codes, hence F1 + 4 for F5; F11 lies outside
// that run and is spelled out. Ctrl with a letter gives the letter's place in the alphabet, 3 for
// C, and Alt gives character 0. Pause needs Ctrl to give a PC key.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeyPress,
    testing::Values(
        // A typing key's character comes with the text event; only its make code now.
        PressCase{"LetterWaitsForItsText", Key(SDL_SCANCODE_A), {HostKey::PortOnly(0x1E)}},
        PressCase{"Enter", Key(SDL_SCANCODE_RETURN), {HostKey::Press(ScanCode::Enter, 0x0D)}},
        PressCase{"KeypadEnter", Key(SDL_SCANCODE_KP_ENTER), {HostKey::Press(ScanCode::Enter, 0x0D)}},
        PressCase{"Esc", Key(SDL_SCANCODE_ESCAPE), {HostKey::Press(ScanCode::Esc, 0x1B)}},
        PressCase{"Backspace", Key(SDL_SCANCODE_BACKSPACE), {HostKey::Press(ScanCode::Backspace, 0x08)}},
        PressCase{"Tab", Key(SDL_SCANCODE_TAB), {HostKey::Press(ScanCode::Tab, 0x09)}},
        PressCase{"ArrowIsExtended", Key(SDL_SCANCODE_LEFT), {HostKey::Extended(ScanCode::Left)}},
        PressCase{"F1", Key(SDL_SCANCODE_F1), {HostKey::Extended(ScanCode::F1)}},
        PressCase{"F5", Key(SDL_SCANCODE_F5), {HostKey::Extended(ScanCode::F1 + 4)}},
        PressCase{"F10", Key(SDL_SCANCODE_F10), {HostKey::Extended(ScanCode::F10)}},
        PressCase{"F11", Key(SDL_SCANCODE_F11), {HostKey{HostKey::Kind::Key, 0x57, 0x8500}}},
        PressCase{"CtrlLetter", Key(SDL_SCANCODE_C, KMOD_LCTRL), {HostKey::Press(0x2E, 0x03)}},
        PressCase{"AltLetter", Key(SDL_SCANCODE_X, KMOD_LALT), {HostKey::Press(0x2D, 0)}},
        PressCase{"ShiftAlone", Key(SDL_SCANCODE_LSHIFT), {HostKey::PortOnly(ScanCode::LeftShift)}},
        PressCase{"CtrlPauseIsCtrlBreak", Key(SDL_SCANCODE_PAUSE, KMOD_LCTRL), {HostKey::Break()}},
        PressCase{"CtrlF12IsCtrlBreak", Key(SDL_SCANCODE_F12, KMOD_RCTRL), {HostKey::Break()}},
        PressCase{"PauseAloneIsNothing", Key(SDL_SCANCODE_PAUSE), {}}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.Name; });

// One keystroke arrives as three events. The key down gives only the make code 03h. The text then
// gives the BIOS word 0340h, the scan code remembered from the key down above the character 40h,
// with 0 as its own scan code since the make code has already gone out. The key up gives the
// release.
TEST(WindowKeyboardTest, TextBringsTheCharacterWithItsKeysScanCode)
{
    WindowKeyboard keyboard;
    std::vector<HostKey> keys;
    keyboard.KeyDown(Key(SDL_SCANCODE_2, KMOD_LSHIFT), keys);
    keyboard.TextInput("@", keys);
    keyboard.KeyUp(Key(SDL_SCANCODE_2, KMOD_LSHIFT), keys);
    EXPECT_EQ(keys, (std::vector<HostKey>{HostKey::PortOnly(0x03), HostKey{HostKey::Kind::Key, 0, 0x0340},
                                          HostKey::Release(0x03)}));
}

// No key went down before this text, so the word's high byte is 0. The character without a
// counterpart is skipped and does not stop or spoil the other.
TEST(WindowKeyboardTest, TextOutsideAsciiComesInCodePage437)
{
    WindowKeyboard keyboard;
    std::vector<HostKey> keys;
    keyboard.TextInput("\xc3\xa9\xe2\x82\xac", keys);  // é has a code page 437 character, € none
    EXPECT_EQ(keys, (std::vector<HostKey>{HostKey{HostKey::Kind::Key, 0, 0x0082}}));
}

// A key press that the window answers itself, with the action it must return.
struct OwnKeyCase {
    const char* Name;
    SDL_Keysym Pressed;
    WindowKeyboard::Action Action;
};

class WindowOwnKey : public testing::TestWithParam<OwnKeyCase> {};

// The window's own keys act, and the program sees nothing of them.
TEST_P(WindowOwnKey, ActsAndGivesNoPcKey)
{
    WindowKeyboard keyboard;
    std::vector<HostKey> keys;
    EXPECT_EQ(keyboard.KeyDown(GetParam().Pressed, keys), GetParam().Action);
    EXPECT_TRUE(keys.empty());
}

// The modifier decides: the same Enter and F5 without one, and Pause with Ctrl in place of Alt,
// give PC keys in the cases above.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowOwnKey,
    testing::Values(OwnKeyCase{"AltEnter", Key(SDL_SCANCODE_RETURN, KMOD_LALT),
                               WindowKeyboard::Action::ToggleFullScreen},
                    OwnKeyCase{"AltPause", Key(SDL_SCANCODE_PAUSE, KMOD_LALT), WindowKeyboard::Action::TogglePause},
                    OwnKeyCase{"CtrlF5", Key(SDL_SCANCODE_F5, KMOD_RCTRL), WindowKeyboard::Action::Screenshot}),
    [](const testing::TestParamInfo<OwnKeyCase>& info) { return info.param.Name; });

TEST(WindowKeyboardTest, EveryUsKeyHasItsScanCode)
{
    const std::string_view row = "qwertyuiop";
    for (size_t i = 0; i < row.size(); ++i) {
        // The row's letters have consecutive codes: q is 10h and p, at index 9, is 19h. SDL finds
        // the key by name regardless of case.
        EXPECT_EQ(ScanCodeOfSdl(SDL_GetScancodeFromName(std::string(1, row[i]).c_str())), 0x10 + i) << row[i];
    }
    EXPECT_EQ(ScanCodeOfSdl(SDL_SCANCODE_SLASH), 0x35);
    EXPECT_EQ(ScanCodeOfSdl(SDL_SCANCODE_GRAVE), 0x29);
    EXPECT_EQ(ScanCodeOfSdl(SDL_SCANCODE_BACKSLASH), 0x2B);
}

// A window's size and the rectangle the picture must take in it, in pixels.
struct RectangleCase {
    int WindowWidth;
    int WindowHeight;
    SDL_Rect Expected;
};

class WindowPicture : public testing::TestWithParam<RectangleCase> {};

// The tallest 4:3 rectangle that fits, centred: height min(H, 3W/4) rounded
// down, width 4/3 of it rounded to the nearest pixel.
TEST_P(WindowPicture, SitsInThisRectangle)
{
    const SDL_Rect got = PictureRectangle(GetParam().WindowWidth, GetParam().WindowHeight);
    const SDL_Rect& want = GetParam().Expected;
    // SDL_Rect has no comparison of its own, so its fields are compared as tuples.
    EXPECT_EQ(std::tie(got.x, got.y, got.w, got.h), std::tie(want.x, want.y, want.w, want.h));
}

// For 1366x768 the height is min(768, 1024.5) = 768 and the width 1024, which leaves 342 columns,
// 171 on each side. For 320x300 the width limits: the height is 240, and 30 of the 60 spare rows
// lie above. An odd remainder is halved downwards: 2000 - 1067 = 933 gives 466.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowPicture,
    testing::Values(RectangleCase{1066, 800, {0, 0, 1065, 799}},    // 3 * 1066 / 4 = 799.5
                    RectangleCase{1067, 800, {0, 0, 1067, 800}},    // 4 * 800 / 3 = 1066.7
                    RectangleCase{1366, 768, {171, 0, 1024, 768}},  // no whole multiple of 400
                    RectangleCase{1920, 1080, {240, 0, 1440, 1080}}, RectangleCase{800, 600, {0, 0, 800, 600}},
                    RectangleCase{2000, 800, {466, 0, 1067, 800}}, RectangleCase{320, 300, {0, 30, 320, 240}}),
    [](const testing::TestParamInfo<RectangleCase>& info) {
        // The size is the test's name, so a size can stand in the list only once.
        return std::to_string(info.param.WindowWidth) + "x" + std::to_string(info.param.WindowHeight);
    });

}  // namespace
