#pragma once
// Text from outside (a setting's value, a file name) made fit for one line of
// a message: control bytes, backslashes, quotes and bytes that are no UTF-8
// character are written as escapes (\n, \t, \r, \\, \", \xNN), so the line
// stays one line and no byte reaches the terminal as a command of its own.
#include <string>
#include <string_view>

namespace host {

std::string OneLineText(std::string_view text);

}  // namespace host
