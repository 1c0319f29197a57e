/*
 * Starts the interface and hands control over. ZbInit settles line or windowed mode from the
 * command line, loads the version fields, prepares output and callbacks, builds the item tree from
 * the menu description and fills gMain, the state the functions here share. ZbStart needs
 * gMain.initialised and then enters the window's main loop or the line reader without returning.
 * Version data runs from a registered routine through named buffer fields into gMain.version, from
 * which the title is made. A window layer must be installed through zbInstallWindowedProgram
 * before ZbInit.
 */
#include "ui/zbmain.h"

#include <cstdio>

#include "foundation/cmdline.h"
#include "foundation/utxlib.h"
#include "foundation/version.h"
#include "ui/databuf.h"
#include "ui/wioutput.h"
#include "ui/prtalk.h"
#include "ui/zbactivate.h"
#include "ui/zbcalc.h"
#include "ui/zbinterrupt.h"
#include "ui/zbline.h"
#include "ui/zblinein.h"
#include "ui/zbmenuref.h"
#include "ui/zbreserved.h"
#include "ui/zbscan.h"
#include "ui/zbcbk.h"
#include "ui/zbdebug.h"
#include "ui/zbdeflist.h"
#include "ui/zbdialog.h"
#include "ui/zbhelp.h"
#include "ui/zbhelpmenu.h"
#include "ui/zbinput.h"
#include "ui/zbjournal.h"
#include "ui/zbkinds.h"
#include "ui/zbmenu.h"
#include "ui/zbpick.h"
#include "ui/zboutput.h"
#include "ui/zbrun.h"
#include "ui/zbstartup.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbMainCom gMain;

// ZbVersionInfo looks these names up in the buffer, so they must be spelled as ZbVersionToBuffer
// or the STARTUPINFO routine puts them; a name not found is skipped. "CPU Id" is absent because it
// is an integer and goes to gMain.cpuId.
constexpr const char* kVersionNames[] = {"Module",      "Version ID", "Version Date", "Subtitle",
                                         "Impl Update", "Access Time", "Computer",    "Oper System",
                                         "Installation", "User Name"};

// Only what the interface needs before the application brings its own
// description: the start-up item (journal and model file names) and the
// menu bar with the File menu, whose entries the interface adds itself.
constexpr const char* kDefaultMenu[] = {
    "LISKAVOR:",
    "UlvarDbs UpperCase ActTxt \"Initiate\" CbkUpd PCINIT",
    "MenuBar \"LISKAVOR> \"",
    "{",
    "  PullDownMenu \"File\"",
    "}",
    nullptr,
};

void fieldPut(const char* name, const std::string& text, bool undefinedWhenBlank) {
  int status = 0;
  if (undefinedWhenBlank && LxIsBlank(text)) {
    XSPUND(name, status);
    return;
  }
  XSPTXT(name, text, status);
}

// Joins module and version with two blanks, so "ABC" and "1.2" give "ABC  1.2". A version without
// a module is not enough: the title then falls back to the program name.
void rebuildTitle() {
  const MaybeText module = zbVersionText("Module");
  const MaybeText id = zbVersionText("Version ID");
  if (module) gMain.title = id ? *module + "  " + *id : *module;
  else gMain.title = gMain.programName;
}

ZbMenuItem* newMenuChild(ZbMenuItem* parent, int kind, const char* label) {
  ZbMenuItem* item = ZbMenuItemNew(parent, kind, 0);
  if (item != nullptr && label != nullptr) item->label.reset(LxListNodeNewText(label));
  return item;
}

// Separators apart, entries are tied to their callback by the name FileMenuCbk, which
// ZbFileMenuBuild registers first. The appStates become a linked list in ifAppState, in the order
// given; an empty list leaves it unset.
void fileEntry(ZbMenuItem* menu, int kind, const char* label, const char* actTxt,
               std::initializer_list<const char*> appStates) {
  ZbMenuItem* item = newMenuChild(menu, kind, label);
  if (item == nullptr) return;
  item->noLog = 1;
  item->graphics = 1;
  if (kind != kZbSeparator) item->cbkAcc = std::string("FileMenuCbk");
  if (actTxt != nullptr) item->actTxt = std::string(actTxt);
  LxTextNode* last = nullptr;
  for (const char* s : appStates) {
    if (last == nullptr) item->ifAppState.reset(last = LxListNodeNewText(s));
    else last = LxListInsertAfter(last, s);
  }
}

}  // namespace

