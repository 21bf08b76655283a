#pragma once
// Names for the cases of a parameterised test, from the text that tells them
// apart: ctest lists the same names build after build, and a failure names
// its case. GoogleTest allows letters, digits and '_' only.
#include <string>
#include <string_view>

namespace test {

// Letters and digits kept, each run of other characters one '_' ("no
// parameters" → "no_parameters", "A.BC" → "A_BC"); "Empty" for an empty name.
std::string CaseName(std::string_view text);

// "1Fh" for 1Fh: a register value or mode number as the PC's documents write it.
std::string Hex(unsigned value);

// The generator for a case table whose cases carry their name in `Field`.
template <auto Field>
struct NamedBy {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return CaseName(info.param.*Field);
    }
};

}  // namespace test
