// A libFuzzer target for everything a host can do to the effect's record:
// each input is a script of dispatcher requests with arbitrary opcodes,
// indices, values and opt, parameter sets and reads, and process calls of
// arbitrary block sizes and contents, run against one new effect that is
// closed at the end. Built and run under AddressSanitizer and
// UndefinedBehaviorSanitizer; a crash, a sanitizer report, a leak or a broken
// invariant below fails it.
//
// Pointers are what hosts pass: buffers of the sizes hosts give for each
// request (texts, rectangles, property records, chunks, speaker
// arrangements), heap-allocated to exactly that size so that any overrun is
// caught, or null.
//
// Invariants checked besides the sanitizers': processing never writes beyond
// the block or into the inputs of a separate-buffer call, and finite input
// of ordinary size gives finite output.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "AEffectX.h"
#include "PluginEntry.h"

namespace {

// The longest block a script asks for: enough to cross every loop boundary
// of the processing code.
const int kMaxFrames = 4200;

// Sizes hosts give for the records some requests point to.
const size_t kTextBytes = 256;                 // scratch text a host passes for anything
const size_t kProgramNameBytes = 25;           // program names: 24 characters and the terminator
const size_t kParameterTextBytes = 32;         // parameter names, labels, displays (hosts give 8 + spare)
const size_t kIdentityTextBytes = 64;          // effect, vendor and product names
const size_t kPinPropertiesBytes = 128;        // VstPinProperties
const size_t kParameterPropertiesBytes = 152;  // VstParameterProperties
const size_t kPatchChunkInfoBytes = 48;        // VstPatchChunkInfo
const size_t kEventsBytes = 2 * sizeof(VstIntPtr) + 2 * sizeof(void*);  // VstEvents with room for two events

VstIntPtr VSTCALLBACK hostCallback(AEffect* /*effect*/, VstInt32 opcode, VstInt32 /*index*/, VstIntPtr /*value*/,
                                   void* /*ptr*/, float /*opt*/) {
  return opcode == 1 /* audioMasterVersion */ ? 2400 : 0;
}

float floatFromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof(f));
  return f;
}

// A buffer owned for the length of one request.
struct Buffer {
  std::vector<uint8_t> bytes;
  void* data() { return bytes.empty() ? nullptr : bytes.data(); }
};

// Fills a buffer of the given size with zeros, or with script bytes as
// text with its terminator.
Buffer zeroed(size_t size) { return Buffer{std::vector<uint8_t>(size, 0)}; }

Buffer text(FuzzedDataProvider& in) {
  const std::string s = in.ConsumeRandomLengthString(kTextBytes - 1);
  Buffer b{std::vector<uint8_t>(s.begin(), s.end())};
  b.bytes.push_back(0);
  return b;
}

// One dispatcher request with what a host passes along with its opcode.
void dispatch(AEffect* e, FuzzedDataProvider& in) {
  VstInt32 opcode = in.ConsumeBool() ? in.ConsumeIntegralInRange<VstInt32>(0, 80) : in.ConsumeIntegral<VstInt32>();
  if (opcode == effClose) opcode = effOpen;  // the script closes at its end
  const VstInt32 index =
      in.ConsumeBool() ? in.ConsumeIntegralInRange<VstInt32>(-2, 20) : in.ConsumeIntegral<VstInt32>();
  VstIntPtr value = static_cast<VstIntPtr>(in.ConsumeIntegral<int64_t>());
  const float opt = floatFromBits(in.ConsumeIntegral<uint32_t>());
  const bool passNull = in.ConsumeIntegralInRange<int>(0, 7) == 0;

  Buffer buffer, second;
  switch (opcode) {
    case effSetProgramName:
    case effString2Parameter:
    case effCanDo:
      buffer = text(in);
      break;
    case effGetProgramName:
    case effGetProgramNameIndexed:
      buffer = zeroed(kProgramNameBytes);
      break;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
      buffer = zeroed(kParameterTextBytes);
      break;
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
    case effGetErrorText:
    case effShellGetNextPlugin:
      buffer = zeroed(kIdentityTextBytes);
      break;
    case effEditGetRect:
    case effGetChunk:
      buffer = zeroed(sizeof(void*));  // the effect stores a pointer there
      break;
    case effSetChunk: {
      const std::vector<uint8_t> chunk = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 512));
      buffer = Buffer{chunk};
      value = static_cast<VstIntPtr>(chunk.size());
      break;
    }
    case effProcessEvents:
      buffer = zeroed(kEventsBytes);
      break;
    case effGetInputProperties:
    case effGetOutputProperties:
      buffer = zeroed(kPinPropertiesBytes);
      break;
    case effGetParameterProperties:
      buffer = zeroed(kParameterPropertiesBytes);
      break;
    case effBeginLoadBank:
    case effBeginLoadProgram:
      buffer = zeroed(kPatchChunkInfoBytes);
      break;
    case effSetSpeakerArrangement: {
      // Input arrangement in value, output arrangement in ptr: consistent
      // records of up to eight speakers.
      buffer = zeroed(sizeof(VstSpeakerArrangement));
      second = zeroed(sizeof(VstSpeakerArrangement));
      for (Buffer* b : {&buffer, &second}) {
        auto* arrangement = reinterpret_cast<VstSpeakerArrangement*>(b->data());
        arrangement->type = in.ConsumeIntegral<VstInt32>();
        arrangement->numChannels = in.ConsumeIntegralInRange<VstInt32>(0, 8);
      }
      value = passNull ? 0 : reinterpret_cast<VstIntPtr>(second.data());
      break;
    }
    case effGetSpeakerArrangement:
      buffer = zeroed(sizeof(void*));
      second = zeroed(sizeof(void*));
      value = passNull ? 0 : reinterpret_cast<VstIntPtr>(second.data());
      break;
    case effEditOpen:
      break;  // a window: none on this platform
    default:
      buffer = zeroed(kTextBytes);
      break;
  }
  e->dispatcher(e, opcode, index, value, passNull ? nullptr : buffer.data(), opt);
}

