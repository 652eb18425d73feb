// WAV files for tests, built byte by byte from the format's layout rather
// than by the code under test, and scratch files that clean up after
// themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A WAV file's parts; bytes() lays them out. By default a stereo 16-bit PCM
// file at 44.1 kHz holding samples.
struct TestWav {
  uint16_t tag = 1;
  uint16_t channels = 2;
  uint16_t bits = 16;
  uint32_t rate = 44100;
  bool extensible = false;
  int guidByte = -1;      // replaces a byte of the extensible sub-format GUID
  int blockAlign = -1;    // -1: channels * bits / 8
  int64_t dataSize = -1;  // the data chunk's claim; -1: the size of samples
  int64_t riffSize = -1;  // the RIFF chunk's claim; -1: the size of the rest of the file
  bool dataFirst = false;
  bool noData = false;
  std::vector<uint8_t> samples;
  std::vector<uint8_t> before;  // whole chunks between fmt and data
  std::vector<uint8_t> after;   // whole chunks after data

  TestWav& withChannels(uint16_t n) { return channels = n, *this; }
  TestWav& withBits(uint16_t n) { return bits = n, *this; }
  TestWav& withTag(uint16_t n) { return tag = n, *this; }
  TestWav& withExtensibleGuidByte(int b) { return extensible = true, guidByte = b, *this; }
  TestWav& withDataFirst() { return dataFirst = true, *this; }
  TestWav& withoutData() { return noData = true, *this; }
  TestWav& withDataSize(int64_t n) { return dataSize = n, *this; }
  TestWav& withRiffSize(int64_t n) { return riffSize = n, *this; }
  TestWav& withSilence(size_t bytes) { return samples.assign(bytes, 0), *this; }
  TestWav& withBlockAlign(int n) { return blockAlign = n, *this; }

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> fmt;
    const uint16_t align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    put16(fmt, extensible ? 0xFFFE : tag);
    put16(fmt, channels);
    put32(fmt, rate);
    put32(fmt, rate * align);
    put16(fmt, align);
    put16(fmt, bits);
    if (extensible) {
      put16(fmt, 22);
      put16(fmt, bits);  // valid bits
      put32(fmt, channels == 2 ? 3 : 0);
      const uint8_t guid[16] = {
          static_cast<uint8_t>(tag), 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
      fmt.insert(fmt.end(), guid, guid + 16);
      if (guidByte >= 0) fmt[fmt.size() - 6] = static_cast<uint8_t>(guidByte);
    }
    std::vector<uint8_t> body;
    putTag(body, "WAVE");
    if (dataFirst) putData(body);
    putTag(body, "fmt ");
    put32(body, static_cast<uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    body.insert(body.end(), before.begin(), before.end());
    if (!dataFirst && !noData) putData(body);
    body.insert(body.end(), after.begin(), after.end());
    std::vector<uint8_t> file;
    putTag(file, "RIFF");
    put32(file, static_cast<uint32_t>(riffSize >= 0 ? riffSize : static_cast<int64_t>(body.size())));
    file.insert(file.end(), body.begin(), body.end());
    return file;
  }

 private:
  void putData(std::vector<uint8_t>& out) const {
    putTag(out, "data");
    put32(out, static_cast<uint32_t>(dataSize >= 0 ? dataSize : static_cast<int64_t>(samples.size())));
    out.insert(out.end(), samples.begin(), samples.end());
    // Only a finished chunk gets its pad byte; a writer that streams never
    // finishes its chunk.
    if (dataSize < 0 && (samples.size() & 1)) out.push_back(0);
  }
  static void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
  }
  static void putTag(std::vector<uint8_t>& out, const char* tag) {
    // One byte at a time: gcc 12 takes a range insert into an empty vector
    // for an overflow.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(tag[k]));
  }
};

inline std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// A file in the test's working folder, removed before and after use (and
// its ".part" sibling with it).
struct ScratchFile {
  std::string path;
  explicit ScratchFile(const std::string& name) : path("scratch-" + name) { clear(); }
  ~ScratchFile() { clear(); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void clear() const {
    std::remove(path.c_str());
    std::remove((path + ".part").c_str());
  }
  void write(const std::vector<uint8_t>& bytes) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  void write(const std::string& text) const { write(std::vector<uint8_t>(text.begin(), text.end())); }
  std::vector<uint8_t> read() const {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
  }
  bool exists() const {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  }
};

// PCM samples that count up: frame i holds (i + 1) * 16 on the left and its
// negative on the right, so that a frame read from the wrong place shows.
inline std::vector<uint8_t> countingFrames(int bits, size_t frames) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < frames; ++i) {
    for (int32_t value : {static_cast<int32_t>(i + 1) * 16, -static_cast<int32_t>(i + 1) * 16}) {
      for (int k = 0; k < bits / 8; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k)));
    }
  }
  return out;
}