ZbMainCom& zbmaincom() { return gMain; }

void zbmainReset() { gMain = ZbMainCom{}; }

void zbInstallWindowedProgram(const ZbWindowedProgram& program) { gMain.windowed = program; }

void zbReset() {
  zbjnlReset();
  zblineReset();
  // Registering the list kinds hooks the list refresh into the callback
  // sequences, so the callbacks are reset first.
  zbcbkReset();
  zbdeflistReset();
  zbitemReset();
  zbstateReset();
  zbdialogReset();
  zbpickReset();
  zbmenurefReset();
  zbmenuReset();
  databufReset();
  zbvalueReset();
  prtalkReset();
  zbcalcReset();
  zbscanReset();
  zblineinReset();
  zbreservedReset();
  zbactivateReset();
  zbrunReset();
  zbstartupReset();
  zbInterruptReset();
  zbhelpReset();
  zbdebugReset();
  // Also clears gMain.windowed, so the window layer has to install its program again before the
  // next ZbInit if windowed mode is wanted.
  zbmainReset();
}

void registerUiRoutines() { AIRGCB(kIvConventionF77, ivRoutine(&VERSION_1), "VERSION_1"); }

void VERSION_1(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"ZORBELB", "ULVAR User Interface Environment", "D3.3-15", "", "15-FEB-2011 14:16"}, n, s, v, i, r,
              d);
}

MaybeText zbVersionText(std::string_view name) {
  for (const auto& [key, value] : gMain.version)
    if (key == name) return value;
  return std::nullopt;
}

// The routine must take its six texts in the order of VERSION_1, since the cast hides a mismatch
// from the compiler. A non-zero stop ends after the version fields, before machine, time and user
// are asked for. The remark is fetched but not stored.
void ZbVersionToBuffer(int stop, IvRoutine routine) {
  FixedText<20> name;
  FixedText<255> title;
  FixedText<20> version;
  FixedText<20> implUpdate;
  FixedText<100> remark;
  FixedText<20> date;
  reinterpret_cast<IvVersionRoutine>(routine)(name.span(), title.span(), version.span(), implUpdate.span(),
                                              remark.span(), date.span());
  int status = 0;
  XSPTXT("Module", name.str(), status);
  fieldPut("Subtitle", std::string(ftTrimmed(title.view().substr(0, 80))), true);
  XSPTXT("Version ID", version.str(), status);
  XSPTXT("Version Date", date.str(), status);
  fieldPut("Impl Update", implUpdate.str(), true);
  if (stop != 0) return;
  FixedText<25> installation;
  FixedText<25> processor;
  FixedText<25> system;
  int host = 0;
  bool upper = false;
  UXINST(installation.span(), processor.span(), system.span(), host, upper);
  FixedText<11> day;
  FixedText<8> time;
  UXDATE(day.span());
  UXTIME(time.span());
  FixedText<20> access;
  ftAssign(access.span(), std::string(day.view()) + " " + std::string(time.view()));
  XSPTXT("Access Time", access.str(), status);
  XSPTXT("Computer", processor.str(), status);
  XSPTXT("Oper System", system.str(), status);
  XSPTXT("Installation", installation.str(), status);
  XSPINT("CPU Id", host, status);
  FixedText<20> user;
  UXUSER(user.span());
  XSPTXT("User Name", user.str(), status);
}

// VERSION_0 is tried first and STARTUPINFO second; with neither, the title is the program name and
// the kept fields stay as they were. Both routes fill the cleared buffer, so the loop below serves
// both. A failing STARTUPINFO leaves fields and title untouched.
void ZbVersionInfo(int stopAfterVersion) {
  if (IvRoutine routine = IvLookup("VERSION_0")) {
    ZbAiClear();
    ZbVersionToBuffer(stopAfterVersion, routine);
  } else if (IvRoutine startup = IvLookup("STARTUPINFO")) {
    ZbAiClear();
    int status = 0;
    reinterpret_cast<void (*)(int*)>(startup)(&status);
    if (status != 0) return;
  } else {
    gMain.title = gMain.programName;
    return;
  }
  for (const char* name : kVersionNames) {
    if (!ZbAiExists(name)) continue;
    MaybeText text;
    if (ZbAiGetTxt(name, text) != kXsOk) continue;
    bool found = false;
    // A name kept from an earlier call is overwritten in place, so repeated calls do not give
    // duplicate entries.
    for (auto& entry : gMain.version) {
      if (entry.first == name) {
        entry.second = text;
        found = true;
      }
    }
    if (!found) gMain.version.emplace_back(name, text);
  }
  if (ZbAiExists("CPU Id")) ZbAiGetInt("CPU Id", gMain.cpuId);
  rebuildTitle();
}

