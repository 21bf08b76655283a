// The PC_* settings: what each accepts and how a bad value is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "machine/host/pc/settings.h"
#include "machine/host/pc/unknown_settings.h"
#include "tests/support/case_name.h"

namespace {

// Runs host::ReadSettings on a map in place of the environment, so each test sets just the
// variables it names and nothing from the machine it runs on leaks in. A refused value gives an
// empty optional and leaves the reason in error; callers check the optional before they
// dereference it.
std::optional<host::Settings> Read(const std::map<std::string, std::string>& values, std::string& error)
{
    return host::ReadSettings(
        [&values](const std::string& name) -> std::optional<std::string> {
            auto found = values.find(name);
            // An absent name must come back as nullopt and a present one as a string, because the
            // reader tells an unset variable from a set one by this. The explicit optional gives
            // both arms of the conditional a common type.
            return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
        },
        error);
}

struct BadValue {
    const char* Variable;
    const char* Value;
};

// Instantiated as Values/BadSetting, so it stays a separate suite from the plain TEST(BadSetting,
// ...) below; gtest does not let one suite mix fixture classes.
class BadSetting : public testing::TestWithParam<BadValue> {};

TEST_P(BadSetting, IsRefusedWithOneLineNamingTheVariableAndTheValue)
{
    std::string error;
    EXPECT_FALSE(Read({{GetParam().Variable, GetParam().Value}}, error));
    // Position 0, not merely found: the message has to open with the variable's name.
    EXPECT_EQ(error.find(GetParam().Variable), 0u) << error;
    EXPECT_NE(error.find(std::string("\"") + GetParam().Value + "\""), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// 63 and 641 lie just outside the range on either side, and the twenty-digit number exceeds 64
// bits, so it must be refused rather than wrap round to some acceptable size. "5:a," fails on its
// trailing comma, although a comma can itself be a key, as KeyScripts shows.
INSTANTIATE_TEST_SUITE_P(Values, BadSetting,
                         testing::Values(BadValue{"PC_DISPLAY", "tv"}, BadValue{"PC_DISPLAY", ""},
                                         BadValue{"PC_KEYS", "a"}, BadValue{"PC_KEYS", "x:a"},
                                         BadValue{"PC_KEYS", "5:"}, BadValue{"PC_KEYS", "5:Foo"},
                                         BadValue{"PC_KEYS", "5:a,"}, BadValue{"PC_KEYS", "-1:a"},
                                         BadValue{"PC_KEYS", "5:F13"}, BadValue{"PC_KEYS", "5:Esc-sideways"},
                                         BadValue{"PC_SNAPSHOTS", "1,,2"}, BadValue{"PC_SNAPSHOTS", "last"},
                                         BadValue{"PC_OUT", ""}, BadValue{"PC_RECORD", ""},
                                         BadValue{"PC_STOP_AFTER", "0"}, BadValue{"PC_STOP_AFTER", "10s"},
                                         BadValue{"PC_SPEED", "8086"}, BadValue{"PC_MEMORY", "63"},
                                         BadValue{"PC_MEMORY", "641"}, BadValue{"PC_MEMORY", "99999999999999999999"}),
                         [](const testing::TestParamInfo<BadValue>& info) {
                             // The variable alone would not do as a test name: PC_KEYS and others
                             // recur, and gtest needs each name in a suite to be unique.
                             return test::CaseName(std::string(info.param.Variable) + " " + info.param.Value);
                         });

// A value that would end the line or command the terminal (clear the screen)
// is shown escaped.
TEST(BadSetting, HoldingALineEndOrEscBytesIsShownEscapedOnOneLine)
{
    std::string error;
    // The value holds real control bytes, while the expected text spells them with doubled
    // backslashes: the line end becomes \n, and Esc and the bell \a become \x1b and \x07. The
    // whole message is compared, so its wording is fixed too.
    EXPECT_FALSE(Read({{"PC_KEYS", "1:a\n\x1b[2J\x1b]0;title\a"}}, error));
    EXPECT_EQ(error,
              "PC_KEYS: bad value \"1:a\\n\\x1b[2J\\x1b]0;title\\x07\" (expected FRAME:KEY items separated by commas)");
}

TEST(Settings, DefaultsWithNothingSet)
{
    std::string error;
    std::optional<host::Settings> settings = Read({}, error);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->Display, host::DisplayKind::None);
    EXPECT_TRUE(settings->Keys.empty());
    EXPECT_EQ(settings->Out, ".");
    EXPECT_FALSE(settings->StopAfterFrames);
    EXPECT_EQ(settings->MemoryKiB, 640u);
}

// A script and the exact events it must turn into. A plain key counts as two events, press and
// release, both on the frame it names.
struct KeyScript {
    const char* Value;
    std::vector<std::pair<uint64_t, host::HostKey>> Events;
};

class KeyScripts : public testing::TestWithParam<KeyScript> {};

// Events come out sorted by frame, not as written: "9:b,2:a" gives a's press and release on frame
// 2, then b's on frame 9.
TEST_P(KeyScripts, BecomeKeyboardEventsInFrameOrder)
{
    std::string error;
    std::optional<host::Settings> settings = Read({{"PC_KEYS", GetParam().Value}}, error);
    ASSERT_TRUE(settings) << error;
    // Stops the test on a size mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(settings->Keys.size(), GetParam().Events.size());
    for (size_t i = 0; i < settings->Keys.size(); ++i) {
        EXPECT_EQ(settings->Keys[i].Frame, GetParam().Events[i].first) << i;
        EXPECT_EQ(settings->Keys[i].Key, GetParam().Events[i].second) << i;
    }
}

using host::HostKey;
// "5:,,6::" reads as the comma key on frame 5, a separating comma, then the colon key on frame 6,
// so a script can't simply be split at every comma. The -down and -up suffixes give one event
// instead of the pair, and Ctrl-Break is a single event with no release.
INSTANTIATE_TEST_SUITE_P(
    Values, KeyScripts,
    testing::Values(KeyScript{"", {}},
                    KeyScript{"300:Space", {{300, HostKey::Press(0x39, ' ')}, {300, HostKey::Release(0x39)}}},
                    KeyScript{"9:b,2:a",
                              {{2, HostKey::Press(0x1E, 'a')},
                               {2, HostKey::Release(0x1E)},
                               {9, HostKey::Press(0x30, 'b')},
                               {9, HostKey::Release(0x30)}}},
                    KeyScript{"5:,,6::",
                              {{5, HostKey::Press(0x33, ',')},
                               {5, HostKey::Release(0x33)},
                               {6, HostKey::Press(0x27, ':')},
                               {6, HostKey::Release(0x27)}}},
                    KeyScript{"1:Esc-down,4:Esc-up", {{1, HostKey::Press(0x01, 27)}, {4, HostKey::Release(0x01)}}},
                    KeyScript{"950:Ctrl-Break", {{950, HostKey::Break()}}},
                    KeyScript{"7:Right-down", {{7, HostKey::Extended(0x4D)}}}),
    test::NamedBy<&KeyScript::Value>());

TEST(Settings, SnapshotsTakeFrameNumbersAndExit)
{
    std::string error;
    std::optional<host::Settings> settings = Read({{"PC_SNAPSHOTS", "12,exit,0"}}, error);
    ASSERT_TRUE(settings) << error;
    // The set drops the order given, so 12 before 0 is fine; "exit" raises its own flag and adds
    // no frame number.
    EXPECT_EQ(settings->SnapshotFrames, (std::set<uint64_t>{0, 12}));
    EXPECT_TRUE(settings->SnapshotAtExit);
}

TEST(Settings, SpeedPresetsOrderTheirCosts)
{
    std::string error;
    auto slow = Read({{"PC_SPEED", "386sx"}}, error);
    auto fast = Read({{"PC_SPEED", "pentium"}}, error);
    ASSERT_TRUE(slow && fast);
    // Only the order of the costs is checked, so the presets can be retuned as long as the 386sx
    // stays dearer than the pentium on both.
    EXPECT_GT(slow->Costs.VideoAccess, fast->Costs.VideoAccess);
    EXPECT_GT(slow->Costs.RamAccess, fast->Costs.RamAccess);
}

// The values a setting lists, as in "window, terminal or none".
std::vector<std::string> ListedValues(std::string values)
{
    // Turns the last separator into a comma so that one split serves: "window, terminal or none"
    // becomes "window, terminal, none" and yields three items. The 4 is the length of " or ".
    for (size_t at; (at = values.find(" or ")) != std::string::npos;) {
        values.replace(at, 4, ", ");
    }
    std::vector<std::string> listed;
    std::istringstream items(values);
    for (std::string item; std::getline(items, item, ',');) {
        // Drops the space left after each comma. An item of nothing but spaces would make substr
        // throw, so descriptions must not hold one.
        listed.push_back(item.substr(item.find_first_not_of(' ')));
    }
    return listed;
}

// Ties the descriptions to the parser: a word added to the listed values of either setting fails
// here until ReadSettings accepts it.
TEST(Settings, EveryListedValueOfAChoiceIsAccepted)
{
    for (const char* name : {"PC_DISPLAY", "PC_SPEED"}) {
        for (const host::SettingDescription& setting : host::SettingDescriptions()) {
            if (setting.Name != std::string(name)) {
                continue;
            }
            for (const std::string& value : ListedValues(setting.Values)) {
                std::string error;
                EXPECT_TRUE(Read({{name, value}}, error)) << error;
            }
        }
    }
}

struct UnknownName {
    const char* Name;
    const char* Variable;
    std::string Warning;  // empty: none
};

class UnknownSetting : public testing::TestWithParam<UnknownName> {};

TEST_P(UnknownSetting, GetsOneLineNamingTheSettingMeant)
{
    // The tested name sits between an unrelated variable and a real setting, neither of which may
    // add a warning; hence exactly one is expected below.
    const std::vector<std::string> warnings = host::UnknownSettingWarnings({"HOME", GetParam().Variable, "PC_KEYS"});
    if (!GetParam().Warning.empty()) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], GetParam().Warning);
    } else {
        // gtest evaluates the streamed message only when the check fails, and then warnings[0]
        // exists.
        EXPECT_TRUE(warnings.empty()) << warnings[0];
    }
}

