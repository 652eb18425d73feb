/*
 * Reads and writes stereo WAV files in five sample encodings, assembling every little-endian field
 * byte by byte so that the result is the same on any machine. WavReader::open walks the RIFF
 * chunks, parses fmt through readFormat and stops at data. There, startData decides how many
 * frames to trust from the claimed size and the size of the file. read and readUpTo then decode
 * blocks of frames into doubles through decodeSample. WavWriter::open writes the header built by
 * header(), writeFrames encodes blocks through encodeSample, and close rewrites the header when
 * the length was unknown. Failures go through fail, which prefixes the path.
 */
#include "WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "FileSystem.h"

namespace {

const uint16_t kFormatPcm = 1;
const uint16_t kFormatFloat = 3;
// WAVE_FORMAT_EXTENSIBLE keeps its real format tag inside the sub-format GUID.
const uint16_t kFormatExtensible = 0xFFFE;
// The sub-format GUID of WAVE_FORMAT_EXTENSIBLE: the plain format tag in
// its first two bytes, then always these fourteen.
const uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The largest RIFF file: its size field is 32 bits.
const uint64_t kMaxRiffBytes = 0xFFFFFFFFu;

// get16 and get24 shift bytes that have been promoted to int, which cannot overflow at these
// widths. get32 casts each byte to uint32_t so that shifting the top byte by 24 stays unsigned.
uint32_t get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t get24(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
// The low word comes first, like every field in the file.
uint64_t get64(const uint8_t* p) { return get32(p) | (static_cast<uint64_t>(get32(p + 4)) << 32); }

// Writes the low byte first; put32 is two put16 calls, low half first, so 18 becomes the bytes 12
// 00 00 00.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The bytes of the header WavWriter writes: RIFF, fmt (18 bytes with
// cbSize), fact for float, data.
uint32_t headerBytes(WavEncoding encoding) {
  const bool isFloat = encoding == WavEncoding::float32 || encoding == WavEncoding::float64;
  // 12 bytes for RIFF, its size and WAVE; 26 for the fmt header and its 18-byte body; 12 for a
  // fact chunk; 8 for the data header. That makes 46 bytes for PCM and 58 for float.
  return 12 + 26 + (isFloat ? 12 : 0) + 8;
}

// Whether frames stereo frames and the header fit in a RIFF file's 32-bit
// sizes.
bool fitsInWav(WavEncoding encoding, uint64_t frames) {
  // The frame test comes first in the &&, so a dataBytes that overflowed for a huge frames is
  // never used. The RIFF size leaves out its own 8-byte tag and size field, hence the -8.
  const uint64_t dataBytes = frames * 2 * wavSampleBytes(encoding);
  return frames <= kMaxRiffBytes && dataBytes + headerBytes(encoding) - 8 <= kMaxRiffBytes;
}

// Sign-extends the low bits of an integer sample.
int32_t signExtend(uint32_t v, int bits) {
  // Flipping the sign bit and then subtracting it sign-extends the value. At 16 bits, 0xFFFF
  // becomes 0x7FFF, and 0x7FFF - 0x8000 wraps to -1; 0x7FFF becomes 0xFFFF, and 0xFFFF - 0x8000
  // gives 32767.
  const uint32_t sign = 1u << (bits - 1);
  return static_cast<int32_t>((v ^ sign) - sign);
}

double decodeSample(const uint8_t* p, WavEncoding encoding) {
  switch (encoding) {
    case WavEncoding::pcm16:
      // Dividing by 2^(bits-1) maps the most negative code to exactly -1 and the largest to just
      // under 1.
      return signExtend(get16(p), 16) / 32768.0;
    case WavEncoding::pcm24:
      return signExtend(get24(p), 24) / 8388608.0;
    case WavEncoding::pcm32:
      return static_cast<int32_t>(get32(p)) / 2147483648.0;
    case WavEncoding::float32: {
      const uint32_t bits = get32(p);
      float value;
      // memcpy takes the assembled bits as a float without breaking aliasing rules; float values
      // are not rescaled.
      std::memcpy(&value, &bits, sizeof(value));
      return value;
    }
    case WavEncoding::float64: {
      const uint64_t bits = get64(p);
      double value;
      std::memcpy(&value, &bits, sizeof(value));
      return value;
    }
  }
  // Reached only for a value outside the enumeration.
  return 0.0;
}

// A PCM sample of the given width, rounded and clipped to full scale.
uint32_t pcmSample(double value, int bits) {
  if (std::isnan(value)) return 0;
  // scale is 2^(bits-1), which is 32768 for 16 bits. For example, 0.5 gives 16384, 1.0 rounds to
  // 32768 and is clipped to 32767, and -1.0 stays -32768.
  const double scale = std::ldexp(1.0, bits - 1);
  double v = std::nearbyint(value * scale);
  if (v < -scale) v = -scale;
  if (v > scale - 1) v = scale - 1;
  // The value goes through int32_t so that a negative one becomes its two's-complement bits; at 24
  // bits, -1 turns into 0xFFFFFFFF, of which encodeSample writes FF FF FF.
  return static_cast<uint32_t>(static_cast<int32_t>(v));
}

void encodeSample(double value, WavEncoding encoding, uint8_t* p) {
  uint64_t bits = 0;
  switch (encoding) {
    case WavEncoding::pcm16:
      bits = pcmSample(value, 16);
      break;
    case WavEncoding::pcm24:
      bits = pcmSample(value, 24);
      break;
    case WavEncoding::pcm32:
      bits = pcmSample(value, 32);
      break;
    case WavEncoding::float32: {
      const float f = static_cast<float>(value);
      uint32_t b;
      std::memcpy(&b, &f, sizeof(b));
      bits = b;
      break;
    }
    case WavEncoding::float64:
      std::memcpy(&bits, &value, sizeof(bits));
      break;
  }
  // Writes as many bytes as the encoding takes, low byte first, so the upper sign-extension bits
  // of a narrow PCM sample are dropped.
  for (int k = 0; k < wavSampleBytes(encoding); ++k) p[k] = static_cast<uint8_t>(bits >> (8 * k));
}

}  // namespace

int wavSampleBytes(WavEncoding encoding) {
  switch (encoding) {
    case WavEncoding::pcm16:
      return 2;
    case WavEncoding::pcm24:
      return 3;
    case WavEncoding::pcm32:
    case WavEncoding::float32:
      return 4;
    case WavEncoding::float64:
      return 8;
  }
  return 0;
}

// ---- WavReader

WavReader::~WavReader() {
  if (file) std::fclose(file);
}

// Failures return through here so that the message names the file.
bool WavReader::fail(const std::string& what) {
  message = path + ": " + what;
  return false;
}

bool WavReader::open(const std::string& filePath) {
  path = filePath;
  // If a later step fails, the file stays open until the destructor closes it.
  file = std::fopen(path.c_str(), "rb");
  if (!file) return fail(std::string("cannot open for reading: ") + std::strerror(errno));
  uint8_t riff[12];
  if (std::fread(riff, 1, sizeof(riff), file) != sizeof(riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return fail("not a WAV file (no RIFF/WAVE header)");
  bool haveFormat = false;
  // Where the next chunk starts, counted from the start of the file.
  uint64_t offset = sizeof(riff);
  for (;;) {
    uint8_t header[8];
    if (std::fread(header, 1, sizeof(header), file) != sizeof(header))
      return fail(haveFormat ? "no data chunk (the file may be truncated)" : "no fmt chunk before the samples");
    const uint32_t size = get32(header + 4);
    offset += sizeof(header);
    if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFormat) return fail("no fmt chunk before the samples");
      // The stream is left at the first sample byte; startData only works out how many frames
      // follow.
      return startData(size, offset);
    }
    // Chunks are padded to an even size. Everything but fmt is skipped.
    std::vector<uint8_t> chunk;
    // An odd-sized chunk is followed by one pad byte, so a size of 17 skips 18 bytes. Working in
    // uint64_t keeps a size of 0xFFFFFFFF plus its pad byte from wrapping.
    const uint64_t padded = static_cast<uint64_t>(size) + (size & 1u);
    offset += padded;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      // The largest format description is 40 bytes; a few hundred leave
      // room for writers' extensions, and more is not a format.
      if (size > 1024) return fail("the fmt chunk is too long (" + std::to_string(size) + " bytes)");
      // The pad byte is read along with the chunk and then dropped by the second resize, so
      // readFormat sees exactly size bytes.
      chunk.resize(padded);
      if (std::fread(chunk.data(), 1, chunk.size(), file) != chunk.size())
        return fail("truncated inside the fmt chunk");
      chunk.resize(size);
      if (!readFormat(chunk)) return false;
      haveFormat = true;
      continue;
    }
    // Other chunks are read and discarded in 4096-byte pieces instead of being skipped with a
    // seek, so a stream that cannot seek still reaches its data.
    char skip[4096];
    for (uint64_t left = padded; left > 0;) {
      const size_t n = left < sizeof(skip) ? static_cast<size_t>(left) : sizeof(skip);
      if (std::fread(skip, 1, n, file) != n) return fail("truncated before the data chunk");
      left -= n;
    }
  }
}

