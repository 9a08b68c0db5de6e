/*
 * Writes a sound as a 44-byte RIFF header followed by interleaved 16-bit samples, with numbers put
 * out low byte first whatever the host's byte order. The header's sizes are worked out from the
 * frame count beforehand, so the file is written in one forward pass.
 */
#include "Wav.h"

#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {

void put16(std::ofstream& out, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Clamping first keeps samples beyond full scale from wrapping in the cast; -1 maps to -32767, so
// -32768 never occurs.
int16_t toPcm(float v) {
  float c = std::clamp(v, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(c * 32767.0f));
}

}  // namespace

bool writeWav(const std::string& path, const Sound& sound, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  const uint16_t channels = static_cast<uint16_t>(sound.channels());
  const uint32_t dataBytes = static_cast<uint32_t>(sound.frames() * channels * 2);
  out.write("RIFF", 4);
  // The RIFF size excludes its own first 8 bytes: 44 - 8 = 36.
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, channels);
  put32(out, kRate);
  put32(out, kRate * channels * 2);
  put16(out, static_cast<uint16_t>(channels * 2));
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  std::vector<char> bytes;
  bytes.reserve(dataBytes);
  for (size_t i = 0; i < sound.frames(); ++i) {
    for (uint16_t c = 0; c < channels; ++c) {
      // The left channel sets the frame count, so a stereo sound's right must be at least as long.
      uint16_t s = static_cast<uint16_t>(toPcm(c == 0 ? sound.left[i] : sound.right[i]));
      bytes.push_back(static_cast<char>(s & 0xff));
      bytes.push_back(static_cast<char>(s >> 8));
    }
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    error = "failed while writing " + path;
    return false;
  }
  return true;
}

}  // namespace soundgen
