// The exchange sorts with their tie orders, grouping of close keys, names
// in numeric order and matching within a tolerance.
#include "environment/mosort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace liskavor {
namespace {

struct SortCase {
  int option;
  std::vector<float> x;
  std::vector<float> sorted;
  std::vector<int> perm;
};

TEST(MosortTest, ExchangeSortKeepsItsTieOrder) {
  const SortCase cases[] = {
      {kSortAscending, {3, 1, 2}, {1, 2, 3}, {2, 3, 1}},
      {kSortDescending, {3, 1, 2}, {3, 2, 1}, {1, 3, 2}},
      {kSortAscending, {2, 2, 1}, {1, 2, 2}, {3, 2, 1}},
      {kSortDescending, {2, 2}, {2, 2}, {2, 1}},
      // Any option other than 1 is descending.
      {0, {1, 5, 3}, {5, 3, 1}, {2, 3, 1}},
      {kSortAscending, {7}, {7}, {1}},
  };
  for (const SortCase& c : cases) {
    std::vector<float> x = c.x;
    std::vector<int> perm(x.size(), 99);
    MOSRTI(c.option, static_cast<int>(x.size()), x, perm);
    EXPECT_EQ(x, c.sorted) << "option " << c.option;
    EXPECT_EQ(perm, c.perm) << "option " << c.option;
  }
}

TEST(MosortTest, CompanionsMoveWithTheKeysAndPermutationIndexesTheInput) {
  const std::vector<float> input{4, 1, 3, 1, 2};
  for (int option : {kSortAscending, kSortDescending}) {
    std::vector<float> x = input;
    std::vector<float> y{40, 10, 30, 11, 20};
    std::vector<float> a{0.4f, 0.1f, 0.3f, 0.11f, 0.2f};
    std::vector<float> b = y;
    std::vector<int> perm(5);
    MOSRTP(option, 5, x, y, perm);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(x[i], input[static_cast<std::size_t>(perm[i] - 1)]);
    std::vector<float> x3 = input;
    std::vector<int> perm3(5);
    MOSRT3(option, 5, x3, a, b, perm3);
    EXPECT_EQ(perm3, perm);
    EXPECT_EQ(b, y) << "a companion of MOSRT3 moves as MOSRTP's";
  }
}

// The exchange sort written out as its rule says: every later key smaller
// (ascending) or not smaller (descending) than the one at i is swapped in.
void referenceExchangeSort(int option, std::vector<float>& x, std::vector<float>& a, std::vector<int>& perm) {
  for (std::size_t i = 0; i < x.size(); ++i) perm[i] = static_cast<int>(i) + 1;
  for (std::size_t i = 0; i + 1 < x.size(); ++i)
    for (std::size_t j = i + 1; j < x.size(); ++j)
      if (option == kSortAscending ? x[i] > x[j] : x[j] >= x[i]) {
        std::swap(x[i], x[j]);
        std::swap(a[i], a[j]);
        std::swap(perm[i], perm[j]);
      }
}

// Long arrays, the size of a transfer function's frequency list: keys in
// order, reversed, shuffled, with ties, with a NaN and with both zeros, in
// both directions, end in the arrays and tie order of the rule.
TEST(MosortTest, LongArraysEndAsTheExchangeRuleLeavesThem) {
  const int n = 201;
  auto make = [&](auto key) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = key(i);
    return x;
  };
  const std::vector<std::pair<const char*, std::vector<float>>> inputs = {
      {"ascending", make([](int i) { return 0.1f * static_cast<float>(i); })},
      {"descending", make([](int i) { return 2.0f * 3.1415927f / (3.0f + 0.1f * static_cast<float>(i)); })},
      {"shuffled", make([](int i) { return static_cast<float>((i * 97) % n); })},
      {"ties", make([](int i) { return static_cast<float>((i * 37) % 50); })},
      {"one tie", make([](int i) { return i == 150 ? 7.0f : static_cast<float>((i * 97) % n); })},
      {"NaN", make([](int i) { return i == 100 ? std::nanf("") : static_cast<float>((i * 97) % n); })},
      {"both zeros", make([](int i) { return i == 30 ? -0.0f : static_cast<float>((i * 97) % n); })},
      {"sixteen", make([](int i) { return i < 16 ? static_cast<float>(16 - i) : 100.0f + static_cast<float>(i); })},
  };
  for (const auto& [name, input] : inputs) {
    for (const int option : {kSortAscending, kSortDescending}) {
      std::vector<float> x = input;
      std::vector<float> a(x.size());
      std::vector<float> b(x.size());
      for (std::size_t i = 0; i < x.size(); ++i) a[i] = b[i] = static_cast<float>(i) + 0.5f;
      std::vector<int> perm(x.size());
      MOSRT3(option, n, x, a, b, perm);
      std::vector<float> rx = input;
      std::vector<float> ra(x.size());
      for (std::size_t i = 0; i < ra.size(); ++i) ra[i] = static_cast<float>(i) + 0.5f;
      std::vector<int> rperm(x.size());
      referenceExchangeSort(option, rx, ra, rperm);
      EXPECT_EQ(perm, rperm) << name << " option " << option;
      EXPECT_EQ(a, ra) << name << " option " << option;
      EXPECT_EQ(b, ra) << name << " option " << option;
      for (std::size_t i = 0; i < x.size(); ++i) {
        // Compared bit for bit: NaN and the sign of zero included.
        EXPECT_EQ(std::signbit(x[i]), std::signbit(rx[i])) << name << " option " << option << " at " << i;
        EXPECT_TRUE(x[i] == rx[i] || (std::isnan(x[i]) && std::isnan(rx[i]))) << name << " option " << option << " at " << i;
      }
    }
  }
}

