#include "machine/host/pc/time/access_costs.h"

namespace host {
namespace {

struct SpeedPreset {
    std::string_view Name;
    AccessCosts Costs;
};

// clang-format off
// 486: a 33 MHz 486 with a local-bus VGA, where REP MOVSW of 32000 words from
// RAM into video memory takes about 3 ms. 386sx: a 16 MHz 386SX with a 16-bit
// ISA VGA. pentium: a 90 MHz Pentium with a PCI VGA.
constexpr SpeedPreset SpeedPresets[] = {
    {"386sx", {TicksFromNanoseconds(125), TicksFromNanoseconds(400), TicksFromNanoseconds(2000),
               TicksFromMicroseconds(80), TicksFromMicroseconds(12000)}},
    {"486", {TicksFromNanoseconds(15), TicksFromNanoseconds(80), TicksFromNanoseconds(1000),
             TicksFromMicroseconds(20), TicksFromMicroseconds(4000)}},
    {"pentium", {TicksFromNanoseconds(5), TicksFromNanoseconds(40), TicksFromNanoseconds(700),
                 TicksFromMicroseconds(6), TicksFromMicroseconds(2000)}},
};
// clang-format on

}  // namespace

std::optional<AccessCosts> AccessCostsNamed(std::string_view name)
{
    for (const SpeedPreset& preset : SpeedPresets) {
        if (preset.Name == name) {
            return preset.Costs;
        }
    }
    return std::nullopt;
}

}  // namespace host
