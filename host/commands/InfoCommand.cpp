// plughost info: what a host learns about a plug-in before using it.
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "JsonWriter.h"
#include "PluginHost.h"

namespace {

// Capabilities a host commonly asks about.
const char* const kCanDoTexts[] = {"sendVstEvents",      "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent",
                                   "receiveVstTimeInfo", "offline",          "midiProgramNames", "bypass"};

// One entry per parameter index, filled by readInfo.
struct ParameterInfo {
  int index;
  std::string name, label, display;
  float value;
  bool automatable;
};

// Holds everything readInfo gathers, so that printing in either format makes no further calls to
// the effect.
struct EffectInfo {
  std::string effectName, vendor, product;
  long long vendorVersion, vstVersion, category, uniqueId;
  int numInputs, numOutputs, flags, initialDelay, numPrograms, numParams;
  std::vector<ParameterInfo> params;
  std::vector<std::string> programs;
  // When this is false, editorRect stays zeroed and is printed as "none" or as JSON null.
  bool hasEditorRect = false;
  ERect editorRect{};
  std::vector<std::pair<std::string, long long>> canDo;
};

// Expects the effect to be opened already; infoCommand dispatches effOpen first. Calls to the
// effect happen only here.
EffectInfo readInfo(PluginHost& host) {
  AEffect* e = host.effect();
  EffectInfo info;
  info.effectName = host.text(effGetEffectName);
  info.vendor = host.text(effGetVendorString);
  info.product = host.text(effGetProductString);
  info.vendorVersion = host.dispatch(effGetVendorVersion);
  info.vstVersion = host.dispatch(effGetVstVersion);
  info.category = host.dispatch(effGetPlugCategory);
  // The cast through unsigned int keeps a negative uniqueID as its 32-bit pattern; for example, -1
  // becomes 0xFFFFFFFF, which printText shows with %08llX.
  info.uniqueId = static_cast<unsigned int>(e->uniqueID);
  info.numInputs = e->numInputs;
  info.numOutputs = e->numOutputs;
  info.flags = e->flags;
  info.initialDelay = e->initialDelay;
  info.numPrograms = e->numPrograms;
  info.numParams = e->numParams;
  // The counts come from the AEffect itself, so a count of zero or less yields an empty list.
  for (int i = 0; i < e->numParams; ++i) {
    info.params.push_back({i, host.text(effGetParamName, i), host.text(effGetParamLabel, i),
                           host.text(effGetParamDisplay, i), host.getParameter(i),
                           host.dispatch(effCanBeAutomated, i) != 0});
  }
  for (int i = 0; i < e->numPrograms; ++i) info.programs.push_back(host.text(effGetProgramNameIndexed, i));
  ERect* rect = nullptr;
  // effEditGetRect writes an ERect pointer into rect. Both a nonzero answer and a non-null pointer
  // are required, and the rectangle is copied into info.
  if (host.dispatch(effEditGetRect, 0, 0, &rect) && rect) {
    info.hasEditorRect = true;
    info.editorRect = *rect;
  }
  for (const char* text : kCanDoTexts) {
    // The query goes through a writable std::string copy, since &query[0] gives a non-const char
    // pointer where the table holds constant text.
    std::string query = text;
    info.canDo.push_back({text, host.dispatch(effCanDo, 0, 0, &query[0])});
  }
  return info;
}

// Joins the names of the set bits in table order. Bits not in the table are ignored, and flags of
// 0 give an empty string. For example, hasEditor and canReplacing set give "hasEditor,
// canReplacing".
std::string flagNames(int flags) {
  static const struct {
    int bit;
    const char* name;
  } kFlags[] = {{effFlagsHasEditor, "hasEditor"},
                {effFlagsHasClip, "hasClip"},
                {effFlagsHasVu, "hasVu"},
                {effFlagsCanMono, "canMono"},
                {effFlagsCanReplacing, "canReplacing"},
                {effFlagsProgramChunks, "programChunks"},
                {effFlagsIsSynth, "isSynth"},
                {effFlagsNoSoundInStop, "noSoundInStop"},
                {effFlagsExtIsAsync, "extIsAsync"},
                {effFlagsExtHasBuffer, "extHasBuffer"},
                {effFlagsCanDoubleReplacing, "canDoubleReplacing"}};
  std::string names;
  for (const auto& flag : kFlags) {
    // The separator is added only before the second and later names.
    if (flags & flag.bit) names += (names.empty() ? "" : ", ") + std::string(flag.name);
  }
  return names;
}

void printText(const EffectInfo& info) {
  std::printf("effect name     %s\n", info.effectName.c_str());
  std::printf("vendor          %s\n", info.vendor.c_str());
  std::printf("product         %s\n", info.product.c_str());
  std::printf("vendor version  %lld\n", info.vendorVersion);
  std::printf("VST version     %lld\n", info.vstVersion);
  std::printf("category        %lld\n", info.category);
  std::printf("unique id       0x%08llX\n", info.uniqueId);
  std::printf("inputs          %d\n", info.numInputs);
  std::printf("outputs         %d\n", info.numOutputs);
  std::printf("flags           0x%X (%s)\n", info.flags, flagNames(info.flags).c_str());
  std::printf("initial delay   %d\n", info.initialDelay);
  std::printf("parameters      %d\n", info.numParams);
  for (const ParameterInfo& p : info.params) {
    // The field widths are minimums, so a name longer than 12 characters pushes the later columns
    // right.
    std::printf("  %2d  %-12s %-10s %-4s value %.6f%s\n", p.index, p.name.c_str(), p.display.c_str(), p.label.c_str(),
                p.value, p.automatable ? "  automatable" : "");
  }
  std::printf("programs        %d\n", info.numPrograms);
  for (size_t i = 0; i < info.programs.size(); ++i) std::printf("  %2zu  %s\n", i, info.programs[i].c_str());
  if (info.hasEditorRect) {
    const ERect& r = info.editorRect;
    // Width is right minus left and height is bottom minus top; the raw edges follow.
    std::printf("editor          %d x %d (top %d, left %d, bottom %d, right %d)\n", r.right - r.left, r.bottom - r.top,
                r.top, r.left, r.bottom, r.right);
  } else {
    std::printf("editor          none\n");
  }
  std::printf("can do\n");
  for (const auto& answer : info.canDo) std::printf("  %-20s %lld\n", answer.first.c_str(), answer.second);
}

// Builds the whole document in out and prints it with one printf. editorRect is null without a
// rectangle, and canDo is an object keyed by each query text.
void printJson(const EffectInfo& info) {
  std::string out;
  JsonWriter json(out);
  json.beginObject();
  json.key("effectName");
  json.value(info.effectName);
  json.key("vendor");
  json.value(info.vendor);
  json.key("product");
  json.value(info.product);
  json.key("vendorVersion");
  json.value(info.vendorVersion);
  json.key("vstVersion");
  json.value(info.vstVersion);
  json.key("category");
  json.value(info.category);
  json.key("uniqueId");
  json.value(info.uniqueId);
  json.key("numInputs");
  json.value(info.numInputs);
  json.key("numOutputs");
  json.value(info.numOutputs);
  json.key("flags");
  json.value(info.flags);
  json.key("initialDelay");
  json.value(info.initialDelay);
  json.key("numPrograms");
  json.value(info.numPrograms);
  json.key("numParams");
  json.value(info.numParams);
  json.key("params");
  json.beginArray();
  for (const ParameterInfo& p : info.params) {
    json.beginObject();
    json.key("index");
    json.value(p.index);
    json.key("name");
    json.value(p.name);
    json.key("label");
    json.value(p.label);
    json.key("display");
    json.value(p.display);
    json.key("value");
    // The float value is widened to double for the writer.
    json.value(static_cast<double>(p.value));
    json.key("automatable");
    json.value(p.automatable);
    json.endObject();
  }
  json.endArray();
  json.key("programs");
  json.beginArray();
  for (const std::string& name : info.programs) json.value(name);
  json.endArray();
  json.key("editorRect");
  if (info.hasEditorRect) {
    json.beginObject();
    json.key("top");
    json.value(info.editorRect.top);
    json.key("left");
    json.value(info.editorRect.left);
    json.key("bottom");
    json.value(info.editorRect.bottom);
    json.key("right");
    json.value(info.editorRect.right);
    json.endObject();
  } else {
    json.null();
  }
  json.key("canDo");
  json.beginObject();
  for (const auto& answer : info.canDo) {
    json.key(answer.first.c_str());
    json.value(answer.second);
  }
  json.endObject();
  json.endObject();
  std::printf("%s\n", out.c_str());
}

}  // namespace

// Exit codes: 2 for a usage mistake, 1 when the module cannot be loaded or the effect made, and 0
// on success. --json may come anywhere; the first other argument is the path, and a second one is
// an error.
int infoCommand(const Arguments& args) {
  std::string path;
  bool asJson = false;
  for (const std::string& arg : args) {
    if (arg == "--json")
      asJson = true;
    else if (path.empty())
      path = arg;
    else {
      std::fprintf(stderr, "plughost info: unexpected argument '%s'\n", arg.c_str());
      return 2;
    }
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: plughost info <plugin> [--json]\n");
    return 2;
  }
  PluginModule module;
  if (!module.load(path)) {
    std::fprintf(stderr, "plughost: %s\n", module.error().c_str());
    return 1;
  }
  PluginHost host;
  if (!host.create(module.entry())) {
    std::fprintf(stderr, "plughost: %s: %s\n", path.c_str(), host.error().c_str());
    return 1;
  }
  // The effect is opened before readInfo queries it, as a host does, and it is closed only after
  // printing.
  host.dispatch(effOpen);
  const EffectInfo info = readInfo(host);
  if (asJson)
    printJson(info);
  else
    printText(info);
  host.close();
  return 0;
}
