#pragma once
// The layout of a VGA dump file, written by the DOS test builds at exit and
// read by the host tools: "VGADUMP1"; video memory as the program sees it,
// the 32 KiB text window at B800h and the 64 KiB graphics window at A000h,
// each read with the registers as the program left them; the 64 KiB of plane
// 2 through the font access sequence (the glyphs of a text mode); the first
// 32 KiB of the video BIOS at C000h (its ROM fonts); then the
// sequencer, graphics, CRTC and attribute registers, the miscellaneous output,
// the DAC mask and the 256 DAC entries (red, green, blue).
//
// Windows, not planes, because DOSBox's text-mode memory handler answers
// every plane read with plane 2 once odd/even is off.
#include <cstdint>

namespace VgaDump {
inline constexpr char Magic[8] = {'V', 'G', 'A', 'D', 'U', 'M', 'P', '1'};
inline constexpr uint8_t SequencerCount = 5;
inline constexpr uint8_t GraphicsCount = 9;
inline constexpr uint8_t CrtcCount = 25;
inline constexpr uint8_t AttributeCount = 21;
inline constexpr uint32_t TextWindowBytes = 32768;
inline constexpr uint32_t GraphicsWindowBytes = 65536;
inline constexpr uint32_t FontPlaneBytes = 65536;
inline constexpr uint32_t VideoRomBytes = 32768;
inline constexpr uint32_t RegisterBytes = SequencerCount + GraphicsCount + CrtcCount + AttributeCount + 2;
inline constexpr uint32_t DacBytes = 768;
inline constexpr uint32_t FileBytes =
    sizeof Magic + TextWindowBytes + GraphicsWindowBytes + FontPlaneBytes + VideoRomBytes + RegisterBytes + DacBytes;
}  // namespace VgaDump
