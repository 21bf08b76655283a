#pragma once
// Key names of PC_KEYS and TestPc: a printable character ("a", "A", "!"),
// Space, Enter, Esc, Backspace, Tab, Up, Down, Left, Right, Home, End, PgUp,
// PgDn, Ins, Del, F1-F12, Ctrl-A to Ctrl-Z, Ctrl-Break. A name with "-down" or
// "-up" added presses or releases that key alone ("Esc-down"): the press puts
// the key into the BIOS buffer and its make code at port 60h, the release
// only its break code; a plain name does both, one after the other.
#include <optional>
#include <string_view>
#include <vector>

#include "machine/host/pc/keys/host_key.h"

namespace host {

// The keyboard events of the name, none for a name not known.
std::optional<std::vector<HostKey>> KeyEventsNamed(std::string_view name);

}  // namespace host
