#pragma once
// The three settings that the switches choose and the archiving run reads.
#include <cstdint>

#include "machine/short_string.h"

extern ShortString<15> ArchiveExtension;
extern ShortString<15> ArchiverCommand;
extern int16_t MoveToArchive;

// PKZIP, archives named .ZIP, sources kept.
void SetDefaultSettings();
// The "-arj" switch.
void UseArj();
