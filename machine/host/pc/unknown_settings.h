#pragma once
// Variables that look like the PC's settings but are none: a name that
// begins with PC_ in any case and is no setting's name (PC_SNAPSHOT for
// PC_SNAPSHOTS, pc_display for PC_DISPLAY). Such a variable is ignored, so a
// run would go on without the setting meant: each gets one warning line.
#include <string>
#include <vector>

namespace host {

// One line for each such name in `names`, naming the setting meant where one
// is near (letter case aside, two letters added, dropped or changed at most).
std::vector<std::string> UnknownSettingWarnings(const std::vector<std::string>& names);

}  // namespace host
