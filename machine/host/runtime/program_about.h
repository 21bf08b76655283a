#pragma once
// What the host's start-up knows of each program executable: its name, the
// display it takes first, and what --help says of it.
#include <string_view>

#include "machine/host/runtime/display_set.h"

namespace host {

struct ProgramAbout {
    const char* Name;  // as typed: "b-noxp"
    DisplayPreference Preference;
    const char* Usage;    // the command line after the name
    const char* Summary;  // lines of at most 78 columns, each ending in a line end
    const char* Keys;     // the same
    const char* Manual;   // how to open its man page: "man b-noxp"
};

// The entry of ADVERT, INTRO or B-NOXP; any other name (a program of the
// tests) gets a plain one: a window first, no texts.
const ProgramAbout& ProgramAboutNamed(std::string_view name);

}  // namespace host