bool WavReader::startData(uint32_t claimed, uint64_t dataStart) {
  // Two channels times the sample width: 4 bytes for pcm16, 16 for float64.
  const uint32_t frameBytes = 2 * wavSampleBytes(sampleEncoding);
  uint64_t fileBytes = 0;
  if (!fileSize(file, fileBytes)) {
    // A pipe: its length shows only when the stream ends. The claim is an
    // upper bound, and may be a streaming writer's mark.
    totalFrames = kWavLengthUnknown;
    claimedBytes = claimed;
    // The division rounds down, so a claim of 0xFFFFFFFF with 4-byte frames allows 1073741823
    // frames; readUpTo stops there.
    claimedFrames = claimed / frameBytes;
    return true;
  }
  // held is what actually follows the data header; a header at the very end of the file gives 0
  // rather than a wrapped difference.
  const uint64_t held = fileBytes > dataStart ? fileBytes - dataStart : 0;
  // For pcm16 with a claim of 0xFFFFFFFF and 1002 bytes held, 250 frames are read and the 2
  // leftover bytes are named in the notice.
  if (held < claimed) {
    // Only the end of the file tells how long the samples are; a last frame
    // the writer did not finish is left out.
    totalFrames = held / frameBytes;
    const uint64_t partial = held % frameBytes;
    notice = path + ": the data chunk claims " + std::to_string(claimed) + " bytes but only " + std::to_string(held) +
             " follow its header (a streaming writer's mark, or a file cut short); reading the " +
             std::to_string(totalFrames) + " whole frames up to the end of the file";
    if (partial) notice += ", without the " + std::to_string(partial) + " bytes of an unfinished last frame";
    return true;
  }
  // Inside the file, a chunk that ends in the middle of a frame disagrees
  // with its own format.
  if (claimed % frameBytes != 0) return fail("the data chunk ends in the middle of a frame");
  totalFrames = claimed / frameBytes;
  return true;
}

