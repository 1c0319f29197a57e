// Fuzz target: the line-mode scanner and interpreter fed with arbitrary
// lines against a small test menu (two dialogs with bounds, a choice of
// names, a loop-friendly dialog, menus with abbreviations, an exit item).
//
// The first byte chooses whether input comes from a terminal (refusals are
// reported and typed again) or not (the first refusal ends the session,
// which the exit hook turns into an exception). The rest is split into
// lines. "!" would run operating-system commands and "/" would reach files
// outside the scratch folder, so both are replaced before scanning.
//
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/cmdline.h"
#include "foundation/invokr.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "ui/databuf.h"
#include "ui/prtalk.h"
#include "ui/zbactivate.h"
#include "ui/zbcalc.h"
#include "ui/zbcbk.h"
#include "ui/zbdialog.h"
#include "ui/zbinterrupt.h"
#include "ui/zbitem.h"
#include "ui/zbjournal.h"
#include "ui/zbline.h"
#include "ui/zblinein.h"
#include "ui/zbmain.h"
#include "ui/zbmenu.h"
#include "ui/zbmenuref.h"
#include "ui/zboutput.h"
#include "ui/zbreserved.h"
#include "ui/zbrun.h"
#include "ui/zbscan.h"
#include "ui/zbstartup.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace {

using namespace liskavor;

constexpr const char* kMenu[] = {
    "FUZZ:",
    "UlvarJnl CbkUpd UPD ActTxt \"Init\"",
    "MenuBar \"F\"",
    "{",
    "  PullDownMenu \"Define\" ActTxt \"Def\"",
    "  {",
    "    MenuButton \"Wave Spectrum\"",
    "    {",
    "      DialogBox \"Wave Spectrum\" ActTxt \"+WSP\" CbkUpd UPD",
    "      {",
    "        Name \"Name\" Ident \"name\"",
    "        Real \"Height\" Ident \"hs\" Bounds [0:20] Default \"1\"",
    "        Integer \"Count\" Ident \"count\" Bounds [1:10]",
    "        RadioBox \"Kind\" Ident \"kind\" Default \"Jonswap\"",
    "        {",
    "          RadioButton \"Jonswap\"",
    "          RadioButton \"Pierson Moskowitz\"",
    "          RadioButton \"Other\" Transparent",
    "          {",
    "            Text \"Formula\" Ident \"formula\"",
    "          }",
    "        }",
    "        ToggleButton \"Verbose\" Ident \"verbose\"",
    "        FinalButtons CbkAcc ACC Action (\"OK\", \"Cancel\")",
    "      }",
    "    }",
    "    MenuButton \"Wave Statistics\"",
    "    {",
    "      DialogBox \"Wave Statistics\" ActTxt \"+WST\" CbkUpd UPD",
    "      {",
    "        Name \"Name\" Ident \"stat\"",
    "        Text \"Comment\" Ident \"comment\" Default \"none\"",
    "        FinalButtons CbkAcc REFUSE Action (\"OK\")",
    "      }",
    "    }",
    "  }",
    "  PullDownMenu \"Print\" ActTxt \"Pri\"",
    "  {",
    "    MenuButton \"Print\" CbkAcc ACC",
    "    MenuButton \"Print File\" CbkAcc CHAIN",
    "    MenuButton \"A2\" CbkAcc STATES",
    "    MenuButton \"A10\" CbkAcc NOBODY",
    "    MenuButton \"Hidden\" CbkAcc ACC IfAppState \"Shown\"",
    "  }",
    "  MenuButton \"Exit\" Exit CbkAcc ACC",
    "}",
    nullptr,
};

void ACC(std::string*, int& status) { status = 0; }
void UPD(std::string*, int& status) { status = 0; }
void REFUSE(std::string*, int& status) {
  ZbAiPutInt("XS New Try", 1);
  status = 1;
}
void CHAIN(std::string* action, int& status) {
  // Asks for itself once more: the follow-up chain must end.
  if (action != nullptr && *action != "again") {
    ZbAiPutTxt("NextCallback", "CHAIN");
    ZbAiPutTxt("NextAction", "again");
  }
  status = 0;
}
void STATES(std::string*, int& status) {
  ZbAiRequestSetAppState("Shown");
  ZbAiRequestClrAppState("Other");
  status = 0;
}

std::string gJournal;
std::FILE* gSink = nullptr;

void resetAll() {
  zbjnlReset();
  zblineReset();
  zbitemReset();
  zbstateReset();
  zbdialogReset();
  zbmenurefReset();
  zbmenuReset();
  zboutReset();
  msgcomReset();
  int nstars = 5;
  int mstaru = 2;
  MESSAG(6, nstars, mstaru);
  databufReset();
  zbvalueReset();
  argStoreReset();
  lexcomReset();
  prtalkReset();
  zbcalcReset();
  zbscanReset();
  zbcbkReset();
  zbreservedReset();
  zbactivateReset();
  zbrunReset();
  zbstartupReset();
  zbmainReset();
  zbInterruptReset();
  zblineinReset();
  zbOutBindStreams(gSink, gSink);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  if (std::freopen("/dev/null", "r", stdin) == nullptr) std::abort();
  gSink = std::fopen("/dev/null", "w");
  if (gSink == nullptr) std::abort();
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/line_fuzz.XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) std::abort();
  if (chdir(dir.c_str()) != 0) std::abort();
  gJournal = dir + "/fuzz.jnl";
  // A command file the input may name.
  if (std::FILE* f = std::fopen("cmds.jnl", "w")) {
    std::fputs("DEFINE WAVE-SPECTRUM a 1 2 ;\nPRINT PRINT\n@fuzz\n", f);
    std::fclose(f);
  }
  setExitHook(throwProcessExit);
  using namespace liskavor;
  IvRegister(ivRoutine(&ACC), "ACC", kIvConventionC);
  IvRegister(ivRoutine(&UPD), "UPD", kIvConventionC);
  IvRegister(ivRoutine(&REFUSE), "REFUSE", kIvConventionC);
  IvRegister(ivRoutine(&CHAIN), "CHAIN", kIvConventionC);
  IvRegister(ivRoutine(&STATES), "STATES", kIvConventionC);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  if (size == 0) return 0;
  resetAll();
  ZbMenuSetDescription(kMenu);
  zbStartupInstallHooks();
  zbitemcom().hooks.setExitItem = ZbSetExitItem;
  ZbMenuItem* root = ZbTreeBuild();
  if (root == nullptr) return 0;
  ZbLineSetup(zbappstate().menuBar);
  zblinecom().terminal = (data[0] & 1) != 0;
  ZbJnlReopen(gJournal, 1);

  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (char& c : text)
    if (c == '!' || c == '/') c = ' ';
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin <= text.size() && lines.size() < 200) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  try {
    for (const std::string& line : lines) ZbLineInput(line);
  } catch (const ProcessExit&) {
    // The session ended: a refusal without a terminal, EXIT, a failure.
  }
  return 0;
}
