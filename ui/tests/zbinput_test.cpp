// The InputField item: its checks and their refusal texts, line input,
// value exchange and help.
#include "ui/zbinput.h"

#include <gtest/gtest.h>

#include <limits>

#include "ui/tests/zbtree_fixture.h"
#include "ui/zbtoken.h"

namespace liskavor {
namespace {

// Gives each test a dialog box to put input fields in and a define list, found under the Ident
// "Models", whose names a field can be told to refuse through NotFromList.
class FieldTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    // Comes before the define list is made: the cast to StubListItem further down holds only if
    // make allocates the stub type for that kind.
    registerStubKinds();
    ZbNumberFormats();
    ZbMenuItem* menu = make(make(mainWindow_, kZbMenuBar), kZbPullDown, "M");
    dialog_ = make(make(menu, kZbPushButton, "P"), kZbDialogBox, "D");
    models_ = make(root_, kZbDefineList, "model");
    setList(models_, kZbAttrIdent, {"Models"});
    // The names are picked for the comparisons: "Jacket" is matched by the input "jacket", so case
    // does not count, and "2.5" by the input "2.50" of a double field, so numbers are compared by
    // value.
    static_cast<StubListItem*>(models_)->names = {std::string("HULL_A"), std::string("Jacket"), std::string("2.5")};
  }

  ZbMenuItem* field(int type, const char* label = "Count") { return make(dialog_, kZbInputField, label, type); }

  // Line input of one token; the refusal text the dispatcher would issue.
  int input(ZbMenuItem* item, int type, const char* text, std::string* message = nullptr) {
    ZbLineToken t;
    t.type = type;
    // A null text leaves value and typed unset, which is how the default tokens are fed in.
    if (text != nullptr) {
      t.value = std::string(text);
      t.typed = std::string(text);
    }
    // The token is kept in last_ because zbFieldInput may rewrite typed, for instance to upper
    // case or into quotes, and the tests look at the result afterwards.
    last_ = t;
    const int result = zbFieldInput(item, last_);
    const std::string q = queued();
    if (message != nullptr) *message = q;
    return result;
  }

  ZbMenuItem* dialog_ = nullptr;
  ZbMenuItem* models_ = nullptr;
  ZbLineToken last_;
};

MaybeText valueOf(ZbMenuItem* item) { return zbKindPart<ZbInputFieldItem>(item)->value; }

