#pragma once
// The emulated PC's settings, read from PC_* environment variables (or given
// by a test), each checked before the program starts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host/pc/time/access_costs.h"
#include "machine/host/pc/keys/host_key.h"

namespace host {

enum class DisplayKind : uint8_t { None, Window, Terminal };

struct ScriptedKey {
    uint64_t Frame;
    HostKey Key;
};

struct Settings {
    DisplayKind Display = DisplayKind::None;
    std::vector<ScriptedKey> Keys;  // in the order they arrive
    std::set<uint64_t> SnapshotFrames;
    bool SnapshotAtExit = false;
    std::filesystem::path Out = ".";
    std::filesystem::path Record;  // empty: no recording
    std::optional<uint64_t> StopAfterFrames;
    AccessCosts Costs = *AccessCostsNamed(DefaultSpeed);
    unsigned MemoryKiB = 640;
};

// One PC_* setting: its name, the values it takes (named in the line that
// refuses a bad one), what it means (for README.md), its values and meaning
// in brief (a line of --help), and its parser, false for a bad value.
struct SettingDescription {
    const char* Name;
    const char* Values;
    const char* Meaning;
    const char* Brief;
    bool (*Parse)(std::string_view value, Settings& settings);
};
std::span<const SettingDescription> SettingDescriptions();

// The value of a setting by name, none when it is not set.
using SettingLookup = std::function<std::optional<std::string>(const std::string& name)>;
SettingLookup EnvironmentSettings();

// The settings, or none with `error` set to one line naming the variable and its value.
std::optional<Settings> ReadSettings(const SettingLookup& lookup, std::string& error);

}  // namespace host
