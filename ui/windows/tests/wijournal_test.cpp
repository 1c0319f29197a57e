// Windowed actions in the journal: a menu entry or a dialog's OK on the fake
// window system is written as the line command that does the same, and that
// line, typed in line mode, gives the routine the very same values. Actions
// that the routine refuses, items marked Graphics or NoLog, a windowed OK in
// the middle of a typed command and a dialog that line mode is inside leave
// the journal untouched.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui/tests/zbline_fixture.h"
#include "ui/windows/tests/wiwindows_fixture.h"

namespace liskavor {
namespace {

const std::vector<const char*> kMenu = {
    "TEST:",
    "UlvarJnl CbkUpd UPD ActTxt \"Init\"",
    "MenuBar \"T\"",
    "{",
    "  PullDownMenu \"Define\" ActTxt \"Def\"",
    "  {",
    "    MenuButton \"Frequency Range...\"",
    "    {",
    "      DialogBox \"Frequency Range\" ActTxt \"+FR\" CbkUpd UPD",
    "      {",
    "        Real \"Lower Frequency\" Ident \"lo\" Default \"0.1\"",
    "        Real \"Upper Frequency\" Ident \"hi\" Default \"2\"",
    "        Text \"Title\" Ident \"title\" Default \"none\"",
    "        FinalButtons CbkAcc RANGE Action (\"OK\", \"Cancel\")",
    "      }",
    "    }",
    "  }",
    "  PullDownMenu \"Print\" ActTxt \"Pri\"",
    "  {",
    "    MenuButton \"Overview\" CbkAcc ACC ActTxt \"+Ovv\"",
    "    MenuButton \"Quiet\" CbkAcc ACC Nolog",
    "    MenuButton \"Draw\" CbkAcc ACC Graphics",
    "    MenuButton \"Again\" CbkAcc ACC JnlReplace \"PRINT OVERVIEW\"",
    "  }",
    "  PullDownMenu \"Display\" ActTxt \"Dis\"",
    "  {",
    "    DialogBox \"Spectrum\" ActTxt \"+Sp\" CbkUpd UPD",
    "    {",
    "      RadioBox \"Kind\" Ident \"kind\" Default \"Auto\"",
    "      {",
    "        RadioButton \"Auto\" Transparent",
    "        {",
    "          Name \"Spectrum Name\" Ident \"name\" Default \"J1\"",
    "        }",
    "        RadioButton \"Dump\"",
    "      }",
    "      FinalButtons CbkAcc SPEC Action (\"OK\")",
    "    }",
    "  }",
    "  PullDownMenu \"Set\" ActTxt \"Set\"",
    "  {",
    "    DialogBox \"Print\" ActTxt \"+Pri\" CbkUpd UPD Select",
    "    {",
    "      Integer \"Page Height\" Ident \"ph\" Default \"60\"",
    "      Integer \"Screen Height\" Ident \"sh\" Default \"24\"",
    "      FinalButtons CbkAcc ACC Action (\"OK\")",
    "    }",
    "  }",
    // A button that ends the dialog's command (Return) between two fields:
    // line mode would go from the second field back to the button and on
    // to the second field again, a command that never ends.
    "  PullDownMenu \"Run\" ActTxt \"Run\"",
    "  {",
    "    DialogBox \"Cycle\" ActTxt \"+Cyc\" CbkUpd UPD",
    "    {",
    "      Integer \"Count\" Ident \"n\" Default \"1\"",
    "      PushButton \"Back\" Return",
    "      Integer \"Limit\" Ident \"m\" Default \"2\"",
    "      FinalButtons CbkAcc ACC Action (\"OK\")",
    "    }",
    "    DialogBox \"Quiet Cycle\" ActTxt \"+QCy\" CbkUpd UPD Nolog",
    "    {",
    "      Integer \"Count\" Ident \"qn\" Default \"1\"",
    "      PushButton \"Back\" Return",
    "      Integer \"Limit\" Ident \"qm\" Default \"2\"",
    "      FinalButtons CbkAcc ACC Action (\"OK\")",
    "    }",
    "  }",
    "  MenuButton \"Exit\" Exit CbkAcc EXITCB",
    "}",
};

// What the routines received, by ident, in call order.
std::vector<std::map<std::string, std::string>>& received() {
  static std::vector<std::map<std::string, std::string>> calls;  // NOLINT: plain callbacks
  return calls;
}

std::string bufferText(const char* name) {
  MaybeText text;
  if (ZbAiGetTxt(name, text) == 0 && text) return *text;
  float value = 0;
  if (ZbAiGetRea(name, value) == 0) return std::to_string(value);
  return "<none>";
}

// Takes a frequency range only when its lower end lies below its upper end;
// otherwise says why and refuses, as the application's own routine does.
void RANGE(std::string* /*action*/, int& status) {
  float lo = 0;
  float hi = 0;
  ZbAiGetRea("lo", lo);
  ZbAiGetRea("hi", hi);
  if (lo >= hi) {
    ZbOutAppend("The lower frequency must be below the upper one.\n");
    ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
    status = 1;
    return;
  }
  received().push_back({{"lo", bufferText("lo")}, {"hi", bufferText("hi")}, {"title", bufferText("title")}});
  status = 0;
}

void SPEC(std::string* /*action*/, int& status) {
  received().push_back({{"kind", bufferText("kind")}, {"name", bufferText("name")}});
  status = 0;
}

class WiJournalTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    received().clear();
    IvRegister(ivRoutine(&RANGE), "RANGE", kIvConventionC);
    IvRegister(ivRoutine(&SPEC), "SPEC", kIvConventionC);
    main_ = wiFakeWindowsStart();
    try {
      build(kMenu);
    } catch (const ProcessExit& e) {
      FAIL() << "the menu was refused (" << e.code << "): " << err() << out();
    }
    openJournal();
    zblinecom().terminal = true;
  }
  void TearDown() override {
    wiClearViewTable();
    LineTest::TearDown();
  }