// Each case must return kZbInputRefused, give exactly the expected text and leave the field
// without a value. Several cases share one field, so a value that slipped in would also fail the
// cases after it.
TEST_F(FieldTest, RefusalsSayWhy) {
  ZbMenuItem* integer = field(kZbInteger);
  const ZbBounds oneToTen = {{kZbLowerClosed, kZbUpperClosed, 1.0, 10.0}};
  ZbMenuItemSetBounds(integer, oneToTen);
  ZbMenuItem* real = field(kZbReal, "Scale");
  ZbMenuItem* name = field(kZbName, "Case");
  setList(name, kZbAttrNotFromList, {"Models"});
  ZbMenuItem* unlabelled = make(dialog_, kZbInputField, nullptr, kZbInteger);
  ZbMenuItem* file = field(kZbFilename, "File");
  ZbMenuItem* dir = field(kZbDirname, "Dir");
  ZbMenuItem* dbl = field(kZbDouble, "D");
  setList(dbl, kZbAttrNotFromList, {"Models"});
  ZbMenuItem* title = field(kZbText, "Title");
  // Open bounds exclude their end points: 0 is refused for Scale as too small, while the closed
  // bounds of Count would take 1 and 10 themselves.
  const ZbBounds openZeroToTen = {{kZbLowerOpen, kZbUpperOpen, 0.0, 10.0}};
  ZbMenuItemSetBounds(real, openZeroToTen);
  const std::string kQuoteIt = "A text must be enclosed in '' if it contains blank(s) or special characters.\n";
  const std::string kSingle = "A text goes between single quotes ('), not double quotes (\").\n";
  struct Case {
    // The type in a case is that of the token, not of the field: "A B" reaches the name field as a
    // text and "_A" as a word, and both are refused as names.
    ZbMenuItem* item;
    int type;
    const char* text;
    std::string message;
  };
  // The order of the checks shows in the texts. 1e39 does not fit a real field, yet Scale reports
  // its upper bound of 10; 2147483648 goes to a field without bounds and so gets the range
  // message, without a prefix because that field has no label. For the text field, a word that
  // begins with a double quote gets the hint about single quotes, even when the closing quote is
  // missing as in "My; a/b and ) get the hint about enclosing the text.
  const Case cases[] = {
      {integer, kZbTokInteger, "0", "Count: 0 is too small. It must be >= 1.0 and <= 10.0.\n"},
      {integer, kZbTokInteger, "11", "Count: 11 is too large. It must be >= 1.0 and <= 10.0.\n"},
      {integer, kZbTokReal, "1.5", "Count: 1.5 is not a whole number.\n"},
      {unlabelled, kZbTokReal, "2147483648", "2147483648 is out of range: the largest accepted magnitude is 2147483647.\n"},
      {real, kZbTokReal, "1e39", "Scale: 1e39 is too large. It must be > 0.0 and < 10.0.\n"},
      {real, kZbTokInteger, "0", "Scale: 0 is too small. It must be > 0.0 and < 10.0.\n"},
      {name, kZbTokWord, "_A", "Case: _A is not a name.\n"},
      {name, kZbTokText, "A B", "Case: A B is not a name.\n"},
      {name, kZbTokName, "jacket", "Case: jacket matches the name of an existing model.\n"},
      {name, kZbTokName, "HULL*", "Case: HULL* is not a name.\n"},
      {dbl, kZbTokReal, "2.50", "D: 2.50 matches an existing model.\n"},
      {file, kZbTokOpen, "(", "File: ( is not a file name.\n"},
      {dir, kZbTokHelp, "?", "Dir: ? is not a directory name.\n"},
      // The model file keeps 7-bit texts only; the message shows the bytes
      // beyond, escaped.
      {file, kZbTokText, "m\xc3\xb8" "de.dat", "File: m\\xC3\\xB8de.dat contains characters other than 7-bit ASCII.\n"},
      {title, kZbTokText, "Fl\xe9tte", "Title: Fl\\xE9tte contains characters other than 7-bit ASCII.\n"},
      // A text field takes names, numbers and texts in single quotes; what
      // else was typed there says how a text is written.
      {title, kZbTokWord, "\"My", "Title: \"My is not a text.\n" + kSingle},
      {title, kZbTokWord, "\"desc\"", "Title: \"desc\" is not a text.\n" + kSingle},
      {title, kZbTokWord, "a/b", "Title: a/b is not a text.\n" + kQuoteIt},
      {title, kZbTokClose, ")", "Title: ) is not a text.\n" + kQuoteIt},
      {integer, kZbTokText, " ", "No input to: Count.\n"},
      {unlabelled, kZbTokText, "", "No input. <WHOLE NUMBER>.\n"},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(input(c.item, c.type, c.text, &message), kZbInputRefused) << c.text;
    EXPECT_EQ(message, c.message) << c.text;
    EXPECT_FALSE(valueOf(c.item).has_value()) << c.text;
  }
}

