// Calls into a module with the stack pointer only 4-byte aligned, as code
// from other compilers may leave it on 32-bit x86: there the platform only
// promises 4 bytes, while code built by GCC assumes 16 unless it realigns.
// A module that keeps SSE values on its stack without realigning crashes or
// computes garbage under such a host.
//
// Only 32-bit x86 Windows has the thunk; elsewhere misalignedCallsAvailable()
// answers false and the callers call directly.
#pragma once

#include <cstdint>

#include "AEffect.h"

bool misalignedCallsAvailable();

// Calls the cdecl function fn with count 32-bit argument words, with the
// stack pointer at the call equal to offset (4, 8 or 12) modulo 16. The
// integer and float versions differ only in which register the result is
// read from.
VstIntPtr misalignedCall(const void* fn, const uint32_t* words, int count, int offset);
float misalignedCallFloat(const void* fn, const uint32_t* words, int count, int offset);

// What a function called through the thunk with this offset sees: the stack
// pointer at its call, modulo 16. Shows that the thunk misaligns for real.
int misalignedStackProbe(int offset);
