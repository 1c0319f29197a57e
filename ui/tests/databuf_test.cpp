// The data-buffer module: typed entries, their failures as the message
// module's last status, the record-I/O face, the dump and the text form.
#include "ui/databuf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/messag.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

// Failures are judged through the message module's process-wide status, so the state is reset on
// both sides of each test. A status, composed line or buffer left behind would otherwise be taken
// for the result of the next test.
class DataBufTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
  }
  void TearDown() override { resetProcessState(); }
};

// The lines composed in the message module, taken out of it.
std::vector<std::string> composedLines() {
  std::vector<std::string> lines;
  FixedText<80> line;
  for (;;) {
    int length = 0;
    MSGPOP(line.span(), length);
    // Only a negative length ends the loop. A line of length 0 is still collected, so a blank
    // composed line would show up in the comparison.
    if (length < 0) break;
    lines.push_back(line.str());
  }
  return lines;
}

// Joins the two names of the last status as module/routine, so that one comparison checks both, as
// in "DATABUF/BfPutInt".
std::string statusRoutine() {
  FixedText<40> module;
  FixedText<40> routine;
  MSGSTN(module.span(), routine.span());
  return module.str() + "/" + routine.str();
}

// A file that cannot be opened gives an empty string, just like an empty file. The tests therefore
// assert that the write succeeded before they read.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(DataBufTest, FirstEntryOperationCreatesTheDefaultBufferAndMakesItCurrent) {
  EXPECT_EQ(databufcom().current, nullptr);
  // A mere query is enough to create the buffer: the key is absent, so the count is 0, yet a
  // current buffer exists afterwards.
  EXPECT_EQ(BfNumValues("anything"), 0);
  // This must be an ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(databufcom().current, nullptr);
  EXPECT_EQ(databufcom().current->name, "DEFAULT");
  EXPECT_EQ(databufcom().buffers.size(), 1u);
  // Buffer names ignore case: selecting "default" finds the same buffer.
  EXPECT_EQ(BfSelectBuffer("default"), kBfOk);
  EXPECT_EQ(databufcom().buffers.size(), 1u);
}

// Every failure leaves its code, the routine's name and its explaining
// lines in the message module, and changes nothing in the buffer.
TEST_F(DataBufTest, FailuresAreRecordedWithTheirLines) {
  // One failure: setup fills the buffer and must itself succeed, op provokes the failure and
  // returns its code, and the rest is what the message module must then hold. Ops whose routine
  // returns no code give MsgStatusCode() instead, or 99 when the output values are wrong, so that
  // the comparison with the expected code fails.
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::function<int()> op;
    int code;
    const char* routine;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"int over text", [] { BfPutTxt("Mode", "fast"); }, [] { return BfPutInt("Mode", 3); }, kBfWrongType,
       "DATABUF/BfPutInt", {"Key: Mode contains TXT data, not INT data"}},
      {"missing key", [] {}, [] { int v = 7; const int c = BfGetInt("Missing", v); return v == 0 ? c : 99; },
       kBfNoEntry, "DATABUF/BfGetInt", {"Cannot find any data with key: Missing"}},
      {"vector of text", [] { BfPutTxt("Name", "x"); },
       [] { int n = 0; std::vector<int> v; return BfGetIvc("Name", 0, 0, n, v); }, kBfWrongType,
       "DATABUF/BfGetIvc", {"Key: Name contains TXT data, not IVC or INT data"}},
      {"text index past the end",
       [] { const LxTextArray t = {"a", "b"}; BfPutTvc("Names", 2, t); },
       [] { MaybeText t; return BfGetTv1("Names", 2, t); }, kBfBadIndex, "DATABUF/BfGetTv1",
       {"Illegal index: 2 for TVC Key: Names"}},
      {"negative first index", [] { const int v[] = {1, 2}; BfPutIvc("Ids", 2, v); },
       [] { int n = 0; std::vector<int> v; return BfGetIvc("Ids", 0, -1, n, v); }, kBfBadIndex,
       "DATABUF/BfGetIvc", {"Illegal index: -1 for IVC Key: Ids"}},
      {"count beyond the caller's array", [] {},
       [] { const int v[] = {1, 2}; return BfPutIvc("Ids", 5, v); }, kBfBadIndex, "DATABUF/BfPutIvc",
       {"Illegal index: 5 for IVC Key: Ids"}},
      {"record-I/O text cut", [] { BfPutTxt("Title", "Abcdefghij"); },
       [] {
         FixedText<8> t;
         BFGTXT("Title   ", t.span());
         return t.str() == "Abcdefgh" ? MsgStatusCode() : 99;
       },
       kBfTextCut, "DATABUF/BFGTXT", {"Title: \"Abcdefghij\" truncated to 8 characters"}},
      {"record-I/O texts of a vector cut",
       [] { const LxTextArray t = {"abcd", "xy", "efgh"}; BfPutTvc("Names", 3, t); },
       [] {
         // Fields of 3 characters cut "abcd" and "efgh" but not "xy", hence "2 entries" in the
         // message. There are four fields for three texts, so n must come back as 3, not as the
         // capacity.
         std::array<FixedText<3>, 4> f;
         const std::vector<FText> fields = {f[0].span(), f[1].span(), f[2].span(), f[3].span()};
         int n = 0;
         BFGTVC("Names", 4, 1, n, fields);
         return n == 3 && f[0].str() == "abc" && f[1].str() == "xy" ? MsgStatusCode() : 99;
       },
       kBfTextsCut, "DATABUF/BFGTVC", {"Names: 2 entries truncated to 3 characters"}},
      {"record-I/O first index 0", [] { const int v[] = {1, 2}; BfPutIvc("Ids", 2, v); },
       [] {
         // The record-I/O face counts from 1 and hands on the index less 1, so first index 0 is
         // reported as -1 under BfGetIvc. The starting values 9 and 5 show that the array stays
         // untouched while the count is set to 0.
         int out[2] = {9, 9};
         int n = 5;
         BFGIVC("Ids", 2, 0, n, out);
         return n == 0 && out[0] == 9 ? MsgStatusCode() : 99;
       },
       kBfBadIndex, "DATABUF/BfGetIvc", {"Illegal index: -1 for IVC Key: Ids"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one test body, so the entries, the status and the lines of the case before
    // must go first.
    databufReset();
    MSGSTC();
    MSGCLR();
    c.setup();
    // With a status already set by the setup, the checks below could pass or fail for the wrong
    // call.
    ASSERT_EQ(MsgStatusCode(), 0);
    EXPECT_EQ(c.op(), c.code);
    EXPECT_EQ(MsgStatusCode(), c.code);
    EXPECT_EQ(MsgStatusSeverity(), kMsgStatusError);
    EXPECT_EQ(statusRoutine(), c.routine);
    EXPECT_EQ(composedLines(), c.lines);
  }
  // The refused put kept the text.
  databufReset();
  BfPutTxt("Mode", "fast");
  BfPutInt("Mode", 3);
  MaybeText kept;
  EXPECT_EQ(BfGetTxt("Mode", kept), kBfOk);
  EXPECT_EQ(kept, "fast");
}

