// The calculator's symbol table, listings, builtin functions, random
// generator and gamma routines. Values are checked against closed forms,
// the C library's own functions and published table values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "ui/tests/zbcalc_fixture.h"
#include "ui/zbcalc.h"
#include "ui/zboutput.h"

namespace liskavor {
namespace {

// SetVariableForPromptDefaults compares the calculator's own pi with this value for exact
// equality, so it has to be the full double and not a shortened literal.
constexpr double kPi = std::numbers::pi;

// Gamma(n, x) for whole n: (n-1)! e^-x sum_{k<n} x^k / k!.
double upperGammaWhole(int n, double x) {
  // term holds x^k / k! and starts at the k = 0 value of 1, so for n = 1 the loop does not run and
  // the result is plain e^-x. For n = 3, x = 2 the terms are 1, 2 and 2, the sum is 5, the
  // factorial 2, and the result 10 e^-2, about 1.3534.
  double term = 1.0;
  double sum = 1.0;
  double factorial = 1.0;
  for (int k = 1; k < n; ++k) {
    term *= x / k;
    sum += term;
    // Ends at (n-1)! because k stops one short of n; the highest order in the grid, 12, needs 11!.
    factorial *= k;
  }
  return factorial * std::exp(-x) * sum;
}

// Going through erfc keeps the relative precision in the lower tail, where 1 + erf(x / sqrt 2)
// would cancel. The reference for x = -3, about 0.00135, depends on this.
double normalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

TEST_F(CalcTest, TableHoldsKeywordConstantsFunctionsAndProcedureInOrder) {
  // A reference and not a copy, so that the size check after the second set-up sees the live
  // table.
  const auto& symbols = zbcalccom().symbols;
  // Has to be an ASSERT: the loop below indexes symbols by position and would read past the end of
  // a shorter table.
  ASSERT_EQ(symbols.size(), 32u);
  // The position in this list is the number that ZbCalcSymLookup returns and ZbTtySymGet accepts,
  // so an entry put in the middle shifts the numbers of all that follow it.
  const std::vector<std::string> names = {
      "show", "pi",   "e",          "deg",        "goldr",     "abs",  "acos", "asin",        "atan",
      "cos",  "exp",  "frac",       "gamma",      "ingamma",   "int",  "irnd", "log",         "log10",
      "max",  "min",  "mod",        "normaldens", "normaldist", "normalinv", "rand", "sin", "stdnormdens",
      "stdnormdist", "stdnorminv", "sqrt", "tan", "setseed"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(symbols[i].name.value_or(""), names[i]) << i;
  EXPECT_EQ(ZbCalcSymCount(kZbCalcKeyword), 1);
  EXPECT_EQ(ZbCalcSymCount(kZbCalcConstant), 4);
  EXPECT_EQ(ZbCalcSymCount(kZbCalcFunction), 26);
  EXPECT_EQ(ZbCalcSymCount(kZbCalcProcedure), 1);
  // A second set-up installs nothing more.
  ZbCalcSymbolsInit();
  ZbCalcInstallBuiltins();
  EXPECT_EQ(symbols.size(), 32u);
  // Lookup ignores case and counts from 0: show is 0, log is 16 and log10 is 17. A name that is
  // not in the table gives -1.
  EXPECT_EQ(ZbCalcSymLookup("LOG10"), 17);
  EXPECT_EQ(ZbCalcSymLookup("nope"), -1);
}

TEST_F(CalcTest, BuiltinValuesMatchReferences) {
  struct Case {
    const char* text;
    double expected;
    // Relative to the expected value. Zero asks for exact equality, and so does an expected value
    // of 0, whatever tolerance stands beside it.
    double relTol;
  };
  const double e = std::exp(1.0);
  const double sqrtPi = std::sqrt(kPi);
  // int cuts towards zero while frac measures up from the floor, so for -1.25 they give -1 and
  // 0.75, which do not add up to the argument. mod takes the sign of its first argument: mod(-7,2)
  // is -1 and mod(7,-2) is 1. The ingamma(1.5,0.2) reference is one step of Gamma(a+1, x) = a
  // Gamma(a, x) + x^a e^-x from a = 0.5. stdnormdist(-3) divides its bound by the expected value
  // because 7.5e-8 is an absolute bound, too strict as a relative one that far out in the tail.
  const std::vector<Case> cases = {
      {"abs(-2.5)", 2.5, 0},
      {"acos(0.5)", kPi / 3, 1e-15},
      {"asin(-0.5)", -kPi / 6, 1e-15},
      {"atan(1)", kPi / 4, 1e-15},
      {"cos(pi)", -1, 1e-15},
      {"exp(1)", e, 1e-15},
      {"frac(-1.25)", 0.75, 0},
      {"frac(2.75)", 0.75, 0},
      {"int(-1.25)", -1, 0},
      {"int(2.9)", 2, 0},
      {"log(e**2)", 2, 1e-15},
      {"log10(1000)", 3, 1e-15},
      {"max(3,9,2)", 9, 0},
      {"max(-4)", -4, 0},
      {"min(3,-9,2)", -9, 0},
      {"mod(-7,2)", -1, 0},
      {"mod(7.5,2)", 1.5, 0},
      {"mod(7,-2)", 1, 0},
      {"sin(pi/6)", 0.5, 1e-15},
      {"sqrt(2)", std::sqrt(2.0), 1e-15},
      {"tan(pi/4)", 1, 1e-15},
      // The polynomial gamma is good to 3e-7 relative.
      {"gamma(5)", 24, 3e-7},
      {"gamma(1)", 1, 0},
      {"gamma(0.5)", sqrtPi, 3e-7},
      {"gamma(4.5)", 3.5 * 2.5 * 1.5 * 0.5 * sqrtPi, 3e-7},
      {"gamma(10.3)", std::tgamma(10.3), 3e-7},
      // Incomplete gamma: closed forms for whole and half-whole a, a table
      // value of E1 for a = 0.
      {"ingamma(1,0)", 1, 0},
      {"ingamma(1,2)", std::exp(-2.0), 1e-8},
      {"ingamma(2,1)", 2 / e, 1e-10},
      {"ingamma(3,2)", upperGammaWhole(3, 2), 1e-8},
      {"ingamma(10,5)", upperGammaWhole(10, 5), 1e-9},
      {"ingamma(10,30)", upperGammaWhole(10, 30), 1e-8},
      {"ingamma(5,0.1)", upperGammaWhole(5, 0.1), 1e-9},
      {"ingamma(0.5,0.01)", sqrtPi * std::erfc(0.1), 1e-9},
      {"ingamma(0.5,4)", sqrtPi * std::erfc(2.0), 1e-8},
      {"ingamma(1.5,0.2)", 0.5 * sqrtPi * std::erfc(std::sqrt(0.2)) + std::sqrt(0.2) * std::exp(-0.2), 1e-9},
      {"ingamma(0,0.5)", 0.5597735947761608, 1e-9},
      {"ingamma(0,0.01)", 4.037929576538113, 1e-9},
      {"ingamma(0,1)", 0.21938393439552062, 1e-8},
      // Normal distribution: densities exact, the distribution function
      // within 7.5e-8 of the true one.
      {"stdnormdens(0)", 1 / std::sqrt(2 * kPi), 1e-15},
      {"normaldens(1,0,1)", std::exp(-0.5) / std::sqrt(2 * kPi), 1e-15},
      {"normaldens(13,10,2)", std::exp(-1.125) / std::sqrt(2 * kPi) / 2, 1e-15},
      {"stdnormdist(0)", 0.5, 0},
      {"stdnormdist(-3)", normalCdf(-3), 7.5e-8 / normalCdf(-3)},
      {"stdnormdist(-1)", normalCdf(-1), 7.5e-8},
      {"stdnormdist(0.5)", normalCdf(0.5), 7.5e-8},
      {"stdnormdist(2)", normalCdf(2), 7.5e-8},
      {"normaldist(12,10,2)", normalCdf(1), 7.5e-8},
      {"stdnorminv(0.5)", 0, 0},
      {"normalinv(0.5,10,2)", 10, 0},
  };
  for (const Case& c : cases) {
    const double got = value(c.text);
    // Multiplying by the expected value turns the relative tolerance into the absolute one that
    // EXPECT_NEAR takes; for stdnormdist(-3) the division in the table cancels and leaves exactly
    // the 7.5e-8 bound.
    EXPECT_NEAR(got, c.expected, c.relTol * std::abs(c.expected)) << c.text;
  }
}

// Whatever the fraction does (settles, settles slowly, meets a vanishing
// denominator), the value is right: whole orders by the finite sum,
// half-whole orders by the recurrence up from Gamma(1/2, x).
TEST_F(CalcTest, IncompleteGammaOverAGridOfOrders) {
  for (int n = 1; n <= 12; ++n) {
    // x is set as a multiple of the order, so that each order is tried well below, close to and
    // well above x = n, for example 0.12, 12 and 48 for n = 12.
    for (double ratio : {0.01, 0.3, 0.75, 0.9, 1.0, 1.2, 2.0, 4.0}) {
      const double x = ratio * n;
      const std::string text = "ingamma(" + std::to_string(n) + "," + std::to_string(x) + ")";
      // std::to_string writes six decimals, so the calculator may see a slightly different x from
      // the product ratio * n. Reading the same text back gives the reference the same argument;
      // for the tolerance the difference does not matter.
      EXPECT_NEAR(value(text), upperGammaWhole(n, std::stod(std::to_string(x))),
                  2e-8 * upperGammaWhole(n, x))
          << text;
    }
  }
  for (double x : {0.02, 0.4, 1.0, 2.5, 6.0}) {
    double a = 0.5;
    // Gamma(1/2, x) = sqrt(pi) erfc(sqrt x) is the start of the recurrence, so the reference does
    // not rest on any calculator result.
    double expected = std::sqrt(kPi) * std::erfc(std::sqrt(x));
    for (; a < 8; a += 1.0) {
      char text[64];
      // One decimal writes the half-whole orders exactly, and 17 significant digits carry x over
      // without loss, so no reading back is needed here.
      std::snprintf(text, sizeof text, "ingamma(%.1f,%.17g)", a, x);
      EXPECT_NEAR(value(text), expected, 2e-8 * expected) << text;
      // Steps the reference from order a to a + 1. It must use the old a, which the loop header
      // raises only afterwards. With x = 1 the first step is 0.5 * 0.2788 + 0.3679 = 0.5073, the
      // value for a = 1.5.
      expected = a * expected + std::pow(x, a) * std::exp(-x);
    }
  }
}

TEST_F(CalcTest, NormalFractileIsWithinItsApproximationBound) {
  struct Case {
    double prob;
    double quantile;  // the true standard normal quantile
  };
  // Two probabilities lie above one half and two below, so both signs of the quantile are covered.
  const std::vector<Case> cases = {
      {0.975, 1.959963984540054}, {0.9, 1.2815515655446004}, {0.01, -2.3263478740408408}, {0.3, -0.5244005127080407}};
  for (const Case& c : cases) {
    const double got = value("stdnorminv(" + std::to_string(c.prob) + ")");
    // The bound is absolute, in units of the quantile. Anything tighter would test for more
    // accuracy than the test's name promises.
    EXPECT_NEAR(got, c.quantile, 4.5e-4) << c.prob;
    // Compared with the calculator's own standard fractile and not with the true one, because a
    // deviation of 3 would stretch the approximation error threefold. What remains is the shift
    // and scaling, exact but for rounding.
    EXPECT_NEAR(value("normalinv(" + std::to_string(c.prob) + ",1,3)"), 1 + 3 * got, 1e-12) << c.prob;
  }
}

TEST_F(CalcTest, BuiltinArgumentChecks) {
  struct Case {
    const char* text;
    const char* err;
  };
  // Three kinds of failure are told apart: an argument outside the domain, a value that cannot be
  // produced, and a wrong argument count. gamma shows the first two: -1 is refused as an argument,
  // while 0 (a pole) and 200 (too large for a double) cannot be calculated. The expected text for
  // gamma(1/0) holds gamma's message alone, so the division itself must report nothing. Note the
  // two spaces after the colon in the count message.
  const std::vector<Case> cases = {
      {"acos(1.5)", "Illegal argument value: acos\n"},
      {"asin(-1.01)", "Illegal argument value: asin\n"},
      {"log(0)", "Illegal argument value: log\n"},
      {"log10(-1)", "Illegal argument value: log10\n"},
      {"mod(1,0)", "Illegal argument value: mod\n"},
      {"normaldens(1,0,0)", "Illegal argument value: normaldens\n"},
      {"normaldist(10,10,0)", "Illegal argument value: normaldist\n"},
      {"normalinv(0.5,0,-1)", "Illegal argument value: normalinv\n"},
      {"normalinv(1,0,1)", "Illegal argument value: normalinv\n"},
      {"stdnorminv(1)", "Illegal argument value: stdnorminv\n"},
      {"stdnorminv(0)", "Illegal argument value: stdnorminv\n"},
      {"gamma(-1)", "Illegal argument value: gamma\n"},
      {"gamma(0)", "Cannot calculate function: gamma\n"},
      {"gamma(200)", "Cannot calculate function: gamma\n"},
      {"gamma(1e300)", "Cannot calculate function: gamma\n"},
      {"gamma(1/0)", "Cannot calculate function: gamma\n"},
      {"ingamma(-1,2)", "Illegal argument value: ingamma\n"},
      {"ingamma(0,0)", "Cannot calculate function: ingamma\n"},
      {"ingamma(2,-1)", "Cannot calculate function: ingamma\n"},
      {"abs()", "Illegal number of arguments:  abs\n"},
      {"abs(1,2)", "Illegal number of arguments:  abs\n"},
      {"ingamma(1)", "Illegal number of arguments:  ingamma\n"},
      {"mod(1)", "Illegal number of arguments:  mod\n"},
      {"normaldens(1,2)", "Illegal number of arguments:  normaldens\n"},
      {"min()", "Illegal number of arguments:  min\n"},
      {"irnd()", "Illegal number of arguments:  irnd\n"},
      {"setseed(1,2)", "Illegal number of arguments:  setseed\n"},
  };
  for (const Case& c : cases) {
    const CalcRun r = run(c.text);
    EXPECT_FALSE(r.completed) << c.text;
    // The whole error text is compared, so a second message following from the first would fail
    // the case too.
    EXPECT_EQ(r.err, c.err) << c.text;
    // A failed expression must not hand on a value, not even a placeholder such as HUGE_VAL.
    EXPECT_TRUE(r.feeds.empty()) << c.text;
  }
}

TEST_F(CalcTest, GeneratorSeedsFromTheClassicLibraryGenerator) {
  ZbCalcSeed(7);
  // The three state values are pinned exactly, since any change in how the seed is spread over
  // them changes every later draw.
  EXPECT_EQ(zbcalccom().randA, 61u);
  EXPECT_EQ(zbcalccom().randB, 17422u);
  EXPECT_EQ(zbcalccom().randC, 15215u);
  // The same seed gives the same sequence, through the statement too.
  std::vector<double> first;
  for (int i = 0; i < 5; ++i) first.push_back(ZbCalcRandom());
  // The statement drops the fraction of its argument, so 7.9 has to restart the same sequence as
  // ZbCalcSeed(7). It also shows that rand() and ZbCalcRandom draw from one shared state.
  EXPECT_TRUE(run("setseed(7.9)").completed);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(value("rand()"), first[static_cast<std::size_t>(i)]) << i;
  for (double x : first) {
    EXPECT_GE(x, 0.0);
    // The range is half open: 0 may occur, 1 may not.
    EXPECT_LT(x, 1.0);
  }
  // Further along the sequence the two-bit carries have come into play
  // many times; these draws come from a separate implementation of the
  // generator.
  ZbCalcSeed(7);
  std::vector<double> draws;
  // Indexes count from 0 after the fresh seed, so draws[99] is the hundredth number. An extra draw
  // anywhere before it would shift all three checks.
  for (int i = 0; i < 2000; ++i) draws.push_back(ZbCalcRandom());
  EXPECT_DOUBLE_EQ(draws[99], 0.98792638862505555);
  EXPECT_DOUBLE_EQ(draws[999], 0.053136942675337195);
  EXPECT_DOUBLE_EQ(draws[1999], 0.29354414879344404);
}

TEST_F(CalcTest, RandomIntegers) {
  // The argument is cut to 0, which leaves no integer to choose from. That is not an error: the
  // statement completes, reports nothing and feeds the marker value -1.
  const CalcRun none = run("irnd(0.5)");
  EXPECT_TRUE(none.completed);
  EXPECT_EQ(none.err, "");
  ASSERT_EQ(none.feeds.size(), 1u);
  EXPECT_EQ(none.feeds[0].value, -1);
  EXPECT_EQ(ZbCalcRandomInt(0), -1);
  // A fixed seed makes the 600 draws repeatable, so the check below that all six values turn up
  // cannot fail by chance.
  ZbCalcSeed(12345);
  std::set<int> seen;
  for (int i = 0; i < 600; ++i) {
    const double k = value("irnd(6.7)");
    ASSERT_EQ(k, std::trunc(k));
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 6);
    seen.insert(static_cast<int>(k));
  }
  EXPECT_EQ(seen.size(), 6u);
  // Huge arguments stay within the integer range instead of wrapping.
  const double big = value("irnd(1e30)");
  // A conversion that wrapped would typically give a negative number, which this lower bound
  // catches.
  EXPECT_GE(big, 1);
}

TEST_F(CalcTest, ContinuedFraction) {
  // sqrt(2) = 1 + 1/(2 + 1/(2 + ...)).
  auto one = [](int, const void*) { return 1.0; };
  // Term 0 is the whole part in front of the fraction, hence 1 there and 2 in every later
  // denominator.
  auto sqrt2b = [](int n, const void*) { return n == 0 ? 1.0 : 2.0; };
  EXPECT_NEAR(ZbCalcContFrac(one, sqrt2b, nullptr, 1e-12, 100), std::sqrt(2.0), 1e-11);
  // A tolerance this wide is met at once, so the result is the leading 1 alone and not the next
  // convergent, 1 + 1/2 = 1.5.
  EXPECT_EQ(ZbCalcContFrac(one, sqrt2b, nullptr, 1e10, 100), 1.0);
  // Three terms cannot settle to 1e-12. Running out of terms gives HUGE_VAL, the same result as
  // the vanishing denominator below, so a caller cannot tell the two apart by value.
  EXPECT_EQ(ZbCalcContFrac(one, sqrt2b, nullptr, 1e-12, 3), HUGE_VAL);
  // 0 + 1/(0 + ...): the first denominator vanishes.
  auto zero = [](int, const void*) { return 0.0; };
  EXPECT_EQ(ZbCalcContFrac(one, zero, nullptr, 1e-8, 100), HUGE_VAL);
}

TEST_F(CalcTest, ExponentiationRules) {
  struct Case {
    double base;
    double exponent;
    double expected;
    int code;
  };
  // A negative base is accepted with whole exponents, and 0**0 is 1. The last two cases both
  // return HUGE_VAL, but only the root of a negative number sets an error code, so the value alone
  // does not show whether the call failed.
  const std::vector<Case> cases = {
      {-2, 2, 4, kZbCalcOk},       {-2, 3, -8, kZbCalcOk},    {-2, -1, -0.5, kZbCalcOk},
      {0, 0, 1, kZbCalcOk},        {2, 0.5, std::sqrt(2.0), kZbCalcOk},
      {0, -1, HUGE_VAL, kZbCalcOk}, {-2, 0.5, HUGE_VAL, kZbCalcBadArgument},
  };
  for (const Case& c : cases) {
    // The code is shared state; clearing it ensures that the check below sees what this case set
    // and not what an earlier one left.
    zbcalccom().errorCode = kZbCalcOk;
    const double pair[2] = {c.base, c.exponent};
    EXPECT_DOUBLE_EQ(ZbCalcPow(pair, 2), c.expected) << c.base << "**" << c.exponent;
    EXPECT_EQ(zbcalccom().errorCode, c.code) << c.base << "**" << c.exponent;
  }
  zbcalccom().errorCode = kZbCalcOk;
  const double pair[2] = {2, 2};
  // The count is the number of arguments given, not the length of the array: with 1 the call is
  // refused although two values are there.
  EXPECT_EQ(ZbCalcPow(pair, 1), HUGE_VAL);
  EXPECT_EQ(zbcalccom().errorCode, kZbCalcBadCount);
}

TEST_F(CalcTest, SetVariableForPromptDefaults) {
  // Returns 1 when the value is stored, for a new name as well as for an existing variable, -1
  // when the name belongs to another kind of symbol, and 0 when the table is full.
  EXPECT_EQ(ZbCalcSetVariable("default", "Default value", 4.5), 1);
  EXPECT_EQ(run("? default").out, "  default = 4.5 is a variable\n");
  // Another spelling in capitals must reach the same variable, which the lower-case read on the
  // next line confirms.
  EXPECT_EQ(ZbCalcSetVariable("DEFAULT", "Default value", 6), 1);
  EXPECT_EQ(value("default"), 6);
  // Names of other kinds are left alone.
  run("typed_before");
  // Merely using an unknown name leaves an undefined entry in the table. It counts as another kind
  // and must stay undefined.
  EXPECT_EQ(ZbCalcSetVariable("typed_before", "Default value", 1), -1);
  EXPECT_EQ(run("? typed_before").out, "  typed_before is undefined\n");
  EXPECT_EQ(ZbCalcSetVariable("pi", nullptr, 3), -1);
  EXPECT_EQ(value("pi"), kPi);
  // A full table installs nothing.
  while (zbcalccom().symbols.size() < static_cast<std::size_t>(kZbCalcMaxSymbols))
    ZbCalcSymInstall("f" + std::to_string(zbcalccom().symbols.size()), nullptr, kZbCalcUndefined, 0.0);
  EXPECT_EQ(ZbCalcSetVariable("one_more", nullptr, 1), 0);
  EXPECT_EQ(ZbCalcSymLookup("one_more"), -1);
  EXPECT_EQ(err(), "");
}

TEST_F(CalcTest, SymbolReportsAndDeletion) {
  // Valid numbers run from 0 to 31 in a fresh table, so 32 is the first one past the end.
  EXPECT_EQ(ZbTtySymGet(32), nullptr);
  EXPECT_EQ(err(), "ZbTtySymGet called with illegal number:  32\n");
  ZbCalcSymbol odd;
  odd.kind = 300;
  ZbTtySymShow(odd);
  EXPECT_EQ(err(), "ZbTtySymShow called with illegal type\n");

  struct Case {
    const char* name;
    const char* err;
  };
  // Each kind has its own refusal text; a keyword has none and falls through to the message for an
  // illegal type.
  const std::vector<Case> refused = {
      {"pi", "Cannot delete symbol for constant pi\n"},
      {"sin", "Cannot delete symbol for builtin function sin\n"},
      {"setseed", "Cannot delete symbol for builtin procedure setseed\n"},
      {"show", "DestroySymbol called with illegal type\n"},
  };
  for (const Case& c : refused) {
    ZbCalcSymbol& entry = *ZbTtySymGet(ZbCalcSymLookup(c.name));
    DestroySymbol(entry);
    EXPECT_EQ(err(), c.err);
    // A refused deletion must leave the entry in place with its name intact.
    EXPECT_EQ(entry.name.value_or(""), c.name);
  }
  run("gone = 1");
  DestroySymbol(*ZbTtySymGet(ZbCalcSymLookup("gone")));
  EXPECT_EQ(ZbCalcSymLookup("gone"), -1);
  EXPECT_EQ(err(), "");
}

TEST_F(CalcTest, HelpListings) {
  // The help text is first collected in the information channel; without the flush, out() would
  // not yet see it.
  auto listing = [this](int what) {
    ZbCalcHelpList(what);
    ZbOutFlush(kZbChannelInformation, kZbNoBox);
    return out();
  };
  // Must come before any assignment, because the expected text ends with the line for an empty
  // variable list.
  const std::string variables = listing(3);
  EXPECT_EQ(variables.find("  Variables are assigned a value using the syntax:\n"
                           "        name = expression\n"
                           "  The name of a variable must start with a-z or A-Z.  The following\n"
                           "  letters can be a-z A-Z _ or 0-9.\n"
                           "  No variables have been defined\n"),
            0u)
      << variables;
  run("alpha = 1");
  run("beta = 2");
  const std::string defined = listing(3);
  EXPECT_NE(defined.find("  The following variables have been defined:\n"), std::string::npos);
  EXPECT_LT(defined.find("alpha"), defined.find("beta"));

  const std::string constants = listing(0);
  // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
  EXPECT_EQ(constants.rfind("  Constants cannot be changed.\n  The following constants are available:\n", 0), 0u);
  std::size_t at = 0;
  for (const char* name : {"pi", "e", "deg", "goldr"}) {
    const std::size_t found = constants.find(name, at);
    EXPECT_NE(found, std::string::npos) << name;
    // Each search starts where the last name was found, so the constants have to appear in table
    // order.
    at = found;
  }
  EXPECT_EQ(listing(1).rfind("  The following builtin functions are available:\n", 0), 0u);
  const std::string procedures = listing(2);
  EXPECT_EQ(procedures.rfind("  The following builtin procedures are available:\n", 0), 0u);
  EXPECT_NE(procedures.find("setseed"), std::string::npos);
  // The listings are numbered 0 constants, 1 functions, 2 procedures and 3 variables; another
  // number prints nothing.
  EXPECT_EQ(listing(4), "");
}

}  // namespace
}  // namespace liskavor
