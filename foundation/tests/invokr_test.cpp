// The named-routine registry: matching of names under both conventions,
// calls by name from both families of modules, version fields, text
// conversions and operating-system commands.
#include "foundation/invokr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/version.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

// Routines that record how they were called.
std::string gSeenText;
// The routines are registered as bare function pointers and cannot carry data of their own, so
// they report through these globals. A length of -1 means that recordF77 has not run.
int gSeenLength = -1;
bool gSeenNull = false;

// Convention 1 hands over a field with its length, so the text is copied by size with its trailing
// blanks. Adding to the status, not setting it, shows that the caller's value reached the routine.
void recordF77(FText text, int& status) {
  gSeenText.assign(text.data(), text.size());
  gSeenLength = static_cast<int>(text.size());
  status += 10;
}
// Its fixed answer and separate address make it distinct from recordF77 when a name is registered
// again.
void otherF77(FText, int& status) { status = 77; }
// Convention 2 passes a pointer, which is null when the caller has no text; that case is recorded
// and not followed. Adding 20 instead of 10 tells it apart from recordF77.
void recordC(std::string* text, int& status) {
  gSeenNull = text == nullptr;
  if (text) gSeenText = *text;
  status += 20;
}
// A zero-terminated routine that answers with a longer text than it got.
void lengthenC(std::string* text, int& status) {
  *text += "-AND-A-MUCH-LONGER-TAIL";
  status = 5;
}

class InvokrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests count on an empty registry: the one that registers a name again expects exactly
    // one entry.
    resetProcessState();
    gSeenText.clear();
    gSeenLength = -1;
    gSeenNull = false;
  }
  void TearDown() override { resetProcessState(); }
};

TEST_F(InvokrTest, NamesMatchByConvention) {
  ASSERT_EQ(IvRegister(ivRoutine(&VERSION_14), "VERSION_14", kIvConventionF77), 0);
  ASSERT_EQ(IvRegister(ivRoutine(&recordC), "FileMenuCbk", kIvConventionC), 0);
  // Only the first 95 characters of a name count, so the three added at registration play no part
  // in the lookups below.
  const std::string long95(95, 'A');
  ASSERT_EQ(IvRegister(ivRoutine(&recordF77), (long95 + "xyz").c_str(), kIvConventionF77), 0);

  struct Case {
    const char* asked;
    IvRoutine expected;
  };
  const Case cases[] = {
      {"VERSION_14", ivRoutine(&VERSION_14)},
      {"version_14", ivRoutine(&VERSION_14)},
      {"Version_14", ivRoutine(&VERSION_14)},
      {"VERSION_1", nullptr},
      {"FileMenuCbk", ivRoutine(&recordC)},
      {"FILEMENUCBK", nullptr},  // convention 2: exact only
  };
  for (const Case& c : cases) EXPECT_EQ(IvLookup(c.asked), c.expected) << c.asked;
  // Names that differ only after the 95th character are the same name.
  const std::string other = std::string(95, 'a') + "different";
  // Also differs in case, which convention 1 ignores, so both rules have to hold for this lookup
  // to succeed.
  EXPECT_EQ(IvLookup(other.c_str()), ivRoutine(&recordF77));
  EXPECT_EQ(IvLookup(std::string(94, 'A').c_str()), nullptr);
  EXPECT_EQ(IvFind(nullptr), nullptr);
  // A name that is empty or null is refused with 1, where a successful registration returns 0.
  EXPECT_EQ(IvRegister(ivRoutine(&recordF77), "", kIvConventionF77), 1);
  EXPECT_EQ(IvRegister(ivRoutine(&recordF77), nullptr, kIvConventionF77), 1);
}

TEST_F(InvokrTest, ReregisteringReplacesTheRoutineAndKeepsTheName) {
  ASSERT_EQ(IvRegister(ivRoutine(&recordF77), "PCEXIT", kIvConventionF77), 0);
  // Under convention 1 this is the same name in another spelling, so the entry is reused: the
  // routine changes and the first spelling stays.
  ASSERT_EQ(IvRegister(ivRoutine(&otherF77), "pcexit", kIvConventionF77), 0);
  ASSERT_EQ(ivRegistry().entries.size(), 1u);
  EXPECT_EQ(ivRegistry().entries[0].name, "PCEXIT");
  EXPECT_EQ(IvLookup("PCEXIT"), ivRoutine(&otherF77));
  EXPECT_EQ(IvConvention(ivRoutine(&otherF77)), kIvConventionF77);
  // The replaced routine has no entry any more, and a routine without an entry has convention 0.
  EXPECT_EQ(IvConvention(ivRoutine(&recordF77)), 0);
}

