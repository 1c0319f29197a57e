// Key indexes: order of equal keys, first key values, level growth and
// shrink, addressing of a position, character and two-order keys, the
// finders on an empty table, walks and the checks of the finders.
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include "database/tests/rk_data_fixture.h"

namespace liskavor {
namespace {

class RkKeyTest : public RkDataTest {
 protected:
  static int create(int tab) {
    int iarec = -1;
    int status = 0;
    RKRECN(tab, iarec, status);
    EXPECT_EQ(status, 0);
    return iarec;
  }
  static std::vector<int> walk(int tab, int fld, int jksign = JNONE) {
    int n = 0;
    RKKYCT(tab, n);
    std::vector<int> out;
    for (int p = 1; p <= n; ++p) {
      int iarec = 0;
      RKADIX(tab, fld, jksign, p, iarec);
      out.push_back(iarec);
    }
    return out;
  }
  static int levels(int fld) { return rkRca(rkFld(fld, RkFldW::IKTAB), RkRcaW::NLEVL); }
  static int entryOf(int block, int i) { return blockWord(block, 5 + i); }
};

TEST_F(RkKeyTest, NewRecordsCountOnAndEqualKeysKeepArrival) {
  const int tab = table("T");
  const int key = field("T.K", JIKEY, JNONE, JNONE, 4);
  std::vector<int> r;
  for (int k = 0; k < 3; ++k) r.push_back(create(tab));
  int v = 0;
  for (int k = 0; k < 3; ++k) {
    RKIV1(JGET, tab, r[static_cast<std::size_t>(k)], key, v);
    EXPECT_EQ(v, k + 1);  // 1 for the first, then the last key + 1
  }
  for (int iarec : r) {
    v = 5;
    RKIV1(JPUT, tab, iarec, key, v);
  }
  int position = 0;
  int found = 0;
  RKKEYI(tab, key, 5, position, found);
  EXPECT_EQ(found, r[0]);
  EXPECT_EQ(position, 1);
  const std::array<std::int32_t, 1> five{5};
  RKIFND(2, tab, key, JNONE, 3, 1, five, found, position);
  EXPECT_EQ(found, r[2]);
  EXPECT_EQ(position, 3);
  found = r[1];
  RKIFND(3, tab, key, JNONE, 3, 1, five, found, position);
  EXPECT_EQ(position, 2);
  // Not there: where it would go.
  RKKEYI(tab, key, 6, position, found);
  EXPECT_EQ(found, -1);
  EXPECT_EQ(position, 4);

  // The same value again through the key update: behind the last equal key.
  int result = -1;
  RKIKYX(tab, r[0], 0, key, 1, five, 0, result);
  EXPECT_EQ(walk(tab, key), (std::vector<int>{r[1], r[2], r[0]}));
  // With the uniqueness flag it is refused and nothing moves.
  RKIKYX(tab, r[1], 0, key, 1, five, 1, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(walk(tab, key), (std::vector<int>{r[1], r[2], r[0]}));
}

TEST_F(RkKeyTest, LevelsGrowAndShrinkWithTheRecordCount) {
  const int tab = table("T");
  const int key = field("T.K", JIKEY, JNONE, JNONE, 2);
  // With two entries a block, levels follow ceil(log2 N).
  const int expected[] = {1, 1, 2, 2, 3, 3, 3, 3, 4};
  std::vector<int> r;
  for (int n = 1; n <= 9; ++n) {
    r.push_back(create(tab));
    EXPECT_EQ(levels(key), expected[n - 1]) << n;
  }
  EXPECT_EQ(walk(tab, key), r);
  RKRECD(tab, r[8]);
  EXPECT_EQ(levels(key), 3);
  RKRECD(tab, r[4]);  // a record from the middle: the last one moves up
  EXPECT_EQ(levels(key), 3);
  EXPECT_EQ(walk(tab, key), (std::vector<int>{r[0], r[1], r[2], r[3], r[5], r[6], r[7]}));
  for (int k : {7, 6}) RKRECD(tab, r[static_cast<std::size_t>(k)]);
  EXPECT_EQ(levels(key), 3);
  RKRECD(tab, r[5]);  // the fifth goes: back to two levels
  EXPECT_EQ(levels(key), 2);
  r.resize(4);
  EXPECT_EQ(walk(tab, key), r);
  // The key table holds exactly the blocks of a 2-level index of 4.
  EXPECT_EQ(rkRca(rkFld(key, RkFldW::IKTAB), RkRcaW::NOREC), 3);
  for (int iarec : r) RKRECD(tab, iarec);
  EXPECT_EQ(rkRca(rkFld(key, RkFldW::IKTAB), RkRcaW::NOREC), 0);
  EXPECT_EQ(rkRca(rkFld(key, RkFldW::IKTAB), RkRcaW::IATBL), -1);
  expectTiling();
}

// The finders against a sorted list searched with the standard library:
// keys spread evenly, in clusters of equal keys, with gaps that grow
// geometrically, and at the extremes of the integer range, so that a guess
// of where a key lies is right, far off or meaningless. Every stored key,
// its neighbours and keys outside the range are looked up.
TEST_F(RkKeyTest, FindersAgreeWithASortedListWhateverTheSpread) {
  struct Spread {
    const char* what;
    std::function<int(int)> keyOf;  // key of record i (from 0), in arrival order
  };
  constexpr int kRecords = 200;
  const Spread spreads[] = {
      {"dense", [](int i) { return i + 1; }},
      {"reverse arrival, even steps of 7", [](int i) { return 7 * (kRecords - i); }},
      {"clusters of equal keys", [](int i) { return 10 * (i % 9); }},
      {"geometric gaps", [](int i) { return i < 30 ? 1 << i : (1 << 30) + i; }},
      {"both ends of the range", [](int i) { return i % 2 == 0 ? INT_MAX - i : -2000000000 + i; }},
      {"one value", [](int) { return 42; }},
  };
  int serial = 0;
  for (const Spread& spread : spreads) {
    SCOPED_TRACE(spread.what);
    const std::string name = "T" + std::to_string(++serial);
    const int tab = table(name);
    const int key = field(name + ".K", JIKEY, JNONE, JNONE, 5);
    // All records first: a new record's key follows the largest one, which
    // must not be near the top of the range yet.
    std::vector<int> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(create(tab));
    for (int i = 0; i < kRecords; ++i) {
      int v = spread.keyOf(i);
      RKIV1(JPUT, tab, records[static_cast<std::size_t>(i)], key, v);
    }
    const std::vector<int> order = walk(tab, key);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kRecords));
    std::vector<int> values;
    for (int iarec : order) {
      int v = 0;
      RKIV1(JGET, tab, iarec, key, v);
      values.push_back(v);
    }
    ASSERT_TRUE(std::is_sorted(values.begin(), values.end()));

    std::vector<int> queries = {INT_MIN + 2, INT_MAX, 0, -1};
    for (int v : values)
      for (int d : {-1, 0, 1})
        if ((d < 0 && v > INT_MIN + 2) || (d > 0 && v < INT_MAX) || d == 0) queries.push_back(v + d);
    for (int q : queries) {
      const auto first = std::lower_bound(values.begin(), values.end(), q) - values.begin();
      const auto past = std::upper_bound(values.begin(), values.end(), q) - values.begin();
      const bool there = first < past;

      int position = 0;
      int found = 0;
      RKKEYI(tab, key, q, position, found);
      ASSERT_EQ(position, first + 1) << "first of " << q;
      ASSERT_EQ(found, there ? order[static_cast<std::size_t>(first)] : -1) << "first of " << q;

      const std::array<std::int32_t, 1> words{q};
      RKIFND(2, tab, key, JNONE, kRecords, 1, words, found, position);
      ASSERT_EQ(position, there ? past : past + 1) << "last of " << q;
      ASSERT_EQ(found, there ? order[static_cast<std::size_t>(past - 1)] : -1) << "last of " << q;

      // Mode 3 looks for one given record among the equal keys.
      if (!there) continue;
      const std::size_t middle = static_cast<std::size_t>((first + past) / 2);
      found = order[middle];
      RKIFND(3, tab, key, JNONE, kRecords, 1, words, found, position);
      ASSERT_EQ(position, static_cast<int>(middle) + 1) << "record with " << q;
      ASSERT_EQ(found, order[middle]);
    }
  }
}

TEST_F(RkKeyTest, APositionIsReachedThroughItsPath) {
  const int tab = table("T");
  const int key = field("T.K", JIKEY, JNONE, JNONE, 3);
  std::vector<int> r;
  for (int n = 1; n <= 10; ++n) r.push_back(create(tab));
  ASSERT_EQ(levels(key), 3);
  int first = 0, last = 0, leaf = 0;
  std::int32_t base = 0;
  RKARIX(key, JNONE, 10, first, last, base, leaf);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 12);
  // Root entry 2, then entry 1, then entry 1 of the leaf.
  const int root = rkRca(rkFld(key, RkFldW::IKTAB), RkRcaW::IATBL);
  const int middle = entryOf(root, 2);
  EXPECT_EQ(entryOf(middle, 1), leaf);
  EXPECT_EQ(entryOf(leaf, 1), r[9]);
  EXPECT_EQ(entryOf(leaf, 2), -1);
  EXPECT_EQ(entryOf(root, 3), -1);
}

