/*
 * Reads the current process's private commit and working set through GetProcessMemoryInfo; if the
 * call fails, both figures stay 0.
 */
#include <windows.h>

#include <psapi.h>

#include "ProcessMemory.h"

ProcessMemory readProcessMemory() {
  PROCESS_MEMORY_COUNTERS counters;
  counters.cb = sizeof(counters);
  ProcessMemory memory;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
    memory.committed = static_cast<double>(counters.PagefileUsage);
    memory.workingSet = static_cast<double>(counters.WorkingSetSize);
  }
  return memory;
}

const char* committedMemoryName() { return "private commit"; }
