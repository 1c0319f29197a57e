/*
 * Builds the tree of help entries below a menu bar and ties its buttons to their pages by routine
 * name. The routines are registered first, then the help pull-down is found or made, and the
 * buttons are appended in display order. Flags in the shared help state record which conditional
 * buttons were really created, so the page that describes the menu can list the same ones.
 */
#include "ui/zbhelpmenu.h"

#include "ui/zbhelp.h"

namespace liskavor {

namespace {

// A null LABEL, ACTTXT or ACCEPT leaves that field as the new item has it; pull-downs pass no
// accept routine. Null is returned when no item could be made.
ZbMenuItem* addEntry(ZbMenuItem* parent, int kind, const char* label, const char* actTxt, const char* accept) {
  ZbMenuItem* item = ZbMenuItemNew(parent, kind, 0);
  if (item == nullptr) return nullptr;
  if (label != nullptr) item->label.reset(LxListNodeNewText(label));
  if (actTxt != nullptr) item->actTxt = std::string(actTxt);
  if (accept != nullptr) item->cbkAcc = std::string(accept);
  return item;
}

}  // namespace

void ZbHelpMenuBuild(ZbMenuItem* menuBar, bool helpFileKept, NullableText programName) {
  if (menuBar == nullptr) return;
  ZbHelpCom& state = zbhelpcom();
  state.menuBar = menuBar;
  state.overallAdded = false;
  state.statusProgramAdded = false;
  zbHelpRegister();
  ZbMenuItem* help = nullptr;
  for (ZbMenuItem* c = menuBar->firstChild; c != nullptr; c = c->nextSibling) {
    if (!LxStrEqualNoCase(zbLabelText(c), "Help")) continue;
    // A "Help" entry of another kind cannot hold the buttons, so the description's own entry is
    // left alone and nothing is added.
    if (c->kind != kZbPullDown) return;
    help = c;
    break;
  }
  if (help == nullptr) {
    help = addEntry(menuBar, kZbPullDown, "Help", "Hlp", nullptr);
    if (help == nullptr) return;
  }
  const bool status = LxStrEqual(programName, "STATUS");
  addEntry(help, kZbMenuButton, "About ULVAR", "+Ses", "HelpUlvarCbk");
  addEntry(help, kZbMenuButton, "About Help", "+Abo", "HelpAboutCbk");
  if ((helpFileKept && menuBar->helpKey.head() != nullptr) || menuBar->cbkHlp.has_value())
    state.overallAdded = addEntry(help, kZbMenuButton, "Overall", "+Ove", "HelpOverAllCbk") != nullptr;
  addEntry(help, kZbMenuButton, "Support", "+Sup", "HelpSupportCbk");
  // This button and the two status-list buttons share one routine, which tells them apart by these
  // action texts; change them together with the strings ZbHelpStatusCbk looks for.
  addEntry(help, kZbMenuButton, "User Manuals on web", "+Man+Web", "ZbHelpStatusCbk");
  addEntry(help, kZbMenuButton, "Status Lists on web", "+Sta+Web", "ZbHelpStatusCbk");
  if (!status) {
    state.statusProgramAdded =
        addEntry(help, kZbMenuButton, "Status List program", "+Sta+Run", "ZbHelpStatusCbk") != nullptr;
  }
  addEntry(help, kZbMenuButton, "Command Input File", "+CIF", "HelpCIFCbk");
  ZbMenuItem* line = addEntry(help, kZbPullDown, "Line Mode", "+Lin", nullptr);
  if (line != nullptr) {
    line->prompt.reset(LxListNodeNewText("Line Mode Help"));
    addEntry(line, kZbMenuButton, "Commands", "+Com", "HelpLineCommCbk");
    addEntry(line, kZbMenuButton, "Defaults", "+Def", "HelpLineDefCbk");
    addEntry(line, kZbMenuButton, "Selecting", "+Sel", "HelpLineSelCbk");
    addEntry(line, kZbMenuButton, "Other facilities", "+Oth", "HelpLineOtherCbk");
  }
  // The STATUS program gets neither its own start button nor the programming pages.
  if (status) return;
  ZbMenuItem* programming = addEntry(help, kZbPullDown, "Programming Mode", "+Pro", nullptr);
  if (programming == nullptr) return;
  programming->prompt.reset(LxListNodeNewText("Programming Mode Help"));
  addEntry(programming, kZbMenuButton, "Overview", "+Ove", "HelpProgOverCbk");
  addEntry(programming, kZbMenuButton, "Expressions", "+Exp", "HelpProgExprCbk");
  addEntry(programming, kZbMenuButton, "Built In", "+Blt", "HelpProgBuiltinCbk");
  addEntry(programming, kZbMenuButton, "Variables", "+Var", "HelpProgVarCbk");
}

}  // namespace liskavor
