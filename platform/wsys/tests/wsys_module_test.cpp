// The FLTK backend is loaded only when a display is opened: a process that
// never opens one (line mode) holds no FLTK library at all.
#include <link.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/wsys/wsys.h"

namespace liskavor {
namespace {

bool loaded(const char* part) {
  struct Search {
    const char* part;
    bool found;
  } search{part, false};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name != nullptr && std::string(info->dlpi_name).find(s->part) != std::string::npos)
          s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

TEST(WsysModule, FltkIsLoadedOnlyWhenADisplayIsOpened) {
  // The layer works on its fake backend without FLTK in the process.
  wsUseFake();
  const WsHandle win = wsCreateWindow("W", {0, 0, 100, 100}, wsDefaultProc);
  EXPECT_NE(win, kWsNone);
  EXPECT_FALSE(loaded("libfltk")) << "FLTK is linked into the program again";
  EXPECT_FALSE(loaded("liskavor_wsys_fltk"));

  // No display: the module is loaded but opens none, and the layer goes on
  // with its fake backend.
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  ::unsetenv("DISPLAY");
  EXPECT_FALSE(wsOpenDisplay());
  if (display != nullptr) ::setenv("DISPLAY", saved.c_str(), 1);
#ifdef LISKAVOR_WSYS_FLTK_EXPECTED
  EXPECT_TRUE(loaded("liskavor_wsys_fltk"));
  EXPECT_TRUE(loaded("libfltk"));
#endif
  wsUseFake();
  EXPECT_NE(wsCreateWindow("W", {0, 0, 100, 100}, wsDefaultProc), kWsNone);
}

}  // namespace
}  // namespace liskavor
