/*
 * Backs FileSystem.h with POSIX calls: files are compared by device and inode, moved with rename,
 * and sized with fstat.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FileSystem.h"

bool sameFile(const std::string& first, const std::string& second) {
  struct stat a, b;
  // stat follows symbolic links, so a link and its target count as the same file.
  if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& error) {
  // rename() replaces an existing file atomically on POSIX systems.
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
  return false;
}

bool fileSize(std::FILE* file, uint64_t& bytes) {
  struct stat info;
  // Only a regular file has a size known in advance.
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  bytes = static_cast<uint64_t>(info.st_size);
  return true;
}
