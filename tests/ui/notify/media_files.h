#pragma once
// Small media files written by the tests themselves: a PCM wave file and an
// uncompressed AVI clip, both playable without any codec.
#include <string>

namespace prv::test {

// Mono 16-bit PCM at 8000 Hz: a quiet tone of `milliseconds`.
void writePcmWave(const std::string& path, int milliseconds);

// 16 x 16 pixel 24-bit RGB frames, no sound: `frames` frames at `framesPerSecond`.
void writeRawAvi(const std::string& path, int frames, int framesPerSecond);

}  // namespace prv::test