TEST_F(RkKeyTest, CharacterAndTwoOrderKeys) {
  const int tab = table("T");
  const int name = field("T.NAME", JCKEY, JNONE, 16, 4);
  const int pair = field("T.PAIR", JIAK2, 2, JNONE, 4);
  const char* names[] = {"ZULU", "abc", "ABC"};
  const std::array<int, 2> pairs[] = {{1, 9}, {2, 1}, {1, 5}};
  std::vector<int> r;
  for (int k = 0; k < 3; ++k) {
    const int iarec = create(tab);
    r.push_back(iarec);
    std::array<char, 16> text{};
    ftAssign(text, names[k]);
    int nchr = static_cast<int>(std::strlen(names[k]));
    RKCV1(JPUT, tab, iarec, name, text, nchr);
    std::array<int, 2> p = pairs[k];
    int nval = 2;
    RKIA1(JPUT, tab, iarec, pair, p, 2, nval);
  }
  // Character codes order the names: "ABC" < "ZULU" < "abc".
  EXPECT_EQ(walk(tab, name), (std::vector<int>{r[2], r[0], r[1]}));
  // Forward compares from the first word, reverse from the last.
  EXPECT_EQ(walk(tab, pair, JFORWD), (std::vector<int>{r[2], r[0], r[1]}));
  EXPECT_EQ(walk(tab, pair, JREVER), (std::vector<int>{r[1], r[2], r[0]}));
  // A short text matches the key blank-padded.
  int position = 0;
  int found = 0;
  RKKEYC(tab, name, "abc", position, found);
  EXPECT_EQ(found, r[1]);
  EXPECT_EQ(position, 3);
  RKKEYC(tab, name, "ab", position, found);
  EXPECT_EQ(found, -1);
  EXPECT_EQ(position, 3);
  const std::array<int, 2> wanted{2, 1};
  RKKIA1(tab, pair, JREVER, wanted, 2, position, found);
  EXPECT_EQ(found, r[1]);
  EXPECT_EQ(position, 1);
  // Deleting keeps both orders whole.
  RKRECD(tab, r[2]);
  EXPECT_EQ(walk(tab, pair, JFORWD), (std::vector<int>{r[0], r[1]}));
  EXPECT_EQ(walk(tab, pair, JREVER), (std::vector<int>{r[1], r[0]}));
}

