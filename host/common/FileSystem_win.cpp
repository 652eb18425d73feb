#include <sys/stat.h>
#include <windows.h>

#include "FileSystem.h"

namespace {

// The volume and file index that identify a file, whatever path reaches it.
bool fileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  // Opened for no access at all: works even while another program has the
  // file open. Backup semantics let directories open too.
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const BOOL ok = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  return ok != 0;
}

}  // namespace

bool sameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION a, b;
  if (!fileIdentity(first, a) || !fileIdentity(second, b)) return false;
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& error) {
  // The C library's rename() refuses to replace an existing file on Windows;
  // MoveFileEx does, and copies across volumes if it has to.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
    return true;
  error = "cannot move " + from + " to " + to + " (error " + std::to_string(GetLastError()) + ")";
  return false;
}

bool fileSize(std::FILE* file, uint64_t& bytes) {
  // The 64-bit form: a WAV file may be up to 4 GiB.
  struct _stati64 info;
  if (_fstati64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return false;
  bytes = static_cast<uint64_t>(info.st_size);
  return true;
}
