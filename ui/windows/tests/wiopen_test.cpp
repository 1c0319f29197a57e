// Dialogs as the main window opens them, on the fake window system: a list
// shows the names of its DefineList the first time its dialog opens (the
// list's routine asked once), a name its field still holds from an earlier
// command does not keep the dialog from opening, and the boxes of a
// dialog's routines belong to the dialog's window while those of a menu
// entry belong to none.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/tests/zbline_fixture.h"
#include "ui/windows/tests/wiwindows_fixture.h"
#include "ui/windows/wilists.h"
#include "ui/windows/wimain.h"
#include "ui/wioutput.h"
#include "ui/zbdeflist.h"
#include "ui/zbinput.h"

namespace liskavor {
namespace {

const std::vector<const char*> kMenu = {
    "TEST:",
    "UlvarJnl CbkUpd UPD ActTxt \"Init\"",
    "DefineList \"Things\" Ident \"Things\" ActTxt \"Things\" Type \"Name\" CbkFil THINGS",
    "MenuBar \"T\"",
    "{",
    "  PullDownMenu \"Create\" ActTxt \"Cre\"",
    "  {",
    "    DialogBox \"Thing\" ActTxt \"+Thg\" CbkUpd UPD",
    "    {",
    "      Name \"Name\" Ident \"name\" NotFromList \"Things\" Width 8 Length 8",
    "      ListBox \"Like\" Ident \"like\" List \"Things\"",
    "      FinalButtons CbkAcc REFUSE Action (\"OK\", \"Cancel\")",
    "    }",
    "  }",
    "  PullDownMenu \"Display\" ActTxt \"Dis\"",
    "  {",
    "    DialogBox \"Things\" ActTxt \"+Thg\" CbkUpd UPD",
    "    {",
    "      MListBox \"Things\" Ident \"shown\" List \"Things\"",
    "      FinalButtons CbkAcc ACC Action (\"OK\", \"Cancel\")",
    "    }",
    "    MenuButton \"Refresh\" CbkAcc REFUSE ActTxt \"+Ref\"",
    "  }",
    "}",
};

// The list's routine: the model holds the things B and A.
int gThingFills = 0;  // NOLINT: plain callback target
void THINGS(std::string* /*action*/, int& status) {
  ++gThingFills;
  const LxTextArray names = {std::string("B"), std::string("A")};
  status = ZbAiPutVecFromText("Things", kZbName, 2, &names);
}

// An accept that refuses with a message, as the application's routines do.
void REFUSE(std::string* /*action*/, int& status) {
  ZbOutAppend("Refused.\n");
  ZbOutFlushChannel(kZbChannelError);
  status = 1;
}

class WiOpenTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    gThingFills = 0;
    IvRegister(ivRoutine(&THINGS), "THINGS", kIvConventionC);
    IvRegister(ivRoutine(&REFUSE), "REFUSE", kIvConventionC);
    wiFakeWindowsStart();
    wiMainReset();
    ASSERT_TRUE(wiMainWindowCreate("TEST"));
    wioutputcom().hooks.messageBox = wiMainMessageBox;
    wioutputcom().boxesOn = true;
    try {
      build(kMenu);
    } catch (const ProcessExit& e) {
      FAIL() << "the menu was refused (" << e.code << "): " << err() << out();
    }
  }
  void TearDown() override {
    wiClearViewTable();
    LineTest::TearDown();
  }

  ZbMenuItem* find(const char* label, int kind) { return wiFindItem(root_, label, kind); }
  static WsHandle h(const ZbMenuItem* item) { return static_cast<WsHandle>(item->controlWindow); }
  static std::vector<std::string> entries(const ZbMenuItem* list) {
    std::vector<std::string> out;
    for (int i = 0; i < wsListCount(h(list)); ++i) out.push_back(wsListText(h(list), i));
    return out;
  }
  // The boxes the fake was asked for.
  static std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const std::string& line : wsFakeLog())
      if (line.rfind("box ", 0) == 0) out.push_back(line);
    return out;
  }
};

TEST_F(WiOpenTest, ListsShowTheirDefineListsNamesWhenTheirDialogFirstOpens) {
  ZbMenuItem* create = find("Thing", kZbDialogBox);
  ZbMenuItem* display = find("Things", kZbDialogBox);
  ASSERT_EQ(WiDialogOpen(display), 0) << err();
  EXPECT_EQ(entries(find("Things", kZbMListBox)), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(gThingFills, 1);
  // Another dialog on the same list shows the names without asking again.
  ASSERT_EQ(WiDialogOpen(create), 0) << err();
  EXPECT_EQ(entries(find("Like", kZbListBox)), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(gThingFills, 1);
}

TEST_F(WiOpenTest, ANameThatNowNamesAThingDoesNotKeepItsDialogShut) {
  ZbMenuItem* dialog = find("Thing", kZbDialogBox);
  ZbMenuItem* name = find("Name", kZbInputField);
  // The name of the thing the last command created, still in the field.
  ZbDefineListFill(1, nullptr, LxTextList(LxListNodeNewText("Things")).head());
  zbKindPart<ZbInputFieldItem>(name)->value = std::string("A");
  wsFakeClearLog();
  ASSERT_EQ(WiDialogOpen(dialog), 0) << err();
  EXPECT_TRUE(wsVisible(h(dialog)));
  EXPECT_EQ(wsText(h(name)), "");
  EXPECT_EQ(boxes(), std::vector<std::string>{});
  // Typed by the user into the dialog on the screen, the same name is
  // refused at OK, in a box that belongs to the dialog.
  wsFakeFocus(h(name));
  wsFakeText(h(name), "A");
  wsFakePress(h(wiButtonOf(dialog, "OK")));
  wsCheck();
  const std::vector<std::string> shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("A matches the name of an existing Things."), std::string::npos) << shown[0];
  const std::string owner = " owner " + std::to_string(h(dialog));
  EXPECT_EQ(shown[0].substr(shown[0].size() - std::min(shown[0].size(), owner.size())), owner);
}

TEST_F(WiOpenTest, BoxesOfADialogsRoutineBelongToTheDialogAndAMenuEntrysToNone) {
  ZbMenuItem* dialog = find("Thing", kZbDialogBox);
  ASSERT_EQ(WiDialogOpen(dialog), 0) << err();
  wsFakeClearLog();
  wsFakePress(h(wiButtonOf(dialog, "OK")));
  wsCheck();
  ZbMenuItemActivate(false, find("Refresh", kZbMenuButton));
  EXPECT_EQ(boxes(), (std::vector<std::string>{"box '' 'Refused.\n' stop owner " + std::to_string(h(dialog)),
                                               "box '' 'Refused.\n' stop"}));
}

}  // namespace
}  // namespace liskavor
