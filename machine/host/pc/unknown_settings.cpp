/*
 * A name is reported when its upper-cased form begins with PC_ and its exact form is no setting's
 * name. Edit distance then finds the nearest setting to suggest; with none near enough, the
 * warning lists the settings instead. Warnings keep the order of the names given.
 */
#include "machine/host/pc/unknown_settings.h"

#include <algorithm>
#include <string_view>

#include "machine/host/pc/one_line_text.h"
#include "machine/host/pc/settings.h"

namespace host {
namespace {

// Farther than this, a name is taken for a setting of its own, not a slip.
constexpr size_t NearestSlip = 2;

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return upper;
}

// Letters added, dropped or changed to turn one name into the other.
size_t Slips(std::string_view from, std::string_view to)
{
    std::vector<size_t> row(to.size() + 1);
    for (size_t j = 0; j <= to.size(); ++j) {
        row[j] = j;
    }
    // After round i, row[j] is the cost of turning the first i letters of from into the first j of
    // to. diagonal keeps the previous round's row[j - 1], which the inner loop has already
    // overwritten.
    for (size_t i = 1; i <= from.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= to.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

const char* SettingMeant(const std::string& name)
{
    const std::string upper = UpperCase(name);
    const char* meant = nullptr;
    size_t fewest = NearestSlip + 1;
    for (const SettingDescription& setting : SettingDescriptions()) {
        // Strictly fewer, so the first listed of equally near names wins. Starting at 3 lets only
        // 0, 1 or 2 slips through.
        if (const size_t slips = Slips(upper, setting.Name); slips < fewest) {
            fewest = slips;
            meant = setting.Name;
        }
    }
    return meant;
}

bool IsSetting(const std::string& name)
{
    const auto settings = SettingDescriptions();
    return std::any_of(settings.begin(), settings.end(),
                       [&name](const SettingDescription& setting) { return name == setting.Name; });
}

std::string SettingNames()
{
    std::string names;
    for (const SettingDescription& setting : SettingDescriptions()) {
        names += (names.empty() ? "" : ", ") + std::string(setting.Name);
    }
    return names;
}

}  // namespace

std::vector<std::string> UnknownSettingWarnings(const std::vector<std::string>& names)
{
    std::vector<std::string> warnings;
    for (const std::string& name : names) {
        // The prefix test ignores case but IsSetting does not: pc_display passes the first, fails
        // the second, and is then 0 slips from PC_DISPLAY.
        if (UpperCase(name).rfind("PC_", 0) != 0 || IsSetting(name)) {
            continue;
        }
        const std::string unknown = OneLineText(name) + " is no setting of the PC and is ignored";
        const char* meant = SettingMeant(name);
        warnings.push_back(meant ? unknown + "; did you mean " + meant + "?"
                                 : unknown + " (the settings: " + SettingNames() + ")");
    }
    return warnings;
}

}  // namespace host
