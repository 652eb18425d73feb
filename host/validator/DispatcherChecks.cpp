// The dispatcher: what the effect says of itself, the texts it writes into
// the host's buffers, every opcode from 0 to 127 and beyond with the
// arguments a careful host sends, and then with the careless ones (null
// where a text is written, indices, values and programs out of range, NaN
// and infinite floats) that a musician's host sends sooner or later.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "AudioBlock.h"
#include "TarvelReference.h"
#include "ValidationGroups.h"

namespace {

// The extremes of VstInt32, used below as program indices, parameter indices, opcodes and values
// that no careful host sends.
const VstInt32 kIntMin = std::numeric_limits<VstInt32>::min();
const VstInt32 kIntMax = std::numeric_limits<VstInt32>::max();

// Capabilities hosts ask about.
const char* const kCanDoTexts[] = {"sendVstEvents",       "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent",
                                   "receiveVstTimeInfo",  "offline",          "midiProgramNames", "bypass",
                                   "plugAsChannelInsert", "plugAsSend",       "mixDryWet",        "noRealTime",
                                   "multipass",           "metapass",         "1in1out",          "2in2out"};

// Reads the effect's record and its answers from a fresh instance, fails on counts, flags or
// processing entries that contradict each other, and, only when the module is recognised as
// Tarvel, compares every answer with the documented one.
void identityCheck(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "dispatcher.identity");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  const VstIntPtr vstVersion = host.dispatch(effGetVstVersion);
  const VstIntPtr category = host.dispatch(effGetPlugCategory);
  const VstIntPtr tail = host.dispatch(effGetTailSize);
  const AEffect* e = host.effect();
  if (e->numInputs < 0 || e->numOutputs < 0 || e->numParams < 0 || e->numPrograms < 0)
    check.fail("negative counts: %d inputs, %d outputs, %d parameters, %d programs", e->numInputs, e->numOutputs,
               e->numParams, e->numPrograms);
  // Replacing processing is required of every module, not only of Tarvel, since the validator's
  // blocks use it.
  if (!(e->flags & effFlagsCanReplacing)) check.fail("no replacing processing (flags 0x%X)", e->flags);
  if ((e->flags & effFlagsCanReplacing) && !e->processReplacing) check.fail("processReplacing is null");
  if ((e->flags & effFlagsCanDoubleReplacing) && !e->processDoubleReplacing)
    check.fail("processDoubleReplacing is null");
  if (!e->dispatcher || !e->setParameter || !e->getParameter) check.fail("a record entry is null");
  int canDo = 0;
  for (const char* text : kCanDoTexts) {
    std::string query = text;
    // Each query goes through its own std::string, so the effect is handed a writable buffer
    // rather than the constant literal.
    const VstIntPtr answer = host.dispatch(effCanDo, 0, 0, &query[0]);
    if (answer != 0) ++canDo;
    // Tarvel must answer 0 to every capability in the list; other modules' answers are only
    // counted.
    if (identity.tarvel && answer != 0)
      check.fail("effCanDo \"%s\" answers %lld", text, static_cast<long long>(answer));
  }
  if (identity.tarvel) {
    struct Expect {
      const char* what;
      long long actual, expected;
    };
    const Expect kExpect[] = {
        {"unique id", identity.uniqueId, tarvel::kUniqueId},
        {"vendor version", identity.vendorVersion, tarvel::kVendorVersion},
        {"VST version", vstVersion, 2400},
        {"category", category, tarvel::kCategory},
        {"tail size", tail, 0},
        {"inputs", e->numInputs, 2},
        {"outputs", e->numOutputs, 2},
        {"parameters", e->numParams, tarvel::kParams},
        {"programs", e->numPrograms, tarvel::kPrograms},
        {"initial delay", e->initialDelay, 0},
        {"processing flags", e->flags & ~effFlagsHasEditor, effFlagsCanReplacing | effFlagsCanDoubleReplacing}};
    for (const Expect& expect : kExpect)
      if (expect.actual != expect.expected)
        check.fail("%s is %lld, not %lld", expect.what, expect.actual, expect.expected);
    // Compares the product string from ModuleIdentity, not from this instance.
    if (identity.product != tarvel::kProduct) check.fail("product is '%s'", identity.product.c_str());
  }
  // The instance is closed before the summary, which needs only the identity and the answers
  // already gathered.
  host.close();
  // Splits vendorVersion into three fields: 1203 gives 1203 / 1000 = 1, 1203 / 100 % 10 = 2 and
  // 1203 % 100 = 3, so "1.2.3".
  char version[32];
  std::snprintf(version, sizeof(version), "%lld.%lld.%lld", identity.vendorVersion / 1000,
                identity.vendorVersion / 100 % 10, identity.vendorVersion % 100);
  check.note(
      "'%s' by '%s' ('%s') %s, id 0x%08X, %d in, %d out, %d parameters, %d programs, flags 0x%X, VST %lld, "
      "category %lld, %d of %zu capabilities",
      identity.name.c_str(), identity.vendor.c_str(), identity.product.c_str(), version, identity.uniqueId,
      identity.numInputs, identity.numOutputs, identity.numParams, identity.numPrograms, identity.flags,
      static_cast<long long>(vstVersion), static_cast<long long>(category), canDo,
      sizeof(kCanDoTexts) / sizeof(kCanDoTexts[0]));
  check.note(identity.tarvel ? "recognised as Tarvel: every answer as documented" : "not Tarvel: answers not compared");
}