TEST(MosortTest, NothingHappensWithoutEntriesAndCountsStayWithinTheArrays) {
  std::vector<float> x{2, 1};
  std::vector<int> perm{9, 9};
  MOSRTI(kSortAscending, 0, x, perm);
  EXPECT_EQ(x, (std::vector<float>{2, 1}));
  EXPECT_EQ(perm, (std::vector<int>{9, 9}));
  // A count above the capacity is held to it: no write past the end.
  MOSRTI(kSortAscending, 50, x, perm);
  EXPECT_EQ(x, (std::vector<float>{1, 2}));
  EXPECT_EQ(perm, (std::vector<int>{2, 1}));
}

TEST(MosortTest, GroupsAreSortedBySecondKey) {
  struct Case {
    const char* what;
    int option;
    float tol;
    std::vector<float> x, y;
    std::vector<float> xOut, yOut;
    std::vector<int> perm;
  };
  const Case cases[] = {
      {"first two grouped", kSortAscending, 0.5f, {1.0f, 1.2f, 3.0f}, {5, 4, 1}, {1.0f, 1.2f, 3.0f}, {4, 5, 1},
       {2, 1, 3}},
      // The last entry exactly tol away forms a group of its own, an inner
      // one exactly tol away joins.
      {"last entry at tol", kSortAscending, 0.5f, {1.0f, 1.5f, 2.0f}, {3, 2, 1}, {1.0f, 1.5f, 2.0f}, {2, 3, 1},
       {2, 1, 3}},
      {"descending groups", kSortDescending, 0.25f, {1.0f, 2.0f, 2.1f}, {1, 2, 1}, {2.1f, 2.0f, 1.0f}, {2, 1, 1},
       {2, 3, 1}},
      {"no groups", kSortAscending, 0.1f, {3, 2, 1}, {1, 2, 3}, {1, 2, 3}, {3, 2, 1}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    std::vector<float> x = c.x;
    std::vector<float> y = c.y;
    std::vector<int> a{10, 20, 30};
    std::vector<int> perm(3);
    MOGRPS(c.option, c.tol, 3, x, y, a, perm);
    EXPECT_EQ(x, c.xOut) << c.what;
    EXPECT_EQ(y, c.yOut) << c.what;
    EXPECT_EQ(perm, c.perm) << c.what;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(a[i], 10 * perm[i]) << c.what;
  }
}

std::vector<std::string> sortedNames(std::vector<std::string> names, int length) {
  std::string packed;
  for (std::string n : names) {
    n.resize(static_cast<std::size_t>(length), ' ');
    packed += n;
  }
  MOSRTN(static_cast<int>(names.size()), FText(packed.data(), packed.size()), length);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    out.emplace_back(ftTrimmed(std::string_view(packed).substr(i * static_cast<std::size_t>(length),
                                                               static_cast<std::size_t>(length))));
  }
  return out;
}

