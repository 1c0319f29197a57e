// The list kinds on the line-mode road: commands typed at a multiple-
// selection list and a matrix reach the application, are journalled, and
// the journal read back as a command file gives the application the same
// selections and tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string_view>

#include "ui/tests/zblists_fixture.h"

namespace liskavor {
namespace {

const std::vector<const char*> kListMenu = {
    "LISTS:",
    "UlvarJnl CbkUpd UPD ActTxt \"Init\"",
    "DefineList \"S-N curves\" Ident \"SNCurve\" CbkFil FILL ActTxt \"SNCurve\" Type (\"Name\")",
    "MenuBar \"T\"",
    "{",
    "  PullDownMenu \"Select\" ActTxt \"Sel\"",
    "  {",
    "    MenuButton \"Curves\"",
    "    {",
    "      DialogBox \"Curves\" ActTxt \"+Crv\"",
    "      {",
    "        MListBox \"Curves\" Ident \"curves\" List (\"SNCurve\") AppDef",
    "        FinalButtons CbkAcc SHOW Action (\"OK\")",
    "      }",
    "    }",
    "    MenuButton \"Curve\"",
    "    {",
    "      DialogBox \"Curve\" ActTxt \"+One\"",
    "      {",
    "        ListBox \"Curve\" Ident \"curve\" List (\"SNCurve\")",
    "        FinalButtons CbkAcc SHOW Action (\"OK\")",
    "      }",
    "    }",
    "    MenuButton \"Spectrum\"",
    "    {",
    "      DialogBox \"Spectrum\" ActTxt \"+Spc\"",
    "      {",
    "        Matrix (\"Spectrum\", \"Frequency\", \"Density\") Ident (\"freq\", \"dens\") Type (\"Real\", \"Real\") AppDef",
    "        FinalButtons CbkAcc SHOW Action (\"OK\")",
    "      }",
    "    }",
    "    MenuButton \"Ordered\"",
    "    {",
    "      DialogBox \"Ordered\" ActTxt \"+Ord\"",
    "      {",
    "        RadioBox \"Order\" Ident \"order\"",
    "        {",
    "          RadioButton \"First Order\" Transparent",
    "          {",
    "            MListBox \"Curves\" Ident \"curves\" List (\"SNCurve\") AppDef",
    "          }",
    "          RadioButton \"Second Order\"",
    "          {",
    "            MListBox \"Pairs\" Ident \"pairs\" List (\"SNCurve\") AppDef",
    "          }",
    "        }",
    "        FinalButtons CbkAcc SHOW Action (\"OK\")",
    "      }",
    "    }",
    "    MenuButton \"Unit\"",
    "    {",
    "      DialogBox \"Unit\" ActTxt \"+Unt\"",
    "      {",
    "        OptionMenu \"Unit\" Ident \"unit\"",
    "        {",
    "          OptionButton \"Metre\"",
    "          OptionButton \"Foot\"",
    "        }",
    "        FinalButtons CbkAcc SHOW Action (\"OK\")",
    "      }",
    "    }",
    "    MenuButton \"Kind\"",
    "    {",
    "      DialogBox \"Kind\" ActTxt \"+Knd\"",
    "      {",
    "        RadioBox \"Kind\" Ident \"kind\"",
    "        {",
    "          RadioButton \"Linear\"",
    "          RadioButton \"Quadratic\"",
    "        }",
    "        FinalButtons CbkAcc SHOW Action (\"OK\")",
    "      }",
    "    }",
    "    MenuButton \"Objects\"",
    "    {",
    "      DialogBox \"Objects\" ActTxt \"+Obj\"",
    "      {",
    "        Selection \"Objects\" CbkAcc PICK Action (\"Include\", \"Exclude\", \"Only\", \"List\")",
    "        {",
    "          Name \"Object\" Ident \"obj\"",
    "        }",
    "      }",
    "    }",
    "  }",
    "  MenuButton \"Exit\" Exit CbkAcc EXITCB",
    "}",
};

// What the application received, one line per accepted command.
std::vector<std::string> gSeen;

void showCallback(std::string* /*action*/, int& status) {
  std::string line;
  for (const auto& [ident, valueType] : {std::pair{"curves", kZbName}, {"curve", kZbName}, {"pairs", kZbName},
                                         {"freq", kZbReal}, {"dens", kZbReal}}) {
    int count = 0;
    int xs = 0;
    const LxTextArray values = ZbAiGetVecAsText(ident, valueType, &count, &xs);
    if (xs != kXsOk) continue;
    line += std::string(ident) + "=";
    for (int k = 0; k < count; ++k) line += (k > 0 ? "," : "") + values[static_cast<std::size_t>(k)].value_or("");
    line += " ";
  }
  gSeen.push_back(line);
  status = 0;
}

// The operations of the Selection: action text, objects and whether the
// selection was still unchanged.
void pickCallback(std::string* action, int& status) {
  MaybeText object;
  ZbAiGetTxt("obj", object);
  int first = -1;
  ZbAiGetInt("FirstSelectn", first);
  gSeen.push_back((action != nullptr ? *action : "") + " " + object.value_or("") + " " + std::to_string(first));
  status = 0;
}

class ListRoadTest : public ListKindTest {
 protected:
  void session(const char* journalName) {
    zbdeflistReset();
    zbListKindsRegister();
    IvRegister(ivRoutine(&showCallback), "SHOW", kIvConventionC);
    IvRegister(ivRoutine(&pickCallback), "PICK", kIvConventionC);
    fillNames()["SNCurve"] = {"S10", "S2", "S1", "T1"};
    build(kListMenu);
    openJournal(journalName);
    gSeen.clear();
  }
};

// ".." at a single-choice list abandons the command like anywhere else:
// the list notes it, the interpreter acts on it, nothing is journalled.
TEST_F(ListRoadTest, AbortAtAListPromptAbandonsTheCommand) {
  session("abort.jnl");
  EXPECT_EQ(input({"SELECT CURVE", "..", "SELECT CURVES S1"}), std::nullopt);
  ASSERT_EQ(gSeen.size(), 1U) << err();
  EXPECT_EQ(gSeen[0], "curves=S1 ");
  EXPECT_EQ(journal("abort.jnl"), "SELECT CURVES INCLUDE S1\n");
  ZbJnlClose();
  err();
}

// A one-choice list given a value as a list of several, ( S1 ), says that
// it takes one value before the input error that ends piped input; at a
// terminal the command waits at the list for the value, and is journalled
// as if it had been typed right at once. A list box, an option list and a
// radio box say the same.
struct OneChoice {
  const char* what;
  const char* typed;  // the command with ( ... )
  const char* value;  // typed again at the terminal
  const char* journalled;
};

void PrintTo(const OneChoice& c, std::ostream* os) { *os << c.what; }

class OneChoiceTest : public ListRoadTest, public ::testing::WithParamInterface<OneChoice> {};

TEST_P(OneChoiceTest, ParenthesesAreRefusedSayingWhy) {
  const std::string why =
      "Input: ( does not match alternative list\nOnly one value can be chosen here: type it without ( ).\n";
  session("piped.jnl");
  EXPECT_EQ(input({GetParam().typed}), 1);
  const std::string e = err();
  EXPECT_EQ(e.find(why + "Input file error. Please correct command.\n"), 0U) << e;
  ZbJnlClose();

  TearDown();
  SetUp();
  session("typed.jnl");
  zblinecom().terminal = true;
  EXPECT_EQ(input({GetParam().typed}), std::nullopt);
  EXPECT_EQ(err(), why);
  EXPECT_EQ(input({GetParam().value}), std::nullopt);
  EXPECT_EQ(journal("typed.jnl"), GetParam().journalled);
  ZbJnlClose();
  err();
}

INSTANTIATE_TEST_SUITE_P(Lists, OneChoiceTest,
                         ::testing::Values(OneChoice{"listbox", "SELECT CURVE ( S1 )", "S1", "SELECT CURVE S1\n"},
                                           OneChoice{"optionmenu", "SELECT UNIT ( FOOT )", "FOOT", "SELECT UNIT FOOT\n"},
                                           OneChoice{"radiobox", "SELECT KIND ( LINEAR )", "LINEAR",
                                                     "SELECT KIND LINEAR\n"}),
                         [](const auto& info) { return std::string(info.param.what); });

// "?" at a list prompt lists the list's own alternatives.
TEST_F(ListRoadTest, QuestionMarkAtAListPromptListsItsNames) {
  session("list.jnl");
  out();
  EXPECT_EQ(input({"SELECT CURVE ?", ".."}), std::nullopt);
  const std::string shown = out();
  for (const char* name : {"S1", "S2", "S10", "T1"}) EXPECT_NE(shown.find(name), std::string::npos) << shown;
  ZbJnlClose();
  err();
}

TEST_F(ListRoadTest, JournalReplaysToTheSameSelections) {
  session("first.jnl");
  EXPECT_EQ(input({"SELECT CURVES ( S* EXCLUDE S10 )", "SELECT SPECTRUM ( 0.1 1.5 0.2 3.0 0.4 0.5 )",
                   "SELECT SPECTRUM ( OVERWRITE 0.2 * 0.25 2.5 )", "SELECT SPECTRUM EXCLUDE 0.4 *",
                   "SELECT CURVES T"}),
            std::nullopt);
  const std::vector<std::string> first = gSeen;
  ASSERT_EQ(first.size(), 5U) << err();
  EXPECT_EQ(first[0], "curves=S1,S2 ");
  EXPECT_EQ(first[1], "freq=0.1,0.2,0.4 dens=1.5,3.0,0.5 ");
  EXPECT_EQ(first[2], "freq=0.1,0.25,0.4 dens=1.5,2.5,0.5 ");
  EXPECT_EQ(first[3], "freq=0.1,0.25 dens=1.5,2.5 ");
  EXPECT_EQ(first[4], "curves=S1,S2,T1 ");
  const std::string journal = this->journal("first.jnl");
  EXPECT_EQ(journal,
            "SELECT CURVES ( INCLUDE S*\n"
            "    EXCLUDE S10\n"
            "    )\n"
            "SELECT SPECTRUM ( INCLUDE 0.1 1.5\n"
            "    0.2 3.0\n"
            "    0.4 0.5\n"
            "    )\n"
            "SELECT SPECTRUM ( OVERWRITE 0.2 *\n"
            "    0.25 2.5\n"
            "    )\n"
            "SELECT SPECTRUM EXCLUDE 0.4 *\n"
            "SELECT CURVES INCLUDE T\n");
  ZbJnlClose();
  err();
  out();

  TearDown();
  SetUp();
  session("second.jnl");
  EXPECT_EQ(input({"@first.jnl"}), std::nullopt);
  EXPECT_EQ(gSeen, first);
  EXPECT_EQ(this->journal("second.jnl"), journal);
}

// Beside a transparent list, a pattern is a value for the list, although
// it names the keyword SECOND-ORDER too; the keyword written in full or
// abbreviated still chooses the other list.
TEST_F(ListRoadTest, PatternsBesideAKeywordSelectFromTheTransparentList) {
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT ORDERED ( * EXCLUDE S10 )", "curves=S1,S2,T1 "},
      {"SELECT ORDERED S*", "curves=S1,S2,S10 "},
      {"SELECT ORDERED ( T1 S&& )", "curves=S10,T1 "},
      {"SELECT ORDERED SECOND-ORDER T*", "pairs=T1 "},
      {"SELECT ORDERED S-O ( S1 S2 )", "pairs=S1,S2 "},
  };
  for (const auto& [line, seen] : cases) {
    SCOPED_TRACE(line);
    session("order.jnl");  // each selection starts from none
    EXPECT_EQ(input({line}), std::nullopt);
    EXPECT_EQ(gSeen, std::vector<std::string>{seen}) << err();
    ZbJnlClose();
    err();
    out();
    TearDown();
    SetUp();
  }
}

// Once "(" has opened the transparent list's selection, every word is the
// list's until ")": a curve named SEC, which also abbreviates SECOND-ORDER,
// and the keyword itself do not switch to the other list, on one line or
// over several (the keyword is excluded: a word that selects nothing is
// refused). The journal replays to the same selection.
TEST_F(ListRoadTest, WordsInsideTheParenthesesOfATransparentListStayWithIt) {
  struct Case {
    std::vector<const char*> lines;
    const char* seen;
  };
  const Case cases[] = {
      {{"SELECT ORDERED ( S1 SEC )"}, "curves=S1,SEC "},
      {{"SELECT ORDERED ( * EXCLUDE SEC )"}, "curves=S1,S2,T1 "},
      {{"SELECT ORDERED (", "SEC", "S2 )"}, "curves=S2,SEC "},
      {{"SELECT ORDERED ( T1 EXCLUDE SECOND-ORDER )"}, "curves=T1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    session("typed.jnl");
    fillNames()["SNCurve"] = {"S1", "S2", "SEC", "T1"};
    for (const char* line : c.lines) EXPECT_EQ(input({line}), std::nullopt);
    EXPECT_EQ(gSeen, std::vector<std::string>{c.seen}) << err();
    EXPECT_EQ(current(), zbappstate().menuBar);
    ZbJnlClose();
    err();
    out();
    TearDown();
    SetUp();

    session("replayed.jnl");
    fillNames()["SNCurve"] = {"S1", "S2", "SEC", "T1"};
    EXPECT_EQ(input({"@typed.jnl"}), std::nullopt);
    EXPECT_EQ(gSeen, std::vector<std::string>{c.seen}) << err();
    ZbJnlClose();
    err();
    out();
    TearDown();
    SetUp();
  }
}

TEST_F(ListRoadTest, SelectionPerformsEachOperationAndReplays) {
  session("first.jnl");
  EXPECT_EQ(input({"SELECT OBJECTS ( ONLY A EXCLUDE B )", "SELECT OBJECTS C", "SELECT OBJECTS LIST D"}),
            std::nullopt);
  const std::vector<std::string> first = gSeen;
  EXPECT_EQ(first, (std::vector<std::string>{"Sel+Obj+Only+Acc A 1", "Sel+Obj+Exclude+Acc B 0",
                                             "Sel+Obj+Include+Acc C 1", "Sel+Obj+List+Acc D 1"}))
      << err();
  const std::string journal = this->journal("first.jnl");
  // List operations are not journalled.
  EXPECT_EQ(journal, "SELECT OBJECTS ( ONLY A EXCLUDE B )\nSELECT OBJECTS C\n");
  ZbJnlClose();
  err();
  out();

  TearDown();
  SetUp();
  session("second.jnl");
  EXPECT_EQ(input({"@first.jnl"}), std::nullopt);
  EXPECT_EQ(gSeen, std::vector<std::string>(first.begin(), first.end() - 1));
  EXPECT_EQ(this->journal("second.jnl"), journal);
}

// Dialogs whose lists end the command, as the program's PRINT and DELETE
// dialogs are, and one of two lists. Like those, each opens with nothing
// selected (FRESH).
const std::vector<const char*> kLoopMenu = {
    "LOOPS:",
    "UlvarJnl CbkUpd UPD ActTxt \"Init\"",
    "DefineList \"S-N curves\" Ident \"SNCurve\" CbkFil FILL ActTxt \"SNCurve\" Type (\"Name\")",
    "MenuBar \"T\"",
    "{",
    "  PullDownMenu \"Print\" ActTxt \"Pri\"",
    "  {",
    "    DialogBox \"Curves\" ActTxt \"+Crv\" CbkUpd FRESH",
    "    {",
    "      MListBox \"Curves\" Ident \"curves\" List (\"SNCurve\") AppDef",
    "      FinalButtons CbkAcc SHOW Action (\"OK\")",
    "    }",
    "    DialogBox \"Curve\" ActTxt \"+One\" CbkUpd FRESH",
    "    {",
    "      ListBox \"Curve\" Ident \"curve\" List (\"SNCurve\")",
    "      FinalButtons CbkAcc SHOW Action (\"OK\")",
    "    }",
    "    DialogBox \"Spectrum\" ActTxt \"+Spc\" CbkUpd FRESH",
    "    {",
    "      Matrix (\"Spectrum\", \"Frequency\", \"Density\") Ident (\"freq\", \"dens\") Type (\"Real\", \"Real\") AppDef",
    "      FinalButtons CbkAcc SHOW Action (\"OK\")",
    "    }",
    "    DialogBox \"Pair\" ActTxt \"+Par\" CbkUpd FRESH",
    "    {",
    "      MListBox \"First\" Ident \"curves\" List (\"SNCurve\") AppDef",
    "      MListBox \"Second\" Ident \"pairs\" List (\"SNCurve\") AppDef",
    "      FinalButtons CbkAcc SHOW Action (\"OK\")",
    "    }",
    "  }",
    "  MenuButton \"Exit\" Exit CbkAcc EXITCB",
    "}",
};

void freshCallback(std::string* /*action*/, int& status) {
  for (const char* ident : {"curves", "curve", "pairs", "freq", "dens"}) ZbAiSetUndefined(ident);
  status = 0;
}

// LOOP at a list that ends the command, or at a list inside the dialog,
// repeats the command for each value typed until END: each pass does what
// the command typed whole does (a list starts from what it held when the
// loop began, not from what the pass before selected), and the journal
// holds each pass as that command, which replays to the same selections.
// A line typed at the loop that its list cannot take is refused there and
// leaves nothing in the journal.
TEST_F(ListRoadTest, LoopAtAListRepeatsTheCommandAndReplays) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    std::vector<std::string> seen;
    const char* journalled;
    bool terminal = false;
  };
  const Case cases[] = {
      {"multiple choice",
       {"PRINT CURVES LOOP S1", "( T1 S2 )", "END", "PRINT CURVE T1"},
       {"curves=S1 ", "curves=S2,T1 ", "curve=T1 "},
       "PRINT CURVES INCLUDE S1\nPRINT CURVES ( INCLUDE T1\n    S2\n    )\nPRINT CURVE T1\n"},
      {"group",
       {"PRINT CURVES LOOP GROUP 1 2 1", "10", "END"},
       {"curves=1,2 ", "curves=10 "},
       "PRINT CURVES INCLUDE GROUP 1 2 1\nPRINT CURVES INCLUDE 10\n"},
      {"one choice", {"PRINT CURVE LOOP S1", "T1", "END"}, {"curve=S1 ", "curve=T1 "},
       "PRINT CURVE S1\nPRINT CURVE T1\n"},
      {"matrix",
       {"PRINT SPECTRUM LOOP ( 0.1 1.5 0.2 3.0 )", "( 0.4 0.5 )", "END"},
       {"freq=0.1,0.2 dens=1.5,3.0 ", "freq=0.4 dens=0.5 "},
       "PRINT SPECTRUM ( INCLUDE 0.1 1.5\n    0.2 3.0\n    )\nPRINT SPECTRUM ( INCLUDE 0.4 0.5\n    )\n"},
      {"first of two lists",
       {"PRINT PAIR LOOP S1 T1", "S2 T1", "END"},
       {"curves=S1 pairs=T1 ", "curves=S2 pairs=T1 "},
       "PRINT PAIR INCLUDE S1 INCLUDE T1\nPRINT PAIR INCLUDE S2 INCLUDE T1\n"},
      {"second of two lists",
       {"PRINT PAIR S1 LOOP T1", "S2", "END"},
       {"curves=S1 pairs=T1 ", "curves=S1 pairs=S2 "},
       "PRINT PAIR INCLUDE S1 INCLUDE T1\nPRINT PAIR INCLUDE S1 INCLUDE S2\n"},
      {"a pass given up with <<<",
       {"PRINT CURVES LOOP S1", "( S2 T1", "<<<", "T1", "END"},
       {"curves=S1 ", "curves=T1 "},
       "PRINT CURVES INCLUDE S1\nPRINT CURVES INCLUDE T1\n"},
      {"passes from a command file", {"PRINT CURVES LOOP", "@passes", "END"}, {"curves=S1 ", "curves=T1 "},
       "PRINT CURVES INCLUDE S1\nPRINT CURVES INCLUDE T1\n"},
      {"a command typed at the loop",
       {"PRINT CURVES LOOP S1", "PRINT CURVE T1", "END", "PRINT CURVE T1"},
       {"curves=S1 ", "curve=T1 "},
       "PRINT CURVES INCLUDE S1\nPRINT CURVE T1\n",
       true},
  };
  { std::ofstream("passes.jnl") << "S1\nT1\n"; }
  for (const Case& c : cases) {
    // Typed, then its journal replayed in a new session.
    for (const char* name : {"typed.jnl", "replayed.jnl"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + name);
      const bool replay = std::string_view(name) == "replayed.jnl";
      zbdeflistReset();
      zbListKindsRegister();
      IvRegister(ivRoutine(&showCallback), "SHOW", kIvConventionC);
      IvRegister(ivRoutine(&freshCallback), "FRESH", kIvConventionC);
      fillNames()["SNCurve"] = {"S1", "S2", "T1", "1", "2", "10"};
      build(kLoopMenu);
      openJournal(name);
      gSeen.clear();
      zblinecom().terminal = c.terminal && !replay;
      if (replay) {
        EXPECT_EQ(input({"@typed.jnl"}), std::nullopt) << err();
      } else {
        for (const char* line : c.lines) EXPECT_EQ(input({line}), std::nullopt) << line << "\n" << err();
      }
      EXPECT_EQ(gSeen, c.seen);
      EXPECT_EQ(journal(name), c.journalled);
      EXPECT_EQ(current(), zbappstate().menuBar);
      ZbJnlClose();
      err();
      out();
      TearDown();
      SetUp();
    }
  }
}

