// Leaks one block on purpose. The sanitizer tree runs it to show that
// LeakSanitizer really watches the suite: a run where leak detection is
// off, or cannot work (under ptrace, for example), fails this check
// instead of letting every leak pass unnoticed.
#include <cstdio>
#include <cstdlib>

int main() {
  // Kept in a volatile global, then forgotten, so that the compiler cannot
  // drop the allocation and the block is unreachable at exit.
  static void* volatile block = nullptr;
  block = std::malloc(48);
  std::printf("allocated %p\n", block);
  block = nullptr;
  return 0;
}