TEST_F(InvokrTest, CallsPassTextsByTheRoutinesConvention) {
  IvRegister(ivRoutine(&recordF77), "F77", kIvConventionF77);
  IvRegister(ivRoutine(&recordC), "CEE", kIvConventionC);

  int status = 1;
  EXPECT_EQ(IvCall(ivRoutine(&recordF77), nullptr, status), 0);
  EXPECT_EQ(gSeenText, " ");  // a null text reaches convention 1 as one blank
  EXPECT_EQ(gSeenLength, 1);
  // 1 + 10: the status travels into the routine and back out again.
  EXPECT_EQ(status, 11);

  std::string text = "Ass+SPC+Acc";
  status = 0;
  EXPECT_EQ(IvCallByName("f77", &text, status), 0);
  EXPECT_EQ(gSeenText, "Ass+SPC+Acc");
  EXPECT_EQ(gSeenLength, 11);

  status = 0;
  EXPECT_EQ(IvCall(ivRoutine(&recordC), nullptr, status), 0);
  EXPECT_TRUE(gSeenNull);
  EXPECT_EQ(status, 20);

  // The return value tells whether a call took place, 1 meaning that it did not, while status
  // belongs to the routine that was called.
  EXPECT_EQ(IvCallByName("NOSUCH", &text, status), 1);
  EXPECT_EQ(IvCall(nullptr, &text, status), 1);
  // A routine nobody registered has no convention.
  EXPECT_EQ(IvCall(ivRoutine(&otherF77), &text, status), 1);
}

TEST_F(InvokrTest, RecordIoCallsByName) {
  IvRegister(ivRoutine(&recordF77), "HOSTF77", kIvConventionF77);
  IvRegister(ivRoutine(&lengthenC), "HostC", kIvConventionC);

  // Unregistered: nothing happens except the call status.
  FixedText<12> text("KEEP");
  // Must still be 42 after the failed call, which leaves the routine's status alone and reports
  // only through IVSTAT.
  int status = 42;
  IVCALT("NOT_THERE   ", text.span(), status);
  EXPECT_EQ(text.str(), "KEEP");
  EXPECT_EQ(status, 42);
  int callStatus = 0;
  // Operation 1 reads the call status of the last call by name; operation 2, used further down,
  // sets it.
  IVSTAT(1, callStatus);
  EXPECT_EQ(callStatus, 1);

  // Convention 1 gets the caller's padded field unchanged.
  IVCALT("HOSTF77   ", text.span(), status);
  EXPECT_EQ(gSeenText, "KEEP        ");
  // 42 + 10: the failed call before left the status as it was.
  EXPECT_EQ(status, 52);
  IVSTAT(1, callStatus);
  EXPECT_EQ(callStatus, 0);

  // Convention 2 works on a trimmed copy; its answer is cut to the field.
  FixedText<12> cText("abc");
  IVCALT("HostC", cText.span(), status);
  // The copy grows from 3 to 26 characters, and the first 12 of them come back.
  EXPECT_EQ(std::string(cText.view()), "abc-AND-A-MU");
  EXPECT_EQ(status, 5);

  int set = -99;
  IVSTAT(2, set);
  IVSTAT(1, callStatus);
  EXPECT_EQ(callStatus, -99);
  IVSTAT(3, set);  // other operations do nothing
}