TEST_F(DataBufTest, KeysCompareExactlyOnlyInBuffersSetSo) {
  BfSelectBuffer("Loose");
  BfPutInt("Ident", 1);
  // Here the key matches the entry "Ident", so its value is replaced by 2 and the buffer still
  // holds one entry.
  BfPutInt("IDENT", 2);
  int v = 0;
  BfGetInt("ident", v);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(databufcom().current->entries.size(), 1u);

  BfSelectBuffer("Exact");
  // Any nonzero argument would do to show the point: 5 is stored as 1.
  BfSetExactKeys(5);
  EXPECT_EQ(databufcom().current->exactKeys, 1);
  BfPutInt("Ident", 1);
  BfPutInt("IDENT", 2);
  EXPECT_EQ(databufcom().current->entries.size(), 2u);
  EXPECT_EQ(BfGetInt("ident", v), kBfNoEntry);
}

TEST_F(DataBufTest, VectorPutsAndGetsByCountAndFirstIndex) {
  const int values[] = {1, 2, 3, 4, 5};
  // Count 0 under a new key creates nothing; under an existing one empties it.
  EXPECT_EQ(BfPutIvc("New", 0, values), kBfOk);
  EXPECT_EQ(BfFindEntry("New"), nullptr);
  BfPutIvc("Ids", 5, values);
  EXPECT_EQ(BfPutIvc("Ids", 0, values), kBfOk);
  ASSERT_NE(BfFindEntry("Ids"), nullptr);
  EXPECT_EQ(BfNumValues("Ids"), 0);

  // The put with count 0 emptied the entry, so it is filled again for the reads below.
  BfPutIvc("Ids", 5, values);
  BfPutInt("One", 42);
  struct Case {
    const char* key;
    int maxCount;
    int first;
    std::vector<int> expected;
  };
  // The first index counts from 0, and a maximum of 0 or less means no limit: {"Ids", -3, 4} reads
  // from index 4 to the end and gives 5. A start at or past the end is no failure but gives no
  // values, as with index 5 of five values. An INT entry reads as a vector of one.
  const Case cases[] = {
      {"Ids", 0, 0, {1, 2, 3, 4, 5}}, {"Ids", 2, 1, {2, 3}}, {"Ids", 0, 3, {4, 5}}, {"Ids", 9, 5, {}},
      {"One", 0, 0, {42}},            {"One", 0, 1, {}},     {"Ids", -3, 4, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.first));
    MSGSTC();
    // Starts at -1 so that a get which leaves the count unset is noticed, even where 0 is
    // expected.
    int n = -1;
    std::vector<int> got;
    EXPECT_EQ(BfGetIvc(c.key, c.maxCount, c.first, n, got), kBfOk);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(n, static_cast<int>(c.expected.size()));
    EXPECT_EQ(MsgStatusCode(), 0);
  }

  // The record-I/O get never writes past the caller's array, whatever NMAX.
  int out[3] = {0, 0, 0};
  int n = 0;
  // First index 2 means the second value, counting from 1. Four values (2 to 5) remain and NMAX
  // allows 10, but the array holds 3, so 2, 3 and 4 are delivered.
  BFGIVC("Ids", 10, 2, n, out);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[2], 4);
}

