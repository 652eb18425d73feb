#include "PipeSource.h"

#include <fcntl.h>
#include <unistd.h>

PipeSource::PipeSource(const std::vector<uint8_t>& bytes) {
  int ends[2];
  if (pipe(ends) != 0) return;
  readEnd = ends[0];
  // Bytes beyond the buffer fail here rather than wait for a reader forever.
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = write(ends[1], bytes.data() + sent, bytes.size() - sent);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  close(ends[1]);
  // Opening the path opens a second descriptor of the same pipe.
  if (sent == bytes.size()) where = "/dev/fd/" + std::to_string(readEnd);
}

PipeSource::~PipeSource() {
  if (readEnd >= 0) close(readEnd);
}