TEST(MosortTest, NamesEndingInNumbersSortByValue) {
  struct Case {
    std::vector<std::string> in;
    int length;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      {{"PM10", "PM2", "PM1"}, 8, {"PM1", "PM2", "PM10"}},
      {{"B", "A10", "A9"}, 8, {"A9", "A10", "B"}},
      {{"AB1", "A10"}, 8, {"A10", "AB1"}},
      // A name that fills its length is its own key: its leading zeros
      // count as characters, so P007 follows P8.
      {{"P007", "P8"}, 4, {"P8", "P007"}},
      {{"12", "3", "X"}, 8, {"3", "12", "X"}},
  };
  for (const Case& c : cases) EXPECT_EQ(sortedNames(c.in, c.length), c.out) << c.in.front();
}

TEST(MosortTest, NamesComeBackUnchanged) {
  // PM02 has PM2's key; it comes back as written, only moved.
  EXPECT_EQ(sortedNames({"PM3", "PM02", "PM1"}, 8), (std::vector<std::string>{"PM1", "PM02", "PM3"}));
}

// The insertion by exchanges, as the names' order is defined, on keys made
// here: a name shorter than LENGTH that ends in digits has its number
// right-justified behind blanks (the numbers here are small); every other
// name is its own key.
std::vector<std::string> exchangeSorted(std::vector<std::string> names, std::size_t length) {
  const auto key = [&](const std::string& name) {
    std::string padded = name;
    padded.resize(length, ' ');
    std::size_t t = name.size();
    if (t == 0 || t >= length || name[t - 1] < '0' || name[t - 1] > '9') return padded;
    std::size_t p = t;
    while (p > 0 && name[p - 1] >= '0' && name[p - 1] <= '9') --p;
    const std::string digits = std::to_string(std::stol(name.substr(p)));
    return name.substr(0, p) + std::string(length - p - digits.size(), ' ') + digits;
  };
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t k = 0; k < i; ++k)
      if (key(names[i]) < key(names[k])) std::swap(names[i], names[k]);
  return names;
}

// Many names whose keys are equal (P7, P07, P007), repeated names and
// prefixes that extend each other, in random orders and counts: the order
// is the exchanges' own, ties included, however the list is built.
TEST(MosortTest, NamesComeInTheOrderOfTheExchangesTiesIncluded) {
  const std::vector<std::string> stems = {"P", "PM", "A", "AB", "B", "", "X9Y"};
  unsigned state = 12345;
  const auto draw = [&](unsigned bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % bound;
  };
  for (int trial = 0; trial < 300; ++trial) {
    const std::size_t length = trial % 3 == 0 ? 4 : 8;
    const unsigned count = 1 + draw(trial < 150 ? 12 : 160);
    std::vector<std::string> names;
    for (unsigned k = 0; k < count; ++k) {
      std::string name = stems[draw(static_cast<unsigned>(stems.size()))];
      if (draw(5) != 0) name += std::string(draw(3), '0') + std::to_string(draw(12));
      if (name.empty()) name = "Q";
      names.push_back(name.substr(0, length));
    }
    EXPECT_EQ(sortedNames(names, static_cast<int>(length)), exchangeSorted(names, length)) << "trial " << trial;
  }
}

TEST(MosortTest, MatchWithinToleranceIncludesTheBoundAndTakesTheFirst) {
  const std::vector<float> list{10.0f, 20.0f, 20.5f, 30.0f};
  EXPECT_EQ(MOIXTL(20.25f, list, 4, 0.25f), 2);  // exactly tol away from both: the first
  EXPECT_EQ(MOIXTL(20.4f, list, 4, 0.5f), 2);
  EXPECT_EQ(MOIXTL(30.0f, list, 4, 0.0f), 4);
  EXPECT_EQ(MOIXTL(25.0f, list, 4, 1.0f), kIxtlNone);
  EXPECT_EQ(MOIXTL(10.0f, list, 0, 1.0f), kIxtlNone);
  EXPECT_EQ(MOIXTL(30.0f, list, 3, 1.0f), kIxtlNone);  // beyond n is not searched
}

