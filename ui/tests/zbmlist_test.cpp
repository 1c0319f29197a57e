// The multiple-selection list: the line-mode selection language (actions,
// objects by abbreviation, pattern and number, GROUP ranges, parentheses),
// its refusals, and journal forms that replay to the same selection.
#include "ui/zbmlist.h"

#include <gtest/gtest.h>

#include "ui/tests/zblists_fixture.h"

namespace liskavor {
namespace {

// Sets up a multiple-selection list box, types a line of the selection language at it and checks
// what comes back. One static table drives two tests: the first compares results, selection,
// journal and messages with the row, the second types the recorded journal at a fresh box and
// expects the same selection and journal. Typed tokens pass through the item to its ZbMListBoxItem
// part, whose selected vector holds the state being checked. The remaining tests cover value
// exchange, defaults, the Action attribute and listings without the table.
class MListTest : public ListKindTest {
 protected:
  // An empty action list leaves the Action attribute unset, so the box keeps its built-in default,
  // which the first table row shows to be INCLUDE. The number type is set before the alternatives
  // are loaded.
  ZbMenuItem* mlist(int type, std::initializer_list<const char*> alternatives,
                    std::initializer_list<const char*> selected, std::initializer_list<const char*> action) {
    ZbMenuItem* box = item(kZbMListBox, "Curves", "Curves");
    setNumber(box, kZbAttrType, type);
    if (action.size() > 0) setList(box, kZbAttrAction, action);
    loadAlternatives(box, alternatives);
    auto* ml = zbKindPart<ZbMListBoxItem>(box);
    // Writes the starting selection straight into the part, after loading, because loading can
    // itself seed the selection from the item's default.
    for (const char* s : selected) ml->selected.push_back(std::string(s));
    return box;
  }
  // Joins the names with commas in stored order, so a changed order fails a test just as a missing
  // name does.
  static std::string selection(ZbMenuItem* box) { return joined(zbKindPart<ZbMListBoxItem>(box)->selected); }
};

// One row holds the starting state, the typed line and everything expected of it. The texts are
// compared exactly, so an empty refusal or note means that the channel must stay silent.
struct SelectionCase {
  const char* name;
  int type;
  // An initializer_list does not own its elements. It works here because the rows and the shared
  // lists are static, which keeps their backing arrays alive while the tests run.
  std::initializer_list<const char*> alternatives;
  std::initializer_list<const char*> selected;
  std::initializer_list<const char*> action;
  const char* line;
  // Earlier tokens may have been refused even when this is kZbInputDone: in "( X B1 )" the X shows
  // up only in the refusal text, while the closing parenthesis completes.
  int last;              // result of the last token
  const char* after;     // the selection afterwards
  // Keywords are written out in full and the implied action is added, but objects stay as typed:
  // "o c1" becomes "ONLY c1".
  const char* journal;   // the command log
  const char* refusal;   // error channel
  const char* note;      // information and warning channels
};

// AB begins three of these names, so it is ambiguous as an abbreviation. AB&C* matches ABXC2 but
// not ABC1, since & stands for exactly one character; excluding it from AB* therefore leaves AB1
// and ABC1.
const std::initializer_list<const char*> kNames = {"A1", "B1", "C1", "AB1", "ABC1", "ABXC2"};
const std::initializer_list<const char*> kOneToSix = {"1", "2", "3", "4", "5", "6"};

// Both table tests read these rows, so a new row that ends in kZbInputDone and has no ".." must
// also replay from its own journal. A refused word drops out of the journal while the accepted
// part stays: "GROUP 1 5 0" leaves "INCLUDE GROUP 1 5". An INCLUDE that matches nothing speaks on
// the error channel, an EXCLUDE that matches nothing on the note side.
const SelectionCase kSelectionCases[] = {
    {"default action includes", kZbName, kNames, {"A1"}, {}, "B1", kZbInputDone, "A1,B1", "INCLUDE B1", "", ""},
    {"ONLY replaces", kZbName, kNames, {"A1"}, {}, "ONLY B1", kZbInputDone, "B1", "ONLY B1", "", ""},
    {"keywords abbreviate", kZbName, kNames, {"A1"}, {}, "o c1", kZbInputDone, "C1", "ONLY c1", "", ""},
    {"ONLY inside parentheses", kZbName, kNames, {"A1"}, {}, "( ONLY B1 C1 )", kZbInputDone, "B1,C1",
     "( ONLY B1 C1 )", "", ""},
    {"patterns and EXCLUDE in a group", kZbName, kNames, {}, {}, "( AB* EXCL AB&C* )", kZbInputDone, "AB1,ABC1",
     "( INCLUDE AB* EXCLUDE AB&C* )", "", ""},
    {"star selects all", kZbName, kNames, {}, {}, "*", kZbInputDone, "A1,B1,C1,AB1,ABC1,ABXC2", "INCLUDE *", "", ""},
    {"EXCLUDE of nothing completes", kZbName, kNames, {"A1"}, {}, "EXCLUDE X", kZbInputDone, "A1", "EXCLUDE X", "",
     "Curves: Cannot match: X\n"},
    {"INCLUDE of nothing is refused", kZbName, kNames, {"A1"}, {}, "INCLUDE X", kZbInputRefused, "A1", "INCLUDE",
     "Curves: Cannot match: X\n", ""},
    // Inside parentheses as outside: a word that selects nothing is refused,
    // and the selection goes on from where it was before that word.
    {"nothing found inside parentheses is refused", kZbName, kNames, {}, {}, "( X B1 )", kZbInputDone, "B1",
     "( INCLUDE B1 )", "Curves: Cannot match: X\n", ""},
    {"a pattern of nothing inside parentheses is refused", kZbName, kNames, {"A1"}, {}, "( B1 Z* )", kZbInputDone,
     "A1,B1", "( INCLUDE B1 )", "Curves: Cannot match: Z*\n", ""},
    {"ONLY holds past a refused word", kZbName, kNames, {"A1"}, {}, "( ONLY X B1 )", kZbInputDone, "B1",
     "( ONLY B1 )", "Curves: Cannot match: X\n", ""},
    {"a number of nothing inside parentheses is refused", kZbInteger, kOneToSix, {}, {}, "( 2 9 )", kZbInputDone,
     "2", "( INCLUDE 2 )", "Curves: Cannot match: 9\n", ""},
    {"a range of nothing inside parentheses waits for its step", kZbInteger, kOneToSix, {}, {},
     "( GROUP 7 9 1 <<< 2 )", kZbInputDone, "2", "( INCLUDE 2 )", "Curves: Cannot match: GROUP 7.0 9.0 1.0\n", ""},
    {"EXCLUDE of nothing inside parentheses is a note", kZbName, kNames, {}, {}, "( B1 EXCLUDE X )", kZbInputDone,
     "B1", "( INCLUDE B1 EXCLUDE X )", "", "Curves: Cannot match: X\n"},
    {"GROUP upwards", kZbInteger, kOneToSix, {}, {}, "GROUP 1 5 2", kZbInputDone, "1,3,5", "INCLUDE GROUP 1 5 2", "",
     ""},
    {"GROUP downwards gives the same", kZbInteger, kOneToSix, {}, {}, "G 5 1 2", kZbInputDone, "1,3,5",
     "INCLUDE GROUP 5 1 2", "", ""},
    {"GROUP of step 0 is refused", kZbInteger, kOneToSix, {}, {}, "GROUP 1 5 0", kZbInputRefused, "", "INCLUDE GROUP 1 5",
     "The step cannot be 0\n", ""},
    {"GROUP longer than the list is refused", kZbInteger, kOneToSix, {}, {}, "GROUP 1 1000000000 1",
     kZbInputRefused, "", "INCLUDE GROUP 1 1000000000",
     "The group FROM 1.0 TO 1000000000.0 STEP 1.0 gives more values than the 6 of the list.\n", ""},
    {"GROUP wants numbers", kZbInteger, kOneToSix, {}, {}, "GROUP 1 B", kZbInputRefused, "", "INCLUDE GROUP 1",
     "Cannot understand: B. Please finish the group specification.\n", ""},
    {"GROUP over reals", kZbReal, {"0.5", "1.0", "1.5", "2.0"}, {}, {}, "GROUP 0.5 1.5 0.5", kZbInputDone,
     "0.5,1.0,1.5", "INCLUDE GROUP 0.5 1.5 0.5", "", ""},
    {"reals compare as numbers", kZbReal, {"0.5", "2.5"}, {}, {}, "2.50", kZbInputDone, "2.5", "INCLUDE 2.50", "", ""},
    {"whole numbers on a real list", kZbReal, {"0.5", "2.0"}, {}, {}, "2", kZbInputDone, "2.0", "INCLUDE 2", "", ""},
    {"real on an integer list", kZbInteger, kOneToSix, {}, {}, "2.5", kZbInputRefused, "", "",
     "Cannot understand: 2.5. Please give a whole number.\n", ""},
    {"real on a name list", kZbName, kNames, {}, {}, "2.5", kZbInputRefused, "", "",
     "Cannot understand: 2.5. Please give a name.\n", ""},
    {"negative whole number on a name list", kZbName, kNames, {}, {}, "-3", kZbInputRefused, "", "",
     "Cannot understand: -3. Please give a name.\n", ""},
    {"name on an integer list", kZbInteger, kOneToSix, {}, {}, "B1", kZbInputRefused, "", "",
     "Cannot understand: B1. Please give a name.\n", ""},
    {"REQUIRED wants an action first", kZbName, kNames, {}, {"REQUIRED"}, "B1", kZbInputRefused, "", "",
     "Cannot understand: B1. Please select an action.\n", ""},
    {"REQUIRED takes the action", kZbName, kNames, {"A1"}, {"REQUIRED"}, "EXCLUDE A1", kZbInputDone, "", "EXCLUDE A1",
     "", ""},
    {"NONE has no default", kZbName, kNames, {}, {"NONE"}, ":", kZbInputRefused, "", "", "There is no default.\n", ""},
    {"default closes a marked selection", kZbName, kNames, {"A1", "B1", "C1"}, {}, ":", kZbInputDone, "A1,B1,C1",
     "( )", "", ""},
    {"default closes parentheses", kZbName, kNames, {}, {}, "( B1 :", kZbInputDone, "B1", "( INCLUDE B1 )", "", ""},
    {"second parenthesis is ignored", kZbName, kNames, {}, {}, "( ( B1 )", kZbInputDone, "B1", "( ( INCLUDE B1 )", "",
     "Repeated use of selection start ignored: (\n"},
    {"closing parenthesis ends at once", kZbName, kNames, {"A1"}, {}, "( )", kZbInputDone, "A1", "( )", "", ""},
    {"abbreviation of keyword and alternative", kZbName, {"INCA", "B1"}, {}, {}, "INC", kZbInputRefused, "", "",
     "Ambiguous input: INC\n", ""},
    {"full alternative beats keyword abbreviation", kZbName, {"INC", "B1"}, {}, {}, "INC", kZbInputDone, "INC",
     "INCLUDE INC", "", ""},
    {"full keyword beats alternative", kZbName, {"ONLYX", "B1"}, {"B1"}, {}, "ONLY ONLYX", kZbInputDone, "ONLYX",
     "ONLY ONLYX", "", ""},
    {"ambiguous abbreviation of alternatives", kZbName, kNames, {}, {}, "AB", kZbInputRefused, "", "",
     "Curves: Cannot match: AB\n", "Ambiguous input: AB\n"},
    {"loop level takes back the operation", kZbName, kNames, {}, {}, "( B1 EXCLUDE <<< C1 )", kZbInputDone, "B1,C1",
     "( INCLUDE B1 C1 )", "", ""},
    {"abort keeps the old selection", kZbName, kNames, {"A1"}, {}, "( ONLY B1 ..", kZbInputDone, "A1",
     "( ONLY B1 ..", "", ""},
};

TEST_F(MListTest, SelectionLanguage) {
  for (const SelectionCase& c : kSelectionCases) {
    SCOPED_TRACE(c.name);
    // The log is shared by the whole process, so without this each row would also see the journal
    // of the rows before it.
    zbjnlcom().log.clear();
    ZbMenuItem* box = mlist(c.type, c.alternatives, c.selected, c.action);
    const std::vector<int> results = type(box, c.line);
    // back() on an empty vector is undefined, so this has to be fatal. It ends the whole test,
    // including the rows not yet reached.
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back(), c.last);
    EXPECT_EQ(selection(box), c.after);
    EXPECT_EQ(logged(), c.journal);
    // Both channels are read in each row, so that messages do not carry over into the next one,
    // which may expect silence.
    EXPECT_EQ(err(), c.refusal);
    EXPECT_EQ(out(), c.note);
  }
}

// What the journal recorded, typed again at a list in the state the first
// one started from, gives the same selection.
TEST_F(MListTest, JournalReplaysToTheSameSelection) {
  for (const SelectionCase& c : kSelectionCases) {
    // An abort also ends in kZbInputDone, so the result alone would not keep the ".." row out of
    // the replay.
    if (c.last != kZbInputDone || std::string_view(c.line).find("..") != std::string_view::npos) continue;
    SCOPED_TRACE(c.name);
    zbjnlcom().log.clear();
    ZbMenuItem* first = mlist(c.type, c.alternatives, c.selected, c.action);
    type(first, c.line);
    // Copied before the log is cleared, since this text is both the input of the second run and
    // its expected journal.
    const std::string journal = logged();
    zbjnlcom().log.clear();
    // The replay needs the same starting selection, not an empty one: "INCLUDE B1" gives A1,B1
    // only when A1 was selected before.
    ZbMenuItem* replayed = mlist(c.type, c.alternatives, c.selected, c.action);
    const std::vector<int> results = type(replayed, journal);
    EXPECT_EQ(results.back(), kZbInputDone);
    EXPECT_EQ(selection(replayed), selection(first));
    // The journal form must reproduce itself: "G 5 1 2" is logged as "INCLUDE GROUP 5 1 2", and
    // typing that logs the same text again.
    EXPECT_EQ(logged(), journal) << "the replay journals itself the same way";
    // Discards the messages of both runs. "EXCLUDE X", for one, remains in the journal and gives
    // its note again on replay.
    err();
    out();
  }
}

TEST_F(MListTest, ValueExchangeAndDialogJournal) {
  ZbMenuItem* box = mlist(kZbName, kNames, {}, {});
  ZbAiClear();
  box->ops.itemToAi(box);
  // With nothing selected the exchanged value has the type UND instead of being an array of length
  // zero.
  EXPECT_EQ(ZbAiGetType("Curves").value_or(""), "UND");
  // The quotes around B1 belong to the typed form only; the exchanged value and the later journal
  // carry the plain name.
  type(box, "( A1 'B1' )");
  box->ops.itemToAi(box);
  LxTextArray out;
  int count = 0;
  ASSERT_EQ(ZbAiGetTvc("Curves", out, count), kXsOk);
  EXPECT_EQ(joined(out), "A1,B1");
  // Without AppDef the selection does not come back from the application.
  box->ops.aiToItem(box);
  EXPECT_EQ(selection(box), "");
  // Nothing new is put under Curves here, so the names that return are those sent earlier, and the
  // flag alone makes the difference.
  box->appDef = 1;
  box->ops.aiToItem(box);
  EXPECT_EQ(selection(box), "A1,B1");
  zbjnlcom().log.clear();
  // Writes the state of the box, not the steps that led to it. ONLY makes the line independent of
  // whatever is selected when it is replayed.
  ZbMListBoxJournal(box);
  EXPECT_EQ(logged(), "( ONLY A1 B1 )");
}

TEST_F(MListTest, DefaultOfTheItemSeedsTheSelectionWhenTheListIsLoaded) {
  ZbMenuItem* box = item(kZbMListBox, "Curves");
  // The default is given before the alternatives, because the test expects loading them to turn it
  // into the selection.
  setList(box, kZbAttrDefault, {"B1", "C1"});
  loadAlternatives(box, kNames);
  EXPECT_EQ(selection(box), "B1,C1");
}

TEST_F(MListTest, ActionAttributeRefusesUnknownWords) {
  ZbMenuItem* box = item(kZbMListBox, "Curves");
  // Both words are abbreviations, and they set different things: EXC chooses the default action
  // and REQ sets the required flag.
  LxTextList words = texts({"EXC", "REQ"});
  ZbAttrArg v;
  v.list = words.head();
  EXPECT_EQ(ZbMenuItemSetAttrib(box, kZbAttrAction, v), 1);
  auto* ml = zbKindPart<ZbMListBoxItem>(box);
  EXPECT_EQ(ml->defaultAction, kZbMlExclude);
  EXPECT_EQ(ml->required, 1);
  LxTextList bad = texts({"SOMETIMES"});
  v.list = bad.head();
  // A refused list leaves the earlier setting in place, which is why the default below is still
  // EXCLUDE.
  EXPECT_EQ(ZbMenuItemSetAttrib(box, kZbAttrAction, v), 0);
  EXPECT_EQ(ZbMListBoxDefault(box).value_or("<none>"), "EXCLUDE");
}

TEST_F(MListTest, ListingShowsSelectedAlternativesInParentheses) {
  ZbMenuItem* box = mlist(kZbName, kNames, {"B1"}, {});
  // The pattern keeps the names ending in 1, so ABXC2 must be absent, while the selected B1
  // appears in parentheses.
  ZbMListBoxListing(box, "*1");
  // The listing only queues its text; out() has nothing to read until the queue is flushed.
  ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
  const std::string text = out();
  EXPECT_NE(text.find("Available values (selected values are shown in parentheses):\n"), std::string::npos);
  EXPECT_NE(text.find("(B1)"), std::string::npos);
  EXPECT_EQ(text.find("ABXC2"), std::string::npos);
  // Leaves the box in the middle of a group, waiting for its first number. A listing then prompts
  // for that number instead of showing the alternatives.
  type(box, "GROUP");
  ZbMListBoxListing(box, nullptr);
  ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
  EXPECT_EQ(out(), "Please specify the starting whole number in the group (<FROM> <to> <step>).\n");
}

}  // namespace
}  // namespace liskavor
