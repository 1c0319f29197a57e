// The identifier catalogue and dynamic arrays: lookups by name, chunks of
// integer arrays, character arrays, the messages of refused requests, and
// what a failed append leaves behind.
#include "database/dedyn.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <tuple>

#include "database/rkid.h"
#include "database/tests/rk_data_fixture.h"

namespace liskavor {
namespace {

// Drives the identifier catalogue and the dynamic array routines on a real directory whose table
// OBJ has two key fields and three dynamic ones, for integers, reals and texts. SetUp defines that
// table between the catalogue's own tables and the end of the definition, and only then registers
// the names with DEDCID. The tests then create records with object(), store and read lists through
// DEDYIA, DEDYAR and DEDYAC, and compare status, count and values. Because the arrays live in
// records of a separate table, varRecords() shows how many chunks a request made or released.
class DedynTest : public RkDataTest {
 public:
  // Public because the request lambdas in RefusedRequestsSayWhy read these identifiers through a
  // plain DedynTest reference, which protected members would not allow.
  int obj_ = 0, name_ = 0, pair_ = 0, ints_ = 0, reals_ = 0, texts_ = 0;

 protected:
  void SetUp() override {
    RkDataTest::SetUp();
    int status = 0;
    DEDIDT(status);
    DEDYDT(status);
    obj_ = table("OBJ");
    name_ = field("OBJ.NAME", JCKEY, JNONE, 8, 10);
    pair_ = field("OBJ.PAIR", JIAKY, 2, JNONE, 10);
    // The dynamic fields belong to the table being defined, so they must follow table("OBJ") and
    // come before endDefinition().
    DEDYFD(ints_, "OBJ.INTS", JIARD, " ");
    DEDYFD(reals_, "OBJ.REAS", JRARD, " ");
    DEDYFD(texts_, "OBJ.TXT", JCARD, " ");
    endDefinition();
    DEDCID(status);
    ASSERT_EQ(status, 0);
    // Drops what the set-up printed, so that a later messages() returns only what the test itself
    // caused.
    messages();
  }
  // A failure is recorded but does not stop the test, which then goes on with whatever number
  // RKDYRN left in iarec.
  int object() {
    int iarec = -1, status = 0;
    RKDYRN(obj_, iarec, status);
    EXPECT_EQ(status, 0);
    return iarec;
  }
  // One table holds the chunks of every dynamic field, so integer, real and text chunks add up in
  // this count.
  static int varRecords() { return rkRca(dedyncom().varTab, RkRcaW::NOREC); }
  // Gives n consecutive values beginning with from: count(1, 3) is 1, 2, 3. n must not be
  // negative, as it becomes the vector's size.
  static std::vector<int> count(int from, int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), from);
    return v;
  }
};

class DedynSmallTest : public DedynTest {
 protected:
  // Set in the constructor because gtest runs that before SetUp, and by the end of SetUp the
  // directory is already defined.
  DedynSmallTest() { msdir_ = 2 * kRkPageWords; }
};

