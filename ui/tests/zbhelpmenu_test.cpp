// The Help menu the interface adds to the menu bar.
#include "ui/zbhelpmenu.h"

#include <gtest/gtest.h>

#include "ui/tests/zbtree_fixture.h"

namespace liskavor {
namespace {

using HelpMenuTest = ItemTest;

// Renders the direct children of menu in sibling order, one string each: kind name, label unless
// it is null, actTxt in brackets, then cbkAcc. A MenuButton labelled "About Help" with actTxt
// "+Abo" and cbkAcc "HelpAboutCbk" gives "MenuButton About Help [+Abo] HelpAboutCbk". Submenus are
// not entered, so Line Mode shows up as a single string.
std::vector<std::string> entries(const ZbMenuItem* menu) {
  std::vector<std::string> out;
  for (const ZbMenuItem* c = menu->firstChild; c != nullptr; c = c->nextSibling) {
    std::string line = *ZbItemKindName(c->kind);
    if (!zbLabelText(c).null()) line += " " + std::string(zbLabelText(c).view());
    if (c->actTxt) line += " [" + *c->actTxt + "]";
    if (c->cbkAcc) line += " " + *c->cbkAcc;
    out.push_back(line);
  }
  return out;
}

TEST_F(HelpMenuTest, HelpMenuEntries) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbHelpMenuBuild(bar, false, "LISKAVOR");
  ZbMenuItem* help = bar->firstChild;
  EXPECT_EQ(help->actTxt, "Hlp");
  EXPECT_EQ(entries(help), (std::vector<std::string>{
                               "MenuButton About ULVAR [+Ses] HelpUlvarCbk",
                               "MenuButton About Help [+Abo] HelpAboutCbk",
                               "MenuButton Support [+Sup] HelpSupportCbk",
                               "MenuButton User Manuals on web [+Man+Web] ZbHelpStatusCbk",
                               "MenuButton Status Lists on web [+Sta+Web] ZbHelpStatusCbk",
                               "MenuButton Status List program [+Sta+Run] ZbHelpStatusCbk",
                               "MenuButton Command Input File [+CIF] HelpCIFCbk",
                               "PullDown Line Mode [+Lin]",
                               "PullDown Programming Mode [+Pro]",
                           }));
  ZbMenuItem* lineMode = help->firstChild;
  while (lineMode != nullptr && !LxStrEqual(zbLabelText(lineMode), "Line Mode")) lineMode = lineMode->nextSibling;
  // An ASSERT, because the next lines dereference lineMode, which is null when the walk above ran
  // off the end of the list.
  ASSERT_NE(lineMode, nullptr);
  EXPECT_EQ(*lineMode->prompt.head()->text, "Line Mode Help");
  EXPECT_EQ(entries(lineMode).size(), 4U);

  // A STATUS program with a help routine on its menu bar and its own
  // "help" menu.
  zbitemReset();
  ZbMenuItem* root = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbRoot);
  ZbMenuItem* window = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbMainWindow);
  ZbMenuItemAddChild(root, window);
  bar = make(window, kZbMenuBar);
  bar->cbkHlp = std::string("BarHelp");
  ZbMenuItem* own = make(bar, kZbPullDown, "help");
  ZbHelpMenuBuild(bar, false, "STATUS");
  // own is still the last child of the bar: its label "help" is taken for the Help menu in spite
  // of the lower case, and the entries go into it instead of a second menu.
  EXPECT_EQ(own->nextSibling, nullptr);
  const auto list = entries(own);
  EXPECT_EQ(list.size(), 8U);
  EXPECT_EQ(list[2], "MenuButton Overall [+Ove] HelpOverAllCbk");
  EXPECT_EQ(list.back(), "PullDown Line Mode [+Lin]");

  // A "Help" entry of another kind keeps the Help menu out.
  ZbMenuItem* other = make(make(window, kZbMenuBar), kZbMenuButton, "HELP");
  // The label "HELP" belongs to a MenuButton here, not to a PullDown, so the bar must gain no menu
  // after it and the button no children.
  ZbHelpMenuBuild(other->parent, true, "X");
  EXPECT_EQ(other->nextSibling, nullptr);
  EXPECT_EQ(other->firstChild, nullptr);
}

}  // namespace
}  // namespace liskavor
