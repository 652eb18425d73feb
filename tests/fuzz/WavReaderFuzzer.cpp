// A libFuzzer target for the WAV reader that plughost render reads its input
// with: each input is a file's bytes, read twice as render reads them, once
// from a regular file (whose size is known) and once through a pipe (whose
// size is not).
//
// Invariants: open either answers true with no error, or false with one
// message that names the file. From a regular file, an opened reader
// declares no more frames than the file holds, and every one of them reads,
// block by block as render reads them; one frame more is refused with a
// message. Through a pipe the length is unknown until the stream ends:
// reading up to its end never fails and never gives more frames than
// arrived. PCM samples are inside full scale.
//
// The sanitizers catch reads past the reader's buffers; -malloc_limit_mb
// and -rss_limit_mb (fuzz.sh) catch allocations that the file does not
// justify, and -timeout a reader that hangs.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WavFile.h"

namespace {

// plughost render's default block.
const size_t kBlockFrames = 512;

std::string filePath;

[[noreturn]] void broken(const char* what, const std::string& detail = std::string()) {
  std::fprintf(stderr, "WAV reader fuzzer: %s %s\n", what, detail.c_str());
  std::abort();
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void removeFile() { unlink(filePath.c_str()); }

// A failed open or read leaves one message that names the file.
void expectMessage(const WavReader& reader, const std::string& path) {
  if (reader.error().compare(0, path.size() + 2, path + ": ") != 0 || reader.error().size() <= path.size() + 2)
    broken("a failure without a message naming the file:", reader.error());
}

bool isPcm(WavEncoding encoding) {
  return encoding == WavEncoding::pcm16 || encoding == WavEncoding::pcm24 || encoding == WavEncoding::pcm32;
}

// Reads every declared frame block by block; answers how many were read
// before a read failed (all of them if none did).
uint64_t readAll(WavReader& reader, const std::string& path) {
  std::vector<double> left(kBlockFrames), right(kBlockFrames);
  const bool pcm = isPcm(reader.encoding());
  uint64_t done = 0;
  while (done < reader.frames()) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlockFrames, reader.frames() - done));
    if (!reader.read(left.data(), right.data(), n)) {
      expectMessage(reader, path);
      return done;
    }
    for (size_t i = 0; i < n && pcm; ++i)
      if (!(left[i] >= -1.0 && left[i] < 1.0 && right[i] >= -1.0 && right[i] < 1.0))
        broken("a PCM sample beyond full scale");
    done += n;
  }
  return done;
}

void readRegularFile(const uint8_t* data, size_t size) {
  const int fd = open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || !writeAll(fd, data, size) || close(fd) != 0) broken("cannot write", filePath);
  WavReader reader;
  if (!reader.open(filePath)) {
    expectMessage(reader, filePath);
    return;
  }
  if (!reader.error().empty()) broken("an opened file with an error:", reader.error());
  if (reader.sampleRate() == 0) broken("an opened file with a sample rate of 0");
  const uint64_t frameBytes = 2 * static_cast<uint64_t>(wavSampleBytes(reader.encoding()));
  if (reader.frames() > size / frameBytes) broken("more frames declared than the file holds");
  if (readAll(reader, filePath) != reader.frames())
    broken("a declared frame of a regular file did not read:", reader.error());
  double left, right;
  if (reader.read(&left, &right, 1)) broken("a frame read past the end of the samples");
  expectMessage(reader, filePath);
}

// The same bytes through a pipe, as from a streaming writer's output.
void readPipe(const uint8_t* data, size_t size) {
  int ends[2];
  if (pipe(ends) != 0) broken("no pipe");
  // Inputs are far smaller than a pipe's buffer: all of it fits before the
  // reader starts.
  if (!writeAll(ends[1], data, size)) broken("cannot write the pipe");
  close(ends[1]);
  const std::string path = "/dev/fd/" + std::to_string(ends[0]);
  {
    WavReader reader;
    if (reader.open(path)) {
      if (reader.frames() != kWavLengthUnknown) broken("a pipe's length known before its end");
      const uint64_t frameBytes = 2 * static_cast<uint64_t>(wavSampleBytes(reader.encoding()));
      std::vector<double> left(kBlockFrames), right(kBlockFrames);
      uint64_t read = 0;
      for (size_t got = 1; got > 0; read += got)
        if (!reader.readUpTo(left.data(), right.data(), kBlockFrames, got))
          broken("a pipe's read failed:", reader.error());
      if (read > size / frameBytes) broken("more frames read than the pipe carried");
    } else {
      expectMessage(reader, path);
    }
  }
  close(ends[0]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const char* folder = std::getenv("TMPDIR");
  filePath =
      std::string(folder && *folder ? folder : "/tmp") + "/wav_reader_fuzzer." + std::to_string(getpid()) + ".wav";
  std::atexit(removeFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A pipe holds 64 KiB before its writer would wait for the reader.
  if (size > 60000) return -1;
  readRegularFile(data, size);
  readPipe(data, size);
  return 0;
}