TEST_F(InvokrTest, VersionFields) {
  IvRegister(ivRoutine(&VERSION_14), "VERSION_14", kIvConventionF77);
  IvRegister(ivRoutine(&VERSION_7), "VERSION_7", kIvConventionF77);

  struct Case {
    const char* name;
    const char* field;
    std::size_t width;
    const char* expected;  // trimmed
  };
  // The first letter alone selects the field, so VERSION and Date work like V and D. An unknown or
  // lower-case letter puts an error text into the result, cut to its width like any other.
  const Case cases[] = {
      {"VERSION_14", "VERSION", 20, "D6.1-07"},
      {"VERSION_14", "version", 20, "Error in GETVRS"},  // the letter must be upper case
      {"VERSION_14", "S", 10, "Message an"},              // cut, not an error
      {"VERSION_14", "P", 20, "MESSAG"},
      {"VERSION_14", "Date", 20, "15-FEB-2011 14:14"},
      {"VERSION_14", "R", 20, ""},
      {"VERSION_14", "I", 20, ""},
      {"VERSION_7", "D", 20, "15-FEB-2011 14:18"},
      {"VERSION_7", "S", 255, ""},
      {"VERSION_19", "P", 20, ""},                        // not registered: blank
      {"VERSION_14", "X", 8, "Error in"},
  };
  for (const Case& c : cases) {
    // Filled with a visible character, so a position that GETVRS failed to blank would survive the
    // trimming and show up.
    std::string result(c.width, '#');
    GETVRS(c.name, c.field, FText(result.data(), result.size()));
    EXPECT_EQ(std::string(ftTrimmed(result)), c.expected) << c.name << " " << c.field;
  }

  EXPECT_EQ(IvVersionField("version_14", "Subtitle"), "Message and simple error handling");
  // The single blank keeps an empty field apart from a routine that is not registered, which gives
  // no value at all.
  EXPECT_EQ(IvVersionField("VERSION_7", "S"), " ");  // a blank field comes back as one blank
  EXPECT_EQ(IvVersionField("VERSION_19", "P"), std::nullopt);
  EXPECT_EQ(IvVersionField(nullptr, "P"), std::nullopt);
  EXPECT_EQ(IvVersionField("VERSION_7", nullptr), std::nullopt);

  FixedText<20> n, s, v, i, r, d;
  IVCALV("VERSION_19", n.span(), s.span(), v.span(), i.span(), r.span(), d.span());
  // Without a routine to call the fields stay blank, and the caller learns the reason only from
  // the call status.
  EXPECT_TRUE(n.blank() && s.blank() && v.blank() && d.blank());
  int callStatus = 0;
  IVSTAT(1, callStatus);
  EXPECT_EQ(callStatus, 1);
}

TEST_F(InvokrTest, TextConversions) {
  EXPECT_EQ(CF77StrFromF77("abc   "), "abc");
  // A blank field keeps one blank, so it can be told from a field of length zero, which gives an
  // empty text.
  EXPECT_EQ(CF77StrFromF77("   "), " ");
  EXPECT_EQ(CF77StrFromF77(""), "");
  // The length has to be given, because a view made from the literal alone would end at the zero.
  // The conversion itself must stop there.
  EXPECT_EQ(CF77StrFromF77(std::string_view("ab\0cd  ", 7)), "ab");

  std::string target(5, 'x');
  EXPECT_EQ(CF77StrToF77("abc", FText(target.data(), target.size())), 0);
  EXPECT_EQ(target, "abc  ");
  // 1 reports that the text was cut; the first five characters are stored all the same.
  EXPECT_EQ(CF77StrToF77("abcdefg", FText(target.data(), target.size())), 1);
  EXPECT_EQ(target, "abcde");
  EXPECT_EQ(CF77StrToF77(nullptr, FText(target.data(), target.size())), 0);
  EXPECT_EQ(target, "     ");

  // Three elements of five characters each; the last is all blank and becomes a single blank, as
  // for a single text.
  const auto vec = CF77StrVecFromF77(3, "one  two       ", 5);
  ASSERT_TRUE(vec.has_value());
  EXPECT_EQ(*vec, (std::vector<std::string>{"one", "two", " "}));
  EXPECT_EQ(CF77StrVecFromF77(0, "x", 1), std::nullopt);
  EXPECT_EQ(CF77StrVecFromF77(2, "x", 0), std::nullopt);

  std::string targets(8, '#');
  // The elements lie side by side without a separator, four characters each, and the 1 reports
  // that the first was cut.
  EXPECT_EQ(CF77StrVecToF77(2, {"abcdef", "xy"}, 4, FText(targets.data(), targets.size())), 1);
  EXPECT_EQ(targets, "abcdxy  ");
  // Never beyond the caller's targets, whatever the count says.
  EXPECT_EQ(CF77StrVecToF77(5, {"a", "b", "c", "d", "e"}, 4, FText(targets.data(), targets.size())), 0);
  EXPECT_EQ(targets, "a   b   ");

  std::string text = "name \t\n  tail";
  // The text is limited to its first 8 characters, which drops the tail, and then loses its
  // blanks, tab and line feed from the end.
  IvStripTrailing(text, 8);
  EXPECT_EQ(text, "name");
  EXPECT_EQ(IvStrDup(nullptr), std::nullopt);
  EXPECT_EQ(IvStrDup("x"), "x");
}