TEST_F(RkKeyTest, EmptyTablesAndWalks) {
  const int tab = table("T");
  const int key = field("T.K", JIKEY, JNONE, JNONE, 4);
  int position = 0;
  int found = 0;
  RKKEYI(tab, key, 1, position, found);
  EXPECT_EQ(found, -1);
  EXPECT_EQ(position, 1);
  int n = -1;
  EXPECT_EQ(RKKYCT(tab, n), 0);

  std::vector<std::pair<int, int>> calls;
  int stopAt = 0;
  const RkWalkRoutine routine = [&](int action, int, int iarec, int& status) {
    calls.emplace_back(action, iarec);
    if (action == 2 && static_cast<int>(calls.size()) - 1 == stopAt) status = -1;
  };
  int status = 5;
  RKWALK(tab, key, JNONE, JALLNX, routine, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, -1}, {3, -1}}));

  const int a = create(tab);
  const int b = create(tab);
  create(tab);
  for (int fld : {key, JNONE}) {
    calls.clear();
    stopAt = 2;
    RKWALK(tab, fld, JNONE, JALLNX, routine, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, -1}, {2, a}, {2, b}, {3, -1}}));
  }
}

TEST_F(RkKeyTest, ANewKeyAfterTheLargestIsRefusedNotWrapped) {
  const int tab = table("T");
  const int name = field("T.N", JCKEY, JNONE, 8, 2);
  const int key = field("T.K", JIKEY, JNONE, JNONE, 2);
  const int a = create(tab);
  const int b = create(tab);
  int top = JMXINT;
  RKIV1(JPUT, tab, b, key, top);
  const int blocks = rkRca(rkFld(name, RkFldW::IKTAB), RkRcaW::NOREC);
  messages();
  int iarec = 0;
  int status = 0;
  RKRECN(tab, iarec, status);
  EXPECT_EQ(status, -9);
  EXPECT_EQ(iarec, -1);
  EXPECT_NE(messages().find("2147483647"), std::string::npos);
  // Nothing of the refused record stays: count, both indexes, blocks.
  EXPECT_EQ(rkRca(tab, RkRcaW::NOREC), 2);
  EXPECT_EQ(walk(tab, key), (std::vector<int>{a, b}));
  EXPECT_EQ(walk(tab, name), (std::vector<int>{a, b}));
  EXPECT_EQ(rkRca(rkFld(name, RkFldW::IKTAB), RkRcaW::NOREC), blocks);
  expectTiling();
  int seven = 7;
  RKIV1(JPUT, tab, b, key, seven);
  const int c = create(tab);
  int v = 0;
  RKIV1(JGET, tab, c, key, v);
  EXPECT_EQ(v, 8);
}