// A number that the field's type cannot hold is said to be one, with the
// magnitude the type takes; a bound of the field on its side comes first;
// a text that is no number stays "not a numerical value".
TEST_F(FieldTest, NumbersBeyondTheirTypeAreOutOfRange) {
  ZbMenuItem* count = field(kZbInteger, "Count");
  ZbMenuItem* hs = field(kZbReal, "Hs");
  ZbMenuItem* scale = field(kZbReal, "Scale");
  // Of the four fields, Scale alone has bounds, which lets the table set the bound messages
  // against the range messages for the same input.
  const ZbBounds openZeroToTen = {{kZbLowerOpen, kZbUpperOpen, 0.0, 10.0}};
  ZbMenuItemSetBounds(scale, openZeroToTen);
  ZbMenuItem* xmin = field(kZbDouble, "Xmin");
  // The number that follows depends on the type of the field: 2147483647 for whole numbers,
  // 3.4E+38 and 1.2E-38 for reals, 1.7E+308 and 2.3E-308 for doubles. The rounding goes towards
  // the accepted side: the smallest normal float is about 1.1755E-38, so 1.2E-38 can itself be
  // entered.
  const std::string large = " is out of range: the largest accepted magnitude is ";
  const std::string small = " is out of range: the smallest accepted magnitude other than 0 is ";
  struct Case {
    ZbMenuItem* item;
    int type;
    const char* text;
    std::string message;
  };
  // A number is recognised by its text, not by its token type: 1D400 comes as a name and -1e400 as
  // a word, and both are out of range, while 1e39x and nan are no numbers at all. For Scale,
  // -1e-50 lies below the bound 0 and is too small by that bound; 1e-50 lies between 0 and 10, so
  // what stops it is the smallest magnitude a real takes.
  const Case cases[] = {
      {count, kZbTokReal, "2147483648", "Count: 2147483648" + large + "2147483647.\n"},
      {count, kZbTokReal, "-1e20", "Count: -1e20" + large + "2147483647.\n"},
      {count, kZbTokReal, "1.5", "Count: 1.5 is not a whole number.\n"},
      {hs, kZbTokReal, "1e39", "Hs: 1e39" + large + "3.4E+38.\n"},
      {hs, kZbTokReal, "-3.5E+38", "Hs: -3.5E+38" + large + "3.4E+38.\n"},
      {hs, kZbTokName, "1D400", "Hs: 1D400" + large + "3.4E+38.\n"},
      {hs, kZbTokWord, "-1e400", "Hs: -1e400" + large + "3.4E+38.\n"},
      {hs, kZbTokReal, "inf", "Hs: inf" + large + "3.4E+38.\n"},  // as a calculation that overflowed gives it
      {hs, kZbTokReal, "1e-50", "Hs: 1e-50" + small + "1.2E-38.\n"},
      {hs, kZbTokReal, "-1e-39", "Hs: -1e-39" + small + "1.2E-38.\n"},
      {hs, kZbTokName, "1e-400", "Hs: 1e-400" + small + "1.2E-38.\n"},
      {hs, kZbTokName, "abc", "Hs: abc is not a numerical value.\n"},
      {hs, kZbTokWord, "1e39x", "Hs: 1e39x is not a numerical value.\n"},
      {hs, kZbTokWord, "1,5", "Hs: 1,5 is not a numerical value.\n"},
      {hs, kZbTokName, "nan", "Hs: nan is not a numerical value.\n"},
      {scale, kZbTokReal, "1e39", "Scale: 1e39 is too large. It must be > 0.0 and < 10.0.\n"},
      {scale, kZbTokReal, "-1e39", "Scale: -1e39 is too small. It must be > 0.0 and < 10.0.\n"},
      {scale, kZbTokReal, "1e-50", "Scale: 1e-50" + small + "1.2E-38.\n"},
      {scale, kZbTokReal, "-1e-50", "Scale: -1e-50 is too small. It must be > 0.0 and < 10.0.\n"},
      {scale, kZbTokName, "1e-400", "Scale: 1e-400" + small + "1.2E-38.\n"},
      {xmin, kZbTokName, "1e309", "Xmin: 1e309" + large + "1.7E+308.\n"},
      {xmin, kZbTokReal, "-1e-320", "Xmin: -1e-320" + small + "2.3E-308.\n"},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(input(c.item, c.type, c.text, &message), kZbInputRefused) << c.text;
    EXPECT_EQ(message, c.message) << c.text;
  }
  // The magnitudes named are accepted, and so is 0.
  for (const auto& [item, text] : {std::pair{count, "-2147483647"}, {hs, "3.4E+38"}, {hs, "-1.2E-38"}, {hs, "-0"},
                                   {xmin, "1.7E+308"}, {xmin, "2.3E-308"}, {xmin, "1e39"}})
    EXPECT_EQ(input(item, kZbTokReal, text), kZbInputDone) << text;
}

// The largest values a field takes reach the application as typed.
TEST_F(FieldTest, TheLargestAcceptedValuesReachTheApplication) {
  ZbMenuItem* count = field(kZbInteger);
  setList(count, kZbAttrIdent, {"count"});
  // The negative end is -2147483647, not the -2147483648 an int could hold, because the limit is a
  // magnitude that applies to both signs.
  for (const int n : {2147483647, -2147483647}) {
    // An ASSERT, since the exchange below would otherwise send a missing or stale value.
    ASSERT_EQ(input(count, kZbTokReal, std::to_string(n).c_str()), kZbInputDone);
    count->ops.itemToAi(count);
    int value = 0;
    EXPECT_EQ(ZbAiGetInt("count", value), kXsOk) << n;
    EXPECT_EQ(value, n);
  }
  ZbMenuItem* hs = field(kZbReal, "Hs");
  setList(hs, kZbAttrIdent, {"hs"});
  // This lies beyond the rounded 3.4E+38 of the refusal text but still converts to the largest
  // finite float, so it is accepted; -3.5E+38 is not.
  ASSERT_EQ(input(hs, kZbTokReal, "-3.4028235e38"), kZbInputDone);
  hs->ops.itemToAi(hs);
  float value = 0.0F;
  EXPECT_EQ(ZbAiGetRea("hs", value), kXsOk);
  EXPECT_EQ(value, -std::numeric_limits<float>::max());
  EXPECT_EQ(out(), "");
}