// A list item whose help routine says something about the names a typed
// word matches: the word before "??" picks them, and the routine finds them
// under "HelpItemList" as the list's own values, during that help call
// only.
const std::vector<const char*> kHelpMenu = {
    "HELPS:",
    "UlvarJnl CbkUpd UPD ActTxt \"Init\"",
    "DefineList \"S-N curves\" Ident \"SNCurve\" CbkFil FILL ActTxt \"SNCurve\" Type (\"Name\")",
    "DefineList \"Directions\" Ident \"Dirs\" CbkFil FILL ActTxt \"Dirs\" Type (\"Real\")",
    "MenuBar \"T\"",
    "{",
    "  PullDownMenu \"Select\" ActTxt \"Sel\"",
    "  {",
    "    DialogBox \"Curve\" ActTxt \"+One\"",
    "    {",
    "      ListBox \"Curve\" Ident \"curve\" List (\"SNCurve\") CbkHlp HELPS",
    "      FinalButtons CbkAcc HELPS Action (\"OK\")",
    "    }",
    "    DialogBox \"Curves\" ActTxt \"+Crv\"",
    "    {",
    "      MListBox \"Curves\" Ident \"curves\" List (\"SNCurve\") CbkHlp HELPS",
    "      FinalButtons CbkAcc HELPS Action (\"OK\")",
    "    }",
    "    DialogBox \"Direction\" ActTxt \"+Dir\"",
    "    {",
    "      ListBox \"Direction\" Ident \"dir\" List (\"Dirs\") CbkHlp HELPS",
    "      FinalButtons CbkAcc HELPS Action (\"OK\")",
    "    }",
    "  }",
    "  MenuButton \"Exit\" Exit CbkAcc EXITCB",
    "}",
};