// One text the effect writes: it must end within the host's buffer.
void checkText(Check& check, const TextAnswer& answer, size_t room, const std::string& what, size_t& longest) {
  // Overflow is checked first; an unterminated text is reported only when it stayed within the
  // buffer, so one answer yields at most one failure. The longest length is kept even for failing
  // answers.
  if (answer.written > room)
    check.fail("%s: wrote %zu bytes into a %zu-byte buffer", what.c_str(), answer.written, room);
  else if (answer.written > 0 && !answer.terminated)
    check.fail("%s: no terminator within %zu bytes", what.c_str(), room);
  if (answer.text.size() > longest) longest = answer.text.size();
}

void texts(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "dispatcher.texts");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  // Texts are asked of a started effect, since a display text may depend on the rate and block
  // size.
  host.start(44100.0f, 512);
  size_t longestParameter = 0, longestProgram = 0, other = 0;
  std::string overPublished;
  int count = 0;
  // Three questions per parameter: name, label and display, each into a buffer of
  // kParameterTextRoom bytes.
  for (int p = 0; p < identity.numParams; ++p) {
    struct Kind {
      VstInt32 opcode;
      const char* name;
    };
    for (const Kind& kind :
         {Kind{effGetParamName, "name"}, Kind{effGetParamLabel, "label"}, Kind{effGetParamDisplay, "display"}}) {
      const TextAnswer answer = askText(host, kind.opcode, p, kParameterTextRoom);
      checkText(check, answer, kParameterTextRoom, "parameter " + std::to_string(p) + " " + kind.name,
                longestParameter);
      ++count;
      // Texts longer than the published limit are gathered for a note, not a failure; the search
      // for the quoted text keeps each such text in the list once.
      if (answer.text.size() > kPublishedParameterChars &&
          overPublished.find("'" + answer.text + "'") == std::string::npos)
        overPublished += (overPublished.empty() ? "'" : ", '") + answer.text + "'";
      if (identity.tarvel && kind.opcode == effGetParamName && answer.text != tarvel::kParamNames[p])
        check.fail("parameter %d is named '%s', not '%s'", p, answer.text.c_str(), tarvel::kParamNames[p]);
      // Tarvel labels parameters 0 and 1 in dB and leaves the rest without a label.
      if (identity.tarvel && kind.opcode == effGetParamLabel && answer.text != (p < 2 ? "dB" : ""))
        check.fail("parameter %d's label is '%s'", p, answer.text.c_str());
    }
  }
  for (int p = 0; p < identity.numPrograms; ++p) {
    const TextAnswer indexed = askText(host, effGetProgramNameIndexed, p, kProgramNameRoom);
    checkText(check, indexed, kProgramNameRoom, "program " + std::to_string(p) + " name", longestProgram);
    // Each existing program must answer exactly 1, not merely something other than 0.
    if (indexed.result != 1)
      check.fail("effGetProgramNameIndexed %d answers %lld", p, static_cast<long long>(indexed.result));
    ++count;
  }
  // Minus one, one past the last program and both extremes: the effect must answer 0 and write not
  // a byte into the host's buffer.
  for (VstInt32 bad : {-1, identity.numPrograms, kIntMax, kIntMin}) {
    const TextAnswer answer = askText(host, effGetProgramNameIndexed, bad, kProgramNameRoom);
    if (answer.result != 0 || answer.written != 0)
      check.fail("effGetProgramNameIndexed %d (no such program) answers %lld and writes %zu bytes", bad,
                 static_cast<long long>(answer.result), answer.written);
  }
  // effGetProgramName takes no index; 0 is sent and the current program's name comes back.
  checkText(check, askText(host, effGetProgramName, 0, kProgramNameRoom), kProgramNameRoom, "current program name",
            longestProgram);
  struct Single {
    VstInt32 opcode;
    size_t room;
    const char* what;
  };
  // Each of these texts has its own buffer size; the longest of them is kept in other but not
  // reported.
  const Single kSingles[] = {{effGetEffectName, kEffectNameRoom, "effect name"},
                             {effGetVendorString, kVendorTextRoom, "vendor"},
                             {effGetProductString, kVendorTextRoom, "product"},
                             {effGetErrorText, 256, "error text"},
                             {effShellGetNextPlugin, kVendorTextRoom, "next shell plug-in"}};
  for (const Single& single : kSingles) {
    checkText(check, askText(host, single.opcode, 0, single.room), single.room, single.what, other);
    count += 1;
  }
  host.close();
  check.note(
      "%d texts: parameters at most %zu characters (buffers of %zu), program names at most %zu (buffers of "
      "%zu)",
      count, longestParameter, kParameterTextRoom, longestProgram, kProgramNameRoom);
  // Long texts are only noted, with the host buffer size, because they still fit where hosts give
  // more room than published.
  if (!overPublished.empty())
    check.note("longer than the published %zu characters: %s (fits %zu-byte host buffers)", kPublishedParameterChars,
               overPublished.c_str(), kParameterTextRoom);
  check.figure("longestParameterText", static_cast<double>(longestParameter));
}

