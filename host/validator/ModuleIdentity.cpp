/*
 * Reads what an effect says about itself and tries it on one short block. askText measures how far
 * a text opcode's answer reached in an oversized buffer. readIdentity fills a ModuleIdentity from
 * a fresh host's strings and AEffect fields. probeProcessing restarts a host that is already
 * created and runs probeOne in float, then in double.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "AudioBlock.h"
#include "TarvelReference.h"
#include "ValidationGroups.h"
#include "ValidatorHost.h"

TextAnswer askText(ValidatorHost& host, VstInt32 opcode, VstInt32 index, size_t room, VstIntPtr value) {
  // Asked twice, over two fill patterns, so that a byte the effect happens
  // to write with the fill's value still counts as written.
  const size_t size = room + 1024;
  TextAnswer answer;
  for (unsigned char fill : {0xA5, 0x5A}) {
    std::vector<char> buffer(size, static_cast<char>(fill));
    answer.result = host.dispatch(opcode, index, value, buffer.data());
    // Scans from the end for the last byte that differs from the fill. If the effect wrote "Gain"
    // and its zero at the start, index 4 is the last changed byte and written becomes 5. The
    // larger result of the two passes is kept.
    for (size_t i = size; i > 0; --i) {
      if (static_cast<unsigned char>(buffer[i - 1]) != fill) {
        if (i > answer.written) answer.written = i;
        break;
      }
    }
    // Text and terminated come from the last pass only. With no zero within room, text holds all
    // room bytes and terminated is false.
    const void* end = std::memchr(buffer.data(), 0, room);
    answer.terminated = end != nullptr;
    answer.text.assign(buffer.data(), end ? static_cast<const char*>(end) - buffer.data() : room);
  }
  return answer;
}

bool readIdentity(ValidationRun& run, ModuleIdentity& identity) {
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) return false;
  const AEffect* e = host.effect();
  identity.name = askText(host, effGetEffectName, 0, kEffectNameRoom).text;
  identity.vendor = askText(host, effGetVendorString, 0, kVendorTextRoom).text;
  identity.product = askText(host, effGetProductString, 0, kVendorTextRoom).text;
  identity.vendorVersion = host.dispatch(effGetVendorVersion);
  identity.uniqueId = static_cast<uint32_t>(e->uniqueID);
  identity.numInputs = e->numInputs;
  identity.numOutputs = e->numOutputs;
  identity.numParams = e->numParams;
  identity.numPrograms = e->numPrograms;
  identity.flags = e->flags;
  identity.hasEditor = (e->flags & effFlagsHasEditor) != 0;
  identity.canDouble = (e->flags & effFlagsCanDoubleReplacing) != 0;
  // Tarvel is recognised from the ID, name and vendor together; the checks compare exact values
  // and reference outputs only for it.
  identity.tarvel = tarvel::isTarvel(identity.uniqueId, identity.name, identity.vendor);
  host.close();
  return true;
}

namespace {

template <typename T>
std::string probeOne(ValidatorHost& host, const ModuleIdentity& identity, Random& random, const char* precision) {
  StereoBlock<T> block(257, Layout::separate, 1);
  fillInput(block, random);
  block.load();
  block.process(host, 257);
  char text[160];
  if (const size_t bad = block.nonFinite()) {
    std::snprintf(text, sizeof(text), "%s: %zu of %d output samples not finite", precision, bad, 2 * 257);
    return text;
  }
  if (!block.guardsIntact()) return std::string(precision) + ": wrote outside the block";
  tarvel::Setting setting;
  // The reference comparison runs only for Tarvel, and only when its setting can be read back
  // through getParameter. Otherwise the probe passes on finite output that stayed inside the
  // block.
  if (identity.tarvel && tarvel::readSetting([&](int i) { return host.getParameter(i); }, setting)) {
    double largest = 0.0;
    const size_t wrong = tarvel::mismatches(setting, block.in0.data(), block.in1.data(), block.outputs[0],
                                            block.outputs[1], 257, largest);
    if (wrong) {
      std::snprintf(text, sizeof(text), "%s: %zu samples differ from the reference (largest difference %.3g)",
                    precision, wrong, largest);
      return text;
    }
  }
  return "";
}

}  // namespace

std::string probeProcessing(ValidatorHost& host, const ModuleIdentity& identity, Random& random) {
  if (!host.effect()) return "no effect";
  host.dispatch(effMainsChanged, 0, 0);
  host.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  host.dispatch(effSetBlockSize, 0, 512);
  host.dispatch(effMainsChanged, 0, 1);
  std::string problem;
  if (processes(host.effect(), false)) problem = probeOne<float>(host, identity, random, "float");
  // Double precision is tried only when the effect processes it and the float probe found nothing.
  // The first problem found is returned, or an empty string when there is none.
  if (problem.empty() && processes(host.effect(), true)) problem = probeOne<double>(host, identity, random, "double");
  return problem;
}