bool WavReader::readFormat(const std::vector<uint8_t>& chunk) {
  if (chunk.size() < 16) return fail("the fmt chunk is too short");
  // These are the WAVEFORMATEX offsets: tag at 0, channels at 2, rate at 4, byte rate at 8 (not
  // read), block align at 12, bits at 14, and cbSize at 16.
  uint32_t tag = get16(&chunk[0]);
  const uint32_t channels = get16(&chunk[2]);
  rate = get32(&chunk[4]);
  const uint32_t blockAlign = get16(&chunk[12]);
  const uint32_t bits = get16(&chunk[14]);
  if (tag == kFormatExtensible) {
    // cbSize must cover the 22 extension bytes: valid bits at 18, channel mask at 20, and the
    // 16-byte GUID at 24, for 40 bytes in all.
    if (chunk.size() < 40 || get16(&chunk[16]) < 22) return fail("the WAVE_FORMAT_EXTENSIBLE fmt chunk is too short");
    const uint8_t* guid = &chunk[24];
    if (std::memcmp(guid + 2, kSubFormatTail, sizeof(kSubFormatTail)) != 0)
      return fail("unsupported WAVE_FORMAT_EXTENSIBLE sub-format");
    // From here on an extensible file is judged as PCM or float by the tag in its GUID; bits still
    // comes from offset 14.
    tag = get16(guid);
  }
  // Channels are checked before the encoding, so a mono or multichannel file gets this message
  // first.
  if (channels == 1) return fail("mono audio; render needs a stereo (2-channel) file");
  if (channels != 2) return fail(std::to_string(channels) + " channels; render needs a stereo (2-channel) file");
  if (tag == kFormatPcm && bits == 16)
    sampleEncoding = WavEncoding::pcm16;
  else if (tag == kFormatPcm && bits == 24)
    sampleEncoding = WavEncoding::pcm24;
  else if (tag == kFormatPcm && bits == 32)
    sampleEncoding = WavEncoding::pcm32;
  else if (tag == kFormatFloat && bits == 32)
    sampleEncoding = WavEncoding::float32;
  else if (tag == kFormatFloat && bits == 64)
    sampleEncoding = WavEncoding::float64;
  else if (tag == kFormatPcm || tag == kFormatFloat)
    return fail("unsupported sample size: " + std::to_string(bits) + "-bit " + (tag == kFormatPcm ? "PCM" : "float") +
                " (PCM 16, 24, 32 and float 32, 64 are supported)");
  else
    return fail("unsupported sample format (tag " + std::to_string(tag) + "); only PCM and IEEE float are read");
  // The frame size used for reading comes from the encoding, so the file's block align must agree
  // with it: 4 for 16-bit stereo.
  if (blockAlign != 2 * static_cast<uint32_t>(wavSampleBytes(sampleEncoding)))
    return fail("inconsistent fmt chunk (block alignment " + std::to_string(blockAlign) + ")");
  if (rate == 0) return fail("a sample rate of 0");
  return true;
}