void editorRect(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "dispatcher.editor-rect");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  // A non-null pointer value the host stores before the call, so that a write by the effect is
  // seen as a change and a missing write as no change.
  ERect* const untouched = reinterpret_cast<ERect*>(static_cast<uintptr_t>(0x5A5A5A50u));
  ERect* rect = untouched;
  // The effect receives the address of the host's pointer and stores its own rectangle's address
  // there.
  const VstIntPtr answer = host.dispatch(effEditGetRect, 0, 0, &rect);
  if (!identity.hasEditor) {
    if (answer != 0 || rect != untouched)
      check.fail("no editor flag, yet effEditGetRect answers %lld and %s the pointer", static_cast<long long>(answer),
                 rect != untouched ? "changes" : "keeps");
    check.note("no editor: effEditGetRect answers 0 and leaves the host's pointer alone");
  } else if (!answer || !rect || rect == untouched) {
    check.fail("effEditGetRect answers %lld with %s before the editor was ever opened", static_cast<long long>(answer),
               rect == untouched ? "no rectangle" : "a null rectangle");
  } else {
    // For example left 0, right 640, top 0 and bottom 480 give 640 x 480; anything not positive or
    // over 4096 on either side fails.
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
      check.fail("editor rectangle %d x %d (top %d, left %d)", width, height, rect->top, rect->left);
    if (identity.tarvel &&
        (width != tarvel::kEditorWidth || height != tarvel::kEditorHeight || rect->top || rect->left))
      check.fail("Tarvel's editor is %d x %d at (%d, %d), not %d x %d at (0, 0)", width, height, rect->left, rect->top,
                 tarvel::kEditorWidth, tarvel::kEditorHeight);
    check.note("editor %d x %d before the first open", width, height);
  }
  host.close();
}

// Data a careful host passes where an opcode reads or writes a structure:
// zeroed, larger than any VST 2.4 record, and aligned.
struct Scratch {
  // Zeroed so an opcode that reads a structure sees zeros, and 4096 bytes so one that writes a
  // record stays inside it.
  alignas(16) char bytes[4096];
  Scratch() { std::memset(bytes, 0, sizeof(bytes)); }
};

// An event list with no events, as hosts send between notes.
struct EmptyEvents {
  // Zero events, so an effect that walks the list reads nothing past numEvents.
  VstInt32 numEvents = 0;
  VstIntPtr reserved = 0;
  void* events[2] = {nullptr, nullptr};
};

