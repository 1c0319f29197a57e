// The value buffer "Zorbel": markers, statuses and their messages, text
// conversions, request vectors and the XS routines.
#include "ui/zbvalue.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/messag.h"
#include "ui/databuf.h"
#include "ui/zboutput.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

// Returns what was written since the last call and empties the file. A failed truncation is added
// to the text itself, so the comparison in the calling test fails visibly.
std::string drain(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fflush(f);
  if (ftruncate(fileno(f), 0) != 0) out += "<truncate failed>";
  std::rewind(f);
  return out;
}

// Captures what the value routines show the user and what they report as errors in two separate
// files, so a test can check either or throw it away.
class ZbValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    zbOutBindStreams(out_, err_);
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
  }
  void TearDown() override {
    // Reset before the closes, while the streams bound in SetUp are still open.
    resetProcessState();
    std::fclose(out_);
    std::fclose(err_);
  }
  std::string out() { return drain(out_); }
  std::string err() { return drain(err_); }

  // The buffer every XS case starts from.
  static void fill() {
    // Cleared first, because the case before may have changed entries, added New or left a marker.
    // The sizes matter to the cases: Title has 10 characters, the longer of the two Names has 4,
    // and Ids and Vals hold 5 values each.
    ZbAiClear();
    ZbAiPutInt("Count", 4);
    ZbAiPutRea("Speed", 2.5F);
    ZbAiPutDbl("Depth", 100.0);
    ZbAiPutTxt("Title", "Abcdefghij");
    const LxTextArray names = {"abcd", "xy"};
    ZbAiPutTvc("Names", names, 2);
    const int ids[] = {1, 2, 3, 4, 5};
    ZbAiPutIvc("Ids", ids, 5);
    const float vals[] = {1, 2, 3, 4, 5};
    ZbAiPutRvc("Vals", vals, 5);
  }

  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

// Fields of a text array, all of one length.
template <std::size_t N, std::size_t M>
struct Fields {
  std::array<FixedText<N>, M> texts;
  std::vector<FText> spans;
  Fields() {
    // The loop variable has to be a reference; spans taken from a copy would refer to a text gone
    // at the end of the pass.
    for (auto& t : texts) spans.push_back(t.span());
  }
};

