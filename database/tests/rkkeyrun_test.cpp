// Many records created one after another in a table with keys, as a
// command that writes hundreds of rows does: every finder, RKADIX and the
// walks see the index in key order at every moment; the index pages hold
// that order once the directory is written, and after the model is opened
// again; older records changed or deleted meanwhile keep their places;
// and a new record costs the same work whether the table holds n or 8n
// records (counted in page operations, the pool's clock).
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "database/rkfile.h"
#include "database/tests/rk_data_fixture.h"

namespace liskavor {
namespace {

// A record of the model kept beside the database: its key and the order in
// which it reached that key.
struct Row {
  std::string name;
  int arrival = 0;
  int iarec = -1;
};

class RkKeyRunTest : public RkDataTest {
 protected:
  // Table T, a name key of 8 characters (two words) in blocks of BLOCK
  // entries, and an integer-array key kept in both orders.
  void define(int block) {
    tab_ = table("T");
    name_ = field("T.NAME", JCKEY, JNONE, 8, block);
    pair_ = field("T.PAIR", JIAK2, 2, JNONE, block);
  }

  int add(const std::string& name) {
    int iarec = -1;
    int status = 0;
    RKRECN(tab_, iarec, status);
    EXPECT_EQ(status, 0);
    rename(iarec, name);
    rows_.push_back({name, ++arrivals_, iarec});
    return iarec;
  }

  void rename(int iarec, const std::string& name) {
    FixedText<8> text(name);
    int nchr = 8;
    RKCV1(JPUT, tab_, iarec, name_, text.span(), nchr);
    // The pair orders forward by the name's number, in reverse by the
    // record's own address.
    std::array<int, 2> pair{std::stoi(name.substr(1)), iarec};
    int nval = 2;
    RKIA1(JPUT, tab_, iarec, pair_, pair, 2, nval);
    for (Row& row : rows_) {
      if (row.iarec != iarec) continue;
      row.name = name;
      row.arrival = ++arrivals_;
    }
  }

