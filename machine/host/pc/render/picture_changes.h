#pragma once
// What changed in the beam's picture since a display last showed it, over
// every frame between (a display that lets frames pass still notes them):
// the changed blocks of each line (Picture::ChangedBlocks), or everything
// when the chain of drawings broke (a new size, a picture taken away, the
// first frame).
#include <cstdint>
#include <vector>

#include "machine/host/pc/render/picture.h"

namespace host {

class PictureChanges {
public:
    // Every frame, shown or not.
    void Note(const Picture& picture);
    // The display has shown the picture as it stands.
    void Shown();
    // The display has lost what it showed: all of the next picture is new.
    void Forget() { Everything = true; }

    bool All() const { return Everything; }
    // The changed blocks of `line` since the display last showed the picture.
    uint32_t Line(int line) const { return Everything ? EveryBlock : Blocks[static_cast<size_t>(line)]; }

private:
    uint64_t Seen = 0;  // the drawing noted last
    int Lines = 0;      // its height
    bool Everything = true;
    std::vector<uint32_t> Blocks;
};

}  // namespace host
