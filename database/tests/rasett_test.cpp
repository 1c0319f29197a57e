// The settings dictionary: keys, the define/get/change/reset families, the
// reset of flagged settings, array store and get, pattern removal, the
// directory switch and the dialog transfer routines.
#include "database/rasett.h"

#include <numeric>
#include <tuple>

#include "database/tests/ra_fixture.h"

namespace liskavor {
namespace {

class RaSettTest : public RaTest {
 protected:
  // The base SetUp() must run first, as newModel() builds on it. A fatal failure here makes the
  // test framework skip the test body, so no test runs without the model.
  void SetUp() override {
    RaTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(newModel());
  }
};

TEST_F(RaSettTest, KeysAreCutPaddedAndUpperCased) {
  // The default of "DISP COLOUR" is 1; every spelling below names it.
  RACHIC("disp colour", 5);
  EXPECT_EQ(geti("DISP COLOUR"), 5);
  // "Disp Colour" and five blanks fill the 16 characters, so "and more" is cut off and the same
  // key is left.
  EXPECT_EQ(geti("Disp Colour     and more"), 5);  // only 16 characters count
  EXPECT_EQ(geti("DISP COLOUR   "), 5);
  EXPECT_TRUE(RAKEYX("IC", "disp colour"));
  // The kind of value is part of the lookup: the key exists as an integer and is not found as a
  // real. An unknown kind code such as "XX" gives false too.
  EXPECT_FALSE(RAKEYX("RC", "DISP COLOUR"));
  EXPECT_FALSE(RAKEYX("XX", "DISP COLOUR"));
  // Array keys keep 24 characters.
  const std::vector<int> one{4};
  int status = 0;
  RACHIA("display id mwavdir", 1, one, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(RAKEYX("IA", "DISPLAY ID MWavDir"));
  EXPECT_EQ(getia("DISPLAY ID MWAVDIR      ignored"), one);
  EXPECT_EQ(messages(), "");
}

TEST_F(RaSettTest, DefiningAnExistingKeyChangesNothing) {
  RACHIC("DISP COLOUR", 3);
  int status = 0;
  // The second definition differs in both default and flag and still returns 0. The two resets
  // below tell which were kept: the reset of flagged settings leaves 3, so the flag was not taken
  // over, and the single reset gives 1, not 7.
  RADFIC("DISP COLOUR", 7, "RESET", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(geti("DISP COLOUR"), 3);
  // The default is still the first one, and the flag still 0.
  RARSIC(kRaResetAll);
  EXPECT_EQ(geti("DISP COLOUR"), 3);
  RARSIC("DISP COLOUR");
  EXPECT_EQ(geti("DISP COLOUR"), 1);

  // Installing the standard settings again keeps changed values but
  // rewrites the two line-type arrays.
  RACHIC("DISP COLOUR", 3);
  const std::vector<int> two{5, 6};
  RACHIA("GRA LIN L-TY", 2, two, 1, status);
  // Other names are passed than at the first installation, yet FIL PRT NAME stays "hull". The
  // array is back to twenty times -1 although its first two elements were 5 and 6.
  RAINCD(" ", "other", "OTHER", "9", "9", " ", 9, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(geti("DISP COLOUR"), 3);
  EXPECT_EQ(gett("FIL PRT NAME"), "hull");
  EXPECT_EQ(getia("GRA LIN L-TY"), std::vector<int>(20, -1));
}

TEST_F(RaSettTest, MissingKeysWarnAndLeaveTheValue) {
  struct Case {
    std::function<void()> call;
    std::vector<std::string> lines;
  };
  // The lambdas hold these by reference, so the one check after the loop shows that none of the
  // failed gets wrote to its variable.
  int i = 77;
  float r = 1.5f;
  double d = 2.5;
  FixedText<8> t("keep");
  // The warning quotes the key as the caller typed it, so the lower-case key is expected back in
  // lower case. RAGEDC on an integer setting counts as a missing key.
  const Case cases[] = {
      {[&] { RAGEIC("NO SUCH KEY", i); },
       {"RAGEIC: Attempt to get a non-existing Integer Value", "RAGEIC: Key: NO SUCH KEY"}},
      {[&] { RAGERC("no such key", r); },
       {"RAGERC: Attempt to get a non-existing Real Value", "RAGERC: Key: no such key"}},
      {[&] { RAGEDC("DISP COLOUR", d); },  // an integer setting, not a double one
       {"RAGEDC: Attempt to get a non-existing Double prec. Value", "RAGEDC: Key: DISP COLOUR"}},
      {[&] { RAGETC("NO SUCH KEY", t.span()); },
       {"RAGETC: Attempt to get a non-existing Text Value", "RAGETC: Key: NO SUCH KEY"}},
      {[&] { RACHIC("NO SUCH KEY", 42); },
       {"RACHIC: Attempt to change a non-existing Integer Value", "RACHIC: Key: NO SUCH KEY", "Value:",
        "42"}},
      {[&] { RACHTC("NO SUCH KEY", "new text"); },
       {"RACHTC: Attempt to change a non-existing Text Value", "RACHTC: Key: NO SUCH KEY",
        "RACHTC: Value: new text"}},
      {[&] { RARSRC("NO SUCH KEY"); },
       {"RARSRC: Attempt to reset a non-existing Real Value", "RARSRC: Key: NO SUCH KEY"}},
      // A key longer than its field shows as stars.
      {[&] { RAGEIC("A KEY OF MORE THAN SIXTEEN", i); }, {"RAGEIC: Key: ****************"}},
  };
  for (const Case& c : cases) {
    c.call();
    const std::string text = messages();
    for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
  EXPECT_EQ(std::tuple(i, r, d, t.str()), std::tuple(77, 1.5f, 2.5, std::string("keep")));
}

TEST_F(RaSettTest, RealAndDoubleSettingsOfOneKeyAreIndependent) {
  EXPECT_EQ(getr("GRA X MIN"), 0.0f);
  EXPECT_EQ(getd("GRA X MIN"), 0.0);
  RACHDC("GRA X MIN", 0.125);
  EXPECT_EQ(getd("GRA X MIN"), 0.125);
  EXPECT_EQ(getr("GRA X MIN"), 0.0f);
  RACHTC("COMPANY NAME", std::string(90, 'x'));
  EXPECT_EQ(gett("COMPANY NAME"), std::string(80, 'x'));
  FixedText<4> shortText;
  RAGETC("COMPANY NAME", shortText.span());
  EXPECT_EQ(shortText.str(), "xxxx");
}

TEST_F(RaSettTest, ResetAllTouchesOnlyFlaggedSettings) {
  int status = 0;
  RADFRC("MY REAL", 1.0f, "RESET", status);
  RADFRC("MY OTHER REAL", 1.0f, "NO", status);
  RADFDC("MY DOUBLE", 1.0, "RESET", status);
  RACHIC("DISP DESTINA", 5);  // flagged
  RACHIC("DISP COLOUR", 5);   // not flagged
  RACHRC("MY REAL", 9.0f);
  RACHRC("MY OTHER REAL", 9.0f);
  RACHDC("MY DOUBLE", 9.0);
  RACHTC("TITLE PROG 1", "flagged");
  RACHTC("TITLE USER 1", "kept");
  RARSIC(kRaResetAll);
  // The word for all flagged settings is spelt out here with three trailing blanks, to show that
  // they do not matter. The empty message text at the end shows it was not taken for a missing
  // key.
  RARSRC("**** RESET ****   ");
  RARSTC(kRaResetAll);
  EXPECT_EQ(geti("DISP DESTINA"), 1);
  EXPECT_EQ(geti("DISP COLOUR"), 5);
  EXPECT_EQ(getr("MY REAL"), 1.0f);
  EXPECT_EQ(getr("MY OTHER REAL"), 9.0f);
  EXPECT_EQ(getd("MY DOUBLE"), 9.0);  // doubles have no reset
  EXPECT_EQ(gett("TITLE PROG 1"), "");
  EXPECT_EQ(gett("TITLE USER 1"), "kept");
  EXPECT_EQ(messages(), "");
}

TEST_F(RaSettTest, ArrayStoreOverwritesAndAppends) {
  struct Case {
    int start;
    std::vector<int> values;
    std::vector<int> expected;
  };
  // A start inside the array overwrites from there and appends what runs past the end: from 5, the
  // value 50 replaces 5, and 60 and 70 become elements 6 and 7. A start of 0, a negative one or
  // one just past the end, here 6, appends. An empty list changes nothing.
  const Case cases[] = {
      {3, {30, 40}, {1, 2, 30, 40, 5}},
      {5, {50, 60, 70}, {1, 2, 3, 4, 50, 60, 70}},
      {0, {6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {6, {6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {-4, {6}, {1, 2, 3, 4, 5, 6}},
      {2, {}, {1, 2, 3, 4, 5}},
  };
  int k = 0;
  for (const Case& c : cases) {
    const std::string key = "ARRAY " + std::to_string(++k);
    const std::vector<int> five{1, 2, 3, 4, 5};
    int status = 0;
    // Start 0 on a key that does not exist yet fills the new array from its beginning. A fresh key
    // per row keeps the rows independent.
    RACHIA(key, 5, five, 0, status);
    ASSERT_EQ(status, 0);
    RACHIA(key, static_cast<int>(c.values.size()), c.values, c.start, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(getia(key), c.expected) << "start " << c.start;
  }
  // More values than the caller gives is refused before anything is written.
  const std::vector<int> two{1, 2};
  int status = 0;
  RACHIA("ARRAY 1", 3, two, 1, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(messages().find("RACHIA: Count"), std::string::npos);
  // A new array is written from position 1 only.
  RACHIA("NEW ARRAY", 2, two, 3, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(RAKEYX("IA", "NEW ARRAY"));
  // The status was 0 although no value is stored: the key now exists, its array is empty, and the
  // warning is what tells the caller.
  EXPECT_EQ(getia("NEW ARRAY"), std::vector<int>{});
  EXPECT_NE(messages().find("wrong IPOS"), std::string::npos);
}

TEST_F(RaSettTest, ArrayGetDeliversWhatFits) {
  const std::vector<float> five{1, 2, 3, 4, 5};
  int status = 0;
  RACHRA("R5", 5, five, 1, status);
  ASSERT_EQ(status, 0);
  // Start is a position counted from 1, and a count of 0 asks for everything to the end. On return
  // count holds the number delivered and status the number that did not fit, or -1 for a missing
  // key.
  struct Case {
    const char* key;
    int capacity, start, count;
    int delivered, status;
    std::vector<float> values;
  };
  // Capacity 2 from position 1 delivers 2 of 5 and gives status 3. Asking for 9 from position 2
  // delivers the 4 that exist with status 0, since the status counts just what a short capacity
  // leaves out. A start of -3 is read as 1, and a start of 6 delivers nothing.
  const Case cases[] = {
      {"R5", 10, 4, 0, 2, 0, {4, 5}},
      {"R5", 1, 4, 0, 1, 1, {4}},
      {"R5", 10, 6, 0, 0, 0, {}},
      {"R5", 10, -3, 2, 2, 0, {1, 2}},
      {"R5", 10, 2, 9, 4, 0, {2, 3, 4, 5}},
      {"R5", 2, 1, 0, 2, 3, {1, 2}},
      {"MISSING", 10, 1, 0, 0, -1, {}},
  };
  for (const Case& c : cases) {
    std::vector<float> got(10, -1.0f);
    int count = c.count;
    RAGERA(c.key, c.capacity, c.start, count, got, status);
    EXPECT_EQ(std::tuple(count, status), std::tuple(c.delivered, c.status)) << c.capacity << " " << c.start;
    got.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(got, c.values);
  }
  // A capacity beyond the caller's array is held to it.
  std::vector<float> small(3);
  int count = 0;
  RAGERA("R5", 100, 1, count, small, status);
  EXPECT_EQ(std::tuple(count, status), std::tuple(3, 2));
}

TEST_F(RaSettTest, TextArraysRoundTrip) {
  const std::string texts = "alpha   beta    gamma   ";
  std::string buffer = texts;
  int status = 0;
  RACHTA("NAMES", 3, RkTexts{FText(buffer.data(), buffer.size()), 8}, 1, status);
  ASSERT_EQ(status, 0);
  std::string got(40, '#');
  int count = 0;
  RAGETA("names", 5, 2, count, RkTexts{FText(got.data(), got.size()), 8}, status);
  EXPECT_EQ(std::tuple(count, status), std::tuple(2, 0));
  // Two elements fill 16 of the 40 characters, and the other 24 must still be '#', so the call may
  // not blank the rest of the buffer.
  EXPECT_EQ(got, "beta    gamma   " + std::string(24, '#'));
}

TEST_F(RaSettTest, RemoveByKeyOrPattern) {
  const std::vector<float> one{1.0f};
  int status = 0;
  auto make = [&](const std::string& key) { RACHRA(key, 1, one, 1, status); };
  // Reads the keys through the index from position 1 up, so they come out in key order and not in
  // the order of creation. It makes directory 1, which holds the dictionary, current and leaves it
  // so.
  auto keys = [&] {
    std::vector<std::string> out;
    int idtab = 0, idfld = 0, kind = 0;
    int dir = 1;
    RSSETD(dir, status);
    RKIDFN("DRA.KEY", idtab, idfld, kind, status);
    int n = 0;
    RKKYCT(idtab, n);
    for (int p = 1; p <= n; ++p) {
      int iarec = -1;
      RKADIX(idtab, idfld, JNONE, p, iarec);
      FixedText<24> k;
      int nchr = 24;
      RKCV1(JGET, idtab, iarec, idfld, k.span(), nchr);
      out.push_back(k.str());
    }
    return out;
  };
  for (int i = 1; i <= 25; ++i) make("DISPLAY ID " + std::to_string(100 + i));
  // Same prefix, but no match of the shorter pattern below.
  make("DISPLAY ID 1000");
  make("DISPLAY IC");
  make("AAA");
  make("Odd One");

  RARSRA("odd one");  // no wildcard: exactly that key, any letter case
  EXPECT_EQ(keys().size(), 28u);
  // Each & stands for exactly one character, so three of them match 101 to 125 and not 1000.
  RARSRA("DISPLAY ID &&&");  // 25 matches, in two batches; the 1000 key stays
  EXPECT_EQ(keys(), (std::vector<std::string>{"AAA", "DISPLAY IC", "DISPLAY ID 1000"}));
  // The * matches the longer tail too, so 1000 goes, while DISPLAY IC differs before the wildcard.
  RARSRA("DISPLAY ID*");  // runs to the last key of the index
  EXPECT_EQ(keys(), (std::vector<std::string>{"AAA", "DISPLAY IC"}));
  make("XAAA");
  RARSRA("*AAA");  // leading wildcard: every record visited
  EXPECT_EQ(keys(), (std::vector<std::string>{"DISPLAY IC"}));
  RARSRA("NOTHING*");
  EXPECT_EQ(keys(), (std::vector<std::string>{"DISPLAY IC"}));
  // The arrays' elements went with their records: one chunk each is left
  // for DISPLAY IC and the two line-type arrays.
  EXPECT_EQ(recordsOf("VAR"), 3);
}

TEST_F(RaSettTest, DirectorySwitchReturnsToTheCallersDirectory) {
  ASSERT_EQ(newDirectory(2), 0);
  ASSERT_NO_FATAL_FAILURE(endDefinition(2));
  int dir = 0;
  RSGETD(dir);
  ASSERT_EQ(dir, 2);
  // The dictionary is reached from a body directory and leaves it current.
  RACHIC("DISP COLOUR", 4);
  EXPECT_EQ(geti("DISP COLOUR"), 4);
  RSGETD(dir);
  EXPECT_EQ(dir, 2);

  int status = 9;
  RASELD("RA", status);
  EXPECT_EQ(status, 0);
  // A second switch while already in the dictionary must not take directory 1 as the one to return
  // to. A single RESET therefore leads back to 2, and switches do not nest.
  RASELD("RA", status);
  RSGETD(dir);
  EXPECT_EQ(dir, 1);
  RASELD("RESET", status);
  RSGETD(dir);
  EXPECT_EQ(dir, 2);
  RASELD("RESET", status);  // not switched: nothing
  RSGETD(dir);
  EXPECT_EQ(dir, 2);
  RASELD("OTHER", status);
  EXPECT_EQ(status, kRaUnknownOperation);

  // Before the installation the routines work where they are.
  rasettReset();
  RASELD("RA", status);
  EXPECT_EQ(status, kRaNotInstalled);
  RASELD("RESET", status);
  // The model file is still open, but directory 2 is current and holds no dictionary, so a key
  // that exists in directory 1 is not found.
  EXPECT_FALSE(RAKEYX("IC", "DISP COLOUR"));
  EXPECT_FALSE(raDictionaryOpen());
}

TEST_F(RaSettTest, NoDatabaseMeansMissingKeys) {
  int status = 0;
  RKDBFS(kRkModelUnit, 1, status);
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(raDictionaryOpen());
  // A failed get leaves the variable alone, so a caller can load its own default first and keep it
  // when there is no model.
  float g = 9.81f;
  RAGERC("GRAVITY", g);
  EXPECT_EQ(g, 9.81f);
  EXPECT_NE(messages().find("RAGERC: Attempt to get a non-existing Real Value"), std::string::npos);
  RADFIC("NEW", 1, " ", status);
  EXPECT_EQ(status, -1);
}

// ---- Dialog transfers ----------------------------------------------------------

TEST_F(RaSettTest, GetTransfersCopyItemsIntoSettings) {
  ASSERT_EQ(ZbAiPutInt("Col", 12), 0);
  ASSERT_EQ(ZbAiPutLog("Marker", 0), 0);
  ASSERT_EQ(ZbAiPutDbl("Xmin", 0.25), 0);
  ASSERT_EQ(ZbAiPutTxt("Title", "Hull girder"), 0);
  ASSERT_EQ(ZbAiPutTxt("Word", "text"), 0);
  int status = 9;
  int value = 9;
  RAGINT("Col", "GRA HIS COLU", value, status);
  EXPECT_EQ(std::tuple(status, value, geti("GRA HIS COLU")), std::tuple(0, 12, 12));
  RAGLOG("Marker", "GRA LIN MARK", value, status);
  EXPECT_EQ(std::tuple(status, value, geti("GRA LIN MARK")), std::tuple(0, 0, 0));
  ASSERT_EQ(ZbAiPutLog("Marker", -1), 0);
  RAGLOG("Marker", "GRA LIN MARK", value, status);
  // An item value of -1 counts as on: the caller gets some non-zero value, while the setting is
  // stored as 1.
  EXPECT_EQ(std::tuple(status, value != 0, geti("GRA LIN MARK")), std::tuple(0, true, 1));
  double d = 9;
  RAGDBL("Xmin", "GRA X MIN", d, status);
  EXPECT_EQ(std::tuple(status, d, getd("GRA X MIN")), std::tuple(0, 0.25, 0.25));
  FixedText<40> text;
  RAGTXT("Title", "GRA X TITLE", text.span(), status);
  EXPECT_EQ(std::tuple(status, text.str(), gett("GRA X TITLE")),
            std::tuple(0, std::string("Hull girder"), std::string("Hull girder")));
  // No item of that Ident: -1 and nothing read.
  RAGINT("Nope", "GRA HIS COLU", value, status);
  // The missing item clears the caller's variable to 0 but leaves the setting at 12, so the status
  // must be looked at before the value is used.
  EXPECT_EQ(std::tuple(status, value, geti("GRA HIS COLU")), std::tuple(-1, 0, 12));
  // An empty field: the buffer has no value, 1, the setting unchanged.
  ASSERT_EQ(ZbAiSetUndefined("Empty"), 0);
  RAGINT("Empty", "GRA HIS COLU", value, status);
  EXPECT_EQ(std::tuple(status, value, geti("GRA HIS COLU")), std::tuple(1, 0, 12));
  // An item of another type: 2, the setting unchanged.
  RAGINT("Word", "GRA HIS COLU", value, status);
  EXPECT_EQ(std::tuple(status, geti("GRA HIS COLU")), std::tuple(2, 12));
}

TEST_F(RaSettTest, AlternativesMatchByAbbreviationAndShift) {
  const std::string_view list[] = {"Hardware", "Software"};
  struct Case {
    const char* chosen;
    int status, position, stored;
  };
  // The stored value is the matched position less the shift of 1: Software is position 2 and is
  // stored as 1. The last row depends on the one before it, whose 1 it expects to find.
  const Case cases[] = {
      {"Software", 0, 2, 1},
      {"hard", 0, 1, 0},
      {"SOFT", 0, 2, 1},
      {"Firmware", 3, 0, 1},  // no match: the setting keeps the last value
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ZbAiPutTxt("Dest", c.chosen), 0);
    int position = 9;
    int status = 9;
    RAGALT("Dest", "PRINT DESTIN", 1, 2, list, position, status);
    EXPECT_EQ(std::tuple(status, position, geti("PRINT DESTIN")), std::tuple(c.status, c.position, c.stored))
        << c.chosen;
  }
}

TEST_F(RaSettTest, PutTransfersShowSettings) {
  const std::string_view list[] = {"Hardware", "Software"};
  ASSERT_EQ(ZbAiPutInt("Marker", 5), 0);
  ASSERT_EQ(ZbAiPutTxt("Dest", "unchanged"), 0);
  ASSERT_EQ(ZbAiPutTxt("Title", "x"), 0);
  int status = 9;
  struct Toggle {
    int setting, shown;
  };
  // Of these settings just 1 shows as on; 2 and -1 show as 0. The way back is therefore not
  // symmetrical with RAGLOG, which takes an item of -1 as on.
  for (const Toggle t : {Toggle{1, 1}, Toggle{2, 0}, Toggle{-1, 0}, Toggle{0, 0}}) {
    RACHIC("GRA LIN MARK", t.setting);
    RAPLOG("Marker", "GRA LIN MARK", status);
    int shown = 9;
    ASSERT_EQ(ZbAiGetInt("Marker", shown), 0);
    EXPECT_EQ(std::tuple(status, shown), std::tuple(0, t.shown)) << t.setting;
  }
  RACHTC("TITLE USER 2", "Fatigue");
  RAPTXT("Title", "TITLE USER 2", status);
  MaybeText title;
  ZbAiGetTxt("Title", title);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string(ftTrimmed(title.value_or(""))), "Fatigue");

  RACHIC("PRINT DESTIN", 1);
  // The position is the setting plus the shift: 1 + 1 = 2, Software.
  RAPALT("Dest", "PRINT DESTIN", 1, 2, list, status);
  ZbAiGetTxt("Dest", title);
  EXPECT_EQ(std::tuple(status, title.value_or("")), std::tuple(0, std::string("Software")));

  // Outside the list: status 3, the item unchanged, the warning and the list.
  ASSERT_EQ(ZbAiPutTxt("Dest", "unchanged"), 0);
  RACHIC("PRINT DESTIN", 0);
  // Drops the text gathered so far, so that the lines sought below can come from RAPALT alone.
  messages();
  RAPALT("Dest", "PRINT DESTIN", 0, 2, list, status);
  ZbAiGetTxt("Dest", title);
  EXPECT_EQ(std::tuple(status, title.value_or("")), std::tuple(3, std::string("unchanged")));
  const std::string text = messages();
  for (const char* line : {"Alternative index out of range in RAPALT", " KEY: PRINT DESTIN     IALT: 0",
                           "Stored index: 0     Shift: 0", "Alternatives:", "     Hardware", "     Software"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
  RAPINT("Nope", "PRINT DESTIN", status);
  EXPECT_EQ(status, -1);
}

}  // namespace
}  // namespace liskavor