TEST_F(DedynTest, CatalogueFindsTablesAndFieldsByName) {
  struct Case {
    const char* name;
    int status, idtab, idfld, kind;
  };
  const RkIdCom& id = rkidcom();
  // The expected kind is the J-code for a dynamic field, 0 for a table and -1 for the two fields
  // of the built-in tables.
  const Case cases[] = {
      {"ID.TBL", 0, id.idTab, id.tblFld, -1},
      {"OBJ", 0, obj_, -1, 0},
      {"OBJ.INTS", 0, obj_, ints_, JIARD},
      {"OBJ.TXT", 0, obj_, texts_, JCARD},
      {"VAR.POINT", 0, dedyncom().varTab, dedyncom().pointFld, -1},
      {"NOPE", -1, 77, 77, 77},
  };
  for (const Case& c : cases) {
    // The fillers show what a lookup writes: for NOPE the three 77s must come back untouched,
    // while the 9 must still turn into -1.
    int idtab = 77, idfld = 77, kind = 77, status = 9;
    RKIDFN(c.name, idtab, idfld, kind, status);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(std::tuple(idtab, idfld, kind), std::tuple(c.idtab, c.idfld, c.kind)) << c.name;
  }
  // Registering again adds nothing.
  const int before = rkRca(id.idTab, RkRcaW::NOREC);
  int status = 0;
  DEDCID(status);
  EXPECT_EQ(rkRca(id.idTab, RkRcaW::NOREC), before);

  // Finding records by a key field's full name.
  const int r = object();
  std::array<char, 8> text{};
  ftAssign(text, "ALPHA");
  int nchr = 5;
  RKCV1(JPUT, obj_, r, name_, text, nchr);
  std::array<int, 2> pair{3, 4};
  int nval = 2;
  RKIA1(JPUT, obj_, r, pair_, pair, 2, nval);
  // A text key passes no integers, an integer key its order and values. The status separates the
  // outcomes: 0 for a hit, 1 when no record holds the value, 2 when no field has that name; both
  // misses return -1.
  EXPECT_EQ(RKKFND("OBJ.NAME", 0, {}, "ALPHA", status), r);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RKKFND("OBJ.PAIR", 2, pair, "ANY", status), r);  // one-order key: no order code
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RKKFND("OBJ.NAME", 0, {}, "BETA", status), -1);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(RKKFND("OBJ.NONE", 0, {}, "ALPHA", status), -1);
  EXPECT_EQ(status, 2);
  int first = 0;
  DEDYFT(obj_, first);
  EXPECT_NE(first, -1);
}

TEST_F(DedynTest, IntegerArraysLiveInChunks) {
  const int r = object();
  std::vector<int> values = count(1, 12000);
  int n = 12000;
  EXPECT_EQ(DEDYIA(JAPP, obj_, r, ints_, 0, n, values), 0);
  DEDYLN(obj_, r, ints_, n);
  EXPECT_EQ(n, 12000);
  EXPECT_EQ(varRecords(), 3);
  std::array<int, 3> got{};
  n = 3;
  // Positions count from 1, and the list holds 1 to 12000, so each value equals its position.
  EXPECT_EQ(DEDYIA(JGET, obj_, r, ints_, 4999, n, got), 0);
  EXPECT_EQ(got, (std::array<int, 3>{4999, 5000, 5001}));
  EXPECT_EQ(n, 3);
  // A put across both chunk boundaries.
  std::vector<int> patch = count(-5002, 5004);
  n = 5004;
  EXPECT_EQ(DEDYIA(JPUT, obj_, r, ints_, 4999, n, patch), 0);
  std::vector<int> all(12000);
  // Position 0 asks for the whole array; the count going in is 0 and comes back as the number of
  // values read.
  n = 0;
  EXPECT_EQ(DEDYIA(JGET, obj_, r, ints_, 0, n, all), 0);
  EXPECT_EQ(n, 12000);
  EXPECT_EQ(all[4997], 4998);
  EXPECT_EQ(all[4998], -5002);
  EXPECT_EQ(all[10001], 1);
  EXPECT_EQ(all[10002], 10003);
  // Appends make chunks of their own; operation 5 replaces everything.
  n = 10;
  DEDYIA(JAPP, obj_, r, ints_, 0, n, values);
  EXPECT_EQ(varRecords(), 4);
  n = 4;
  EXPECT_EQ(DEDYIA(kDedyReplace, obj_, r, ints_, 0, n, values), 0);
  EXPECT_EQ(varRecords(), 1);
  DEDYLN(obj_, r, ints_, n);
  EXPECT_EQ(n, 4);
  int la = 0, la2 = 0, ls = 0, ls2 = 0;
  DEDYFL(obj_, r, ints_, la, la2, ls, ls2);
  EXPECT_EQ(std::pair(la, la2), std::pair(4, 4));
  // Nothing was ever stored in reals_ for this record: an empty array reports 0 and -1 where the
  // filled one reports 4 twice.
  DEDYFL(obj_, r, reals_, la, la2, ls, ls2);
  EXPECT_EQ(std::pair(la, la2), std::pair(0, -1));
  // Deleting the record takes its chunks along.
  DEDYRD(obj_, r);
  EXPECT_EQ(varRecords(), 0);
  expectTiling();
}