// The offline variable-I/O request with no samples.
struct EmptyVariableIo {
  // These members take no default; carefulOpcodes fills them with null channels and the addresses
  // of two processed counters.
  float** inputs;
  float** outputs;
  VstInt32 numSamplesInput = 0, numSamplesOutput = 0;
  VstInt32* numSamplesInputProcessed;
  VstInt32* numSamplesOutputProcessed;
};

// Tarvel's answers that are not 0 when the arguments are careful.
VstIntPtr tarvelAnswer(VstInt32 opcode, const ModuleIdentity& identity, bool* known) {
  *known = true;
  // known comes back false only for effGetProgram, effEditOpen and effClose, whose answers are not
  // compared; every other opcode not listed here is expected to answer 0.
  switch (opcode) {
    case effEditGetRect:
    case effSetEditKnobMode:
      return identity.hasEditor ? 1 : 0;
    case effIdentify:
      return 0x4E764566;
    case effCanBeAutomated:
    case effGetProgramNameIndexed:
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
      return 1;
    case effGetPlugCategory:
      return tarvel::kCategory;
    case effGetVendorVersion:
      return tarvel::kVendorVersion;
    case effGetVstVersion:
      return 2400;
    case effGetCurrentMidiProgram:
      return -1;
    case effSetTotalSampleToProcess:
      return 512;  // the value sent
    case effGetProgram:
    case effEditOpen:
    case effClose:
      *known = false;
      return 0;
    default:
      return 0;
  }
}