  void remove(int iarec) {
    RKRECD(tab_, iarec);
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.iarec == iarec; }),
                rows_.end());
  }

  static void writeDirectories() {
    int status = 0;
    rkWriteOpenDirectories(status);
    ASSERT_EQ(status, 0);
  }

  // The rows in name order, equal names in the order they reached it.
  std::vector<Row> byName() const {
    std::vector<Row> sorted = rows_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) {
      return a.name < b.name || (a.name == b.name && a.arrival < b.arrival);
    });
    return sorted;
  }

  static std::vector<int> addresses(const std::vector<Row>& rows) {
    std::vector<int> out;
    for (const Row& r : rows) out.push_back(r.iarec);
    return out;
  }

  std::vector<int> walk(int fld, int jksign, int jdirct) const {
    std::vector<int> out;
    int status = 0;
    RKWALK(tab_, fld, jksign, jdirct, [&](int action, int, int iarec, int&) {
      if (action == 2) out.push_back(iarec);
    }, status);
    return out;
  }

  std::vector<int> positions(int fld, int jksign) const {
    int n = 0;
    RKKYCT(tab_, n);
    std::vector<int> out;
    for (int p = 1; p <= n; ++p) {
      int iarec = 0;
      RKADIX(tab_, fld, jksign, p, iarec);
      out.push_back(iarec);
    }
    return out;
  }

  // The entries of the index pages themselves, position by position.
  std::vector<int> pages(int fld, int jksign) const {
    int n = 0;
    RKKYCT(tab_, n);
    std::vector<int> out;
    for (int p = 1; p <= n; ++p) {
      int first = 0, last = 0, leaf = 0;
      std::int32_t base = 0;
      RKARIX(fld, jksign, p, first, last, base, leaf);
      out.push_back(rkWord(static_cast<std::int64_t>(base) + p));
    }
    return out;
  }

  // Every way of reading the name index against the sorted list; the pair
  // index in both orders likewise.
  void expectInOrder() const {
    const std::vector<Row> sorted = byName();
    const std::vector<int> order = addresses(sorted);
    ASSERT_EQ(positions(name_, JNONE), order);
    ASSERT_EQ(walk(name_, JNONE, JALLNX), order);
    std::vector<int> backwards(order.rbegin(), order.rend());
    ASSERT_EQ(walk(name_, JNONE, JALLPV), backwards);

    std::vector<std::string> names;
    for (const Row& r : sorted) names.push_back(r.name);
    std::vector<std::string> queries = names;
    for (const std::string& n : names) queries.push_back(n.substr(0, 7) + "~");  // after the name, before the next
    queries.push_back("0");
    queries.push_back("~~~~~~~~");
    for (std::size_t q = 0; q < queries.size(); q += 1 + queries.size() / 400) {
      const std::string& key = queries[q];
      const auto first = std::lower_bound(names.begin(), names.end(), key) - names.begin();
      const auto past = std::upper_bound(names.begin(), names.end(), key) - names.begin();
      const bool there = first < past;
      int position = 0;
      int found = 0;
      RKKEYC(tab_, name_, key, position, found);
      ASSERT_EQ(position, first + 1) << "first " << key;
      ASSERT_EQ(found, there ? order[static_cast<std::size_t>(first)] : -1) << "first " << key;

      std::array<std::int32_t, 2> words{};
      UXPACK(words, FixedText<8>(key).view(), 2);
      RKIFND(2, tab_, name_, JNONE, static_cast<int>(order.size()), 2, words, found, position);
      ASSERT_EQ(position, there ? past : past + 1) << "last " << key;
      ASSERT_EQ(found, there ? order[static_cast<std::size_t>(past - 1)] : -1) << "last " << key;
      if (!there) continue;
      const auto middle = static_cast<std::size_t>((first + past) / 2);
      found = order[middle];
      RKIFND(3, tab_, name_, JNONE, static_cast<int>(order.size()), 2, words, found, position);
      ASSERT_EQ(position, static_cast<int>(middle) + 1) << "record of " << key;
      ASSERT_EQ(found, order[middle]);
    }

    // Forward by the number, then the address; in reverse by the address.
    std::vector<Row> pairs = rows_;
    std::sort(pairs.begin(), pairs.end(), [](const Row& a, const Row& b) {
      const int x = std::stoi(a.name.substr(1));
      const int y = std::stoi(b.name.substr(1));
      return x < y || (x == y && a.iarec < b.iarec);
    });
    ASSERT_EQ(positions(pair_, JFORWD), addresses(pairs));
    std::sort(pairs.begin(), pairs.end(), [](const Row& a, const Row& b) { return a.iarec < b.iarec; });
    ASSERT_EQ(positions(pair_, JREVER), addresses(pairs));
  }

  int tab_ = 0;
  int name_ = 0;
  int pair_ = 0;
  int arrivals_ = 0;
  std::vector<Row> rows_;
};

std::string nameOf(char letter, int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%07d", letter, number);
  return text;
}

enum class Arrival { BeforeAll, AfterAll, Random, Equal };

struct RunCase {
  const char* name;
  int existing;
  int added;
  Arrival arrival;
};

const RunCase kRunCases[] = {
    {"new names before all the others, rising", 300, 500, Arrival::BeforeAll},
    {"new names after all the others, rising", 300, 500, Arrival::AfterAll},
    {"names at random, some equal", 300, 500, Arrival::Random},
    {"every new name equal to an old one", 40, 60, Arrival::Equal},
    {"a table that was empty", 0, 200, Arrival::Random},
};

TEST_F(RkKeyRunTest, ManyNewRecordsFindTheirPlaces) {
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.name);
    rows_.clear();
    define(16);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(1, 3 * (c.existing + c.added));
    for (int i = 0; i < c.existing; ++i) add(nameOf('M', c.arrival == Arrival::Random ? pick(rng) : 2 * i + 1));
    writeDirectories();
    for (int i = 0; i < c.added; ++i) {
      switch (c.arrival) {
        case Arrival::BeforeAll: add(nameOf('A', i)); break;
        case Arrival::AfterAll: add(nameOf('Z', i)); break;
        case Arrival::Random: add(nameOf('M', pick(rng))); break;
        case Arrival::Equal: add(nameOf('M', 2 * (c.existing / 2) + 1)); break;
      }
      // Seen in order while the records are being made, not only at the end.
      if (i == c.added / 3) expectInOrder();
    }
    expectInOrder();
    writeDirectories();
    // The pages themselves hold the order the file keeps.
    EXPECT_EQ(pages(name_, JNONE), addresses(byName()));
    expectInOrder();
    closeAndReopen(*this);
    expectInOrder();
    expectTiling();
    // The next case in a table of its own.
    int status = 0;
    RKDBFS(kRkModelUnit, 1, status);
    ASSERT_EQ(status, 0);
    RkTest::TearDown();
    SetUp();
  }
}

