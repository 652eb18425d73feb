// The subnormal case of plughost bench: the same blocks with normal and with
// subnormal input, timed alternately in one run, with the host's
// floating-point mode left at its default (no flush-to-zero), as a host that
// does not set it runs its audio thread. A tail fading into the effect gives
// it such input; the ratio shows what that costs.
#pragma once

#include <vector>

#include "AEffect.h"

struct SubnormalFigure {
  const char* precision;
  double normalNs, subnormalNs;  // per frame
  double ratio() const { return subnormalNs / normalNs; }
};

// Measures each precision the effect processes (best of reps runs). The
// caller's MXCSR is kept.
std::vector<SubnormalFigure> measureSubnormals(AEffect* effect, int reps);
void printSubnormals(const std::vector<SubnormalFigure>& figures);
