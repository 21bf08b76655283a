/*
 * Gathers changed blocks over successive drawings until Shown clears them, falling back to
 * everything when a drawing does not follow the one noted last.
 */
#include "machine/host/pc/render/picture_changes.h"

namespace host {

void PictureChanges::Note(const Picture& picture)
{
    if (picture.Drawing != 0 && picture.Drawing == Seen) {
        return;  // noted already (a picture never drawn, number 0, is always new)
    }
    const bool follows = picture.DrawnOver != 0 && picture.DrawnOver == Seen &&
                         picture.ChangedBlocks.size() == static_cast<size_t>(picture.Height);
    Seen = picture.Drawing;
    Lines = picture.Height;
    if (!follows) {
        Everything = true;
    }
    // Stays set until Shown, which also sizes Blocks to the noted height, so the loop below finds
    // one entry per line.
    if (Everything) {
        return;
    }
    for (size_t line = 0; line < Blocks.size(); ++line) {
        Blocks[line] |= picture.ChangedBlocks[line];
    }
}

void PictureChanges::Shown()
{
    Everything = false;
    Blocks.assign(static_cast<size_t>(Lines), 0);
}

}  // namespace host