// Sends each opcode from 0 to 127 once with arguments a careful host would give, checks a few
// answers that every module must get right, and processes audio afterwards to see the effect still
// works.
void carefulOpcodes(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "dispatcher.opcodes-careful");
  Random random = run.random("dispatcher.opcodes-careful");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  host.start(44100.0f, 512);
  int calls = 0, answered = 0, compared = 0;
  const int last = 127;
  for (VstInt32 opcode = 0; opcode <= last; ++opcode) {
    if (opcode == effClose || opcode == effEditOpen) continue;  // the instance and editor checks do these
    // Everything is built anew for each opcode, so no opcode sees what an earlier one wrote.
    Scratch scratch;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    // Opcodes below 80 are handed the zeroed scratch block, all others null, unless a case below
    // sets ptr.
    void* ptr = opcode < 80 ? scratch.bytes : nullptr;
    float opt = 0.0f;
    ERect* rect = nullptr;
    void* chunk = nullptr;
    EmptyEvents events;
    float* noChannels[2] = {nullptr, nullptr};
    VstInt32 processed[2] = {0, 0};
    EmptyVariableIo variableIo{noChannels, noChannels, 0, 0, &processed[0], &processed[1]};
    VstSpeakerArrangement stereoIn{}, stereoOut{};
    stereoIn.type = stereoOut.type = 1;  // stereo
    stereoIn.numChannels = stereoOut.numChannels = 2;
    VstSpeakerArrangement* gotIn = nullptr;
    VstSpeakerArrangement* gotOut = nullptr;
    char text[64] = "0.5";
    switch (opcode) {
      case effSetProgram:
        // A program chosen within range; with no programs the bound given is 1 rather than 0.
        value = random.below(identity.numPrograms > 0 ? identity.numPrograms : 1);
        break;
      case effSetProgramName:
        ptr = text;
        std::strcpy(text, "Careful");
        break;
      case effGetParamLabel:
      case effGetParamDisplay:
      case effGetParamName:
      case effCanBeAutomated:
      case effGetParameterProperties:
      case effString2Parameter:
        // A parameter chosen within range, or 0 when there are none; effString2Parameter also gets
        // the text "0.5" to parse.
        index = identity.numParams > 0 ? static_cast<VstInt32>(random.below(identity.numParams)) : 0;
        if (opcode == effString2Parameter) ptr = text;
        break;
      case effGetProgramNameIndexed:
        index = identity.numPrograms > 0 ? static_cast<VstInt32>(random.below(identity.numPrograms)) : 0;
        value = -1;
        break;
      case effSetSampleRate:
        opt = 44100.0f;
        break;
      case effSetBlockSize:
      case effSetTotalSampleToProcess:
        value = 512;
        break;
      case effMainsChanged:
        value = 1;
        break;
      case effEditGetRect:
        ptr = &rect;
        break;
      case effGetChunk:
        ptr = &chunk;
        break;
      case effSetChunk:
        ptr = nullptr;  // only a chunk the effect gave may go back; see below
        break;
      case effProcessEvents:
        ptr = &events;
        break;
      case effProcessVarIo:
        ptr = &variableIo;
        break;
      case effSetSpeakerArrangement:
        // The input arrangement travels in value as a pointer, the output one in ptr.
        value = reinterpret_cast<VstIntPtr>(&stereoIn);
        ptr = &stereoOut;
        break;
      case effGetSpeakerArrangement:
        // The effect receives the addresses of two host pointers to fill with its own
        // arrangements.
        value = reinterpret_cast<VstIntPtr>(&gotIn);
        ptr = &gotOut;
        break;
      case effSetBlockSizeAndSampleRate:
        value = 512;
        opt = 44100.0f;
        break;
      case effCanDo:
        ptr = text;
        // One capability from the list chosen at random.
        std::strcpy(text, kCanDoTexts[random.below(sizeof(kCanDoTexts) / sizeof(kCanDoTexts[0]))]);
        break;
      case effEditKeyDown:
      case effEditKeyUp:
        index = 'a';
        break;
      case effSetPanLaw:
        opt = 1.0f;
        break;
      case effSetProcessPrecision:
        value = random.below(2);
        break;
      case effConnectInput:
      case effConnectOutput:
        value = 1;
        break;
      default:
        break;
    }
    // The chunk is taken from effGetChunk and copied into host memory before it goes back; with no
    // chunk the opcode is skipped, and either way continue skips the answer checks below.
    if (opcode == effSetChunk) {
      // Give back what effGetChunk gives, if anything: a careful host never
      // sends a chunk the effect did not make.
      void* data = nullptr;
      const VstIntPtr size = host.dispatch(effGetChunk, 0, 0, &data);
      if (size <= 0 || !data) continue;
      std::vector<char> copy(static_cast<const char*>(data), static_cast<const char*>(data) + size);
      host.dispatch(effSetChunk, 0, size, copy.data());
      ++calls;
      continue;
    }
    const VstIntPtr answer = host.dispatch(opcode, index, value, ptr, opt);
    ++calls;
    // Counts answers other than 0 for the note.
    answered += answer != 0;
    // An effect without effFlagsProgramChunks must not hand out a chunk.
    if (opcode == effGetChunk && answer != 0 && !(identity.flags & effFlagsProgramChunks))
      check.fail("effGetChunk answers %lld though the effect keeps no chunks", static_cast<long long>(answer));
    // Applies only when there are programs: the current program must lie in [0, numPrograms).
    if (opcode == effGetProgram && (answer < 0 || answer >= identity.numPrograms) && identity.numPrograms > 0)
      check.fail("effGetProgram answers %lld of %d programs", static_cast<long long>(answer), identity.numPrograms);
    if (identity.tarvel) {
      bool known;
      const VstIntPtr expected = tarvelAnswer(opcode, identity, &known);
      if (known && answer != expected)
        check.fail("opcode %d answers %lld, not %lld", opcode, static_cast<long long>(answer),
                   static_cast<long long>(expected));
      // Only opcodes with a known Tarvel answer count as compared.
      compared += known;
    }
  }
  // The loop set a knob mode and turned processing on with effMainsChanged 1; both are reset
  // before probeProcessing, which must return an empty text for a pass.
  host.dispatch(effSetEditKnobMode, 0, 0);
  host.dispatch(effMainsChanged, 0, 0);
  const std::string problem = probeProcessing(host, identity, random);
  if (!problem.empty()) check.fail("afterwards: %s", problem.c_str());
  host.close();
  check.note("%d calls, opcodes 0 to %d with careful arguments, %d answers not 0", calls, last, answered);
  if (identity.tarvel) check.note("%d answers as documented", compared);
  check.figure("calls", calls);
}

