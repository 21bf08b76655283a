// The page's key events as PC keys. Scan codes are set 1 make codes of the
// US keyboard (A 1Eh, 1 02h, ' 28h, Enter 1Ch, Backspace 0Eh, Tab 0Fh; Up 48h,
// Down 50h, Left 4Bh, Right 4Dh, Insert 52h, Delete 53h, Home 47h, End 4Fh,
// PgUp 49h, PgDn 51h; F1 3Bh, F12 58h, which the BIOS buffer reports as 86h;
// Shift 2Ah and 36h, Ctrl 1Dh, Alt 38h); characters are code page 437 (ä 84h).
#include "machine/host/web/web_keyboard.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using host::HostKey;
using host::PageKeyEvent;
using host::TakePageKey;

struct PageKeyCase {
    const char* Name;
    PageKeyEvent Event;
    std::vector<HostKey> Keys;
};

void PrintTo(const PageKeyCase& key, std::ostream* out)
{
    *out << key.Name;
}

PageKeyEvent Down(std::string_view code, std::string_view key, bool ctrl = false, bool alt = false)
{
    return PageKeyEvent{true, code, key, ctrl, alt};
}

class PageKeys : public testing::TestWithParam<PageKeyCase> {};

TEST_P(PageKeys, GiveThesePcKeys)
{
    std::vector<HostKey> keys;
    TakePageKey(GetParam().Event, keys);
    EXPECT_EQ(keys, GetParam().Keys);
}

INSTANTIATE_TEST_SUITE_P(
    Events, PageKeys,
    testing::Values(
        PageKeyCase{"Letter", Down("KeyA", "a"), {HostKey::Press(0x1E, 'a')}},
        PageKeyCase{"ShiftedLetter", Down("KeyA", "A"), {HostKey::Press(0x1E, 'A')}},
        PageKeyCase{"ShiftedDigit", Down("Digit1", "!"), {HostKey::Press(0x02, '!')}},
        // The layout's character on the US key's position: a German keyboard's ä.
        PageKeyCase{"LayoutCharacter", Down("Quote", "\xC3\xA4"), {HostKey::Press(0x28, 0x84)}},
        PageKeyCase{"Space", Down("Space", " "), {HostKey::Press(0x39, ' ')}},
        PageKeyCase{"Enter", Down("Enter", "Enter"), {HostKey::Press(0x1C, 0x0D)}},
        PageKeyCase{"NumpadEnter", Down("NumpadEnter", "Enter"), {HostKey::Press(0x1C, 0x0D)}},
        PageKeyCase{"Escape", Down("Escape", "Escape"), {HostKey::Press(0x01, 0x1B)}},
        PageKeyCase{"Backspace", Down("Backspace", "Backspace"), {HostKey::Press(0x0E, 0x08)}},
        PageKeyCase{"Tab", Down("Tab", "Tab"), {HostKey::Press(0x0F, 0x09)}},
        // The navigation keys: no character, the scan code in the BIOS word's high byte.
        PageKeyCase{"ArrowUp", Down("ArrowUp", "ArrowUp"), {HostKey{HostKey::Kind::Key, 0x48, 0x4800}}},
        PageKeyCase{"ArrowDown", Down("ArrowDown", "ArrowDown"), {HostKey{HostKey::Kind::Key, 0x50, 0x5000}}},
        PageKeyCase{"ArrowLeft", Down("ArrowLeft", "ArrowLeft"), {HostKey{HostKey::Kind::Key, 0x4B, 0x4B00}}},
        PageKeyCase{"ArrowRight", Down("ArrowRight", "ArrowRight"), {HostKey{HostKey::Kind::Key, 0x4D, 0x4D00}}},
        PageKeyCase{"Insert", Down("Insert", "Insert"), {HostKey{HostKey::Kind::Key, 0x52, 0x5200}}},
        PageKeyCase{"Delete", Down("Delete", "Delete"), {HostKey{HostKey::Kind::Key, 0x53, 0x5300}}},
        PageKeyCase{"Home", Down("Home", "Home"), {HostKey{HostKey::Kind::Key, 0x47, 0x4700}}},
        PageKeyCase{"End", Down("End", "End"), {HostKey{HostKey::Kind::Key, 0x4F, 0x4F00}}},
        PageKeyCase{"PageUp", Down("PageUp", "PageUp"), {HostKey{HostKey::Kind::Key, 0x49, 0x4900}}},
        PageKeyCase{"PageDown", Down("PageDown", "PageDown"), {HostKey{HostKey::Kind::Key, 0x51, 0x5100}}},
        PageKeyCase{"F1", Down("F1", "F1"), {HostKey{HostKey::Kind::Key, 0x3B, 0x3B00}}},
        PageKeyCase{"F10", Down("F10", "F10"), {HostKey{HostKey::Kind::Key, 0x44, 0x4400}}},
        PageKeyCase{"F12", Down("F12", "F12"), {HostKey{HostKey::Kind::Key, 0x58, 0x8600}}},
        PageKeyCase{"CtrlLetter", Down("KeyC", "c", true), {HostKey{HostKey::Kind::Key, 0x2E, 0x2E03}}},
        PageKeyCase{"AltLetter", Down("KeyX", "x", false, true), {HostKey{HostKey::Kind::Key, 0x2D, 0x2D00}}},
        PageKeyCase{"CtrlPauseIsCtrlBreak", Down("Pause", "Cancel", true), {HostKey::Break()}},
        PageKeyCase{"CtrlF12IsCtrlBreak", Down("F12", "F12", true), {HostKey::Break()}},
        PageKeyCase{"Shift", Down("ShiftLeft", "Shift"), {HostKey::PortOnly(0x2A)}},
        PageKeyCase{"RightShift", Down("ShiftRight", "Shift"), {HostKey::PortOnly(0x36)}},
        // The right Ctrl's make code is the left one's after an E0h prefix.
        PageKeyCase{"RightControl", Down("ControlRight", "Control"), {HostKey::PortOnly(0x1D)}},
        PageKeyCase{"Alt", Down("AltLeft", "Alt"), {HostKey::PortOnly(0x38)}},
        // A dead key types nothing yet: its position reaches port 60h alone.
        PageKeyCase{"DeadKey", Down("Equal", "Dead"), {HostKey::PortOnly(0x0D)}},
        // No PC position and no code page 437 character: nothing at all.
        PageKeyCase{"UnknownKeyWithoutGlyph", Down("IntlYen", "\xE2\x82\xAC"), {}},
        PageKeyCase{"UnknownKeyWithGlyph", Down("IntlBackslash", "<"), {HostKey{HostKey::Kind::Key, 0, '<'}}},
        PageKeyCase{"NotAnFKey", Down("F13", "F13"), {}},
        PageKeyCase{"Release", PageKeyEvent{false, "KeyA", "a", false, false}, {HostKey::Release(0x1E)}},
        PageKeyCase{"ReleaseOfUnknownKey", PageKeyEvent{false, "F13", "F13", false, false}, {}}),
    [](const testing::TestParamInfo<PageKeyCase>& info) { return std::string(info.param.Name); });

}  // namespace