// Each case is one call on a freshly filled buffer, compared by status and, where given, by the
// text shown. Values are checked inside the call itself.
TEST_F(ZbValueTest, EveryXsRoutineReportsItsStatus) {
  using Op = std::function<int()>;
  struct Case {
    const char* what;
    Op op;
    int status;
    // Null leaves the output unchecked, while an empty text demands that nothing is shown.
    const char* shown = nullptr;  // what the user sees, when it matters
  };
  // Turns a routine that reports through a status argument into one that returns it. No case
  // expects 77, so a routine that forgets to set its status fails. The inner lambda holds its own
  // copy of the call, as it outlives this function's argument.
  auto withStatus = [](auto call) {
    return [call] {
      int status = 77;
      call(status);
      return status;
    };
  };
  // The statuses seen here: 0 done, 1 no such key, -2 another type stored, -3 an index or count
  // out of range, -4 a text cut, -5 texts of a vector cut. Where a get finds no key, the cases
  // that look at the value expect it to be zeroed, such as v going from 9 to 0.
  const std::vector<Case> cases = {
      {"XSGINT ok", withStatus([](int& s) { int v = 0; XSGINT("Count   ", v, s); EXPECT_EQ(v, 4); }), 0},
      {"XSGINT none", withStatus([](int& s) { int v = 9; XSGINT("Nothing", v, s); EXPECT_EQ(v, 0); }), 1, ""},
      {"XSGINT text", withStatus([](int& s) { int v = 0; XSGINT("Title", v, s); }), -2},
      {"XSGREA ok", withStatus([](int& s) { float v = 0; XSGREA("Speed", v, s); EXPECT_EQ(v, 2.5F); }), 0},
      {"XSGREA int", withStatus([](int& s) { float v = 0; XSGREA("Count", v, s); }), -2},
      {"XSGDBL ok", withStatus([](int& s) { double v = 0; XSGDBL("Depth", v, s); EXPECT_EQ(v, 100.0); }), 0},
      {"XSGDBL none", withStatus([](int& s) { double v = 1; XSGDBL("Nothing", v, s); EXPECT_EQ(v, 0.0); }), 1},
      {"XSPINT ok", withStatus([](int& s) { XSPINT("New", 3, s); }), 0},
      {"XSPINT text", withStatus([](int& s) { XSPINT("Title", 3, s); }), -2},
      {"XSPREA int", withStatus([](int& s) { XSPREA("Count", 1.0F, s); }), -2},
      {"XSPDBL ok", withStatus([](int& s) { XSPDBL("Depth", 2.0, s); }), 0},
      {"XSGLOG ok", withStatus([](int& s) { int l = 0; XSGLOG("Count", l, s); EXPECT_EQ(l, -1); }), 0},
      {"XSGLOG none", withStatus([](int& s) { int l = -1; XSGLOG("Nothing", l, s); EXPECT_EQ(l, 0); }), 1},
      {"XSPLOG text", withStatus([](int& s) { XSPLOG("Title", -1, s); }), -2},
      {"XSGTXT ok", withStatus([](int& s) {
         // Ten characters in a field of twelve: the rest is filled with blanks, which view()
         // shows.
         FixedText<12> t;
         XSGTXT("Title", t.span(), s);
         EXPECT_EQ(t.view(), "Abcdefghij  ");
       }), 0},
      {"XSGTXT cut", withStatus([](int& s) {
         // The text still arrives, cut to its first 8 of 10 characters; the status and the message
         // tell of the loss.
         FixedText<8> t;
         XSGTXT("Title", t.span(), s);
         EXPECT_EQ(t.view(), "Abcdefgh");
       }),
       -4, "   ** Title: \"Abcdefghij\" truncated to 8 characters\n"},
      {"XSGTXT int", withStatus([](int& s) { FixedText<8> t; XSGTXT("Count", t.span(), s); }), -2},
      {"XSPTXT ok", withStatus([](int& s) { XSPTXT("New", "text  ", s); }), 0},
      {"XSPTXT int", withStatus([](int& s) { XSPTXT("Count", "text", s); }), -2},
      {"XSGALT cut", withStatus([](int& s) { FixedText<4> t; XSGALT("Title", t.span(), s); }), -4},
      {"XSPALT ok", withStatus([](int& s) { XSPALT("Title", "Other", s); }), 0},
      {"XSGTV1 ok", withStatus([](int& s) {
         // Indexes count from 1, so 2 is the last of the two names and both 0 and 3 are refused
         // below. A single text also answers to index 1, as if it were a vector of one.
         FixedText<4> t;
         XSGTV1("Names", 2, t.span(), s);
         EXPECT_EQ(t.view(), "xy  ");
       }), 0},
      {"XSGTV1 of a text", withStatus([](int& s) { FixedText<10> t; XSGTV1("Title", 1, t.span(), s); }), 0},
      {"XSGTV1 past the end", withStatus([](int& s) { FixedText<4> t; XSGTV1("Names", 3, t.span(), s); }), -3},
      {"XSGTV1 index 0", withStatus([](int& s) { FixedText<4> t; XSGTV1("Names", 0, t.span(), s); }), -3},
      {"XSGTV1 none", withStatus([](int& s) { FixedText<4> t; XSGTV1("Nothing", 1, t.span(), s); }), 1},
      {"XSGTVC ok", withStatus([](int& s) {
         // Room for five but only two stored, so n is 2 and the status 0. str() leaves off the
         // padding that view() would keep.
         Fields<8, 5> f;
         int n = 0;
         XSGTVC("Names", f.spans, 5, n, s);
         EXPECT_EQ(n, 2);
         EXPECT_EQ(f.texts[0].str(), "abcd");
       }), 0},
      {"XSGTVC texts cut", withStatus([](int& s) {
         // "abcd" does not fit a field of 3, yet both texts are delivered and counted; only the
         // status tells that one was cut.
         Fields<3, 2> f;
         int n = 0;
         XSGTVC("Names", f.spans, 2, n, s);
         EXPECT_EQ(n, 2);
       }), -5},
      {"XSGTVC shorter than stored", withStatus([](int& s) {
         // The limit of 1 decides here, although five fields are there; the second name is left
         // out.
         Fields<8, 5> f;
         int n = 0;
         XSGTVC("Names", f.spans, 1, n, s);
         EXPECT_EQ(n, 1);
       }), -3},
      {"XSGTVC array smaller than MAXV", withStatus([](int& s) {
         // The limit allows 5 but only one field is given, so the array bounds the count as well.
         Fields<8, 1> f;
         int n = 0;
         XSGTVC("Names", f.spans, 5, n, s);
         EXPECT_EQ(n, 1);
       }), -3},
      {"XSGTVC int", withStatus([](int& s) { Fields<8, 2> f; int n = 0; XSGTVC("Count", f.spans, 2, n, s); }), -2},
      {"XSPTVC ok", withStatus([](int& s) {
         const std::string_view t[] = {"a  ", "b"};
         int stored = 0;
         XSPTVC("New", t, 2, stored, s);
         EXPECT_EQ(stored, 2);
       }), 0},
      {"XSPTVC int", withStatus([](int& s) {
         const std::string_view t[] = {"a"};
         // Starts at 9 so that the 0 expected below proves the refused put has set it.
         int stored = 9;
         XSPTVC("Count", t, 1, stored, s);
         EXPECT_EQ(stored, 0);
       }), -2},
      {"XSGIVC ok", withStatus([](int& s) {
         int v[5] = {};
         int n = 0;
         XSGIVC("Ids", v, 5, n, s);
         EXPECT_EQ(n, 5);
         EXPECT_EQ(v[4], 5);
       }), 0},
      {"XSGIVC shorter than stored", withStatus([](int& s) { int v[3] = {}; int n = 0; XSGIVC("Ids", v, 3, n, s); }),
       -3},
      {"XSGIVC MAXV 0", withStatus([](int& s) { int v[3] = {}; int n = 0; XSGIVC("Ids", v, 0, n, s); }), -3},
      {"XSGIVC text", withStatus([](int& s) { int v[3] = {}; int n = 0; XSGIVC("Title", v, 3, n, s); }), -2},
      {"XSGIVC none", withStatus([](int& s) { int v[3] = {}; int n = 9; XSGIVC("Nothing", v, 3, n, s); }), 1},
      {"XSGRVC shorter than stored", withStatus([](int& s) {
         // The first three of the five values are delivered and only the tail is lost. The message
         // is broken over two lines after "values".
         float v[3] = {};
         int n = 0;
         XSGRVC("Vals", v, 3, n, s);
         EXPECT_EQ(n, 3);
         EXPECT_EQ(v[2], 3.0F);
       }),
       -3,
       "   ** ERROR from XSGRVC:\n"
       "      REA vector with key Vals truncated from 5 values (stored) to 3 values\n"
       "      (fetched).\n"},
      {"XSPIVC text", withStatus([](int& s) {
         const int v[] = {1};
         int stored = 9;
         XSPIVC("Title", v, 1, stored, s);
         EXPECT_EQ(stored, 0);
       }), -2},
      {"XSPIVC count beyond the array", withStatus([](int& s) {
         // Four values are claimed and one is given. The put is refused as a whole, and the one
         // value that exists is not stored either.
         const int v[] = {1};
         int stored = 9;
         XSPIVC("New", v, 4, stored, s);
         EXPECT_EQ(stored, 0);
       }), -3},
      {"XSPRVC ok", withStatus([](int& s) {
         // Two values replace the five stored ones: a put of the same type may change the length
         // of a vector.
         const float v[] = {1, 2};
         int stored = 0;
         XSPRVC("Vals", v, 2, stored, s);
         EXPECT_EQ(stored, 2);
       }), 0},
      {"XSGNVL ok", withStatus([](int& s) {
         // Two names, the longest being "abcd", give the count 2 and the length 4.
         int n = 0;
         int length = 0;
         XSGNVL("Names", n, length, s);
         EXPECT_EQ(n, 2);
         EXPECT_EQ(length, 4);
       }), 0},
      {"XSGNVL none", withStatus([](int& s) {
         // For an unknown key the count is set to 0, but the length keeps what the caller had in
         // it, here 33.
         int n = 9;
         int length = 33;
         XSGNVL("Nothing", n, length, s);
         EXPECT_EQ(n, 0);
         EXPECT_EQ(length, 33);
       }), 1},
      {"XSPUND", withStatus([](int& s) { XSPUND("Count", s); }), 0},
      {"XSPVLD", withStatus([](int& s) { XSPVLD("Count", 0, s); }), 0},
      {"XSNTRY", [] { return XSNTRY(2); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill();
    // Drops whatever filling the buffer has shown, so that the comparison sees the output of the
    // call alone.
    out();
    EXPECT_EQ(c.op(), c.status);
    if (c.shown != nullptr) {
      EXPECT_EQ(out(), c.shown);
    }
    // Whatever happened, the status was consumed.
    EXPECT_EQ(MsgStatusCode(), 0);
  }
}

// Whether a failure's message reaches the user depends on the print level.
TEST_F(ZbValueTest, PrintLevelDecidesWhichMessagesAreShown) {
  struct Case {
    int level;
    const char* ident;
    const char* shown;
  };
  // An unknown key is reported at the highest level only, even errors-only stays silent about it.
  // A key of the wrong type is reported even with printing off.
  const Case cases[] = {
      {kZbXsPrintOff, "Nothing", ""},
      {kZbXsPrintError, "Nothing", ""},
      {kZbXsPrintAll, "Nothing", "   ** Cannot find any data with key: Nothing\n"},
      {kZbXsPrintOff, "Title", "   ** Key: Title contains TXT data, not INT data\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.ident);
    fill();
    out();
    // The level is module state and stays set from case to case, so each case has to set its own.
    zbvaluecom().ZbXsPrintLevel = c.level;
    int v = 0;
    ZbAiGetInt(c.ident, v);
    EXPECT_EQ(out(), c.shown);
  }
}

TEST_F(ZbValueTest, UndefinedMarkersAndTypes) {
  ZbAiPutInt("Count", 4);
  // A put of another type is refused and leaves the entry as it was, hence INT on the next line.
  EXPECT_EQ(ZbAiPutTxt("Count", "x"), kXsWrongType);
  EXPECT_EQ(ZbAiGetType("Count"), "INT");

  EXPECT_EQ(ZbAiSetUndefined("Count"), kXsOk);
  // An undefined Ident still exists, with the type UND, but a get finds no value in it. XSTEST
  // agrees: IDENT and UND answer true, which is -1, and INT answers 0.
  EXPECT_TRUE(ZbAiExists("Count"));
  EXPECT_EQ(ZbAiGetType("Count"), "UND");
  int v = 9;
  EXPECT_EQ(ZbAiGetInt("Count", v), kXsNoEntry);
  EXPECT_EQ(XSTEST("IDENT", "Count"), -1);
  EXPECT_EQ(XSTEST("UND", "Count"), -1);
  EXPECT_EQ(XSTEST("INT", "Count"), 0);

  // A put of a value removes the marker.
  EXPECT_EQ(ZbAiPutDbl("Count", 1.5), kXsOk);
  // The entry was an INT, yet a double is now accepted: once undefined, the Ident is free to take
  // another type. Without the marker the text put above was refused.
  EXPECT_EQ(ZbAiGetType("Count"), "DBL");
  // The marker is an entry of its own in the buffer, named ZbUndefined_ followed by the Ident.
  EXPECT_EQ(BfFindEntry("ZbUndefined_Count"), nullptr);

  // An empty vector is not known, and a missing Ident has no type.
  const int none[] = {0};
  ZbAiPutIvc("Empty", none, 0);
  EXPECT_FALSE(ZbAiExists("Empty"));
  EXPECT_FALSE(ZbAiGetType("Missing").has_value());

  // Keys differing only in case are different Idents.
  ZbAiPutInt("speed", 1);
  ZbAiPutInt("SPEED", 2);
  ZbAiGetInt("speed", v);
  EXPECT_EQ(v, 1);

  EXPECT_EQ(ZbAiDelete("Missing"), kXsNoEntry);
  // The status speaks of the marker, not of the value: the value is deleted although kXsNoEntry
  // comes back.
  EXPECT_EQ(ZbAiDelete("speed"), kXsNoEntry);  // no marker to delete
  EXPECT_FALSE(ZbAiExists("speed"));
  ZbAiPutInt("Marked", 1);
  // The marker is put by hand, because value and marker do not normally stand side by side. With
  // both there, the delete removes the value and reports kXsOk.
  ZbAiPutInt("ZbUndefined_Marked", 0);
  EXPECT_EQ(ZbAiDelete("Marked"), kXsOk);
  EXPECT_FALSE(ZbAiExists("Marked"));
}

TEST_F(ZbValueTest, ValidityOfAnIdent) {
  ZbAiPutInt("Known", 1);
  // A known Ident counts as valid, -1, until told otherwise, and an unknown one as not valid, 0.
  EXPECT_EQ(ZbAiGetValidity("Known"), -1);
  EXPECT_EQ(ZbAiGetValidity("Unknown"), 0);
  int status = 0;
  // The trailing blanks of the key do not count: the validity lands on Known.
  XSPVLD("Known   ", 0, status);
  EXPECT_EQ(ZbAiGetValidity("Known"), 0);
  XSPVLD("Unknown", 1, status);  // lowest bit set: true
  // Validity is kept apart from the value, so it can be set for an Ident that has none.
  EXPECT_EQ(ZbAiGetValidity("Unknown"), -1);
}

TEST_F(ZbValueTest, ValuesAsTexts) {
  ZbAiPutInt("I", 42);
  ZbAiPutTxt("Blank", "   ");
  ZbAiPutTxt("Good", " 1-a_ ");
  ZbAiPutTxt("TwoWords", "two words");
  ZbAiPutTxt("Raw", " as is ");
  struct Case {
    const char* ident;
    int type;
    MaybeText text;
    int status;
  };
  // A blank text becomes a single blank as a file or directory name, but no text at all as a name,
  // with kXsOk each time. " 1-a_ " loses its outer blanks as a name, while kZbText hands " as is "
  // over untouched. A text that is no proper name is still returned, and only the status says
  // kXsNotConvertible.
  const Case cases[] = {
      {"I", kZbInteger, "42", kXsOk},
      {"Blank", kZbFilename, " ", kXsOk},
      {"Blank", kZbDirname, " ", kXsOk},
      {"Blank", kZbName, std::nullopt, kXsOk},
      {"Good", kZbName, "1-a_", kXsOk},
      {"TwoWords", kZbName, "two words", kXsNotConvertible},
      {"Raw", kZbText, " as is ", kXsOk},
      {"Missing", kZbText, std::nullopt, kXsNoEntry},
      {"I", kZbText, std::nullopt, kXsWrongType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ident) + " as " + std::to_string(c.type));
    // A value outside the expected ones, so that a conversion which leaves the status alone is
    // noticed.
    int status = 99;
    EXPECT_EQ(ZbAiGetValAsText(c.ident, c.type, status), c.text);
    EXPECT_EQ(status, c.status);
  }
  // Drops what the cases above wrote, so that only the message about type 8 is compared.
  err();
  int status = 0;
  EXPECT_FALSE(ZbAiGetValAsText("I", 8, status).has_value());
  EXPECT_EQ(status, kXsBadValueType);
  EXPECT_EQ(err(), "ZbAiGetValAsText called with illegal fieldtype: 8 and Ident I\n");

  const LxTextArray names = {" a ", "  "};
  ZbAiPutTvc("Names", names, 2);
  int count = 0;
  // Each element is converted as a single name would be: " a " gives "a" and the blank one no
  // text. The blank one still counts, so the count is 2.
  EXPECT_EQ(ZbAiGetVecAsText("Names", kZbName, &count, &status), (LxTextArray{"a", std::nullopt}));
  EXPECT_EQ(count, 2);
  // The count is required: with a null pointer for it nothing is converted and the result is
  // empty.
  EXPECT_TRUE(ZbAiGetVecAsText("Names", kZbText, nullptr, &status).empty());
  EXPECT_EQ(status, kXsMissingArgument);
}

TEST_F(ZbValueTest, ValuesFromTexts) {
  // Blanks after a number are accepted, whereas blanks before it are refused below.
  EXPECT_EQ(ZbAiPutValFromText("I", kZbInteger, "12 "), kXsOk);
  int i = 0;
  ZbAiGetInt("I", i);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(ZbAiPutValFromText("I", kZbInteger, "1.5"), kXsNotConvertible);
  EXPECT_EQ(ZbAiPutValFromText("I", kZbInteger, " 12"), kXsNotConvertible);  // must begin with the number
  EXPECT_EQ(ZbAiPutValFromText("N", kZbName, "bad name"), kXsNotConvertible);
  // A refused text leaves no entry behind, not even an undefined one.
  EXPECT_FALSE(ZbAiExists("N"));
  EXPECT_EQ(ZbAiPutValFromText("N", 0, "x"), kXsBadValueType);
  EXPECT_EQ(ZbAiPutValFromText(nullptr, kZbText, "x"), kXsMissingArgument);

  // One blank text of a number vector marks the Ident undefined.
  const LxTextArray blank = {"  "};
  EXPECT_EQ(ZbAiPutVecFromText("V", kZbInteger, 1, &blank), kXsOk);
  EXPECT_EQ(ZbAiGetType("V"), "UND");

  // "2.5D0" is the Fortran spelling of a double precision exponent and has to be read as 2.5.
  const LxTextArray numbers = {"1", "2.5D0", "-3"};
  // V is still marked undefined from the put above, so it can become a vector of doubles.
  EXPECT_EQ(ZbAiPutVecFromText("V", kZbDouble, 3, &numbers), kXsOk);
  std::vector<double> d;
  int n = 0;
  ZbAiGetDvc("V", d, n);
  EXPECT_EQ(d, (std::vector<double>{1.0, 2.5, -3.0}));
  EXPECT_EQ(ZbAiGetType("V"), "DVC");

  const LxTextArray bad = {"1", "x"};
  EXPECT_EQ(ZbAiPutVecFromText("W", kZbInteger, 2, &bad), kXsNotConvertible);
  // One bad text spoils the whole vector: the good "1" before it is not stored either.
  EXPECT_FALSE(ZbAiExists("W"));
  // Three texts are claimed but bad holds two, so the count is refused before W is made.
  EXPECT_EQ(ZbAiPutVecFromText("W", kZbInteger, 3, &bad), kXsBadIndex);
  EXPECT_EQ(ZbAiPutVecFromText("W", kZbName, 2, &bad), kXsOk);  // names are not checked here
  EXPECT_EQ(ZbAiGetType("W"), "TVC");
}

TEST_F(ZbValueTest, XstestDecodesActionsStatesAndEntries) {
  // The FLAG cases are looked up in this vector; it holds flags and no states, which is why
  // APPSTATE answers 0 for the same name.
  const LxTextArray flags = {"Printing"};
  ZbAiPutTvc("CurAppFlag", flags, 1);
  ZbAiPutTxt("Choice", "x");
  ZbAiPutInt("Flag", 0);
  struct Case {
    const char* keyword;
    const char* value;
    int result;
  };
  // The action keywords look for their part in the text after the plus signs, in any case and with
  // trailing blanks allowed. Flag names are compared without case too. The type keywords ask only
  // what is stored: Flag holds 0 and LOG is still true, as an INT serves as a logical, and both
  // ALT and TEXT accept a TXT.
  const Case cases[] = {
      {"ACC", "Pri+WSF+Acc", -1},     {"accept", "Pri+WSF+Acc   ", -1}, {"UPD", "Pri+WSF+Acc", 0},
      {"FIL", "Fi", 0},               {"FLAG", "PRINTING", -1},         {"FLAG", "Plotting", 0},
      {"APPSTATE", "Printing", 0},    {"ALT", "Choice", -1},            {"TEXT", "Choice", -1},
      {"LOG", "Flag", -1},            {"IDENT", "Nothing", 0},          {"TVC", "CurAppFlag", -1},
      {"RVC", "CurAppFlag", 0},
  };
  // Empties the capture, so that the check after the loop covers the tests alone.
  out();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.value);
    EXPECT_EQ(XSTEST(c.keyword, c.value), c.result);
  }
  // A name that matches no flag is a plain "no", not an error shown.
  EXPECT_EQ(out(), "");
}

