/*
 * Windows half of the drawing tests' helpers. It points the drawing layer's optional blend
 * functions at msimg32's exports, or at null. It switches the module that pictures load from
 * between the test program and a loaded plug-in library. It reads one stored row of a bitmap's
 * pixels from its DIB section. It also captures what an action writes to standard error, through a
 * temporary file that is deleted afterwards.
 */
#include <windows.h>

#include <io.h>

#include <cstdio>

#include "CBitmap.h"
#include "DrawTestSupport.h"
#include "ModuleInstance.h"
#include "PlatformState_win.h"
#include "TestPlugin.h"

namespace {
// GetProcAddress's generic type goes through void (*)(), the type that
// function pointers are cast through without a warning.
template <typename Function>
Function lookUp(HMODULE library, const char* name) {
  // GetProcAddress answers null for an export the library lacks, so the function pointer is null
  // then too.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}
}  // namespace

void useImageLibrary(bool alphaBlend, bool transparentBlt) {
  // Loaded once for the program and never freed; when the load fails, both functions stay null
  // whatever the flags ask.
  static HMODULE library = LoadLibraryA("msimg32.dll");
  VSTGUI::alphaBlendFunction =
      alphaBlend && library ? lookUp<VSTGUI::AlphaBlendFunction>(library, "AlphaBlend") : nullptr;
  VSTGUI::transparentBltFunction =
      transparentBlt && library ? lookUp<VSTGUI::TransparentBltFunction>(library, "TransparentBlt") : nullptr;
}

void useTestPictures() { moduleInstance = GetModuleHandleA(nullptr); }

// With no path the default plug-in path is loaded; when loading fails, moduleInstance keeps its
// value and ready() answers false.
PluginPictures::PluginPictures(const char* path) : module(LoadLibraryA(path ? path : pluginPath().c_str())) {
  if (module) moduleInstance = module;
}

bool PluginPictures::ready() const { return module != nullptr; }

PluginPictures::~PluginPictures() {
  // moduleInstance goes back to the program before the library is freed, so no later picture load
  // uses an unloaded module.
  moduleInstance = GetModuleHandleA(nullptr);
  if (module) FreeLibrary(static_cast<HMODULE>(module));
}

// A PNG picture is a bottom-up DIB section: the picture's top row is stored
// last.
std::vector<uint32_t> storedRow(const VSTGUI::CBitmap& bitmap, int y) {
  DIBSECTION dib = {};
  // A DIBSECTION is filled whole only for a DIB section handle; any other answer gives an empty
  // row.
  if (GetObjectA(static_cast<HBITMAP>(bitmap.getHandle()), sizeof(dib), &dib) != static_cast<int>(sizeof(dib)))
    return {};
  const uint32_t* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
  // A positive biHeight marks a bottom-up DIB: with a height of 10, y = 0 is stored at index 9.
  const int storedIndex = dib.dsBmih.biHeight > 0 ? dib.dsBm.bmHeight - 1 - y : y;
  return std::vector<uint32_t>(bits + storedIndex * dib.dsBm.bmWidth, bits + (storedIndex + 1) * dib.dsBm.bmWidth);
}

std::string standardErrorOf(const std::function<void()>& action) {
  char directory[MAX_PATH], path[MAX_PATH];
  GetTempPathA(MAX_PATH, directory);
  GetTempFileNameA(directory, "png", 0, path);
  FILE* file = std::fopen(path, "w+");
  std::fflush(stderr);
  // stderr's descriptor is saved, pointed at the file while action runs, then restored; each flush
  // keeps buffered text on the right side of a switch.
  const int saved = _dup(_fileno(stderr));
  _dup2(_fileno(file), _fileno(stderr));
  action();
  std::fflush(stderr);
  _dup2(saved, _fileno(stderr));
  _close(saved);
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  DeleteFileA(path);
  return text;
}