TEST_F(InvokrTest, OperatingSystemCommandRunsInTheCurrentDirectoryAndIsWaitedFor) {
  namespace fs = std::filesystem;
  const fs::path out = fs::current_path() / "ivrun.out";
  // A leftover file would pass the existence check below. The command writes only after its sleep,
  // so the file is there on return only if the call waited.
  fs::remove(out);
  // The whole text is the shell's: quoting, "$" and redirection included.
  IvRunCommand("sleep 0.2; X='a b'; printf '%s|%s\\n' \"$X\" done > ivrun.out", 0);
  ASSERT_TRUE(fs::exists(out));  // waited for: the file is complete at once
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  // The blank inside X survives only if a shell handles the quotes, and the bar comes from the
  // printf format.
  EXPECT_EQ(line, "a b|done");
  fs::remove(out);
  // A failing command is silent.
  IvRunCommand("exit 3", 0);
  // Neither of these two calls returns anything to check; the test passes if both come back.
  IvRunCommand(nullptr, 0);
}

TEST(VersionRecordTest, EveryRecordThroughTheRegistry) {
  // The foundation's records as their routines return them (blank fields
  // empty).
  struct Row {
    int n;
    const char *name, *subtitle, *version, *impl, *date;
  };
  const Row rows[] = {
      {7, "PLINOR", "", "D2.3-10", "", "15-FEB-2011 14:18"},
      {13, "QALIB", "", "D5.4-06", "", "15-FEB-2011 14:19"},
      {14, "MESSAG", "Message and simple error handling", "D6.1-07", "", "15-FEB-2011 14:14"},
      {15, "STOLIB", "", "D2.1-04", "", "15-FEB-2011 14:17"},
      {16, "UTXLIB", "Utility module", "D8.2-02", "", "15-FEB-2011 14:15"},
      {18, "INVOKR", "", "D1.3-04", "", "15-FEB-2011 14:14"},
  };
  // Indexed by the number in the routine's name, so 18 needs an array of 19; the places without a
  // routine stay null.
  IvRoutine routines[19] = {};
  routines[7] = ivRoutine(&VERSION_7);
  routines[13] = ivRoutine(&VERSION_13);
  routines[14] = ivRoutine(&VERSION_14);
  routines[15] = ivRoutine(&VERSION_15);
  routines[16] = ivRoutine(&VERSION_16);
  routines[18] = ivRoutine(&VERSION_18);
  // This test does not use the fixture, so it clears the registry itself, here and again at its
  // end.
  ivRegistryReset();
  for (const Row& row : rows) {
    const std::string name = "VERSION_" + std::to_string(row.n);
    IvRegister(routines[row.n], name.c_str(), kIvConventionF77);
    // A new record for each row, so a field that the call leaves alone cannot show the text of the
    // row before.
    VERSREC rec;
    IVCALV(name, rec.name.span(), rec.subtitle.span(), rec.version.span(), rec.implUpdate.span(),
           rec.remark.span(), rec.date.span());
    EXPECT_EQ(rec.name.str(), row.name) << name;
    EXPECT_EQ(rec.subtitle.str(), row.subtitle) << name;
    EXPECT_EQ(rec.version.str(), row.version) << name;
    EXPECT_EQ(rec.implUpdate.str(), row.impl) << name;
    EXPECT_TRUE(rec.remark.blank()) << name;
    EXPECT_EQ(rec.date.str(), row.date) << name;
  }
  ivRegistryReset();
}

}  // namespace
}  // namespace liskavor
