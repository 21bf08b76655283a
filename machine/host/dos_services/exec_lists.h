#pragma once
// The argument and environment lists that exec and posix_spawn take, made
// from texts before the process is started. Header-only: the test support
// starts its programs with them too.
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

// This process's environment as "NAME=VALUE" texts, with `changes` made: a
// name with a value is set to it, one without is left out.
inline std::vector<std::string> EnvironmentWith(const std::map<std::string, std::optional<std::string>>& changes)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        if (changes.count(variable.substr(0, variable.find('='))) == 0) {
            environment.push_back(variable);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            environment.push_back(name + "=" + *value);
        }
    }
    return environment;
}

// Each text's characters, then a null pointer: valid while `texts` lives.
inline std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace host
