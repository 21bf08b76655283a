#pragma once
// What each kind of machine access costs in virtual time, by PC_SPEED preset.
#include <optional>
#include <string_view>

#include "machine/host/pc/time/virtual_time.h"

namespace host {

struct AccessCosts {
    Ticks RamAccess;    // one byte or word of conventional memory
    Ticks VideoAccess;  // one byte or word of video memory
    Ticks PortAccess;   // one IN or OUT
    Ticks BiosCall;     // an INT 10h / 16h / 21h service
    Ticks ModeSet;      // INT 10h AH=00h and the font loads
};

// The costs of a preset by its PC_SPEED name ("386sx", "486", "pentium"), none for an unknown name.
std::optional<AccessCosts> AccessCostsNamed(std::string_view name);

inline constexpr std::string_view DefaultSpeed = "486";

}  // namespace host
