/*
 * Holds a mono sound as floats and writes it as a 16-bit WAV file. mix() sums without a limit, so
 * samples may pass 1 until normalise() scales them; whatever is still out of range is clipped in
 * save().
 */
#include "tools/make_sounds/Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace make_sounds {

Wave::Wave(double seconds) : samples_(size_t(std::lround(seconds * kRate)), 0.0f) {}

void Wave::mix(const Wave& other, double offset, float gain) {
  // The offset must not be negative, as size_t cannot hold it. Whatever runs past this wave's end
  // is dropped.
  size_t start = size_t(std::lround(offset * kRate));
  for (size_t i = 0; i < other.size() && start + i < size(); ++i)
    samples_[start + i] += gain * other[i];
}

void Wave::normalise(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  // Silence has no peak to scale by.
  if (loudest <= 0) return;
  for (float& s : samples_) s *= peak / loudest;
}

void Wave::fadeEdges(double inSeconds, double outSeconds) {
  size_t in = std::min(size(), size_t(inSeconds * kRate));
  size_t out = std::min(size(), size_t(outSeconds * kRate));
  // With in = 4 the gains are 0, 0.25, 0.5 and 0.75. A zero length skips the loop and so the
  // division.
  for (size_t i = 0; i < in; ++i) samples_[i] *= float(i) / float(in);
  for (size_t i = 0; i < out; ++i) samples_[size() - 1 - i] *= float(i) / float(out);
}

namespace {
void put16(std::string& out, uint16_t v) {
  out += char(v & 0xff);
  out += char(v >> 8);
}
void put32(std::string& out, uint32_t v) {
  put16(out, uint16_t(v & 0xffff));
  put16(out, uint16_t(v >> 16));
}
}  // namespace

bool Wave::save(const std::filesystem::path& file, std::string* error) const {
  // RIFF header of a canonical PCM file, little-endian whatever the machine.
  const uint32_t dataBytes = uint32_t(samples_.size() * 2);
  std::string bytes;
  bytes.reserve(44 + dataBytes);
  bytes += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
  put32(bytes, 36 + dataBytes);
  bytes += "WAVEfmt ";
  put32(bytes, 16);         // fmt chunk size
  put16(bytes, 1);          // PCM
  put16(bytes, 1);          // mono
  put32(bytes, kRate);      // frames per second
  put32(bytes, kRate * 2);  // bytes per second
  put16(bytes, 2);          // bytes per frame
  put16(bytes, 16);         // bits per sample
  bytes += "data";
  put32(bytes, dataBytes);
  for (float s : samples_) {
    float c = std::clamp(s, -1.0f, 1.0f);
    // Going through int16_t keeps the sign bits: -1.0 becomes -32767, stored as 0x8001.
    put16(bytes, uint16_t(int16_t(std::lround(c * 32767.0f))));
  }

  // Write beside the target and rename, so that a failed run leaves the old file whole.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    // The enclosing block closes the file before it is renamed.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
      if (error) *error = "cannot write " + tmp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
    // Reuses ec, so the message has to be built first.
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace make_sounds