// Samples from the script's bytes, whatever they hold (NaN, infinities and
// denormals included), or ordinary ones.
template <typename T>
void fill(std::vector<T>& samples, FuzzedDataProvider& in) {
  const bool ordinary = in.ConsumeBool();
  for (T& s : samples) {
    if (in.remaining_bytes() == 0) break;
    if (ordinary) {
      s = static_cast<T>(in.ConsumeIntegral<int16_t>() / 32768.0);
    } else {
      typedef typename std::conditional<sizeof(T) == 4, uint32_t, uint64_t>::type Bits;
      const Bits bits = in.ConsumeIntegral<Bits>();
      std::memcpy(&s, &bits, sizeof(s));
    }
  }
}

void callProcess(AEffect* e, float** ins, float** outs, VstInt32 n, bool accumulating) {
  if (accumulating)
    e->process(e, ins, outs, n);
  else
    e->processReplacing(e, ins, outs, n);
}

void callProcess(AEffect* e, double** ins, double** outs, VstInt32 n, bool /*accumulating*/) {
  e->processDoubleReplacing(e, ins, outs, n);
}

// One process call: a block of any size (negative and zero included), in
// place, crossed, into separate buffers or with null pointers.
template <typename T>
void process(AEffect* e, FuzzedDataProvider& in, bool accumulating) {
  VstInt32 frames = in.ConsumeIntegralInRange<VstInt32>(-3, kMaxFrames);
  if (frames < 0 && in.ConsumeBool()) frames = in.ConsumeIntegral<VstInt32>() | INT32_MIN;
  const size_t n = frames > 0 ? static_cast<size_t>(frames) : 0;
  const int layout = in.ConsumeIntegralInRange<int>(0, 4);
  // Exactly n samples per channel: anything written past them is an
  // overflow the sanitizer reports.
  std::vector<T> in0(n), in1(n), out0(n, T(-3)), out1(n, T(-3));
  fill(in0, in);
  fill(in1, in);
  const std::vector<T> original0 = in0, original1 = in1;
  T* ins[2] = {in0.data(), in1.data()};
  T* separate[2] = {out0.data(), out1.data()};
  T* crossed[2] = {in1.data(), in0.data()};
  T* half[2] = {out0.data(), nullptr};
  T** outs = layout == 0 ? separate : layout == 1 ? ins : layout == 2 ? crossed : layout == 3 ? half : nullptr;
  callProcess(e, ins, outs, frames, accumulating);

  // Compared bit for bit: the inputs may hold NaNs.
  const size_t bytes = n * sizeof(T);
  if (layout == 0 && n > 0 &&
      (std::memcmp(in0.data(), original0.data(), bytes) != 0 || std::memcmp(in1.data(), original1.data(), bytes) != 0))
    std::abort();  // wrote into an input
  const bool wrote = outs == separate && frames > 0 && !accumulating;
  if (frames <= 0 || !wrote) {
    for (T s : out0)
      if (s != T(-3)) std::abort();  // wrote where nothing should be written
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const bool ordinary = std::isfinite(original0[i]) && std::isfinite(original1[i]) &&
                          std::fabs(original0[i]) < T(1e6) && std::fabs(original1[i]) < T(1e6);
    if (ordinary && !(std::isfinite(out0[i]) && std::isfinite(out1[i]))) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  AEffect* e = VSTPluginMain(hostCallback);
  if (!e) std::abort();
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange<int>(0, 6)) {
      case 0:
      case 1:
        dispatch(e, in);
        break;
      case 2: {
        const VstInt32 index =
            in.ConsumeBool() ? in.ConsumeIntegralInRange<VstInt32>(-1, 6) : in.ConsumeIntegral<VstInt32>();
        e->setParameter(e, index, floatFromBits(in.ConsumeIntegral<uint32_t>()));
        break;
      }
      case 3:
        e->getParameter(e, in.ConsumeIntegral<VstInt32>());
        break;
      case 4:
        process<float>(e, in, false);
        break;
      case 5:
        process<double>(e, in, false);
        break;
      case 6:
        process<float>(e, in, true);
        break;
    }
  }
  e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
  return 0;
}