// "action: type values" of each call; "none" when no list was published.
void helpItemsCallback(std::string* action, int& status) {
  std::string line = (action != nullptr ? *action : "") + ":";
  const MaybeText type = ZbAiGetType("HelpItemList");
  if (!type) {
    line += " none";
  } else {
    int count = 0;
    int xs = 0;
    const LxTextArray values = ZbAiGetVecAsText("HelpItemList", *type == "RVC" ? kZbReal : kZbName, &count, &xs);
    line += " " + *type;
    for (int k = 0; k < count; ++k) line += " " + values[static_cast<std::size_t>(k)].value_or("");
  }
  gSeen.push_back(line);
  status = 0;
}

TEST_F(ListRoadTest, HelpForAWordShowsTheRoutineTheNamesItMatches) {
  zbdeflistReset();
  zbListKindsRegister();
  IvRegister(ivRoutine(&helpItemsCallback), "HELPS", kIvConventionC);
  fillNames()["SNCurve"] = {"S10", "S2", "S1", "T1"};
  fillReals()["Dirs"] = {0.0F, 90.0F, 180.0F};
  build(kHelpMenu);
  openJournal("help.jnl");
  struct Case {
    const char* command;
    const char* help;  // typed at the list's prompt
    const char* seen;  // what the help routine found
  };
  const Case cases[] = {
      // An abbreviation, in the list's (natural) order.
      {"SELECT CURVE", "S1??", "Sel+One+Hlp: TVC S1 S10"},
      {"SELECT CURVES", "s*??", "Sel+Crv+Hlp: TVC S1 S2 S10"},
      // The list's value type.
      {"SELECT DIRECTION", "9??", "Sel+Dir+Hlp: RVC 90.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    gSeen.clear();
    EXPECT_EQ(input({c.command, c.help, ".."}), std::nullopt);
    EXPECT_EQ(gSeen, std::vector<std::string>{c.seen}) << err() << out();
  }
  // Only a help call for a typed word publishes: "??" alone calls the
  // routine without the list, and the accept after it does not see one.
  gSeen.clear();
  EXPECT_EQ(input({"SELECT CURVE", "S1??", "??", "S2"}), std::nullopt);
  EXPECT_EQ(gSeen,
            (std::vector<std::string>{"Sel+One+Hlp: TVC S1 S10", "Sel+One+Hlp: none", "Sel+One+Acc: none"}))
      << err();
  ZbJnlClose();
  err();
  out();
}

}  // namespace
}  // namespace liskavor