// Lists grown one element a row (as the statistics' direction lists are)
// and in pieces of mixed sizes, then read back over every stretch: each
// read gives the same values as the plain list, whatever chunks it crosses.
TEST_F(DedynTest, EveryStretchOfAChainReadsAsTheListAppended) {
  const int r = object();
  // Ten appends give 19 values, in chunks over positions 1, 2, 3, 4-6, 7, 8-14, 15, 16, 17-18 and
  // 19. Reads therefore start and stop at chunk edges as well as inside chunks.
  const std::vector<int> pieces = {1, 1, 1, 3, 1, 7, 1, 1, 2, 1};
  std::vector<int> ints;
  std::vector<float> reals;
  for (const int piece : pieces) {
    // Continues the numbering, so every integer equals its position: the fourth piece is 4, 5, 6.
    std::vector<int> iv = count(static_cast<int>(ints.size()) + 1, piece);
    std::vector<float> rv(iv.begin(), iv.end());
    // Halves are exact in a float, so the lists can be compared for equality; position 1 becomes
    // -2.5 and position 6 becomes 0.
    for (float& x : rv) x = 0.5f * x - 3.0f;
    int n = piece;
    ASSERT_EQ(DEDYIA(JAPP, obj_, r, ints_, 0, n, iv), 0);
    n = piece;
    ASSERT_EQ(DEDYAR(JAPP, obj_, r, reals_, 0, n, rv), 0);
    ints.insert(ints.end(), iv.begin(), iv.end());
    reals.insert(reals.end(), rv.begin(), rv.end());
  }
  const int total = static_cast<int>(ints.size());
  // Ten chunks for each of the two fields: even single values are not merged into the chunk before
  // them.
  EXPECT_EQ(varRecords(), 2 * static_cast<int>(pieces.size()));
  for (int ipos = 1; ipos <= total; ++ipos) {
    // The bound keeps each read within the list, which makes 19 * 20 / 2 = 190 stretches in all.
    for (int want = 1; ipos + want - 1 <= total; ++want) {
      // No list holds -99, so an element the read skipped shows up in the comparison.
      std::vector<int> gotInts(static_cast<std::size_t>(want), -99);
      std::vector<float> gotReals(static_cast<std::size_t>(want), -99.0f);
      int n = want;
      ASSERT_EQ(DEDYIA(JGET, obj_, r, ints_, ipos, n, gotInts), 0);
      EXPECT_EQ(n, want);
      n = want;
      ASSERT_EQ(DEDYAR(JGET, obj_, r, reals_, ipos, n, gotReals), 0);
      EXPECT_EQ(n, want);
      EXPECT_TRUE(std::equal(gotInts.begin(), gotInts.end(), ints.begin() + ipos - 1)) << ipos << " " << want;
      EXPECT_TRUE(std::equal(gotReals.begin(), gotReals.end(), reals.begin() + ipos - 1)) << ipos << " " << want;
    }
  }
  // The whole list by position 0, and a read that runs past its end is
  // refused after what it found (n says how many).
  std::vector<float> all(static_cast<std::size_t>(total) + 5, -99.0f);
  int n = 0;
  ASSERT_EQ(DEDYAR(JGET, obj_, r, reals_, 0, n, all), 0);
  EXPECT_EQ(n, total);
  EXPECT_TRUE(std::equal(reals.begin(), reals.end(), all.begin()));
  // The buffer has five elements to spare, and the first of them must keep its filler.
  EXPECT_EQ(all[static_cast<std::size_t>(total)], -99.0f);
  std::vector<int> tail(10, -99);
  n = 10;
  // Ten values asked from position 17 of 19: the last three arrive, n drops to 3, and the fourth
  // element keeps its filler.
  EXPECT_EQ(DEDYIA(JGET, obj_, r, ints_, total - 2, n, tail), 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ((std::vector<int>(tail.begin(), tail.begin() + 4)), (std::vector<int>{total - 2, total - 1, total, -99}));
  expectTiling();
}

TEST_F(DedynTest, RefusedRequestsSayWhy) {
  struct Case {
    const char* what;
    std::function<int(DedynTest&, int r)> call;
    const char* text;
  };
  // Fills positions 1 to 4, so three values put at position 3 would reach position 5, and five
  // read from there position 7.
  auto filled = [](DedynTest& t, int r) {
    std::array<int, 4> v{1, 2, 3, 4};
    int n = 4;
    DEDYIA(JAPP, t.obj_, r, t.ints_, 0, n, v);
  };
  const Case cases[] = {
      {"put creating at 2",
       [](DedynTest& t, int r) {
         std::array<int, 3> v{};
         int n = 3;
         return DEDYIA(JPUT, t.obj_, r, t.ints_, 2, n, v);
       },
       "ERROR: JPUT, Creating a new record with wrong IPOS"},
      {"put beyond",
       [&](DedynTest& t, int r) {
         filled(t, r);
         std::array<int, 3> v{};
         int n = 3;
         return DEDYIA(JPUT, t.obj_, r, t.ints_, 3, n, v);
       },
       "ERROR: JPUT, Storing beyond the allocated area"},
      {"get past the end",
       [&](DedynTest& t, int r) {
         filled(t, r);
         std::array<int, 5> v{};
         int n = 5;
         return DEDYIA(JGET, t.obj_, r, t.ints_, 3, n, v);
       },
       "ERROR: REQUESTED LENGTH OF DATA IS TOO BIG"},
      {"whole array into a smaller buffer",
       [&](DedynTest& t, int r) {
         filled(t, r);
         std::array<int, 3> v{};
         int n = 0;
         return DEDYIA(JGET, t.obj_, r, t.ints_, 0, n, v);
       },
       "ERROR: REQUESTED LENGTH OF DATA IS TOO BIG"},
      {"integers from a text field",
       [](DedynTest& t, int r) {
         std::array<int, 1> v{};
         int n = 1;
         return DEDYIA(JAPP, t.obj_, r, t.texts_, 0, n, v);
       },
       "ERROR: DEDYIA can only access integer fields"},
      {"reals from an integer field",
       [](DedynTest& t, int r) {
         std::array<float, 1> v{};
         int n = 1;
         return DEDYAR(JAPP, t.obj_, r, t.ints_, 0, n, v);
       },
       "ERROR: DEDYAR can only access REAL fields"},
      {"texts from an integer field",
       [](DedynTest& t, int r) {
         char c[4];
         int n = 1;
         return DEDYAC(JAPP, t.obj_, r, t.ints_, 0, n, RkTexts{c, 4});
       },
       "ERROR: DEDYAC can only access Character fields"},
      {"texts past the end",
       [](DedynTest& t, int r) {
         char c[4] = {'a', 'b', 'c', 'd'};
         int n = 1;
         DEDYAC(JAPP, t.obj_, r, t.texts_, 0, n, RkTexts{c, 4});
         n = 1;
         // The start itself lies beyond the only text, which is refused. A text read that starts
         // inside the array and merely asks for too many is shortened with status 0, unlike the
         // integer read.
         return DEDYAC(JGET, t.obj_, r, t.texts_, 3, n, RkTexts{c, 4});
       },
       "ERROR: REQUESTED LENGTH OF DATA IS TO BIG"},
      {"no texts to put",
       [](DedynTest& t, int r) {
         char c[4];
         int n = 0;
         return DEDYAC(JPUT, t.obj_, r, t.texts_, 1, n, RkTexts{c, 4});
       },
       "ERROR: JPUT, N is ZERO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new record for each case, since some cases leave a filled array behind.
    const int r = object();
    messages();
    EXPECT_EQ(c.call(*this, r), 1);
    EXPECT_NE(messages().find(c.text), std::string::npos);
  }
  // A descriptor of a kind without storage is still written, and said so.
  const int r = object();
  DEDYIF(obj_, ints_, r, JIVAR);
  EXPECT_NE(messages().find("DEDYIF only implements JIARD,JRARD,JDARD,JCARD"), std::string::npos);
  std::array<int, 6> d{};
  int nval = 0;
  RKIA1(JGET, obj_, r, ints_, d, 6, nval);
  // The first word is the kind as given, even though it was refused with a message, and the third
  // is the table that holds the chunks.
  EXPECT_EQ(d, (std::array<int, 6>{JIVAR, -1, dedyncom().varTab, 0, 0, -1}));
  // Puts a usable kind back, because the put below works on the same field of the same record.
  DEDYIF(obj_, ints_, r, JIARD);
  // A put at position 1 of an empty array creates it.
  std::array<int, 3> v{7, 8, 9};
  int n = 3;
  EXPECT_EQ(DEDYIA(JPUT, obj_, r, ints_, 1, n, v), 0);
  DEDYLN(obj_, r, ints_, n);
  EXPECT_EQ(n, 3);
}

TEST_F(DedynTest, CharacterArraysHoldOneTextPerRecord) {
  const int r = object();
  // Four texts of four characters, blanks included; the span of 16 leaves out the terminating
  // zero.
  char in[] = "one two thr fou ";
  int n = 4;
  EXPECT_EQ(DEDYAC(JAPP, obj_, r, texts_, 0, n, RkTexts{std::span<char>(in, 16), 4}), 0);
  EXPECT_EQ(varRecords(), 4);
  // Five asked from position 3 of four: the two that exist.
  char out[5 * 6];
  std::fill(std::begin(out), std::end(out), '.');
  n = 5;
  EXPECT_EQ(DEDYAC(JGET, obj_, r, texts_, 3, n, RkTexts{out, 6}), 0);
  EXPECT_EQ(n, 2);
  // Each stored text fills four of the six characters of its place in out; the last two keep their
  // dots, so the read does not pad.
  EXPECT_EQ(std::string(out, 12), "thr ..fou ..");
  // A put over stored texts of their own length.
  char two[] = "TWOXTHRX";
  n = 2;
  EXPECT_EQ(DEDYAC(JPUT, obj_, r, texts_, 2, n, RkTexts{std::span<char>(two, 8), 4}), 0);
  n = 0;
  EXPECT_EQ(DEDYAC(JGET, obj_, r, texts_, 0, n, RkTexts{out, 6}), 0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(std::string(out, 24), "one ..TWOX..THRX..fou ..");
  // A longer text does not fit an element.
  char longer[] = "LONGER";
  n = 1;
  EXPECT_EQ(DEDYAC(JPUT, obj_, r, texts_, 1, n, RkTexts{std::span<char>(longer, 6), 6}), 1);
  EXPECT_NE(messages().find("ERROR: JPUT, An entry in the array has wrong length"), std::string::npos);
  // Nor does a stored text fit a shorter one.
  n = 1;
  EXPECT_EQ(DEDYAC(JGET, obj_, r, texts_, 1, n, RkTexts{out, 2}), 1);
  EXPECT_NE(messages().find("ERROR: JGET, An entry in the array is too short"), std::string::npos);
}

TEST_F(DedynTest, TooManyFieldsForTheSlotsEndTheProgram) {
  // One more than kDedySlots, in a directory of its own because SetUp's definition has to succeed
  // first.
  ASSERT_EQ(newDirectory(2, 0, 0, kDedySlots + 1), 0);
  int status = 0;
  messages();
  EXPECT_EQ(exitCodeOf([&] { DEDYDT(status); }), 1);
  EXPECT_NE(messages().find(" ERROR from dedydf, to many fields"), std::string::npos);
}

TEST_F(DedynSmallTest, AFailedTextAppendLeavesNothingBehind) {
  const int r = object();
  std::vector<char> text(2000, 'x');
  int n = 1;
  // This first text must succeed, so that the checks below can tell an untouched array from an
  // emptied one.
  ASSERT_EQ(DEDYAC(JAPP, obj_, r, texts_, 0, n, RkTexts{text, 2000}), 0);
  const int before = varRecords();
  // Forty texts of 2000 characters cannot fit the two pages.
  std::vector<char> many(40 * 2000, 'y');
  n = 40;
  EXPECT_EQ(DEDYAC(JAPP, obj_, r, texts_, 0, n, RkTexts{many, 2000}), 1);
  EXPECT_NE(messages().find("ERROR: from RKRECV"), std::string::npos);
  // Any records the append made before the space ran out must be gone again, and the array must
  // still end after its first text.
  EXPECT_EQ(varRecords(), before);
  DEDYLN(obj_, r, texts_, n);
  EXPECT_EQ(n, 1);
  n = 0;
  // Room for two texts, so that a leftover second one would be read and counted in n.
  std::vector<char> back(2 * 2000);
  EXPECT_EQ(DEDYAC(JGET, obj_, r, texts_, 0, n, RkTexts{back, 2000}), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(back[1999], 'x');
  expectTiling();
}

}  // namespace
}  // namespace liskavor
