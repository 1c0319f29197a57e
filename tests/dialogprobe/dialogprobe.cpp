// The dialogs of a small menu description over a plain window standing in
// for the main window, for probe.sh.
//
//   dialogprobe fake DUMP     builds the dialog on the fake window system
//                             and writes its widget dump to DUMP
//   dialogprobe display DUMP  the same on the X display; writes the dump
//                             once the dialog is up, says "READY", then
//                             dispatches until the accept callback ran (it
//                             says "ACCEPT <name field>") or 20 s pass
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/cmdline.h"
#include "foundation/invokr.h"
#include "foundation/messag.h"
#include "ui/windows/wicontrols.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wihelpers.h"
#include "ui/zbitem.h"
#include "ui/zbmenu.h"
#include "ui/zbvalue.h"

using namespace liskavor;

namespace {

const char* const kDescription[] = {
    "PROBE:",
    "MenuBar \"Main\"",
    "{",
    "  PullDownMenu \"File\"",
    "  {",
    "    PushButton \"Settings\"",
    "    {",
    "      DialogBox \"Probe settings\" Ident \"set\" PosGlob (300, 200)",
    "      {",
    "        Text \"Case name\" Ident \"name\" PosLab (1, 1) Width 12",
    "        Integer \"Count\" Ident \"count\" PosLab (1, 2.5)",
    "        RadioBox \"Mode\" Ident \"mode\" PosLab (1, 4) PosInp (3, 5)",
    "        {",
    "          RadioButton \"Fast\"",
    "          RadioButton \"Exact\"",
    "          RadioButton \"Third\"",
    "        }",
    "        OptionMenu \"Unit\" Ident \"unit\" PosLab (1, 8.5)",
    "        {",
    "          OptionButton \"Metre\"",
    "          OptionButton \"Foot\"",
    "        }",
    "        ToggleButton \"Verbose\" Ident \"verbose\" PosLab (1, 10)",
    "        FinalButtons CbkAcc PROBEACC Action (\"OK\", \"Cancel\") PosLab (1, 11.5)",
    "      }",
    "    }",
    "  }",
    "}",
    nullptr};

bool gAccepted = false;

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void probeAccept(std::string* /*action*/, int& status) {
  char buffer[40];
  int got = 0;
  XSGTXT("name", FText(buffer, sizeof buffer), got);
  std::string name(buffer, sizeof buffer);
  name.erase(name.find_last_not_of(' ') + 1);
  say("ACCEPT " + name);
  gAccepted = true;
  status = 0;
}

ZbMenuItem* buildDialog() {
  int nstars = 5;
  int mstaru = 2;
  MESSAG(6, nstars, mstaru);
  IvRegister(ivRoutine(&probeAccept), "PROBEACC", kIvConventionC);
  wiInstallControlViews();
  wiSetLayoutUnits(WiLayoutUnits{});
  ZbMenuSetDescription(kDescription);
  StoreArg(kArgFileName, 0, 0.0, "MENUFILE", "no-such-menu.mnu");
  ZbMenuItem* root = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbRoot);
  ZbMenuItem* mainWindow = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbMainWindow);
  ZbMenuItemAddChild(root, mainWindow);
  ZbMenuItem* bar = ZbMenuParse(mainWindow);
  // MenuBar > PullDown "File" > PushButton "Settings" > DialogBox.
  if (bar == nullptr || bar->firstChild == nullptr || bar->firstChild->firstChild == nullptr) return nullptr;
  return bar->firstChild->firstChild->firstChild;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1];
  if (mode == "display") {
    if (!wsOpenDisplay()) {
      std::fputs("dialogprobe: no display\n", stderr);
      return 2;
    }
  } else {
    wsUseFake();
    wsFakeSetScreen({0, 0, 1280, 1024}, 96, 96);
  }
  const WsHandle main = wsCreateWindow("Main window", {0, 0, 640, 480}, nullptr);
  wsShow(main, true);
  wiSetMainWindow(main);
  ZbMenuItem* dialog = buildDialog();
  if (dialog == nullptr || dialog->kind != kZbDialogBox) return 3;
  WiDialogOpen(dialog);  // the activation shows it
  if (mode == "fake-accept") {
    // The same road on the fake: type into the first field, click OK.
    std::vector<WsHandle> controls = wsChildren(static_cast<WsHandle>(dialog->controlWindow));
    for (WsHandle c : controls)
      if (wsKindOf(c) == WsKind::Input) {
        wsFakeFocus(c);
        wsFakeText(c, "hull7");
        break;
      }
    for (WsHandle c : controls)
      if (wsKindOf(c) == WsKind::Button && wsLabel(c).find("OK") != std::string::npos) wsFakePress(c);
    wsCheck();
    return gAccepted ? 0 : 5;
  }
  if (mode != "display") return wsWriteDump(argv[2]) ? 0 : 4;

  for (int i = 0; i < 20; ++i) wsWait(0.05);
  if (!wsWriteDump(argv[2])) return 4;
  say("READY");
  for (int i = 0; i < 400 && !gAccepted; ++i) wsWait(0.05);
  return gAccepted ? 0 : 5;
}
