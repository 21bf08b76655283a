/*
 * Exchanges the interrupt vectors in force with a saved set, so a second SwapVectors undoes the
 * first; SaveSystemVectors must have filled the set before.
 */
#include "machine/portable/vectors.h"

#include "machine/dos.h"

namespace {
FarPointer SavedVectors[ProgramVectorCount];
}

void SaveSystemVectors()
{
    for (uint8_t i = 0; i < ProgramVectorCount; ++i) {
        SavedVectors[i] = DosGetVector(ProgramVectors[i]);
    }
}

void SwapVectors()
{
    for (uint8_t i = 0; i < ProgramVectorCount; ++i) {
        FarPointer inForce = DosGetVector(ProgramVectors[i]);
        DosSetVector(ProgramVectors[i], SavedVectors[i]);
        SavedVectors[i] = inForce;
    }
}
