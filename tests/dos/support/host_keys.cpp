#include "tests/dos/stops/stop_points.h"

// The host runs script their keys with PC_KEYS.
void QueueSpaceKey() {}
void RaiseCtrlBreak() {}
