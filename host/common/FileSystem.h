// The few file-system operations plughost needs beyond the C library's
// files, with a POSIX and a Windows half (FileSystem_posix.cpp,
// FileSystem_win.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Whether the two paths name the same existing file, however they are
// spelled (relative or absolute, through links). False if either does not
// exist.
bool sameFile(const std::string& first, const std::string& second);

// Moves the file from onto to, replacing to if it exists, in one step where
// the system allows. False, with a message for the user in error, on failure.
bool replaceFile(const std::string& from, const std::string& to, std::string& error);

// The size in bytes of a file open for reading. False for what has no size
// known in advance (a pipe, a terminal, a device): read it to its end.
bool fileSize(std::FILE* file, uint64_t& bytes);
