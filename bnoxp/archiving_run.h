#pragma once
// The archiving run: for each listed file, the packing command and, with
// "-d", the delete command, each through the command interpreter.
#include <cstdint>

#include "bnoxp/pack_line.h"

extern PackLineText PackLine;

void ArchiveAll();

// Runs the entry's packing command and, when MoveToArchive is 1 and its
// archive holds the file, its delete command, with the system's interrupt
// vectors in force. `entry` counts from 1.
void RunEntryCommands(const PackLineText& packLine, int16_t entry);
