// Bytes behind a path that the C library opens like a file, but whose
// length it cannot know in advance: a pipe, as when a program's output is
// piped into plughost (sox ... -t wav - | plughost render ... /dev/stdin).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PipeSource {
 public:
  // Writes all of bytes into a new pipe and closes its writing end, so that
  // a reader meets the end of the stream after them. bytes must fit in the
  // pipe's buffer (64 KiB on Linux), which nobody drains while they go in.
  explicit PipeSource(const std::vector<uint8_t>& bytes);
  ~PipeSource();
  PipeSource(const PipeSource&) = delete;
  PipeSource& operator=(const PipeSource&) = delete;

  // Empty if the pipe could not be made or filled.
  const std::string& path() const { return where; }

 private:
  int readEnd = -1;
  std::string where;
};