  ZbMenuItem* find(const char* label, int kind) { return wiFindItem(root_, label, kind); }
  static ZbMenuItem* buttonOf(ZbMenuItem* dialog, const char* label) { return wiButtonOf(dialog, label); }
  static WsHandle h(const ZbMenuItem* item) { return static_cast<WsHandle>(item->controlWindow); }

  // Opens the dialog as its menu entry does, types TEXTS into its fields
  // (label, text) and presses its button LABEL.
  void fillAndPress(const char* dialog, std::vector<std::pair<const char*, const char*>> texts,
                    const char* button = "OK") {
    ZbMenuItem* d = find(dialog, kZbDialogBox);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(WiDialogOpen(d), 0) << err();
    for (const auto& [label, text] : texts) {
      ZbMenuItem* field = find(label, kZbInputField);
      ASSERT_NE(field, nullptr);
      ASSERT_NE(field->controlWindow, 0) << label;
      wsFakeFocus(h(field));
      wsFakeText(h(field), text);
    }
    ZbMenuItem* b = buttonOf(d, button);
    ASSERT_NE(b, nullptr) << button;
    ASSERT_NE(b->controlWindow, 0);
    wsFakePress(h(b));
    wsCheck();
  }

  // Clears the journal file and the calls, then types the journal's lines.
  void replay(const std::string& lines) {
    openJournal("replay.jnl");
    received().clear();
    std::size_t begin = 0;
    while (begin < lines.size()) {
      const std::size_t end = lines.find('\n', begin);
      prompt_ = ZbLineInput(lines.substr(begin, end - begin));
      begin = end + 1;
    }
  }

  WsHandle main_ = kWsNone;
};

