#pragma once
// The environment of a headless B-NOXP run on the build's own command and
// pkzip: COMMAND_PATH and BIN_FOLDER come from the test's build.
#include <map>
#include <optional>
#include <string>

#include "tests/support/child_process.h"

namespace test {

inline std::map<std::string, std::optional<std::string>> HeadlessBnoxpEnvironment()
{
    return {{"PC_DISPLAY", "none"},
            {"PC_KEYS", std::nullopt},
            {"COMSPEC", COMMAND_PATH},
            {"PATH", PathStartingWith(BIN_FOLDER)}};
}

}  // namespace test
