// The process's memory figures, for checks that memory does not grow with
// the number of cycles. On Windows: the private commit (PagefileUsage) and
// the working set (GetProcessMemoryInfo; PrivateUsage answers 0 under Wine).
// On Linux: the C library's heap in use (mallinfo2) and the resident set.
#pragma once

struct ProcessMemory {
  double committed = 0.0;   // bytes: PagefileUsage, or the heap in use
  double workingSet = 0.0;  // bytes: WorkingSetSize, or the resident set
};

ProcessMemory readProcessMemory();

// The name of the first figure in reports.
const char* committedMemoryName();
