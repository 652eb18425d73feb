// plughost compare: the largest difference between two stereo WAV files of
// the same length, sample by sample, in linear terms and in dB below full
// scale. It shows how close a round trip through a plug-in comes back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "WavFile.h"

namespace {

// How far apart two samples are; a NaN against a number is infinitely far.
double difference(double x, double y) {
  if (x == y || (std::isnan(x) && std::isnan(y))) return 0.0;
  const double d = std::fabs(x - y);
  return std::isnan(d) ? HUGE_VAL : d;
}

}  // namespace

int compareCommand(const Arguments& args) {
  if (args.size() != 2) {
    std::fputs("usage: plughost compare <a.wav> <b.wav>\n", stderr);
    return 2;
  }
  WavReader a, b;
  if (!a.open(args[0]) || !b.open(args[1])) {
    std::fprintf(stderr, "plughost compare: %s\n", (a.error().empty() ? b.error() : a.error()).c_str());
    return 1;
  }
  for (const WavReader* reader : {&a, &b}) {
    if (!reader->warning().empty()) std::fprintf(stderr, "plughost compare: warning: %s\n", reader->warning().c_str());
  }
  if (a.frames() != b.frames()) {
    std::fprintf(stderr, "plughost compare: the files differ in length (%llu and %llu frames)\n",
                 static_cast<unsigned long long>(a.frames()), static_cast<unsigned long long>(b.frames()));
    return 1;
  }
  const size_t block = 4096;
  std::vector<double> al(block), ar(block), bl(block), br(block);
  double largest = 0.0;
  unsigned long long where = 0;
  for (uint64_t done = 0; done < a.frames();) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(block, a.frames() - done));
    if (!a.read(al.data(), ar.data(), n) || !b.read(bl.data(), br.data(), n)) {
      std::fprintf(stderr, "plughost compare: %s\n", (a.error().empty() ? b.error() : a.error()).c_str());
      return 1;
    }
    for (size_t i = 0; i < n; ++i) {
      const double d = std::max(difference(al[i], bl[i]), difference(ar[i], br[i]));
      if (d > largest) {
        largest = d;
        where = done + i;
      }
    }
    done += n;
  }
  if (largest == 0.0)
    std::printf("largest difference: 0 (identical samples)\n");
  else
    std::printf("largest difference: %.3g (%.1f dBFS) at frame %llu\n", largest, 20.0 * std::log10(largest), where);
  return 0;
}
