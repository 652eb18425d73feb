#include "StackThunk.h"

#if defined(_WIN32) && defined(__i386__)

// tarvelMisalignedCall(fn, words, count, offset): copies the words to a
// stack area whose start is offset modulo 16, calls fn, and restores the
// stack. It leaves eax, edx and st(0) alone, so one body serves integer and
// float results; the second label gives it the float prototype.
asm(R"(
    .text
    .globl _tarvelMisalignedCall
    .globl _tarvelMisalignedCallFloat
_tarvelMisalignedCall:
_tarvelMisalignedCallFloat:
    pushl %ebp
    movl  %esp, %ebp
    pushl %esi
    pushl %edi
    movl  12(%ebp), %esi
    movl  16(%ebp), %ecx
    leal  0(,%ecx,4), %edx
    movl  %esp, %edi
    subl  %edx, %edi
    andl  $-16, %edi
    subl  $16, %edi
    addl  20(%ebp), %edi
    movl  %edi, %esp
    cld
    rep movsl
    movl  8(%ebp), %eax
    call  *%eax
    leal  -8(%ebp), %esp
    popl  %edi
    popl  %esi
    popl  %ebp
    ret

    .globl _tarvelStackProbe
_tarvelStackProbe:
    leal  4(%esp), %eax
    andl  $15, %eax
    ret
)");

extern "C" VstIntPtr tarvelMisalignedCall(const void* fn, const uint32_t* words, int count, int offset);
extern "C" float tarvelMisalignedCallFloat(const void* fn, const uint32_t* words, int count, int offset);
extern "C" int tarvelStackProbe();

bool misalignedCallsAvailable() { return true; }

VstIntPtr misalignedCall(const void* fn, const uint32_t* words, int count, int offset) {
  return tarvelMisalignedCall(fn, words, count, offset);
}

float misalignedCallFloat(const void* fn, const uint32_t* words, int count, int offset) {
  return tarvelMisalignedCallFloat(fn, words, count, offset);
}

int misalignedStackProbe(int offset) {
  return static_cast<int>(tarvelMisalignedCall(reinterpret_cast<const void*>(&tarvelStackProbe), nullptr, 0, offset));
}

#else

bool misalignedCallsAvailable() { return false; }
VstIntPtr misalignedCall(const void*, const uint32_t*, int, int) { return 0; }
float misalignedCallFloat(const void*, const uint32_t*, int, int) { return 0.0f; }
int misalignedStackProbe(int) { return 0; }

#endif
