// The selection item: action words and objects in line mode, groups in
// parentheses with one callback per operation, the first-selection query,
// List operations with their display, and the Action attribute.
#include "ui/zbselect.h"

#include <gtest/gtest.h>

#include "ui/tests/zblists_fixture.h"
#include "ui/zbinput.h"

namespace liskavor {
namespace {

// Drives a selection item with typed lines and records each operation its callback is asked to
// perform. Tokens go either to the selection or to its object field; when an operation is complete
// it is performed, which calls the callback registered as OPER. That callback reads the objects
// from the value exchange and the first-selection state from this global, since it is not handed
// the item. SetUp therefore has to fill the global before anything is typed. Other tests cover the
// List display, the Action attribute and unavailable actions.
ZbMenuItem* gSelection = nullptr;
std::vector<std::string> gOperations;
// What the List callback leaves for display.
bool gShow = false;

// Records "action|objects|first" for every operation.
void operationCallback(std::string* action, int& status) {
  // Obj is the ident of the input field made in SetUp, so this sees the objects as an application
  // routine would. An operation without objects, such as Clear, records an empty middle part.
  MaybeText objects;
  ZbAiGetTxt("Obj", objects);
  gOperations.push_back((action != nullptr ? *action : "") + "|" + objects.value_or("") + "|" +
                        (ZbSelectionFirst(gSelection) ? "first" : "later"));
  // The marks run parallel to the texts: 1,0 marks A and not B, which is why the listing test
  // looks for "(A)".
  if (gShow) {
    const LxTextArray these{std::string("A"), std::string("B")};
    const std::vector<int> marks{1, 0};
    ZbAiPutTvc("ShowThese", these, 2);
    ZbAiPutIvc("ShowSelect", marks, 2);
  }
  status = 0;
}

class SelectionTest : public ListKindTest {
 protected:
  void SetUp() override {
    ListKindTest::SetUp();
    // The name is the link: cbkAcc below holds the same OPER, so renaming one without the other
    // would leave the operations unrecorded.
    IvRegister(ivRoutine(&operationCallback), "OPER", kIvConventionC);
    gOperations.clear();
    gShow = false;
    gSelection = ZbMenuItemNew(dialog_, kZbSelection, 0);
    gSelection->label.reset(LxListNodeNewText("Select objects"));
    gSelection->cbkAcc = std::string("OPER");
    // Setting the actions creates their buttons as the first children of the item, in this order;
    // the object field made afterwards follows them.
    setList(gSelection, kZbAttrAction, {"Clear", "Include", "Intersect", "Exclude", "Only", "List"});
    objects_ = ZbMenuItemNew(gSelection, kZbInputField, kZbName);
    objects_->ident.reset(LxListNodeNewText("Obj"));
    objects_->label.reset(LxListNodeNewText("Objects"));
  }
  void TearDown() override {
    // The item belongs to the dialog of the fixture, so the global is cleared before the base
    // class tears that down.
    gSelection = nullptr;
    ListKindTest::TearDown();
  }

  // Types LINE the way the interpreter drives a Selection: tokens go to the
  // item that is current, and an operation whose objects are complete is
  // performed.
  std::vector<int> typeAtSelection(const std::string& line) {
    std::vector<int> results;
    ZbMenuItem* at = gSelection;
    auto* sel = zbKindPart<ZbSelectionItem>(gSelection);
    for (ZbLineToken t : tokens(line)) {
      int status = 0;
      ZbMenuItem* next = zbListKindInput(at, t, status);
      results.push_back(status);
      // A refused token changes nothing here: the next one goes to the same item.
      if (status == kZbInputRefused) continue;
      if (status == kZbInputChild) {
        at = next;
        continue;
      }
      // The object field is finished, so the next token belongs to the selection again, for
      // example the EXCLUDE in "( ONLY A EXCLUDE B )".
      if (status == kZbInputDone && at != gSelection) at = gSelection;
      // Completion alone is not enough. In "( ( A )" both A and the closing parenthesis return 5,
      // but only A has a current operation, so one operation is recorded.
      if (status == kZbInputDone && sel->current != 0) ZbSelectionPerform(gSelection);
    }
    return results;
  }