// Ends the warning when no setting is close enough to suggest: PC_RECORDING, three letters longer
// than PC_RECORD, gets this list, while a single slip gets a suggestion. A new setting has to be
// added here as well.
constexpr char AllSettings[] =
    "(the settings: PC_DISPLAY, PC_KEYS, PC_SNAPSHOTS, PC_OUT, PC_RECORD, PC_STOP_AFTER, PC_SPEED, PC_MEMORY)";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, UnknownSetting, testing::Values(
    UnknownName{"LetterDropped",   "PC_SNAPSHOT",  "PC_SNAPSHOT is no setting of the PC and is ignored; did you mean PC_SNAPSHOTS?"},
    UnknownName{"LowerCase",       "pc_display",   "pc_display is no setting of the PC and is ignored; did you mean PC_DISPLAY?"},
    UnknownName{"MixedCaseSlip",   "Pc_Memroy",    "Pc_Memroy is no setting of the PC and is ignored; did you mean PC_MEMORY?"},
    UnknownName{"UnderscoreDropped", "PC_STOPAFTER", "PC_STOPAFTER is no setting of the PC and is ignored; did you mean PC_STOP_AFTER?"},
    UnknownName{"LetterAdded",     "PC_DISPLAYS",  "PC_DISPLAYS is no setting of the PC and is ignored; did you mean PC_DISPLAY?"},
    UnknownName{"NothingNear",     "PC_RECORDING", std::string("PC_RECORDING is no setting of the PC and is ignored ") + AllSettings},
    UnknownName{"EscapeInName",    "PC_\x1b[2J",   std::string("PC_\\x1b[2J is no setting of the PC and is ignored ") + AllSettings},
    UnknownName{"ASetting",        "PC_DISPLAY",   ""},
    UnknownName{"NoPcPrefix",      "PCSPEED",      ""},
    UnknownName{"OtherVariable",   "TERM",         ""}),
    test::NamedBy<&UnknownName::Name>());
// clang-format on

// README.md shows the settings as the machine describes them: a row for
// each, in the order it reads them.
TEST(Settings, ReadmeTableIsTheSettingsTable)
{
    std::string table = "| variable | values | meaning |\n|---|---|---|\n";
    for (const host::SettingDescription& setting : host::SettingDescriptions()) {
        // Spacing and backquotes must match README.md exactly, because the table is compared as
        // plain text.
        table += std::string("| `") + setting.Name + "` | " + setting.Values + " | " + setting.Meaning + " |\n";
    }
    std::ifstream file(README_PATH);
    ASSERT_TRUE(file) << README_PATH;
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. Stream buffer iterators keep spaces and line ends, which the comparison needs.
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Looks for the table as one unbroken block, so text around it may change freely; on failure
    // the message prints the table to paste in.
    EXPECT_NE(readme.find(table), std::string::npos) << "README.md should hold this table:\n" << table;
}

}  // namespace
