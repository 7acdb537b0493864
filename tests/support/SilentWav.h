// A silent sound file of an exact length, for tests that need a clip to last so long.
#pragma once

#include <cstdint>
#include <string>

namespace fletch::test {

// A silent mono 16-bit WAV of `seconds` at 8000 Hz.
inline std::string silentWav(double seconds) {
  const uint32_t rate = 8000, frames = uint32_t(seconds * rate + 0.5), data = frames * 2;
  std::string b;
  auto u16 = [&](uint32_t v) { b += char(v & 0xff), b += char((v >> 8) & 0xff); };
  auto u32 = [&](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
  b += "RIFF", u32(36 + data), b += "WAVEfmt ", u32(16), u16(1), u16(1), u32(rate), u32(rate * 2),
      u16(2), u16(16), b += "data", u32(data);
  b.append(data, '\0');
  return b;
}

}  // namespace fletch::test
