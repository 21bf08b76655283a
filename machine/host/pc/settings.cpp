/*
 * Turns named text values into one checked Settings object. ReadSettings walks the Descriptions
 * table in order, asks the lookup for each name and hands a value that is present to that entry's
 * parser, which writes into the shared Settings and returns false to refuse it. A name without a
 * value keeps the struct's default. The first refusal ends the walk with an error line and no
 * Settings, so a parser may leave a half-written field behind when it fails.
 */
#include "machine/host/pc/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "machine/host/pc/keys/key_names.h"
#include "machine/host/pc/one_line_text.h"

namespace host {
namespace {

constexpr unsigned SmallestMemoryKiB = 64;
constexpr unsigned LargestMemoryKiB = 640;

// Accepts a whole string of decimal digits only: from_chars takes no leading blank or sign for an
// unsigned value and stops at the first non-digit, so "12x" fails the end check, and a number
// beyond 64 bits fails with an error code.
std::optional<uint64_t> Number(std::string_view text)
{
    uint64_t value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> Split(std::string_view text)
{
    std::vector<std::string_view> items;
    size_t start = 0;
    // With <= the end of the text still yields an item: "a," gives "a" and "", and empty text
    // gives one empty item. After the last item start is size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        size_t end = comma == std::string_view::npos ? text.size() : comma;
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// FRAME:KEY items; a key is at least one character, so "5:," is the comma key.
bool ParseKeys(std::string_view text, std::vector<ScriptedKey>& keys)
{
    size_t at = 0;
    while (at < text.size()) {
        size_t colon = text.find(':', at);
        if (colon == std::string_view::npos || colon + 1 >= text.size()) {
            return false;
        }
        std::optional<uint64_t> frame = Number(text.substr(at, colon - at));
        // The search starts past the key's first character, so that character may itself be a
        // comma. In "5:,,9:A" the colon is at 1, the search from 3 finds the comma at 3, and the
        // key is the "," at 2.
        size_t comma = text.find(',', colon + 2);
        size_t end = comma == std::string_view::npos ? text.size() : comma;
        auto events = KeyEventsNamed(text.substr(colon + 1, end - colon - 1));
        if (!frame || !events) {
            return false;
        }
        for (const HostKey& key : *events) {
            keys.push_back({*frame, key});
        }
        at = end == text.size() ? end : end + 1;
        if (end != text.size() && at == text.size()) {
            return false;  // a trailing comma
        }
    }
    // The items may be written in any frame order. The sort is stable so that events of one frame,
    // such as those a single key name expands into, keep the order they were written in.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.Frame < b.Frame; });
    return true;
}

bool ParseSnapshots(std::string_view text, Settings& settings)
{
    // An empty item is not a number, so an empty value or a trailing comma is refused; a repeated
    // frame is kept once by the set.
    for (std::string_view item : Split(text)) {
        if (item == "exit") {
            settings.SnapshotAtExit = true;
        } else if (std::optional<uint64_t> frame = Number(item)) {
            settings.SnapshotFrames.insert(*frame);
        } else {
            return false;
        }
    }
    return true;
}

bool ParseDisplay(std::string_view text, Settings& settings)
{
    if (text == "none") {
        settings.Display = DisplayKind::None;
    } else if (text == "window") {
        settings.Display = DisplayKind::Window;
    } else if (text == "terminal") {
        settings.Display = DisplayKind::Terminal;
    } else {
        return false;
    }
    return true;
}

bool ParseOut(std::string_view value, Settings& settings)
{
    settings.Out = value;
    return !value.empty();
}

bool ParseRecord(std::string_view value, Settings& settings)
{
    settings.Record = value;
    return !value.empty();
}

bool ParseStopAfter(std::string_view value, Settings& settings)
{
    settings.StopAfterFrames = Number(value);
    // Number accepts 0, so it has to be refused separately here.
    return settings.StopAfterFrames.has_value() && *settings.StopAfterFrames > 0;
}

bool ParseSpeed(std::string_view value, Settings& settings)
{
    std::optional<AccessCosts> costs = AccessCostsNamed(value);
    if (costs) {
        settings.Costs = *costs;
    }
    return costs.has_value();
}

bool ParseMemory(std::string_view value, Settings& settings)
{
    std::optional<uint64_t> kib = Number(value);
    // Clamped to 1048576 before the narrowing cast, so that a huge value can't wrap into a
    // plausible size: with a 32-bit unsigned, 4294967936 (2^32 + 640) would become 640. The range
    // check below uses the unclamped number.
    settings.MemoryKiB = kib ? static_cast<unsigned>(std::min<uint64_t>(*kib, 1u << 20)) : 0;
    return kib && *kib >= SmallestMemoryKiB && *kib <= LargestMemoryKiB;
}

bool ParseKeysSetting(std::string_view value, Settings& settings)
{
    return ParseKeys(value, settings.Keys);
}

// Read in this order; README.md's table of settings is made from it.
constexpr SettingDescription Descriptions[] = {
    {"PC_DISPLAY", "window, terminal or none",
     "where the picture is shown: a window, the terminal, or nowhere (headless); unset, as under "
     "[Displays and keys](#displays-and-keys)",
     "window, terminal or none: where the picture is shown", ParseDisplay},
    {"PC_KEYS", "FRAME:KEY items separated by commas",
     "e.g. `300:Space,900:Enter,950:Ctrl-Break`; keys for frame 0 wait in the buffer before the program starts, "
     "later ones arrive at the retrace that begins their frame. Keys: a printable character, `Space`, `Enter`, "
     "`Esc`, `Backspace`, `Tab`, `Up`, `Down`, `Left`, `Right`, `Home`, `End`, `PgUp`, `PgDn`, `Ins`, `Del`, "
     "`F1`-`F12`, `Ctrl-A`-`Ctrl-Z`, `Ctrl-Break`; `KEY-down` / `KEY-up` press or release a key alone "
     "(`Esc-down` puts Esc into the buffer and 01h at port 60h)",
     "FRAME:KEY,...: keys typed at those frames, e.g. 300:Space", ParseKeysSetting},
    {"PC_SNAPSHOTS", "frame numbers and exit, separated by commas",
     "e.g. `0,140,exit`: `frame-NNNNNN.png` (and `.txt` in text modes) in `PC_OUT`, `frame-exit.*` at the end",
     "FRAME,...,exit: those frames kept as PNG (and text) files", ParseSnapshots},
    {"PC_OUT", "a path",
     "folder for snapshots and recordings (default: the current folder); with `PC_SNAPSHOTS` or `PC_RECORD` set, a "
     "folder where no file can be made (missing, a file, `/proc`, read-only) is a bad setting",
     "FOLDER: where snapshots and recordings go (default: here)", ParseOut},
    {"PC_RECORD", "a path", "a GIF file of the whole run, in `PC_OUT`", "FILE: a GIF of the whole run, in PC_OUT",
     ParseRecord},
    {"PC_STOP_AFTER", "a number of frames, 1 or more", "end the run after that many frames",
     "FRAMES: end the run after that many (70 a second)", ParseStopAfter},
    {"PC_SPEED", "386sx, 486 or pentium",
     "the cost of memory, port and BIOS accesses (default: a 486 with a local-bus VGA)",
     "386sx, 486 or pentium: the speed of the PC", ParseSpeed},
    {"PC_MEMORY", "KiB from 64 to 640", "DOS memory (default 640); the first 64 KiB belong to DOS and the program",
     "KiB, 64 to 640: DOS memory (default 640)", ParseMemory},
};

}  // namespace

SettingLookup EnvironmentSettings()
{
    return [](const std::string& name) -> std::optional<std::string> {
        // A variable set to nothing comes back as an empty string, not as none, so its parser
        // still runs: an empty PC_OUT is refused instead of taking the default.
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

std::span<const SettingDescription> SettingDescriptions()
{
    return Descriptions;
}

std::optional<Settings> ReadSettings(const SettingLookup& lookup, std::string& error)
{
    Settings settings;
    // Settings not yet reached when a value is refused are not looked up, so `error` names only
    // the first bad one; on success `error` is left untouched.
    for (const SettingDescription& setting : Descriptions) {
        const std::string name = setting.Name;
        std::optional<std::string> value = lookup(name);
        if (value && !setting.Parse(*value, settings)) {
            error = name + ": bad value \"" + OneLineText(*value) + "\" (expected " + setting.Values + ")";
            return std::nullopt;
        }
    }
    return settings;
}

}  // namespace host