const char* const* zbDefaultMenuDescription() { return kDefaultMenu; }

// An existing File menu gets the standard entries behind a separator; otherwise one is created. If
// several children are labelled File, the last is used.
void ZbFileMenuBuild(ZbMenuItem* menuBar) {
  if (menuBar == nullptr) return;
  ZbMenuItem* file = nullptr;
  for (ZbMenuItem* c = menuBar->firstChild; c != nullptr; c = c->nextSibling)
    if (LxStrEqual(zbLabelText(c), "File")) file = c;
  if (file != nullptr) {
    newMenuChild(file, kZbSeparator, nullptr);
  } else {
    file = newMenuChild(menuBar, kZbPullDown, "File");
    if (file == nullptr) return;
    // The File menu comes first.
    ZbMenuItemUnlink(file);
    // The item was linked under the bar when it was created. Without the unlinking it would stand
    // in the sibling chain twice, and the new nextSibling could close a loop.
    file->parent = menuBar;
    file->nextSibling = menuBar->firstChild;
    menuBar->firstChild = file;
  }
  IvRegister(ivRoutine(&FileMenuCbk), "FileMenuCbk", kIvConventionC);
  fileEntry(file, kZbMenuButton, "Select Printer...", "Fil+Pri+Set", {});
  fileEntry(file, kZbSeparator, nullptr, nullptr, {"NoLinemodeToolbar", "NoClipboardToolbar"});
  fileEntry(file, kZbMenuButton, "Enable Command Line Input", "Fil+Linemode+On", {"NoLinemodeToolbar"});
  fileEntry(file, kZbMenuButton, "Show Clipboard Buttons", "Fil+Clipboard+On", {"NoClipboardToolbar"});
}

// The action arrives as the entry's ActTxt with +Acc behind it: "Fil+Linemode+On" comes as
// "Fil+Linemode+On+Acc". Clearing the state affects the very entry that was chosen, as it is
// conditional on that state. Other actions, and a null one, are ignored with status 0.
void FileMenuCbk(std::string* action, int& status) {
  status = 0;
  if (action == nullptr) return;
  if (*action == "Fil+Linemode+On+Acc") ZbAiRequestClrAppState("NoLinemodeToolbar");
  else if (*action == "Fil+Clipboard+On+Acc") ZbAiRequestClrAppState("NoClipboardToolbar");
  // The printer set-up belongs to the window layer; line mode has none.
  else if (*action == "Fil+Pri+Set+Acc") WiPrinterSetupOpen();
}

ZbMenuItem* ZbTreeBuild() {
  // The Root and the MainWindow carry the common part only.
  ZbMenuItem* root = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbRoot);
  ZbMenuItem* mainWindow = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbMainWindow);
  ZbMenuItemAddChild(root, mainWindow);
  // A description set earlier is kept. This has to happen before ZbMenuParse, which takes no
  // description as an argument.
  if (zbmenucom().description == nullptr) ZbMenuSetDescription(kDefaultMenu);
  ZbMenuItem* menuBar = ZbMenuParse(mainWindow);
  ZbMenuCollectStates(mainWindow);
  ZbHelpMenuBuild(menuBar, zbhelpcom().fileName.has_value(), root->rootName);
  ZbFileMenuBuild(menuBar);
  ZbDebugMenuFind(menuBar);
  if (root->rootName) ZbHelpFileSet(*root->rootName + ".hlp");
  zbappstate().menuBar = menuBar;
  return root;
}

