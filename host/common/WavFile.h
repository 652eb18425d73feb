// Stereo WAV files, read and written a block of frames at a time so that
// long files never need to fit in memory.
//
// WavReader reads PCM with 16, 24 or 32 bits and IEEE float with 32 or 64
// bits, in the plain format or WAVE_FORMAT_EXTENSIBLE; samples arrive as
// doubles (PCM scaled so that full scale is [-1, 1)). WavWriter writes any of
// the same encodings (plain format tags). Both are portable: bytes are
// little-endian whatever the machine, and only the C library's files are used.
//
// Failures answer false and leave one message for the user in error(), which
// names the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class WavEncoding { pcm16, pcm24, pcm32, float32, float64 };

// The bytes one sample takes in the encoding.
int wavSampleBytes(WavEncoding encoding);

class WavReader {
 public:
  WavReader() = default;
  ~WavReader();
  WavReader(const WavReader&) = delete;
  WavReader& operator=(const WavReader&) = delete;

  // Opens the file and reads its header up to the start of the samples.
  // Refuses anything but a stereo WAV in one of the encodings above.
  bool open(const std::string& path);
  WavEncoding encoding() const { return sampleEncoding; }
  uint32_t sampleRate() const { return rate; }
  // The frames the data chunk declares.
  uint64_t frames() const { return totalFrames; }

  // Reads the next count frames (no more than remain) into left and right.
  // False if the file ends before them: it is truncated.
  bool read(double* left, double* right, size_t count);
  const std::string& error() const { return message; }

 private:
  bool fail(const std::string& what);
  bool readFormat(const std::vector<uint8_t>& chunk);

  std::FILE* file = nullptr;
  std::string path;
  std::string message;
  WavEncoding sampleEncoding = WavEncoding::pcm16;
  uint32_t rate = 0;
  uint64_t totalFrames = 0;
  uint64_t framesRead = 0;
  std::vector<uint8_t> bytes;
};

class WavWriter {
 public:
  WavWriter() = default;
  // Closes the file if close() was not called; what was written may then be
  // incomplete, and the caller is expected to remove it.
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates (or truncates) the file and writes a header for exactly frames
  // stereo frames, which write() must then supply.
  bool open(const std::string& path, WavEncoding encoding, uint32_t sampleRate, uint64_t frames);
  // PCM samples outside [-1, 1) are clipped to full scale.
  bool write(const double* left, const double* right, size_t count);
  bool write(const float* left, const float* right, size_t count);
  // Flushes and closes; false if anything failed to reach the disk or fewer
  // frames were written than the header declares.
  bool close();
  const std::string& error() const { return message; }

 private:
  bool fail(const std::string& what);
  template <typename T>
  bool writeFrames(const T* left, const T* right, size_t count);

  std::FILE* file = nullptr;
  std::string path;
  std::string message;
  WavEncoding sampleEncoding = WavEncoding::float32;
  uint64_t totalFrames = 0;
  uint64_t framesWritten = 0;
  std::vector<uint8_t> bytes;
};
