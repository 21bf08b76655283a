#include "machine/host/pc/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "machine/host/pc/key_names.h"
#include "machine/host/pc/one_line_text.h"

namespace host {
namespace {

constexpr unsigned SmallestMemoryKiB = 64;
constexpr unsigned LargestMemoryKiB = 640;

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
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.Frame < b.Frame; });
    return true;
}

bool ParseSnapshots(std::string_view text, Settings& settings)
{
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

bool ParseOne(const std::string& name, std::string_view value, Settings& settings)
{
    if (name == "PC_DISPLAY") {
        return ParseDisplay(value, settings);
    }
    if (name == "PC_KEYS") {
        return ParseKeys(value, settings.Keys);
    }
    if (name == "PC_SNAPSHOTS") {
        return ParseSnapshots(value, settings);
    }
    if (name == "PC_OUT") {
        settings.Out = value;
        return !value.empty();
    }
    if (name == "PC_RECORD") {
        settings.Record = value;
        return !value.empty();
    }
    if (name == "PC_STOP_AFTER") {
        settings.StopAfterFrames = Number(value);
        return settings.StopAfterFrames.has_value() && *settings.StopAfterFrames > 0;
    }
    if (name == "PC_SPEED") {
        std::optional<AccessCosts> costs = AccessCostsNamed(value);
        if (costs) {
            settings.Costs = *costs;
        }
        return costs.has_value();
    }
    std::optional<uint64_t> kib = Number(value);
    settings.MemoryKiB = kib ? static_cast<unsigned>(std::min<uint64_t>(*kib, 1u << 20)) : 0;
    return kib && *kib >= SmallestMemoryKiB && *kib <= LargestMemoryKiB;
}

std::string Expected(const std::string& name)
{
    if (name == "PC_DISPLAY") {
        return "window, terminal or none";
    }
    if (name == "PC_KEYS") {
        return "FRAME:KEY items separated by commas";
    }
    if (name == "PC_SNAPSHOTS") {
        return "frame numbers and exit, separated by commas";
    }
    if (name == "PC_STOP_AFTER") {
        return "a number of frames, 1 or more";
    }
    if (name == "PC_SPEED") {
        return SpeedNames();
    }
    if (name == "PC_MEMORY") {
        return "KiB from 64 to 640";
    }
    return "a path";
}

}  // namespace

SettingLookup EnvironmentSettings()
{
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

std::optional<Settings> ReadSettings(const SettingLookup& lookup, std::string& error)
{
    static const std::string Names[] = {"PC_DISPLAY",    "PC_KEYS",  "PC_SNAPSHOTS", "PC_OUT",
                                        "PC_RECORD",     "PC_STOP_AFTER", "PC_SPEED", "PC_MEMORY"};
    Settings settings;
    for (const std::string& name : Names) {
        std::optional<std::string> value = lookup(name);
        if (value && !ParseOne(name, *value, settings)) {
            error = name + ": bad value \"" + OneLineText(*value) + "\" (expected " + Expected(name) + ")";
            return std::nullopt;
        }
    }
    return settings;
}

}  // namespace host
