#include "tests/dosbox/stops/stop_points.h"

// The host runs script their keys with PC_KEYS and take snapshots by frame.
void QueueSpaceKey()
{
}
void RaiseCtrlBreak()
{
}
void SignalStopReached()
{
}
