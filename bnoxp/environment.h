#pragma once
// Environment variables, read from the DOS environment block.
#include "machine/short_string.h"

using EnvironmentValue = ShortString<255>;

// The value of the first entry that begins with the name (letters a-z turned
// to upper case) and "="; empty when no entry does.
EnvironmentValue LookUpEnvironment(const char* name);