bool WavReader::read(double* left, double* right, size_t count) {
  if (!file) return false;
  // For a pipe, read hands the work to readUpTo and turns a short result into a failure.
  if (totalFrames == kWavLengthUnknown) {
    size_t got = 0;
    if (!readUpTo(left, right, count, got)) return false;
    // fail answers false, so a short read gives false with a message.
    return got == count || fail("read past the end of the samples");
  }
  // Written as a subtraction so it cannot overflow; framesRead only grows by counts this check
  // allowed, so it never passes totalFrames.
  if (count > totalFrames - framesRead) return fail("read past the end of the samples");
  const size_t sampleBytes = wavSampleBytes(sampleEncoding);
  bytes.resize(count * 2 * sampleBytes);
  // fread counts whole frames here, so a partly read last frame counts as missing.
  if (std::fread(bytes.data(), 2 * sampleBytes, count, file) != count)
    return fail("truncated: the data chunk declares " + std::to_string(totalFrames) +
                " frames, but the file ends before them");
  const uint8_t* p = bytes.data();
  for (size_t i = 0; i < count; ++i, p += 2 * sampleBytes) {
    left[i] = decodeSample(p, sampleEncoding);
    right[i] = decodeSample(p + sampleBytes, sampleEncoding);
  }
  framesRead += count;
  return true;
}

bool WavReader::readUpTo(double* left, double* right, size_t count, size_t& got) {
  got = 0;
  if (!file) return false;
  if (totalFrames != kWavLengthUnknown) {
    // With a known length, this is read capped at what remains; past the last frame, got is 0 and
    // the call still answers true.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, totalFrames - framesRead));
    if (n > 0 && !read(left, right, n)) return false;
    got = n;
    return true;
  }
  // Once the stream has ended, every call answers true with got 0.
  if (streamEnded) return true;
  const size_t sampleBytes = wavSampleBytes(sampleEncoding);
  const size_t frameBytes = 2 * sampleBytes;
  // The claim bounds the read even if the stream holds more bytes.
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, claimedFrames - framesRead));
  bytes.resize(wanted * frameBytes);
  // fread returns fewer bytes than asked for only at the end of the stream or on an error; ferror
  // tells the two apart.
  const size_t arrived = wanted > 0 ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
  if (arrived < bytes.size() && std::ferror(file)) return fail(std::string("cannot read: ") + std::strerror(errno));
  // A trailing partial frame counts in arrived but not in got, and its bytes are dropped.
  got = arrived / frameBytes;
  const uint8_t* p = bytes.data();
  for (size_t i = 0; i < got; ++i, p += frameBytes) {
    left[i] = decodeSample(p, sampleEncoding);
    right[i] = decodeSample(p + sampleBytes, sampleEncoding);
  }
  framesRead += got;
  const bool cutShort = arrived < bytes.size();
  // The samples continue while the block was filled and the claim has not been reached.
  if (!cutShort && framesRead < claimedFrames) return true;
  streamEnded = true;
  // The end: where the stream stopped, or the claim's last whole frame.
  const uint64_t readBytes = framesRead * frameBytes + arrived % frameBytes;
  if (cutShort) {
    notice = path + ": the data chunk claims " + std::to_string(claimedBytes) + " bytes but the stream ended after " +
             std::to_string(readBytes) + " (a streaming writer's mark, or a stream cut short); read the " +
             std::to_string(framesRead) + " whole frames up to its end";
    if (arrived % frameBytes)
      notice += ", without the " + std::to_string(arrived % frameBytes) + " bytes of an unfinished last frame";
  } else if (claimedBytes % frameBytes) {
    notice = path + ": the data chunk claims " + std::to_string(claimedBytes) +
             " bytes, which ends in the middle of a frame; read its " + std::to_string(framesRead) + " whole frames";
  }
  return true;
}

// ---- WavWriter

WavWriter::~WavWriter() {
  if (file) std::fclose(file);
}

bool WavWriter::fail(const std::string& what) {
  message = path + ": " + what;
  return false;
}

