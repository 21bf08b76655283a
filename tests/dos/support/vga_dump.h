#pragma once
// The layout of a VGA dump file, written by the DOS test builds at exit and
// read by the host tools: "VGADUMP1", the four 64 KiB planes, then the
// sequencer, graphics, CRTC and attribute registers, the miscellaneous output,
// the DAC mask and the 256 DAC entries (red, green, blue).
#include <cstdint>

namespace VgaDump {
inline constexpr char Magic[8] = {'V', 'G', 'A', 'D', 'U', 'M', 'P', '1'};
inline constexpr uint8_t SequencerCount = 5;
inline constexpr uint8_t GraphicsCount = 9;
inline constexpr uint8_t CrtcCount = 25;
inline constexpr uint8_t AttributeCount = 21;
inline constexpr uint32_t PlaneBytes = 65536;
inline constexpr uint32_t RegisterBytes = SequencerCount + GraphicsCount + CrtcCount + AttributeCount + 2;
inline constexpr uint32_t DacBytes = 768;
inline constexpr uint32_t FileBytes = sizeof Magic + 4 * PlaneBytes + RegisterBytes + DacBytes;
}  // namespace VgaDump