void ZbInit(int /*count*/, std::vector<std::string>& vector) {
  gMain.programName = vector.empty() ? std::string() : vector[0];
  int status = 0;
  const MaybeText interface = ArgGetText("INTERFACE", status);
  const bool parent = ArgGiven("PARENT-NETADDR") != 0;
  // Line mode follows from INTERFACE matching LINE or from the mere presence of PARENT-NETADDR,
  // even when INTERFACE names something else.
  gMain.mode = (interface && status == 0 && LxAbbrevMatch("LINE", *interface) != kLxNoMatch) || parent
                   ? kZbModeLine
                   : kZbModeWindowed;
  PrTlkSet("Parent");
  if (gMain.mode == kZbModeLine) {
    int s1 = 0;
    int s2 = 0;
    int s3 = 0;
    const int address = ArgGetInt("PARENT-NETADDR", s1);
    const MaybeText addressText = ArgGetText("PARENT-NETADDR", s2);
    const MaybeText node = ArgGetText("PARENT-NODE", s3);
    // The link needs the address both as number and as text, and the node. If one is missing or
    // fails, the program still runs in line mode but talkingToParent stays false.
    if (s1 == 0 && s2 == 0 && s3 == 0 && addressText && node) {
      PrTlkSetInt("net-address", address);
      PrTlkSetText("parent-node", *node);
      if (ArgGiven("NETDBG") != 0) PrTlkSetText("debug-file", *addressText + ".dbg");
      gMain.talkingToParent = true;
    }
  }
  ZbCbkInstallStock();
  ZbDebugCbkInstall();
  // The argument 1 stops after the version fields. The call comes before ReadArgFile, which is
  // given the Module name when that is known.
  ZbVersionInfo(1);
  const MaybeText module = zbVersionText("Module");
  ReadArgFile(module ? module->c_str() : gMain.programName.c_str());
  ZbOutputInit(gMain.programName, 1);
  ZbOutSetListener(ZbJnlOutputListener);
  ZbNumberFormats();
  zbHelpInit(gMain.programName);
  ZbSetState("None", nullptr);
  {
    const MaybeText flag = std::string("AlwaysActive");
    ZbSetAppFlags(1, std::span<const MaybeText>(&flag, 1), nullptr);
  }
  // The windowed mode needs a window layer and a display it can open;
  // without them the program runs in line mode and says so.
  if (gMain.mode == kZbModeWindowed &&
      (gMain.windowed.start == nullptr || gMain.windowed.mainLoop == nullptr ||
       !gMain.windowed.start(gMain.programName))) {
    ZbOutAppend("No window system is available: running in line mode.\n");
    ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
    gMain.mode = kZbModeLine;
  }
  // Taken only now, because the check above may have turned windowed mode into line mode.
  zbstartupcom().lineMode = gMain.mode == kZbModeLine;
  zbStartupInstallHooks();
  zbitemcom().hooks.setExitItem = ZbSetExitItem;
  if (const MaybeText menuFile = ArgGetText("MENUFILE", status); !menuFile || status != 0) {
    if (zbmenucom().description == nullptr) ZbMenuSetDescription(kDefaultMenu);
  }
  gMain.root = ZbTreeBuild();
  // The tree's rootName replaces the program name, also in the caller's vector. ReadArgFile and
  // ZbOutputInit above have worked with the earlier name.
  if (gMain.root != nullptr && gMain.root->rootName) {
    gMain.programName = *gMain.root->rootName;
    if (!vector.empty()) vector[0] = gMain.programName;
  }
  ZbLineSetup(zbappstate().menuBar);
  // A person types into the main window's command field, whatever standard
  // input is (a desktop starts the program without a terminal): a refused
  // line there is reported and typed again, as at a terminal.
  if (gMain.mode == kZbModeWindowed) zblinecom().terminal = true;
  zbruncom().talkingToParent = gMain.talkingToParent;
  gMain.initialised = true;
}

void ZbStart(int /*count*/, std::vector<std::string>& /*vector*/) {
  if (!gMain.initialised) {
    std::fputs("PROGRAMMING ERROR: ZbInit has not been called before ZbStart.\n", stdout);
    std::fflush(stdout);
    UXEXIT(1);
  }
  if (gMain.mode == kZbModeWindowed && gMain.windowed.mainLoop != nullptr) {
    gMain.windowed.mainLoop();
    // ZbStart is declared noreturn, so a main loop that comes back ends the process here.
    UXEXIT(1);
  }
  ZbLineStart();
}

}  // namespace liskavor
