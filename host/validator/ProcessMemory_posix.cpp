/*
 * Reads the process's memory figures on Linux: heap in use from mallinfo2, as bytes in allocated
 * chunks plus mmapped blocks, and the resident set from /proc/self/statm converted to bytes.
 */
#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "ProcessMemory.h"

ProcessMemory readProcessMemory() {
  ProcessMemory memory;
  const struct mallinfo2 info = mallinfo2();
  memory.committed = static_cast<double>(info.uordblks + info.hblkhd);
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    // The statm fields are in pages and the second one is resident. If the file cannot be opened
    // or read, resident stays 0 and so does workingSet.
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  memory.workingSet = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
  return memory;
}

const char* committedMemoryName() { return "heap in use"; }