// Sends every opcode from 0 to 130, plus far-out ones, with every mix of bad index, value and
// float and a null pointer, then strings the effect must parse, and finally checks that program,
// names and processing are still sound.
void carelessOpcodes(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "dispatcher.opcodes-careless");
  Random random = run.random("dispatcher.opcodes-careless");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  host.start(44100.0f, 512);
  std::vector<VstInt32> opcodes;
  for (VstInt32 opcode = 0; opcode <= 130; ++opcode)
    if (opcode != effClose && opcode != effEditOpen) opcodes.push_back(opcode);
  // Opcodes far beyond the table, negative, and at both extremes.
  for (VstInt32 odd : {-1, -1000, 1000, 0x10000, kIntMax, kIntMin}) opcodes.push_back(odd);
  // numParams and numPrograms are each one past the last valid index.
  const VstInt32 kIndices[] = {-1, 0, identity.numParams, identity.numPrograms, 1 << 20, kIntMax, kIntMin};
  std::vector<VstIntPtr> values = {-1, 0, 1, identity.numPrograms, kIntMax, kIntMin};
  // On 64-bit builds this value keeps only 1 when cut to 32 bits, so an effect that truncates
  // value sees a plausible number.
  if (sizeof(VstIntPtr) == 8) values.push_back(static_cast<VstIntPtr>(0x100000001ll));  // cut to 1
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float kOpts[] = {0.0f, nan, -std::numeric_limits<float>::infinity(), 1e30f, -1.0f};
  // At level 5 and above every combination; below, a random share of them.
  const double share = run.level() >= 5 ? 1.0 : std::ldexp(1.0, run.level() - 5);
  long calls = 0;
  for (VstInt32 opcode : opcodes) {
    // These take a pointer in value: only null is survivable.
    const bool valueIsPointer = opcode == effSetSpeakerArrangement || opcode == effGetSpeakerArrangement;
    for (VstInt32 index : kIndices) {
      for (VstIntPtr value : values) {
        // For these two opcodes only value 0 is sent, so each of them gets 7 indices x 5 floats =
        // 35 calls at full share.
        if (valueIsPointer && value != 0) continue;
        for (float opt : kOpts) {
          // With share 1.0 every combination goes out, 7 indices x 7 values x 5 floats = 245 per
          // opcode on 64-bit; at level 3 share is 2^-2 = 0.25 and each call passes the draw with
          // that probability.
          if (share < 1.0 && random.unit() >= share) continue;
          // The pointer is always null here, so an opcode that writes a text or reads a record
          // must test it first.
          host.dispatch(opcode, index, value, nullptr, opt);
          ++calls;
        }
      }
    }
  }
  // Strings where the effect reads text: empty, long, not ASCII.
  std::string longText(4000, 'w');
  std::string strange = "\xff\xfe\x80\x01 nan 1e400";
  for (std::string* text : {&longText, &strange}) {
    for (VstInt32 opcode : {VstInt32(effCanDo), VstInt32(effString2Parameter), VstInt32(effSetProgramName)}) {
      for (VstInt32 index : {0, -1, identity.numParams}) {
        // A fresh copy for each call, so whatever one call wrote into the text never reaches the
        // next.
        std::string copy = *text;
        host.dispatch(opcode, index, 0, &copy[0]);
        ++calls;
      }
    }
  }
  std::string empty;
  // An empty std::string still gives a pointer to its terminator, so this sends a zero-length
  // capability text.
  host.dispatch(effCanDo, 0, 0, &empty[0]);
  host.dispatch(effSetEditKnobMode, 0, 0);
  // After all the careless calls the current program must still lie within range.
  const VstIntPtr program = host.dispatch(effGetProgram);
  if (identity.numPrograms > 0 && (program < 0 || program >= identity.numPrograms))
    check.fail("the current program is %lld of %d afterwards", static_cast<long long>(program), identity.numPrograms);
  for (int p = 0; p < identity.numParams; ++p) {
    // Names must still fit their buffer after the careless calls.
    const TextAnswer name = askText(host, effGetParamName, p, kParameterTextRoom);
    if (name.written > kParameterTextRoom) check.fail("parameter %d's name overflows afterwards", p);
  }
  const std::string problem = probeProcessing(host, identity, random);
  if (!problem.empty()) check.fail("afterwards: %s", problem.c_str());
  host.close();
  check.note(
      "%ld calls: %zu opcodes (0 to 130 and far beyond) x indices, values, NaN and infinite floats, null "
      "where a text or record goes, long and strange strings; state sane afterwards",
      calls, opcodes.size());
  check.figure("calls", static_cast<double>(calls));
}

}  // namespace

// The five checks run in this order, each with its own instance, and each only while run.proceed()
// allows it.
void dispatcherChecks(ValidationRun& run, const ModuleIdentity& identity) {
  if (run.proceed()) identityCheck(run, identity);
  if (run.proceed()) texts(run, identity);
  if (run.proceed()) editorRect(run, identity);
  if (run.proceed()) carefulOpcodes(run, identity);
  if (run.proceed()) carelessOpcodes(run, identity);
}