TEST_F(FieldTest, AcceptedValues) {
  ZbMenuItem* integer = field(kZbInteger);
  // A whole number may be written as a real: 2.1e3 is 2100 and passes. The value keeps the
  // spelling that was typed; conversion waits until the exchange with the application.
  for (const char* text : {"1.0", "2.1e3", "1000", "-2147483647"}) {
    EXPECT_EQ(input(integer, kZbTokReal, text), kZbInputDone) << text;
    EXPECT_EQ(valueOf(integer), text);
  }
  ZbMenuItem* name = field(kZbName, "Case");
  setNumber(name, kZbAttrUpperCase, 1);
  EXPECT_EQ(input(name, kZbTokName, "A_1-b"), kZbInputDone);
  EXPECT_EQ(valueOf(name), "A_1-B");
  // Upper-casing reaches the typed form of the token as well as the stored value, so the two stay
  // alike.
  EXPECT_EQ(last_.typed, "A_1-B");
}

TEST_F(FieldTest, OverlongNamesAreCutWithAWarning) {
  ZbMenuItem* name = field(kZbName, "Case");
  ZbMenuItemSetLength(name, 8);
  // Ten characters against a length of 8: the input still counts as done, the first eight are
  // stored, and the loss is reported as plain output instead of a refusal.
  EXPECT_EQ(input(name, kZbTokName, "ABCDEFGHIJ"), kZbInputDone);
  EXPECT_EQ(valueOf(name), "ABCDEFGH");
  EXPECT_EQ(out(), "Case: ABCDEFGHIJ has been truncated to ABCDEFGH (8 characters)\n");
  ZbMenuItem* text = field(kZbText, "Title");
  ZbMenuItemSetLength(text, 5);
  EXPECT_EQ(input(text, kZbTokText, "abcdefg"), kZbInputDone);
  EXPECT_EQ(valueOf(text), "abcde");
  EXPECT_EQ(out(), "Title: abcdefg has been truncated to abcde (5 characters)\n");
  // A name that only clashes once cut is refused.
  setList(name, kZbAttrNotFromList, {"Models"});
  // "LONGNAME" has eight characters, the length limit of the field. "LONGNAME_2" differs from it
  // as typed but becomes equal after the cut, so the comparison with the names in use has to
  // follow the cut. The message still quotes the uncut input.
  static_cast<StubListItem*>(models_)->names.push_back(std::string("LONGNAME"));
  std::string message;
  EXPECT_EQ(input(name, kZbTokName, "LONGNAME_2", &message), kZbInputRefused);
  EXPECT_EQ(message, "Case: LONGNAME_2 matches the name of an existing model.\n");
}

TEST_F(FieldTest, TextFieldsAndDefaults) {
  ZbMenuItem* text = field(kZbText, "Title");
  std::string message;
  EXPECT_EQ(input(text, kZbTokOpen, "(", &message), kZbInputRefused);
  EXPECT_EQ(message,
            "Title: ( is not a text.\nA text must be enclosed in '' if it contains blank(s) or special characters.\n");
  EXPECT_EQ(input(text, kZbTokDefault, nullptr), kZbInputMore);  // no Default
  setList(text, kZbAttrDefault, {"Two words"});
  EXPECT_EQ(input(text, kZbTokDefault, nullptr), kZbInputDone);
  EXPECT_EQ(valueOf(text), "Two words");
  // The default holds a blank, so its typed form is put between single quotes, the way a user
  // would have to enter it; the stored value has no quotes.
  EXPECT_EQ(last_.typed, "'Two words'");
  ZbMenuItem* file = field(kZbFilename, "File");
  setList(file, kZbAttrDefault, {""});
  EXPECT_EQ(input(file, kZbTokDefaults, nullptr), kZbInputDone);
  EXPECT_EQ(last_.typed, "' '");
  // With LastAsDef a value already given is kept.
  ZbMenuItem* integer = field(kZbInteger);
  setList(integer, kZbAttrDefault, {"5"});
  integer->lastAsDef = 1;
  input(integer, kZbTokInteger, "7");
  // Without lastAsDef the default token would bring back the 5 of the Default list; with it the 7
  // entered just before stays.
  EXPECT_EQ(input(integer, kZbTokDefault, nullptr), kZbInputDone);
  EXPECT_EQ(valueOf(integer), "7");
}

