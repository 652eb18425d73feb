// Stereo WAV files, read and written a block of frames at a time so that
// long files never need to fit in memory.
//
// WavReader reads PCM with 16, 24 or 32 bits and IEEE float with 32 or 64
// bits, in the plain format or WAVE_FORMAT_EXTENSIBLE; samples arrive as
// doubles (PCM scaled so that full scale is [-1, 1)). WavWriter writes any of
// the same encodings (plain format tags). Both are portable: bytes are
// little-endian whatever the machine, and only the C library's files are used
// (with FileSystem.h for the size of the file being read).
//
// Failures answer false and leave one message for the user in error(), which
// names the file.
//
// A writer that streams its output cannot go back to fill in the data
// chunk's size, so it leaves a mark there (0xFFFFFFFF, 0x7FFFFFFF, sox's
// 0x7FFFF000) that claims more bytes than the file will hold; a file cut
// short looks the same. The reader then reads the whole frames up to the
// end of the file and says so once in warning(). A pipe has no end to look
// at in advance: its length is unknown until the stream ends, and readUpTo
// reads it block by block; the writer, told the length is unknown, fills in
// its header when it closes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class WavEncoding { pcm16, pcm24, pcm32, float32, float64 };

// The bytes one sample takes in the encoding.
int wavSampleBytes(WavEncoding encoding);

// The frame count of a stream whose length only its end tells.
constexpr uint64_t kWavLengthUnknown = UINT64_MAX;

class WavReader {
 public:
  WavReader() = default;
  ~WavReader();
  WavReader(const WavReader&) = delete;
  WavReader& operator=(const WavReader&) = delete;

  // Opens the file and reads its header up to the start of the samples.
  // Refuses anything but a stereo WAV in one of the encodings above, and a
  // data chunk that ends inside the file in the middle of a frame.
  bool open(const std::string& path);
  WavEncoding encoding() const { return sampleEncoding; }
  uint32_t sampleRate() const { return rate; }
  // The frames to read: those the data chunk declares, or the whole frames
  // up to the end of the file when the chunk claims more than the file
  // holds; kWavLengthUnknown for a pipe, whose samples end where the stream
  // or the data chunk's claim ends, whichever comes first.
  uint64_t frames() const { return totalFrames; }
  // Empty, or one message for the user (naming the file) that the data
  // chunk claims more than the file holds and how much is read: after open
  // for a file, once the stream has ended for a pipe.
  const std::string& warning() const { return notice; }

  // Reads the next count frames (no more than remain) into left and right.
  // False if the file ends before them: it is truncated.
  bool read(double* left, double* right, size_t count);
  // Reads up to count frames and answers in got how many; fewer only at the
  // end of the samples (then 0 on every later call). For any length. False
  // if reading fails or a file ends before the frames it declared.
  bool readUpTo(double* left, double* right, size_t count, size_t& got);
  const std::string& error() const { return message; }

 private:
  bool fail(const std::string& what);
  bool readFormat(const std::vector<uint8_t>& chunk);
  bool startData(uint32_t claimedBytes, uint64_t dataStart);

  std::FILE* file = nullptr;
  std::string path;
  std::string message;
  std::string notice;
  WavEncoding sampleEncoding = WavEncoding::pcm16;
  uint32_t rate = 0;
  uint64_t totalFrames = 0;
  uint64_t framesRead = 0;
  // A pipe: the frames its data chunk claims (whole frames), and the claim.
  uint64_t claimedFrames = 0;
  uint32_t claimedBytes = 0;
  bool streamEnded = false;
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
  // stereo frames, which write() must then supply; or, for frames
  // kWavLengthUnknown, a header that close() fills in for the frames
  // written (the file must be one that can seek: not a pipe).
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
  std::vector<uint8_t> header(uint64_t frames) const;

  std::FILE* file = nullptr;
  std::string path;
  std::string message;
  WavEncoding sampleEncoding = WavEncoding::float32;
  uint32_t rate = 0;
  uint64_t totalFrames = 0;
  uint64_t framesWritten = 0;
  std::vector<uint8_t> bytes;
};