  ZbMenuItem* objects_ = nullptr;
};

TEST_F(SelectionTest, OperationsInLineMode) {
  struct Case {
    const char* line;
    std::vector<int> results;
    std::vector<std::string> operations;
    const char* refusal;
    const char* note;
  };
  const Case cases[] = {
      {"INC A", {4, 5}, {"+Include+Acc|A|first"}, "", ""},
      {"A", {5}, {"+Include+Acc|A|first"}, "", ""},
      {"( ONLY A EXCLUDE B )",
       {4, 4, 5, 4, 5, 5},
       {"+Only+Acc|A|first", "+Exclude+Acc|B|later"},
       "",
       ""},
      // Only turns the default into Include for the next operation.
      {"( ONLY A B )", {4, 4, 5, 5, 5}, {"+Only+Acc|A|first", "+Include+Acc|B|later"}, "", ""},
      {"CL", {5}, {"+Clear+Acc||first"}, "", ""},
      {"( CL", {4, 4}, {"+Clear+Acc||first"}, "", ""},
      {"I", {3}, {}, "Ambiguous input: I\n", ""},
      {"IN*", {3}, {}, "Ambiguous input: IN*\n", ""},
      {"INT* A", {4, 5}, {"+Intersect+Acc|A|first"}, "", ""},
      {"EXCLUDE (", {4, 3}, {}, "", "Selection start: ( cannot be set after first input.\n"},
      {"( ( A )", {4, 4, 5, 5}, {"+Include+Acc|A|first"}, "", "Repeated use of selection start: ( ignored.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    gOperations.clear();
    auto* sel = zbKindPart<ZbSelectionItem>(gSelection);
    // The rows share one item, so the first-selection state and the typed objects are reset;
    // otherwise later rows would record "later" or old objects.
    sel->modified = 0;
    zbKindPart<ZbInputFieldItem>(objects_)->value.reset();
    EXPECT_EQ(typeAtSelection(c.line), c.results);
    EXPECT_EQ(gOperations, c.operations);
    EXPECT_EQ(err(), c.refusal);
    EXPECT_EQ(out(), c.note);
    // Leave no group open for the next case.
    ZbLineToken close;
    // An abort also ends an operation that is still waiting for objects, as after "EXCLUDE (".
    close.type = kZbTokAbort;
    int status = 0;
    ZbSelectionInput(gSelection, close, status);
  }
}

TEST_F(SelectionTest, ListShowsTheAvailableValuesAndIsNeverJournalled) {
  gShow = true;
  // The callback leaves texts and marks in the exchange, and the selection item turns them into
  // the listing once the operation is performed.
  EXPECT_EQ(typeAtSelection("LIST A"), (std::vector<int>{4, 5}));
  const std::string text = out();
  EXPECT_NE(text.find("Available values (selected values are shown in parentheses):\n"), std::string::npos);
  EXPECT_NE(text.find("(A)"), std::string::npos);
  EXPECT_EQ(gSelection->noLog, 1);
  // A List leaves the first-selection state alone.
  EXPECT_TRUE(ZbSelectionFirst(gSelection));
}

TEST_F(SelectionTest, ActionAttributeRefusesNamesOutsideTheTable) {
  ZbMenuItem* other = ZbMenuItemNew(dialog_, kZbSelection, 0);
  // The lower-case name is accepted and gets the label of the table, so the second Include is a
  // duplicate. Nonsense makes the call return 0, but the button made before it remains.
  LxTextList names = texts({"include", "Include", "Nonsense"});
  ZbAttrArg v;
  v.list = names.head();
  EXPECT_EQ(ZbMenuItemSetAttrib(other, kZbAttrAction, v), 0);
  EXPECT_EQ(err(), "Illegal Action label: Nonsense   in Selection item\n");
  ASSERT_NE(other->firstChild, nullptr);
  EXPECT_EQ(zbLabelText(other->firstChild).view(), "Include");
  EXPECT_EQ(other->firstChild->nextSibling, nullptr) << "a name given twice makes one button";
  EXPECT_EQ(*other->firstChild->actTxt, "+Include");
  EXPECT_EQ(ZbSelectionActionCode("Include"), kZbSelInclude);
  // The lookup of a code is exact about case, unlike the attribute.
  EXPECT_EQ(ZbSelectionActionCode("include"), 0);
}

TEST_F(SelectionTest, UnavailableActionsAreNotOffered) {
  ZbMenuItem* clear = gSelection->firstChild;
  ASSERT_EQ(zbLabelText(clear).view(), "Clear");
  // Makes the action depend on a flag that this test does not set. CL then no longer abbreviates
  // Clear and falls to the default action Include as an object.
  clear->ifFlag.reset(LxListNodeNewText("HasSelection"));
  EXPECT_EQ(typeAtSelection("CL"), std::vector<int>{5}) << "CL is now an object";
  EXPECT_EQ(gOperations, std::vector<std::string>{"+Include+Acc|CL|first"});
  LxTextArray help;
  // Include appears twice, once with its word and once for bare objects, because it is also the
  // default. The comma between the two lines comes from joined().
  ZbSelectionActionHelp(true, kZbSelInclude, kZbSelInclude, help);
  EXPECT_EQ(joined(help),
            "INCLUDE   <objects>  Include <objects> in the current selection.,"
            "<objects>            Include <objects> in the current selection.");
}

}  // namespace
}  // namespace liskavor