TEST_F(DataBufTest, EntriesKeepTheirOrderAndIterationStopsAfterRemoval) {
  BfPutInt("A", 1);
  BfPutTxt("B", "x");
  const double d[] = {0.5};
  BfPutDvc("C", 1, d);
  BfPutInt("A", 9);  // replacing keeps the place

  std::vector<std::string> seen;
  MaybeText key;
  int type = 0;
  // The end of the iteration is signalled by an absent key, so the key is tested before it is
  // dereferenced.
  for (BfFirstEntry(key, type); key; BfNextEntry(key, type)) seen.push_back(*key + ":" + *BfTypeName(type));
  EXPECT_EQ(seen, (std::vector<std::string>{"A:INT", "B:TXT", "C:DVC"}));

  // The iteration stands at A when C is deleted. B is still there, but the next step ends all the
  // same, so a loop that deletes entries has to start over.
  BfFirstEntry(key, type);
  BfDelete("C");
  BfNextEntry(key, type);
  EXPECT_FALSE(key.has_value());
  BfDelete("nothing");  // absent: nothing happens
  EXPECT_EQ(BfEntryTypeText("B"), "TXT");
  EXPECT_FALSE(BfEntryTypeText("C").has_value());
  // The entry types run from 1 to 8, so 9 has no name.
  EXPECT_FALSE(BfTypeName(9).has_value());
}

TEST_F(DataBufTest, TextLengthsAndRecordIoTextsLoseTrailingBlanks) {
  BFPTXT("Title     ", "Hello   ");
  EXPECT_EQ(BfTextLength("Title"), 5);
  const std::string_view texts[] = {"ab   ", "abcdef", "   "};
  BFPTVC("Names ", 3, texts);
  // For a text vector the length is that of its longest text, here "abcdef" with 6.
  EXPECT_EQ(BfTextLength("Names"), 6);
  MaybeText blank;
  // Index 2 is the third text here, since this call counts from 0; BFGTV1 below counts from 1, so
  // its index 1 is the first text.
  BfGetTv1("Names", 2, blank);
  EXPECT_EQ(blank, " ");  // an all-blank field stays one blank
  FixedText<10> one;
  BFGTV1("Names", 1, one.span());
  // The stored text is "ab"; the blanks seen here are the filling up to the field's 10 characters.
  EXPECT_EQ(one.view(), "ab        ");
  int n = 0;
  BFGNVL("Names", n);
  EXPECT_EQ(n, 3);
}

// The example of the text form: an INT Count holding 3 and an IVC Ids
// holding 7 and 9.
TEST_F(DataBufTest, TextFormOfTheExampleBuffer) {
  BfPutInt("Count", 3);
  const int ids[] = {7, 9};
  BfPutIvc("Ids", 2, ids);
  ASSERT_EQ(BfBufWrite("example.txt"), kBfOk);
  std::string text = readFile("example.txt");
  // The time of writing is the only part of the file that changes between runs, so it is masked
  // before the exact comparison.
  text = std::regex_replace(text, std::regex("% Written \\d\\d-[A-Z]{3}-\\d{4} \\d\\d:\\d\\d:\\d\\d to: "),
                            "% Written <date> <time> to: ");
  EXPECT_EQ(text,
            "% Format:  TYP key value            for INT DBL REA TXT\n"
            "%     or:  TYP key nval\n"
            "%          one value per line       for IVC DVC RVC TVC\n"
            "%     or:  % Comment text, not allowed within xVC data\n"
            "%\n"
            "% Written <date> <time> to: example.txt\n"
            "%\n"
            " INT Count 3\n"
            " IVC Ids     2\n"
            "     7\n"
            "     9\n"
            "% End of data\n");
}