TEST_F(RkKeyTest, FinderChecksAreFatal) {
  struct Case {
    const char* what;
    std::function<void(int tab, int key, int pair, int plain)> call;
    const char* text;
  };
  const Case cases[] = {
      {"position out of range",
       [](int tab, int key, int, int) {
         int r;
         RKADIX(tab, key, JNONE, 2, r);
       },
       "is out of range 1 to"},
      {"order code",
       [](int tab, int key, int, int) {
         int r;
         RKADIX(tab, key, JFORWD, 1, r);
       },
       "Illegal value of JKSIGN"},
      {"no key",
       [](int tab, int, int, int plain) {
         int p, r;
         RKKEYI(tab, plain, 1, p, r);
       },
       ""},
      {"short key array",
       [](int tab, int, int pair, int) {
         const std::array<int, 1> k{1};
         int p, r;
         RKKIA1(tab, pair, JFORWD, k, 1, p, r);
       },
       "less than declared integer KEY array length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const int tab = table("T");
    const int key = field("T.K", JIKEY, JNONE, JNONE, 4);
    const int pair = field("T.P", JIAK2, 2, JNONE, 4);
    const int plain = field("T.I", JIVAR);
    create(tab);
    EXPECT_EQ(exitCodeOf([&] { c.call(tab, key, pair, plain); }), 1);
    EXPECT_NE(messages().find(c.text), std::string::npos);
  }
}

}  // namespace
}  // namespace liskavor
