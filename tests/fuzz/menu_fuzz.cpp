// Fuzz target: the menu-description reader.
//
// The input is split at its first NUL byte: the part before is the menu
// description (read as the MENUFILE file), the part after is the content of
// the include file "x.inc" (without a NUL, the include file is empty).
// Every run starts from an empty tree; a fatal report of the reader ends the
// run through the exit hook instead of the process. The list kinds, which
// are built elsewhere, are entered as plain stand-ins so that their
// declarations reach the tree.
//
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "foundation/cmdline.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "ui/databuf.h"
#include "ui/zbdialog.h"
#include "ui/zbitem.h"
#include "ui/zbmenu.h"
#include "ui/zbmenuref.h"
#include "ui/zboutput.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace {

using namespace liskavor;

std::string gDir;
std::string gMenuFile;
std::FILE* gSink = nullptr;

ZbMenuItem* plainNew(ZbMenuItem* parent, int kind) {
  ZbMenuItem* item = zbItemAlloc<ZbMenuItem>();
  ZbMenuItemAddChild(parent, item);
  return ZbMenuItemInit(item, kind);
}
template <int Kind>
ZbMenuItem* plainConstruct(ZbMenuItem* parent, int) {
  return plainNew(parent, Kind);
}
ZbMenuItem* plainCopy(const ZbMenuItem* model, ZbMenuItem* parent) {
  ZbMenuItem* item = plainNew(parent, model->kind);
  ZbMenuItemCopyCommon(model, item);
  return item;
}
int plainSet(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  ZbMenuItemSetCommon(item, attribute, value);
  return 1;
}
int plainGet(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  return ZbMenuItemGetCommon(item, attribute, value);
}
ZbMenuItem* startupBuild(ZbMenuItem* root, int) { return ZbMenuItemNew(root, kZbDialogBox, 0); }
int startupAttrib(int, const ZbAttrArg&) { return 1; }

void writeFile(const std::string& path, const std::string& text) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/menu_fuzz.XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) std::abort();
  gDir = dir;
  gMenuFile = gDir + "/fuzz.mnu";
  setenv("ULVAR_WRK", gDir.c_str(), 1);
  unsetenv("ULVAR_MAIN");
  unsetenv("ULVAR_OFF");
  gSink = std::fopen("/dev/null", "w");
  if (gSink == nullptr) std::abort();
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  setExitHook(throwProcessExit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  writeFile(gMenuFile, nul == std::string::npos ? input : input.substr(0, nul));
  writeFile(gDir + "/x.inc", nul == std::string::npos ? std::string() : input.substr(nul + 1));

  zbitemReset();
  zbstateReset();
  zbdialogReset();
  zbmenurefReset();
  zbmenuReset();
  zboutReset();
  zbOutBindStreams(gSink, gSink);
  msgcomReset();
  int nstars = 5;
  int mstaru = 2;
  MESSAG(6, nstars, mstaru);
  databufReset();
  argStoreReset();
  for (int kind : {kZbDefineList, kZbListBox, kZbPFListBox, kZbMListBox, kZbMatrix, kZbSelection}) {
    ZbKindOps ops{nullptr, plainCopy, plainSet, plainGet};
    switch (kind) {
      case kZbDefineList: ops.construct = plainConstruct<kZbDefineList>; break;
      case kZbListBox: ops.construct = plainConstruct<kZbListBox>; break;
      case kZbPFListBox: ops.construct = plainConstruct<kZbPFListBox>; break;
      case kZbMListBox: ops.construct = plainConstruct<kZbMListBox>; break;
      case kZbMatrix: ops.construct = plainConstruct<kZbMatrix>; break;
      default: ops.construct = plainConstruct<kZbSelection>; break;
    }
    zbRegisterKind(kind, ops);
  }
  zbitemcom().hooks.startupBuild = startupBuild;
  zbitemcom().hooks.startupAttrib = startupAttrib;
  StoreArg(kArgFileName, 0, 0.0, "MENUFILE", gMenuFile.c_str());

  ZbMenuItem* root = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbRoot);
  ZbMenuItem* mainWindow = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbMainWindow);
  ZbMenuItemAddChild(root, mainWindow);
  try {
    ZbMenuItem* bar = ZbMenuParse(mainWindow);
    ZbMenuCollectStates(mainWindow);
    // Walk what was built, as the interface would.
    for (ZbMenuItem* p = bar; p != nullptr; p = ZbMenuWalkNext(p)) {
      (void)ZbMenuItemIsActive(p);
      (void)ZbMenuItemLabel(p);
      (void)ZbMenuItemFindIdent(p, "a");
    }
  } catch (const ProcessExit&) {
  }
  return 0;
}
