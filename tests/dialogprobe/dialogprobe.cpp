// The dialogs of a small menu description over a plain window standing in
// for the main window, for probe.sh.
//
//   dialogprobe fake DUMP     builds the dialog on the fake window system
//                             and writes its widget dump to DUMP
//   dialogprobe display DUMP  the same on the X display; writes the dump
//                             once the dialog is up, says "READY", then
//                             dispatches until the accept callback ran (it
//                             says "ACCEPT <name field>") or 40 s pass
//
// On the way it says "FIELD <text>" when the name field is committed,
// "HELP <ident>" when F1 reaches a field's help event, "REFRESH <n>" when
// the Tools menu is refreshed before it opens, and "PRESSED <entry>" with
// "SHOWN <entries>" (the Tools menu as the toolkit showed it) when one of
// its entries is chosen. Each refresh changes the menu: the second brings
// "Gone" back, the third removes it again and makes "Dim" sensitive.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/cmdline.h"
#include "foundation/invokr.h"
#include "foundation/messag.h"
#include "ui/windows/wicontrols.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wievent.h"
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
    "  PullDownMenu \"Tools\" CbkUpd PROBEPD",
    "  {",
    "    PushButton \"Gone\" CbkAcc PROBEGONE",
    "    PushButton \"Dim\" CbkAcc PROBEDIM",
    "    PushButton \"Pick\" CbkAcc PROBEPICK",
    "  }",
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
ZbMenuItem* gTools = nullptr;
ZbMenuItem* gGone = nullptr;
ZbMenuItem* gDim = nullptr;
WsHandle gMenuBar = kWsNone;
int gRefreshes = 0;

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string nameValue() {
  char buffer[40];
  int got = 0;
  XSGTXT("name", FText(buffer, sizeof buffer), got);
  std::string name(buffer, sizeof buffer);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

void probeAccept(std::string* /*action*/, int& status) {
  say("ACCEPT " + nameValue());
  gAccepted = true;
  status = 0;
}

void probeField(std::string* /*action*/, int& status) {
  say("FIELD " + nameValue());
  status = 0;
}

void probeRefresh(std::string* /*action*/, int& status) {
  ++gRefreshes;
  say("REFRESH " + std::to_string(gRefreshes));
  if (gRefreshes == 2) gGone->obsolete = 0;
  if (gRefreshes == 3) {
    gGone->obsolete = 1;
    gDim->disabled = 0;
  }
  status = 0;
}

void pressed(const char* entry) {
  std::string shown;
  for (const std::string& line : wsShownMenu(gMenuBar))
    if (line.rfind("Tools/", 0) == 0) shown += (shown.empty() ? "" : ";") + line.substr(6);
  say(std::string("PRESSED ") + entry);
  say("SHOWN " + shown);
}

void probeGone(std::string*, int& status) {
  pressed("Gone");
  status = 0;
}
void probeDim(std::string*, int& status) {
  pressed("Dim");
  status = 0;
}
void probePick(std::string*, int& status) {
  pressed("Pick");
  status = 0;
}

// F1 in the name field: the probe's own handler takes the place of the
// help one, so the run needs no help file.
void probeHelp(ZbMenuItem* item) { say("HELP " + zbLabelText(item).copy().value_or("?")); }

long probeMainProc(const WsMessage& m) {
  if (wiMenuMessage(m) != 0) return 1;
  return wsDefaultProc(m);
}

ZbMenuItem* buildDialog() {
  int nstars = 5;
  int mstaru = 2;
  MESSAG(6, nstars, mstaru);
  IvRegister(ivRoutine(&probeAccept), "PROBEACC", kIvConventionC);
  IvRegister(ivRoutine(&probeField), "PROBEFIELD", kIvConventionC);
  IvRegister(ivRoutine(&probeRefresh), "PROBEPD", kIvConventionC);
  IvRegister(ivRoutine(&probeGone), "PROBEGONE", kIvConventionC);
  IvRegister(ivRoutine(&probeDim), "PROBEDIM", kIvConventionC);
  IvRegister(ivRoutine(&probePick), "PROBEPICK", kIvConventionC);
  wiInstallControlViews();
  wiSetLayoutUnits(WiLayoutUnits{});
  ZbMenuSetDescription(kDescription);
  StoreArg(kArgFileName, 0, 0.0, "MENUFILE", "no-such-menu.mnu");
  ZbMenuItem* root = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbRoot);
  ZbMenuItem* mainWindow = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbMainWindow);
  ZbMenuItemAddChild(root, mainWindow);
  ZbMenuItem* bar = ZbMenuParse(mainWindow);
  // MenuBar > PullDown "Tools" (Gone, Dim, Pick), PullDown "File" >
  // PushButton "Settings" > DialogBox.
  if (bar == nullptr || bar->firstChild == nullptr || bar->firstChild->nextSibling == nullptr) return nullptr;
  gTools = bar->firstChild;
  gGone = gTools->firstChild;
  gDim = gGone->nextSibling;
  gGone->obsolete = 1;  // unavailable: not in the menu
  gDim->disabled = 1;   // insensitive: grayed
  bar->ops.createWindow(bar);
  bar->ops.updateAndShow(bar);
  wiMenuBarAttach(bar, gMenuBar);
  ZbMenuItem* file = gTools->nextSibling;
  if (file->firstChild == nullptr) return nullptr;
  return file->firstChild->firstChild;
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
  const WsHandle main = wsCreateWindow("Main window", {0, 0, 640, 480}, probeMainProc);
  gMenuBar = wsCreateControl(main, WsKind::MenuBar, 0, "", {0, 0, 640, 25});
  wsShow(main, true);
  wiSetMainWindow(main);
  ZbMenuItem* dialog = buildDialog();
  if (dialog == nullptr || dialog->kind != kZbDialogBox) return 3;
  WiDialogOpen(dialog);  // the activation shows it
  if (ZbMenuItem* name = ZbMenuItemFindIdent(dialog, std::string("name"))) {
    WiEventRegister(dialog, name, kWiEventHelpKey, probeHelp);
    name->cbkAcc = std::string("PROBEFIELD");  // its activation says so
  }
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
  for (int i = 0; i < 800 && !gAccepted; ++i) wsWait(0.05);
  return gAccepted ? 0 : 5;
}
