#pragma once
// Each program defines its main sequence here. The runtime starts the console
// and saves the system's interrupt vectors first; returning ends the program
// with exit code 0.
void ProgramMain();
