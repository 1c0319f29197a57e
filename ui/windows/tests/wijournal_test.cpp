// Windowed actions in the journal: a menu entry or a dialog's OK on the fake
// window system is written as the line command that does the same, and that
// line, typed in line mode, gives the routine the very same values. Actions
// that the routine refuses, items marked Graphics or NoLog, a windowed OK in
// the middle of a typed command and a dialog that line mode is inside leave
// the journal untouched. Return and Escape in a dialog do what the buttons
// they stand for do, and a dialog whose Cancel lies in a branch not shown
// shows a Close.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/tests/zbline_fixture.h"
#include "ui/windows/tests/wiwindows_fixture.h"
#include "ui/wioutput.h"

namespace liskavor {
namespace {

const std::vector<const char*> kMenu = {
    "TEST:",
    "UlvarJnl CbkUpd UPD ActTxt \"Init\"",
    "DefineList \"Spreading\" Ident \"Spread\" ActTxt \"Spread\" Type \"Name\" CbkFil SPREADS",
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
    "    MenuButton \"Nobody\" CbkAcc NOBODY",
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
    // Lists of names that a model gives, "NONE" among them: one whose
    // value the dialog's update routine sets, one with that value as its
    // default, and one that keeps the last choice.
    "  PullDownMenu \"Create\" ActTxt \"Cre\"",
    "  {",
    "    DialogBox \"Short Term\" ActTxt \"+STR\" CbkUpd SETNONE",
    "    {",
    "      ListBox \"Spreading\" Ident \"spr\" List \"Spread\" AppDef",
    "      FinalButtons CbkAcc SPREAD Action (\"OK\")",
    "    }",
    "    DialogBox \"Assign\" ActTxt \"+Ass\"",
    "    {",
    "      ListBox \"Assigned\" Ident \"spr\" List \"Spread\" Default \"NONE\" AppDef",
    "      FinalButtons CbkAcc SPREAD Action (\"OK\")",
    "    }",
    "    DialogBox \"Second Order\" ActTxt \"+2ST\"",
    "    {",
    "      ListBox \"Spreading Kept\" Ident \"spr\" List \"Spread\" Default \"NONE\" LastAsDef",
    "      FinalButtons CbkAcc SPREAD Action (\"OK\")",
    "    }",
    "  }",
    // A dialog that leaves by Close, as its Cancel.
  "  PullDownMenu \"Tools\" ActTxt \"Too\"",
  "  {",
  "    DialogBox \"Options\" ActTxt \"+Opt\" CbkUpd UPD",
  "    {",
  "      Integer \"Width\" Ident \"w\" Default \"3\"",
  "      FinalButtons CbkAcc ACC Action (\"Apply\", \"Close\")",
  "    }",
  "  }",
  // A dialog whose final buttons all lie in the branch of a type that an
  // application state shows.
  "  PullDownMenu \"Change\" ActTxt \"Cha\"",
  "  {",
  "    DialogBox \"Statistics\" ActTxt \"+WSt\" CbkUpd UPD",
  "    {",
  "      ListBox \"Name\" Ident \"stat\" List \"Spread\" Init PosLab (1, 0.5) PosInp (14, 0.5)",
  "      OptionMenu \"Type\" Ident \"type\" PosLab (1, 6.5) PosInp (14, 6.5)",
  "      {",
  "        OptionButton \"Scatter\" IfAppState \"ScatDia\"",
  "        {",
  "          Real \"Hs\" Ident \"hs\" Default \"1\" PosLab (3, 8) PosInp (16, 8)",
  "          FinalButtons CbkAcc ACC Action (\"OK\", \"Apply\", \"Cancel\") PosLab (3, 9.5)",
  "        }",
  "      }",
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

// The model's spreading functions and "NONE", in an order the list sorts.
void SPREADS(std::string* /*action*/, int& status) {
  LxTextArray names = {"NONE", "COS2", "ABC"};
  ZbAiPutTvc("Spread", names, static_cast<int>(names.size()));
  status = 0;
}
void SETNONE(std::string* /*action*/, int& status) { status = ZbAiPutTxt("spr", "NONE"); }
void SPREAD(std::string* /*action*/, int& status) {
  received().push_back({{"spr", bufferText("spr")}});
  status = 0;
}

class WiJournalTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    received().clear();
    IvRegister(ivRoutine(&RANGE), "RANGE", kIvConventionC);
    IvRegister(ivRoutine(&SPEC), "SPEC", kIvConventionC);
    IvRegister(ivRoutine(&SPREADS), "SPREADS", kIvConventionC);
    IvRegister(ivRoutine(&SETNONE), "SETNONE", kIvConventionC);
    IvRegister(ivRoutine(&SPREAD), "SPREAD", kIvConventionC);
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

TEST_F(WiJournalTest, AWindowedCommandIsJournalledOnceTheModelHoldsIt) {
  // The application brings its model up to date after the routines of an
  // accepted action; the journal's line, whose write commits the command,
  // comes after that, as a typed command's does. A command that the model
  // could not take is taken back and never journalled.
  static std::string atUpdate;  // the journal when the model was brought up to date
  static bool taken = true;
  zbcbkcom().afterAccept = [] {
    atUpdate = journal();
    return taken;
  };
  struct Case {
    const char* action;  // a dialog (its OK) or a menu entry
    bool taken;
    const char* line;
  };
  const Case cases[] = {
      {"Frequency Range", true, "DEFINE FREQUENCY-RANGE 0.2 1.5 sea\n"},
      {"Frequency Range", false, ""},
      {"Overview", true, "PRINT OVERVIEW\n"},
      {"Overview", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + (c.taken ? " taken" : " taken back"));
    openJournal();
    atUpdate = "<not brought up to date>";
    taken = c.taken;
    int status = 0;
    if (std::string_view(c.action) == "Overview") {
      status = ZbMenuItemActivate(false, find(c.action, kZbMenuButton));
    } else {
      fillAndPress(c.action, {{"Lower Frequency", "0.2"}, {"Upper Frequency", "1.5"}, {"Title", "sea"}});
      status = zbactivatecom().status;
    }
    EXPECT_EQ(atUpdate, "");
    EXPECT_EQ(journal(), c.line) << err();
    EXPECT_EQ(status, c.taken ? 0 : 1);
    EXPECT_FALSE(ZbJnlPending());
    if (ZbMenuItem* dialog = find("Frequency Range", kZbDialogBox); dialog->controlWindow != 0) WiDialogClose(dialog);
  }
}

TEST_F(WiJournalTest, ADialogShowsTheModelsNamesWhenItOpensAndKeepsItsChoice) {
  // No command has filled the list yet: the dialog fills it as it opens,
  // and the choice its update or its default makes is shown, taken by OK
  // and journalled.
  struct Case {
    const char* dialog;
    const char* list;
    const char* line;
  };
  const Case cases[] = {
      {"Short Term", "Spreading", "CREATE SHORT-TERM NONE\n"},
      {"Assign", "Assigned", "CREATE ASSIGN NONE\n"},
      {"Second Order", "Spreading Kept", "CREATE SECOND-ORDER NONE\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    // Each dialog in a session of its own, where nothing filled the list.
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    openJournal();
    received().clear();
    ZbMenuItem* dialog = find(c.dialog, kZbDialogBox);
    ASSERT_EQ(WiDialogOpen(dialog), 0) << err();
    const WsHandle box = h(find(c.list, kZbListBox));
    std::vector<std::string> shown;
    for (int i = 0; i < wsListCount(box); ++i) shown.push_back(wsListText(box, i));
    EXPECT_EQ(shown, (std::vector<std::string>{"ABC", "COS2", "NONE"}));
    ASSERT_GE(wsListCurrent(box), 0);
    EXPECT_EQ(wsListText(box, wsListCurrent(box)), "NONE");
    wsFakePress(h(buttonOf(dialog, "OK")));
    wsCheck();
    ASSERT_EQ(received().size(), 1u) << err();
    EXPECT_EQ(received().front().at("spr"), "NONE");
    EXPECT_EQ(journal(), c.line);
    WiDialogClose(dialog);
  }
}

// The main window's message area, standing in for the window layer's.
std::string gShownInWindow;  // NOLINT: plain callback target
int showInWindow(int /*channel*/, ZbWindow /*owner*/, std::string_view text) {
  gShownInWindow += text;
  return 1;
}

TEST_F(WiJournalTest, EscapeInADialogDoesWhatItsCancelDoes) {
  // What the dialog, the line mode behind it and the journal show after
  // a dialog is left, with a field typed into first: by Escape, or by the
  // button it stands for (nullptr: the frame's close button).
  struct After {
    bool shown;
    bool listed;
    ZbMenuItem* current;
    std::string prompt;
    std::string journal;
    std::size_t calls;
    bool operator==(const After&) const = default;
  };
  auto leave = [&](const char* dialog, const char* field, const char* text, bool byEscape, const char* button) {
    openJournal();
    received().clear();
    ZbMenuItem* d = find(dialog, kZbDialogBox);
    EXPECT_EQ(WiDialogOpen(d), 0) << err();
    const WsHandle f = h(find(field, kZbInputField));
    wsFakeFocus(f);
    wsFakeText(f, text);
    if (byEscape) wsFakeKey(f, kWsKeyEscape);
    else if (button != nullptr) wsFakePress(h(buttonOf(d, button)));
    else wsFakeUserClose(h(d));
    wsCheck();
    const WsHandle w = h(d);
    return After{wsVisible(w), wiDialogOfWindow(w) != nullptr, ZbDialogCurrent(), ZbLinePrompt(), journal(),
                 received().size()};
  };
  struct Case {
    const char* dialog;
    const char* field;
    const char* text;
    const char* cancel;  // the button Escape stands for
  };
  const Case cases[] = {
      {"Frequency Range", "Lower Frequency", "0.7", "Cancel"},
      // Close where the dialog has no Cancel.
      {"Options", "Width", "5", "Close"},
      // Neither (its OK is its way out): closed as by its frame, its
      // command not done.
      {"Spectrum", "Spectrum Name", "JS3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    const After byButton = leave(c.dialog, c.field, c.text, false, c.cancel);
    EXPECT_FALSE(byButton.shown);
    EXPECT_EQ(byButton.calls, 0u);
    EXPECT_EQ(byButton.journal, "");
    const After byEscape = leave(c.dialog, c.field, c.text, true, nullptr);
    EXPECT_TRUE(byEscape == byButton) << "Escape leaves the dialog shown " << byEscape.shown << ", listed "
                                      << byEscape.listed << ", prompt '" << byEscape.prompt << "' for '"
                                      << byButton.prompt << "'";
  }
}

TEST_F(WiJournalTest, ReturnPressesTheFocusedButtonElseTheDefault) {
  // What the dialog and the journal show after Return with the focus on a
  // control, and after a click on the button Return stands for.
  struct After {
    bool shown;
    std::string journal;
    std::vector<std::map<std::string, std::string>> calls;
    std::vector<std::string> lineCalls;
    bool operator==(const After&) const = default;
  };
  auto leave = [&](const char* dialog, ZbMenuItem* focus, const char* button) {
    openJournal();
    received().clear();
    ZbMenuItem* d = find(dialog, kZbDialogBox);
    EXPECT_EQ(WiDialogOpen(d), 0) << err();
    lineCalls().clear();
    wsFakeFocus(h(focus));
    if (button != nullptr) wsFakePress(h(buttonOf(d, button)));
    else wsFakeKey(h(focus), kWsKeyReturn);
    wsCheck();
    After after{wsVisible(h(d)), journal(), received(), lineCalls()};
    if (after.shown) WiDialogClose(d);
    return after;
  };
  struct Case {
    const char* dialog;
    const char* focus;
    int kind;
    const char* pressed;  // the button Return stands for
  };
  const Case cases[] = {
      {"Frequency Range", "Cancel", kZbPushButton, "Cancel"},
      {"Frequency Range", "OK", kZbPushButton, "OK"},
      {"Frequency Range", "Lower Frequency", kZbInputField, "OK"},
      // Apply is the default of a dialog that leaves by Close.
      {"Options", "Close", kZbPushButton, "Close"},
      {"Options", "Apply", kZbPushButton, "Apply"},
      {"Options", "Width", kZbInputField, "Apply"},
      {"Short Term", "Spreading", kZbListBox, "OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + ", focus on " + c.focus);
    ZbMenuItem* d = find(c.dialog, kZbDialogBox);
    ZbMenuItem* focus = c.kind == kZbPushButton ? buttonOf(d, c.focus) : find(c.focus, c.kind);
    ASSERT_NE(focus, nullptr);
    const After byClick = leave(c.dialog, focus, c.pressed);
    // The buttons differ: the accepting ones do their command.
    const bool accepts = std::string_view(c.pressed) == "OK" || std::string_view(c.pressed) == "Apply";
    EXPECT_EQ(byClick.shown, std::string_view(c.pressed) == "Apply");
    EXPECT_EQ(byClick.calls.size() + byClick.lineCalls.size() > 0, accepts);
    const After byReturn = leave(c.dialog, focus, nullptr);
    EXPECT_TRUE(byReturn == byClick) << "Return leaves the dialog shown " << byReturn.shown << ", journal '"
                                     << byReturn.journal << "' for '" << byClick.journal << "'";
  }
}

TEST_F(WiJournalTest, ADialogWhoseCancelIsHiddenShowsACloseThatLeavesIt) {
  ZbMenuItem* d = find("Statistics", kZbDialogBox);
  const WsHandle w = h(d);
  // The shown buttons of the dialog by label.
  auto buttons = [&] {
    std::vector<std::string> labels;
    for (WsHandle c : wsChildren(h(d)))
      if (wsKindOf(c) == WsKind::Button && wsVisible(c)) labels.push_back(LxStrTrim(wsLabel(c)).value_or(""));
    return labels;
  };
  auto button = [&](const char* label) {
    for (WsHandle c : wsChildren(h(d)))
      if (wsKindOf(c) == WsKind::Button && wsVisible(c) && LxStrTrim(wsLabel(c)) == label) return c;
    return kWsNone;
  };
  // The dialog ends 21 + 6 = 27 pixels below its lowest control, and no
  // control shown overlaps another.
  auto fitted = [&] {
    const WsRect dr = wsScreenRectOf(h(d));
    int bottom = 0;
    std::vector<WsRect> shown;
    for (WsHandle c : wsChildren(h(d))) {
      if (!wsVisible(c)) continue;
      WsRect r = wsScreenRectOf(c);
      if (wsKindOf(c) == WsKind::Combo) r.h = wsComboClosedHeight(wsFontOf(c));
      for (const WsRect& o : shown)
        if (r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) return false;
      shown.push_back(r);
      bottom = std::max(bottom, r.y + r.h);
    }
    return dr.y + dr.h == bottom + 27;
  };
  const std::vector<MaybeText> scatter = {MaybeText("ScatDia")};

  // No type shown: only the layer's Close, below the name and the type.
  ASSERT_EQ(WiDialogOpen(d), 0) << err();
  ASSERT_EQ(buttons(), std::vector<std::string>{"Close"});
  const WsHandle close = button("Close");
  EXPECT_GT(wsRect(close).y, wsRect(h(find("Type", kZbOptionMenu))).y);
  EXPECT_TRUE(wsEnabled(close));
  EXPECT_TRUE(fitted());
  // Escape, Return on it and a click on it leave the dialog, doing nothing.
  for (int by : {kWsKeyEscape, kWsKeyReturn, 0}) {
    SCOPED_TRACE(by);
    openJournal();
    ASSERT_EQ(WiDialogOpen(d), 0) << err();
    lineCalls().clear();
    const WsHandle focus = by == kWsKeyEscape ? h(find("Name", kZbListBox)) : close;
    wsFakeFocus(focus);
    if (by != 0) wsFakeKey(focus, by);
    else wsFakePress(close);
    wsCheck();
    EXPECT_FALSE(wsVisible(w));
    EXPECT_EQ(wiDialogOfWindow(w), nullptr);
    EXPECT_EQ(journal(), "");
    EXPECT_TRUE(lineCalls().empty()) << ::testing::PrintToString(lineCalls());
  }
  // A type shown, as a chosen name shows it (its state set, the type
  // chosen): its own buttons alone, the dialog fitted to them; the Close
  // again once the type is gone.
  ASSERT_EQ(WiDialogOpen(d), 0) << err();
  ZbSetAppStates(1, scatter, nullptr);
  ZbMenuItem* type = find("Type", kZbOptionMenu);
  ASSERT_EQ(ZbMenuItemSetValue(type, "Scatter"), 1);
  type->ops.itemToWindow(type);
  WiDialogShow(d);
  EXPECT_EQ(buttons(), (std::vector<std::string>{"OK", "Apply", "Cancel"}));
  EXPECT_TRUE(fitted());
  ZbClrAppStates(1, scatter, nullptr);
  WiDialogShow(d);
  EXPECT_EQ(buttons(), std::vector<std::string>{"Close"});
  EXPECT_TRUE(fitted());
}

TEST_F(WiJournalTest, CallDebugLinesAreCopiedToStandardOutputWhenWindowed) {
  // Windowed, the flushed texts go to the main window only; the debug lines
  // of the calls are written to standard output as well.
  wioutputcom().boxesOn = true;
  wioutputcom().hooks.messageBox = showInWindow;
  struct Case {
    int level;
    const char* entry;
    int answer;
    const char* copied;
  };
  const Case cases[] = {
      {kZbCbkDebugAll, "Overview", 1,
       "Calling: ACC(Pri+Ovv+Acc)\nCall of: ACC(Pri+Ovv+Acc) returned status = 1\n"},
      {kZbCbkDebugAll, "Overview", 0, "Calling: ACC(Pri+Ovv+Acc)\n"},
      {kZbCbkDebugError, "Overview", 1, "Call of: ACC(Pri+Ovv+Acc) returned status = 1\n"},
      {kZbCbkDebugError, "Overview", 0, ""},
      {kZbCbkDebugError, "Nobody", 0, "Unknown: NOBODY(Pri+Acc). Not installed.\n"},
      {kZbCbkDebugOff, "Nobody", 0, ""},
      {kZbCbkDebugOff, "Overview", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " at level " + std::to_string(c.level));
    zbcbkcom().ZbCbkDebugLevel = c.level;
    lineAnswers() = {{"ACC", c.answer}};
    gShownInWindow.clear();
    out();
    ZbMenuItemActivate(false, find(c.entry, kZbMenuButton));
    EXPECT_EQ(out(), c.copied);
    // What is copied was shown in the window too.
    EXPECT_NE(gShownInWindow.find(c.copied), std::string::npos) << gShownInWindow;
  }
}

}  // namespace
}  // namespace liskavor