// A match allows the rounding of 4-byte reals past the tolerance, and no
// more: a heading half a hundredth of a degree from the hundredth it is
// listed as is found there at any size; values past the tolerance by more
// than their rounding, or by more than an eighth of a tolerance finer than
// it, stay unmatched as before.
TEST(MosortTest, MatchAllowsTheRoundingOfTheValuesPastTheTolerance) {
  struct Case {
    float v, stored, tol;
    bool found;
  };
  const Case cases[] = {
      {5.63f, 5.625f, 0.005f, true},
      {-5.63f, -5.625f, 0.005f, true},
      {354.385f, 354.38f, 0.005f, true},
      {359.99f, 359.995f, 0.005f, true},
      {30.004f, 30.0f, 0.005f, true},
      {30.006f, 30.0f, 0.005f, false},
      {0.004f, 0.0f, 0.005f, true},
      {0.0051f, 0.0f, 0.005f, false},
      {5.6256f, 5.62f, 0.005f, false},
      {354.3856f, 354.38f, 0.005f, false},
      {1.5011f, 1.5f, 0.001f, false},
      // Finer than the rounding: 10000.0078125 is the 4-byte real eight
      // steps above 10000.
      {10000.0078125f, 10000.0f, 0.0001f, false},
      {std::nextafter(30.0f, 31.0f), 30.0f, 0.0f, false},
      {30.0f, 30.0f, -1e-9f, false},
  };
  for (const Case& c : cases) {
    const std::vector<float> list{c.stored};
    EXPECT_EQ(MOIXTL(c.v, list, 1, c.tol), c.found ? 1 : kIxtlNone) << c.v << " at " << c.stored << " within " << c.tol;
    EXPECT_EQ(MoValueIndex(list, 1).first(c.v, c.tol), c.found ? 1 : kIxtlNone) << c.v;
  }
}

// The index gives what a walk down the list gives (MOIXTL, which is such a
// walk): lists of many values with repeats, neighbours just inside and
// just outside the tolerance, values at the bound, signed zeros, NaN and
// infinities, looked up with tolerances from 0 to wider than the list.
TEST(MosortTest, ValueIndexAnswersAsTheWalkDownTheList) {
  std::vector<float> list;
  for (int k = 0; k < 400; ++k) list.push_back(static_cast<float>((k * 37) % 120) * 0.5f);
  for (float v : {0.0f, -0.0f, 3.0f + 1e-6f, 3.0f - 1e-6f, 1e30f, -1e30f, std::nanf(""), INFINITY, -INFINITY, 0.25f,
                  59.5f + 0.005f})
    list.push_back(v);
  const float tolerances[] = {0.0f, 1e-6f, 0.005f, 0.25f, 0.5f, 7.0f, 1e3f, INFINITY, -1.0f, std::nanf("")};
  std::vector<float> asked{std::nanf(""), INFINITY, -INFINITY, -0.0f, 1e30f, 200.0f, -3.0f};
  for (int k = -10; k < 650; ++k) asked.push_back(static_cast<float>(k) * 0.1f);
  for (float v : list) {
    asked.push_back(v);
    asked.push_back(std::nextafter(v, INFINITY));
    asked.push_back(v + 0.005f);
  }
  for (const int n : {0, 1, 57, static_cast<int>(list.size())}) {
    const MoValueIndex index(list, n);
    MoValueIndex appended;
    for (int k = 0; k < n; ++k) appended.append(list[static_cast<std::size_t>(k)]);
    ASSERT_EQ(index.size(), n);
    for (float tol : tolerances)
      for (float v : asked) {
        const int walk = MOIXTL(v, list, n, tol);
        ASSERT_EQ(index.first(v, tol), walk) << "n " << n << " value " << v << " tolerance " << tol;
        ASSERT_EQ(appended.first(v, tol), walk) << "n " << n << " value " << v << " tolerance " << tol;
      }
  }
}

}  // namespace
}  // namespace liskavor