TEST_F(FieldTest, ValueExchangeByType) {
  ZbMenuItem* integer = field(kZbInteger);
  setList(integer, kZbAttrIdent, {"count"});
  ZbMenuItemSetValue(integer, "2.1e3");
  // Sends the stored text to the application as an int: "2.1e3" arrives as 2100.
  integer->ops.itemToAi(integer);
  int value = 0;
  EXPECT_EQ(ZbAiGetInt("count", value), kXsOk);
  EXPECT_EQ(value, 2100);
  ZbAiPutInt("count", 42);
  // With appDef set, aiToItem takes the application's value as the default too. Deleting the entry
  // below therefore clears both the value and the list of defaults.
  integer->appDef = 1;
  integer->ops.aiToItem(integer);
  EXPECT_EQ(valueOf(integer), "42");
  EXPECT_EQ(*integer->defaults.head()->text, "42");
  ZbAiDelete("count");
  integer->ops.aiToItem(integer);
  EXPECT_FALSE(valueOf(integer).has_value());
  EXPECT_EQ(integer->defaults.head(), nullptr);
  // No value: the application sees the Ident undefined.
  integer->ops.itemToAi(integer);
  EXPECT_TRUE(ZbAiExists("ZbUndefined_count"));
  // A value that does not convert is sent as undefined, with a warning.
  ZbMenuItemSetValue(integer, "1.5");
  integer->ops.itemToAi(integer);
  EXPECT_TRUE(ZbAiExists("ZbUndefined_count"));
  EXPECT_EQ(out(), "Error from FieldItemtoAi\n");
}

TEST_F(FieldTest, BoundsOnlyForNumbers) {
  const ZbBounds b = {{kZbLowerClosed, kZbBoundNone, 0.0, 0.0}, {kZbLowerClosed, kZbBoundNone, 5.0, 0.0}};
  EXPECT_EQ(ZbMenuItemSetBounds(field(kZbName), b), 0);
  ZbMenuItem* real = field(kZbReal);
  EXPECT_EQ(ZbMenuItemSetBounds(real, b), 1);
  // One of the two ranges is left. The help line shows that it is the one from 0.0, not the one
  // from 5.0.
  EXPECT_EQ(zbKindPart<ZbInputFieldItem>(real)->bounds.size(), 1U);
  EXPECT_EQ(zbFieldHelpLine(real), "<NUMERICAL VALUE> >= 0.0.");
}

TEST_F(FieldTest, HelpTellsTheLimitsAndTheNamesInUse) {
  ZbMenuItem* integer = field(kZbInteger);
  const ZbBounds b = {{kZbLowerClosed, kZbBoundNone, 1.0, 0.0}};
  ZbMenuItemSetBounds(integer, b);
  setList(integer, kZbAttrNotFromList, {"Models"});
  ZbFieldHelp(integer, true, true);
  // The help text is read through out() only after channel 0 has been flushed.
  ZbOutFlushChannel(0);
  const std::string text = out();
  // The heading is filled with dashes to 70 characters: the title with its blanks takes 25, which
  // leaves 45, split into 22 on the left and 23 on the right.
  EXPECT_NE(text.find("     " + std::string(22, '-') + " Input of a whole number " + std::string(23, '-') + "\n\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("     The number must be >= 1.0.\n"), std::string::npos) << text;
  // A side with a bound is described by the bound, so the smallest number of the type is left out;
  // the upper side has none and shows the limit of the type, 2147483647.
  EXPECT_EQ(text.find("The smallest acceptable"), std::string::npos) << text;
  EXPECT_NE(text.find("     The largest acceptable whole number is:   2147483647\n"), std::string::npos) << text;
  EXPECT_NE(text.find("     It cannot be any of:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Jacket"), std::string::npos) << text;
}

}  // namespace
}  // namespace liskavor