std::vector<uint8_t> WavWriter::header(uint64_t frames) const {
  const bool isFloat = sampleEncoding == WavEncoding::float32 || sampleEncoding == WavEncoding::float64;
  const uint32_t sampleBytes = wavSampleBytes(sampleEncoding);
  const uint64_t dataBytes = frames * 2 * sampleBytes;
  std::vector<uint8_t> out;
  out.reserve(headerBytes(sampleEncoding));
  putTag(out, "RIFF");
  // The RIFF size counts everything after its own 8 bytes: for 1000 pcm16 frames, 4000 + 46 - 8 =
  // 4038.
  put32(out, static_cast<uint32_t>(dataBytes + headerBytes(sampleEncoding) - 8));
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  // The fmt body is 18 bytes: the 16 classic fields followed by a cbSize of 0.
  put32(out, 18);
  put16(out, isFloat ? kFormatFloat : kFormatPcm);
  put16(out, 2);
  put32(out, rate);
  // Byte rate and block align: at 44100 Hz in pcm24, these are 44100 * 6 = 264600 and 6.
  put32(out, rate * 2 * sampleBytes);
  put16(out, 2 * sampleBytes);
  put16(out, 8 * sampleBytes);
  put16(out, 0);
  if (isFloat) {
    // Only float data gets a fact chunk, holding the frame count.
    putTag(out, "fact");
    put32(out, 4);
    // fitsInWav has already limited frames to 32 bits, so the cast keeps the count exact.
    put32(out, static_cast<uint32_t>(frames));
  }
  putTag(out, "data");
  put32(out, static_cast<uint32_t>(dataBytes));
  return out;
}

bool WavWriter::open(const std::string& filePath, WavEncoding encoding, uint32_t sampleRate, uint64_t frames) {
  path = filePath;
  sampleEncoding = encoding;
  rate = sampleRate;
  totalFrames = frames;
  // The length is checked before fopen, so a request that is too long creates no file.
  if (frames != kWavLengthUnknown && !fitsInWav(encoding, frames))
    return fail("too long for a WAV file (4 GiB at most)");
  file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(std::string("cannot create the file: ") + std::strerror(errno));
  // A length still unknown is filled in by close().
  const std::vector<uint8_t> bytes = header(frames == kWavLengthUnknown ? 0 : frames);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return fail("cannot write");
  return true;
}

template <typename T>
bool WavWriter::writeFrames(const T* left, const T* right, size_t count) {
  if (!file) return false;
  if (totalFrames == kWavLengthUnknown) {
    // An open-ended writer checks the running total on every block, so the header that close
    // writes will still fit.
    if (!fitsInWav(sampleEncoding, framesWritten + count)) return fail("too long for a WAV file (4 GiB at most)");
  } else if (count > totalFrames - framesWritten) {
    return fail("more frames than the header declares");
  }
  const size_t sampleBytes = wavSampleBytes(sampleEncoding);
  bytes.resize(count * 2 * sampleBytes);
  uint8_t* p = bytes.data();
  for (size_t i = 0; i < count; ++i, p += 2 * sampleBytes) {
    // T is float or double; encodeSample takes a double, so a float is widened to double first.
    encodeSample(left[i], sampleEncoding, p);
    encodeSample(right[i], sampleEncoding, p + sampleBytes);
  }
  // framesWritten grows only after a complete write, so a failed block is not counted.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return fail("cannot write (disk full?)");
  framesWritten += count;
  return true;
}

bool WavWriter::write(const double* left, const double* right, size_t count) { return writeFrames(left, right, count); }

bool WavWriter::write(const float* left, const float* right, size_t count) { return writeFrames(left, right, count); }

bool WavWriter::close() {
  if (!file) return false;
  // Buffered frames are flushed first, so a write error shows up before the header is touched.
  bool written = std::fflush(file) == 0 && !std::ferror(file);
  if (written && totalFrames == kWavLengthUnknown) {
    const std::vector<uint8_t> bytes = header(framesWritten);
    // This needs a file that can seek; if fseek fails, close reports a write failure.
    written = std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
              std::fflush(file) == 0;
  }
  const bool closed = std::fclose(file) == 0;
  // Cleared so that the destructor does not close the file again, and later writes or closes
  // answer false.
  file = nullptr;
  if (!written || !closed) return fail("cannot write (disk full?)");
  // The count is checked after closing, so the file is closed even when too few frames arrived.
  if (totalFrames != kWavLengthUnknown && framesWritten != totalFrames)
    return fail("fewer frames written than the header declares");
  return true;
}