TEST_F(ZbValueTest, RequestVectorsCancelOppositeRequests) {
  int stored = 0;
  int status = 0;
  const std::string_view a[] = {"a"};
  const std::string_view upperA[] = {"A", "B", "A"};
  XSPTVC("ClrAppState", a, 1, stored, status);
  XSPTVC("SetAppState   ", upperA, 3, stored, status);
  EXPECT_EQ(status, kXsOk);
  // The count stored is the number of names handed in, 3, although the repeated A is kept once and
  // the vector holds two.
  EXPECT_EQ(stored, 3);
  LxTextArray set;
  int n = 0;
  ZbAiGetTvc("SetAppState", set, n);
  EXPECT_EQ(set, (LxTextArray{"A", "B"}));
  // Setting A cancels the pending clear of a, as the names are compared without case. That was its
  // only name, and an emptied vector no longer exists.
  EXPECT_FALSE(ZbAiExists("ClrAppState"));

  // Setting an already requested name leaves the opposite vector alone.
  ZbAiRequestClrAppFlag("F");
  ZbAiRequestSetAppFlag("G");
  // The same flag as G, so there is nothing to add and the clear of F stays pending.
  ZbAiRequestSetAppFlag("g");
  LxTextArray clr;
  ZbAiGetTvc("ClrAppFlag", clr, n);
  EXPECT_EQ(clr, (LxTextArray{"F"}));
  // The special names are exact by case: any other spelling is a plain vector.
  XSPTVC("setappstate", a, 1, stored, status);
  EXPECT_EQ(ZbAiGetType("setappstate"), "TVC");
}

