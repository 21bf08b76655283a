/*
 * Writes the chosen frames, and the last screen if asked, remembering a failure in Lost so that
 * ProgramEnded can report it after the run.
 */
#include "machine/host/capture/snapshot_taker.h"

#include "machine/host/capture/snapshot_writer.h"

namespace host {

void SnapshotTaker::FrameDone(const Frame& frame)
{
    if (Frames.contains(frame.Number) && !WriteFrameSnapshot(Folder, frame.Number, frame.Dots, frame.Text)) {
        Lost = true;
    }
}

bool SnapshotTaker::ProgramEnded(const Frame& last)
{
    if (AtExit && !WriteExitSnapshot(Folder, last.Dots, last.Text)) {
        Lost = true;
    }
    return !Lost;
}

}  // namespace host