// Writing a file anew keeps the one it replaces as name.bak; a dump that
// appends leaves it in place.
TEST_F(DataBufTest, FilesWrittenAnewKeepTheirPredecessor) {
  // Removes a copy left by an earlier run, which could otherwise satisfy the check below.
  std::remove("kept.txt.bak");
  BfPutInt("First", 1);
  ASSERT_EQ(BfBufWrite("kept.txt"), kBfOk);
  const std::string first = readFile("kept.txt");
  BfPutInt("Second", 2);
  ASSERT_EQ(BfBufWrite("kept.txt"), kBfOk);
  EXPECT_EQ(readFile("kept.txt.bak"), first);
  EXPECT_NE(readFile("kept.txt").find("Second"), std::string::npos);

  ASSERT_EQ(BfBufDump("kept.txt", 1), kBfOk);
  // Had the append made a backup too, this file would now hold the second version, with the entry
  // "Second" in it.
  EXPECT_EQ(readFile("kept.txt.bak"), first);
}

// Texts are quoted so that quotes and line ends inside them survive.
TEST_F(DataBufTest, TextFormQuotesTextsAndNumbersKeepTheirDigits) {
  BfPutTxt("Plain", "word");
  BfPutTxt("Two words", "a b");
  // Empty and absent texts stay distinct in the file: the empty one is written as a single quoted
  // blank, the absent one as two quotes with nothing between.
  BfPutTxt("Empty", "");
  BfPutTxt("Absent", nullptr);
  BfPutTxt("Quote", "say \"hi\"");
  BfPutTxt("Lines", "one\ntwo");
  // Reals come out with 10 significant digits, which shows the single-precision value
  // 0.1000000015, and doubles with 15.
  BfPutRea("R", 0.1F);
  BfPutDbl("D", 1.0 / 3.0);
  const LxTextArray texts = {"x", std::nullopt, "a\"b"};
  BfPutTvc("T", 3, texts);
  ASSERT_EQ(BfBufWrite("quoting.txt"), kBfOk);
  const std::string text = readFile("quoting.txt");
  // Skips the header: the search starts at the "% Written" line, finds the lone "%" line after it,
  // and the added 2 steps over that "%" and its line end. The body thus begins with the blank
  // before the first type name.
  const std::string body = text.substr(text.find("%\n ", text.find("% Written")) + 2);
  EXPECT_EQ(body,
            " TXT Plain word\n"
            " TXT \"Two words\" \"a b\"\n"
            " TXT Empty \" \"\n"
            " TXT Absent \"\"\n"
            " TXT Quote \"say \"\"hi\"\"\"\n"
            " TXT Lines \"one\ntwo\"\n"
            " REA R 0.1000000015\n"
            " DBL D 0.333333333333333\n"
            " TVC T     3\n"
            "     \"x\"\n"
            "     \"\"\n"
            "     \"a\"\"b\"\n"
            "% End of data\n");
}

TEST_F(DataBufTest, DumpListsEachKeyWithItsValues) {
  BfPutInt("N", -4);
  const float r[] = {1.5F, 0.1F};
  BfPutRvc("R", 2, r);
  // An absent text still takes a value line in the dump, holding nothing but the indentation.
  BfPutTxt("T", nullptr);
  ASSERT_EQ(BfBufDump("dump.txt", 0), kBfOk);
  // The second argument 1 appends, so the file ends up with the same listing twice; 0 above starts
  // it anew.
  ASSERT_EQ(BfBufDump("dump.txt", 1), kBfOk);
  const std::string once = "  N :\n      -4\n  R :\n      1.5\n      0.1000000015\n  T :\n      \n";
  EXPECT_EQ(readFile("dump.txt"), once + once);
}

TEST_F(DataBufTest, UnwritableFilesAreReported) {
  BfPutInt("N", 1);
  EXPECT_EQ(BfBufWrite("no/such/dir/x.txt"), kBfFileError);
  EXPECT_EQ(statusRoutine(), "DATABUF/BfBufWrite");
  // Taking the lines out here also clears the way for the dump below, whose own two lines are then
  // compared alone.
  EXPECT_EQ(composedLines(), (std::vector<std::string>{"Cannot open no/such/dir/x.txt for write access.",
                                                       "Cannot write buffer contents."}));
  EXPECT_EQ(BfBufDump("no/such/dir/x.txt", 0), kBfFileError);
  EXPECT_EQ(composedLines(), (std::vector<std::string>{"Cannot dump buffer contents.",
                                                       "Cannot open no/such/dir/x.txt for write access."}));
}

}  // namespace
}  // namespace liskavor