TEST_F(WiJournalTest, DialogActionsAreJournalledAsLineCommandsThatReplayTheSameValues) {
  struct Case {
    const char* dialog;
    std::vector<std::pair<const char*, const char*>> texts;
    const char* line;
  };
  const Case cases[] = {
      {"Frequency Range",
       {{"Lower Frequency", "0.2"}, {"Upper Frequency", "1.5"}, {"Title", "sea"}},
       "DEFINE FREQUENCY-RANGE 0.2 1.5 sea\n"},
      // A text with a blank is quoted, so it replays as one value.
      {"Frequency Range",
       {{"Lower Frequency", "0.3"}, {"Upper Frequency", "2.5"}, {"Title", "North Sea"}},
       "DEFINE FREQUENCY-RANGE 0.3 2.5 'North Sea'\n"},
      // The chosen alternative of a transparent button is its field alone.
      {"Spectrum", {{"Spectrum Name", "JS2"}}, "DISPLAY SPECTRUM JS2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    openJournal();
    received().clear();
    fillAndPress(c.dialog, c.texts);
    ASSERT_EQ(received().size(), 1u) << err() << out() << ::testing::PrintToString(lineCalls());
    const std::map<std::string, std::string> windowed = received().front();
    const std::string line = journal();
    EXPECT_EQ(line, c.line) << err();
    EXPECT_FALSE(ZbJnlPending());
    WiDialogClose(find(c.dialog, kZbDialogBox));
    replay(line);
    ASSERT_EQ(received().size(), 1u) << err();
    EXPECT_EQ(received().front(), windowed);
    // The replayed command journals itself the same way again.
    EXPECT_EQ(journal("replay.jnl"), line);
  }
}

TEST_F(WiJournalTest, ADialogOfFieldsToChooseJournalsOneCommandAField) {
  // Line mode sets one field of such a dialog a command; the windowed OK
  // that sets them all is as many commands, and nothing else.
  fillAndPress("Print", {{"Page Height", "55"}, {"Screen Height", "30"}});
  EXPECT_EQ(journal(), "SET PRINT PAGE-HEIGHT 55\nSET PRINT SCREEN-HEIGHT 30\n") << err();
  EXPECT_FALSE(ZbJnlPending());
}

TEST_F(WiJournalTest, TypedDefaultsJournalAFormThatReplays) {
  // ":" at a choice whose default is a transparent button journals the
  // button's word (what the prompt shows); written in full it is taken
  // back, where an abbreviation still goes on to the button's own field.
  struct Case {
    const char* typed;
    const char* line;
    const char* name;
  };
  const Case cases[] = {
      {"DISPLAY SPECTRUM : JS2", "DISPLAY SPECTRUM AUTO JS2\n", "JS2"},
      {"DISPLAY SPECTRUM : :", "DISPLAY SPECTRUM AUTO J1\n", "J1"},
      {"DISPLAY SPECTRUM AU", "DISPLAY SPECTRUM AU\n", "AU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    openJournal();
    received().clear();
    ASSERT_FALSE(input({c.typed}).has_value()) << err();
    ASSERT_EQ(received().size(), 1u) << err();
    EXPECT_EQ(received().front().at("name"), c.name);
    const std::string line = journal();
    EXPECT_EQ(line, c.line);
    const auto typed = received().front();
    replay(line);
    ASSERT_EQ(received().size(), 1u) << err();
    EXPECT_EQ(received().front(), typed);
  }
}

TEST_F(WiJournalTest, MenuEntriesAreJournalledUnlessGraphicsOrNoLog) {
  struct Case {
    const char* label;
    const char* line;  // what the journal holds after the entry
  };
  const Case cases[] = {
      {"Overview", "PRINT OVERVIEW\n"},
      {"Quiet", ""},
      {"Draw", ""},
      // Replacement texts stand in place of the menu path.
      {"Again", "PRINT OVERVIEW\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    openJournal();
    lineCalls().clear();
    ZbMenuItem* entry = find(c.label, kZbMenuButton);
    ASSERT_EQ(ZbMenuItemActivate(false, entry), 0) << err();
    EXPECT_EQ(lineCalls().size(), 1u);
    EXPECT_EQ(journal(), c.line);
    EXPECT_FALSE(ZbJnlPending());
  }
}

TEST_F(WiJournalTest, ADialogThatLineModeCannotWalkIsNotJournalled) {
  // The dialog's OK is done, but its command has no line-mode form: the
  // user is told once, and nothing of it reaches the journal. A dialog
  // marked Nolog, the remedy the warning names, is done without a word.
  const std::string warning =
      "This command does not comply with the rules for line mode syntax.\nIt has not been logged. A Nolog "
      "attribute should be used.\n";
  struct Case {
    const char* dialog;
    const char* action;
    bool warns;
  };
  for (const Case c : {Case{"Cycle", "Cyc", true}, Case{"Quiet Cycle", "QCy", false}}) {
    SCOPED_TRACE(c.dialog);
    openJournal();
    lineCalls().clear();
    err();
    out();
    fillAndPress(c.dialog, {});
    const std::string said = err() + out();
    ASSERT_FALSE(lineCalls().empty()) << said;
    EXPECT_EQ(lineCalls().back(), std::string("ACC(Run+") + c.action + "+Acc)");
    const std::size_t at = said.find(warning);
    EXPECT_EQ(at != std::string::npos, c.warns) << said;
    if (at != std::string::npos) {
      EXPECT_EQ(said.find(warning, at + 1), std::string::npos) << "said twice";
    }
    EXPECT_EQ(journal(), "");
    EXPECT_FALSE(ZbJnlPending());
    WiDialogClose(find(c.dialog, kZbDialogBox));
  }
}

TEST_F(WiJournalTest, RefusedValuesKeepTheDialogAndWriteNothing) {
  struct Case {
    const char* lower;
    const char* upper;
    const char* message;
  };
  const Case cases[] = {
      // Refused by the routine.
      {"1.5", "0.2", "The lower frequency must be below the upper one."},
      // Refused by the field before the routine is called.
      {"abc", "1.5", "abc is not a numerical value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lower);
    openJournal();
    received().clear();
    fillAndPress("Frequency Range", {{"Lower Frequency", c.lower}, {"Upper Frequency", c.upper}});
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(journal(), "");
    EXPECT_FALSE(ZbJnlPending());
    const std::string shown = err() + out();
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    ZbMenuItem* dialog = find("Frequency Range", kZbDialogBox);
    EXPECT_TRUE(wsVisible(h(dialog)));
    WiDialogClose(dialog);
  }
}

TEST_F(WiJournalTest, AWindowedActionWaitsForATypedCommandToComplete) {
  // A command typed half-way: its words wait in the log.
  ASSERT_FALSE(input({"PRINT"}).has_value());
  ASSERT_TRUE(ZbJnlPending());
  lineCalls().clear();
  EXPECT_NE(ZbMenuItemActivate(false, find("Overview", kZbMenuButton)), 0);
  EXPECT_TRUE(lineCalls().empty());
  EXPECT_NE(err().find("Complete linemode command first.\n"), std::string::npos);
  EXPECT_EQ(journal(), "");
  // Completed in line mode, the command is journalled as typed.
  ASSERT_FALSE(input({"OVERVIEW"}).has_value());
  EXPECT_EQ(journal(), "PRINT OVERVIEW\n");
}

TEST_F(WiJournalTest, ADialogThatLineModeIsInsideRefusesWindowedActions) {
  ASSERT_FALSE(input({"DEFINE FREQUENCY-RANGE 0.2"}).has_value());
  ZbMenuItem* dialog = find("Frequency Range", kZbDialogBox);
  ASSERT_TRUE(ZbDialogOnStack(dialog));
  WiDialogCreate(dialog);
  received().clear();
  ZbMenuItem* ok = buttonOf(dialog, "OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ZbMenuItemActivate(false, ok), 1);
  EXPECT_TRUE(received().empty());
  EXPECT_NE(err().find("This dialogbox is active in linemode.\nPlease go back to linemode and complete the command.\n"),
            std::string::npos);
  EXPECT_EQ(journal(), "");
}

}  // namespace
}  // namespace liskavor