TEST_F(ZbValueTest, NewTryIsAnIntegerOrZero) {
  EXPECT_EQ(ZbXsNewTry(), 0);
  XSNTRY(3);
  EXPECT_EQ(ZbXsNewTry(), 3);
  // The entry is an integer by now and a text put over it would be refused, so the buffer is
  // cleared first.
  ZbAiClear();
  ZbAiPutTxt("XS New Try", "2");
  // A text under this key counts as no answer: the result is 0, and the last check makes sure that
  // the wrong type is not reported to the user.
  EXPECT_EQ(ZbXsNewTry(), 0);
  EXPECT_EQ(out(), "");
}

TEST_F(ZbValueTest, ValueBufferIsCurrentAndComparesExactly) {
  BfSelectBuffer("Other");
  // Any value routine selects the value buffer first, even a mere question about an unknown key,
  // so Other is no longer current after it.
  ZbAiExists("x");
  ASSERT_NE(databufcom().current, nullptr);
  EXPECT_EQ(databufcom().current->name, "Zorbel");
  EXPECT_EQ(databufcom().current->exactKeys, 1);
  // Exact comparison belongs to the value buffer alone; a buffer selected by name keeps the
  // comparison it was made with.
  EXPECT_EQ(BfFindBuffer("Other")->exactKeys, 0);
}

}  // namespace
}  // namespace liskavor
