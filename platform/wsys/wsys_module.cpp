// The FLTK backend is a module of its own, loaded when a display is first
// opened. A run in line mode never opens one, so it neither loads FLTK nor
// the X libraries that only FLTK needs, nor relocates them: that was a
// noticeable part of the time of a session that starts and ends at once.
//
// The module is looked for beside the file that holds this code (the
// program, or the window-system library of a shared build), then where the
// build made it. It takes the layer's own routines from the process that
// loads it, so it is loaded once and stays loaded.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/wsys/wsys_internal.h"

namespace liskavor {

namespace {

#ifdef LISKAVOR_WSYS_FLTK_MODULE

constexpr const char* kModuleName = "liskavor_wsys_fltk.so";
constexpr const char* kEntryName = "liskavorWsysMakeFltkBackend";

using MakeBackend = WsBackend* (*)();

std::string besideThisCode() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&wsMakeFltkBackend), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string self(info.dli_fname);
  const std::size_t slash = self.find_last_of('/');
  return slash == std::string::npos ? std::string(kModuleName) : self.substr(0, slash + 1) + kModuleName;
}

MakeBackend loadModule() {
  std::vector<std::string> candidates;
  for (std::string path : {besideThisCode(), std::string(LISKAVOR_WSYS_FLTK_MODULE)})
    if (!path.empty() && std::find(candidates.begin(), candidates.end(), path) == candidates.end())
      candidates.push_back(std::move(path));
  std::string failures;
  for (const std::string& path : candidates) {
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = ::dlerror();
      failures += std::string("\n  ") + (why != nullptr ? why : path.c_str());
      continue;
    }
    if (auto make = reinterpret_cast<MakeBackend>(::dlsym(module, kEntryName))) return make;
    failures += "\n  " + path + ": no " + kEntryName;
  }
  // Said once, on the error stream: the caller only learns that no display
  // could be opened.
  std::fprintf(stderr, "The window backend %s could not be loaded:%s\n", kModuleName, failures.c_str());
  return nullptr;
}

#endif

}  // namespace

std::unique_ptr<WsBackend> wsMakeFltkBackend() {
#ifdef LISKAVOR_WSYS_FLTK_MODULE
  static const MakeBackend make = loadModule();
  if (make == nullptr) return nullptr;
  return std::unique_ptr<WsBackend>(make());
#else
  return nullptr;
#endif
}

}  // namespace liskavor