// While new records wait for their places, older ones change their keys or
// go, new ones change theirs again or go, and a unique key is refused:
// the order holds throughout and after the directory is written.
TEST_F(RkKeyRunTest, OlderAndNewerRecordsChangedOrDeletedMeanwhile) {
  define(4);
  std::vector<int> old;
  for (int i = 0; i < 40; ++i) old.push_back(add(nameOf('M', 10 * i)));
  writeDirectories();
  std::vector<int> fresh;
  for (int i = 0; i < 30; ++i) fresh.push_back(add(nameOf('M', 10 * i + 5)));
  expectInOrder();

  rename(old[3], nameOf('M', 999));  // an older record moves to the end
  expectInOrder();
  rename(fresh[0], nameOf('M', 150));  // a new one lands on an older one's key: after it
  expectInOrder();
  rename(fresh[0], nameOf('A', 1));  // and moves again
  expectInOrder();
  for (int i = 0; i < 10; ++i) add(nameOf('M', 200 + i));
  remove(fresh[5]);
  expectInOrder();
  remove(old[0]);
  expectInOrder();
  for (int i = 0; i < 10; ++i) add(nameOf('B', i));
  expectInOrder();

  // A key that must be unique is refused when it is there, pending or not,
  // and the record keeps its place.
  const std::vector<int> before = positions(name_, JNONE);
  std::array<std::int32_t, 2> words{};
  int nkw = 2;
  for (const std::string& taken : {nameOf('M', 150), nameOf('B', 3)}) {
    UXPACK(words, FixedText<8>(taken).view(), nkw);
    int result = 1;
    RKIKYX(tab_, fresh[7], 0, name_, nkw, words, 1, result);
    EXPECT_EQ(result, 0) << taken;
    EXPECT_EQ(positions(name_, JNONE), before);
  }
  writeDirectories();
  EXPECT_EQ(pages(name_, JNONE), addresses(byName()));
  expectInOrder();
  expectTiling();
}

// No new record at all: the record with the last key takes the first one.
// Its directory is unchanged, yet writing the open directories puts the
// index in order on the file, as a process that ends at once without
// closing the model finds it.
TEST_F(RkKeyRunTest, TheLastRecordMovedFirstReachesTheFile) {
  define(4);
  std::vector<int> made;
  for (int i = 0; i < 20; ++i) made.push_back(add(nameOf('M', i)));
  writeDirectories();
  rename(made.back(), nameOf('A', 1));
  expectInOrder();
  writeDirectories();
  rkAbandonFiles();
  ASSERT_EQ(openModel(), 0);
  ASSERT_EQ(openDirectory(1), 0);
  EXPECT_EQ(pages(name_, JNONE), addresses(byName()));
  expectInOrder();
}

// Page operations (the clock of the pool) per new record, while N records
// are in the table and N more are made, then the directory written: the
// same per record at 512 and at 4096, whether the new keys come before
// every older one (each would move all the older entries one place on) or
// at random.
TEST_F(RkKeyRunTest, WorkPerNewRecordDoesNotGrowWithTheTable) {
  auto perRecord = [&](int n, Arrival arrival) {
    rows_.clear();
    define(16);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pick(1, 9999999);
    for (int i = 0; i < n; ++i) add(nameOf('M', arrival == Arrival::Random ? pick(rng) : i));
    writeDirectories();
    const std::int64_t start = rkWord(RkCtl::TIMEC);
    for (int i = 0; i < n; ++i) add(arrival == Arrival::Random ? nameOf('M', pick(rng)) : nameOf('A', i));
    writeDirectories();
    const std::int64_t operations = rkWord(RkCtl::TIMEC) - start;
    EXPECT_EQ(pages(name_, JNONE), addresses(byName()));
    int status = 0;
    RKDBFS(kRkModelUnit, 1, status);
    RkTest::TearDown();
    SetUp();
    return static_cast<double>(operations) / n;
  };
  for (Arrival arrival : {Arrival::BeforeAll, Arrival::Random}) {
    const double small = perRecord(512, arrival);
    const double large = perRecord(4096, arrival);
    EXPECT_LT(large, 1.5 * small) << (arrival == Arrival::Random ? "random" : "before all") << ": " << small
                                  << " page operations a record at 512, " << large << " at 4096";
  }
}

}  // namespace
}  // namespace liskavor
