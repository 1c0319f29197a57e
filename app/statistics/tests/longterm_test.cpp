// CREATE and CHANGE LONG-TERM-RESPONSE. The references are independent:
// the Pierson-Moskowitz spectrum's closed form integrated here in double on
// the program's frequency grid gives each cell's Rayleigh scale and period;
// one cell's long-term distribution is that Rayleigh distribution, so its
// levels are sigma sqrt(k ln 10); the two-cell case reruns the level grid,
// the mixture Q(x) = sum (p/T) Q_c / sum (p/T) and the weighted fit here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/pcdelf.h"
#include "app/rsltc.h"
#include "app/statistics/crltrs.h"
#include "app/statistics/tests/longterm_fixture.h"
#include "environment/moscat.h"
#include "environment/motab.h"
#include "tests/support/reference_script.h"

namespace liskavor {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kL = 50.0f;
const std::vector<float> kWide = {0.01f, 5.0f};

struct Moments {
  double sig = 0.0, tz = 0.0;  // significant response per unit Hs, zero-upcrossing period
};

class LongTermResponseTest : public LongTermTest {
 protected:
  void SetUp() override {
    LongTermTest::SetUp();
    setCharLength(kL);
  }

  // The response of a unit transfer function to the unit-Hs
  // Pierson-Moskowitz spectrum of period TZ on the grid of the body.
  static Moments pm(double tz, double amplitude = 1.0) {
    const double lower = directoryReal("LOWER FREQ", 2), upper = directoryReal("UPPER FREQ", 2);
    const double wp4 = std::pow(4.4610615 / tz, 4);
    double m0 = 0.0, m2 = 0.0;
    for (int i = 0; i < 200; ++i) {
      const double wa = lower + (upper - lower) * i / 200.0, wb = lower + (upper - lower) * (i + 1) / 200.0;
      const auto s = [&](double w) { return amplitude * amplitude * 0.3125 * wp4 / std::pow(w, 5) * std::exp(-1.25 * wp4 / std::pow(w, 4)); };
      m0 += 0.5 * (wb - wa) * (s(wa) + s(wb));
      m2 += 0.5 * (wb - wa) * (s(wa) * wa * wa + s(wb) * wb * wb);
    }
    return Moments{4.0 * std::sqrt(m0), 2.0 * kPi * std::sqrt(m0 / m2)};
  }

  void unitTransfer(const std::string& name, std::vector<float> dirs, float froude = 0.0f, float amplitude = 1.0f,
                    const std::string& type = "RIGID-MOTION") {
    for (float d : dirs) transfer(name, d, froude, kWide, {amplitude, amplitude}, {0.0f, 0.0f}, type);
  }
  void dialog(const std::vector<float>& dirs, const std::vector<std::string>& names, bool fit = true) {
    alt("LTRTyp", fit ? "Response Variable" : "No Weibull-fit");
    reals(fit ? "WavDi1" : "WavDi1NW", dirs);
    texts(fit ? "ResNam" : "ResNamNW", names);
  }
  static int run(const char* action = "Cre+LTR+Acc") {
    int status = -9;
    CRLTRS(RsWorkerArgs{action, 0, 0}, status);
    return status;
  }
  static void exponents(std::vector<int> values) {
    values.resize(10, 0);
    int status = 0;
    RACHIA("L_T_PROBABILITY", 10, values, 1, status);
  }

  struct Record {
    bool found = false;
    std::vector<float> levels, values, par;
  };
  static Record record(const std::string& name, float direction, float froude = 0.0f) {
    Record r;
    r.levels.resize(10);
    r.values.resize(10);
    r.par.resize(20);
    int nlev = 0, npar = 20, status = 0;
    RSLTDG(name, direction, froude, nlev, r.levels, r.values, npar, r.par, status);
    if (status != 0) return r;
    r.found = true;
    r.levels.resize(static_cast<std::size_t>(nlev));
    r.values.resize(static_cast<std::size_t>(nlev));
    r.par.resize(static_cast<std::size_t>(npar));
    return r;
  }
  static void stored(const std::string& name, std::vector<float>& dirs, std::vector<float>& fns) {
    dirs.assign(50, 0.0f);
    fns.assign(10, 0.0f);
    int ndir = 0, nfn = 0, status = 0;
    RSLTCD(name, ndir, dirs, nfn, fns, status);
    dirs.resize(static_cast<std::size_t>(status == 0 ? ndir : 0));
    fns.resize(static_cast<std::size_t>(status == 0 ? nfn : 0));
  }
  static std::string description(const std::string& name) {
    FixedText<16> type;
    std::array<char, 3 * 72> text;
    int status = 0;
    RSLTCG("GET", name, type.span(), RkTexts{FText(text), 72}, status);
    return std::string(ftTrimmed(std::string_view(text.data(), 72)));
  }
};

TEST_F(LongTermResponseTest, OneCellIsItsRayleighDistribution) {
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "ONE");
  unitTransfer("HEAVE", {0.0f});
  dialog({0.0f}, {"HEAVE"});
  ASSERT_EQ(run(), 0) << messages();
  const Moments m = pm(8.0);
  const double sigma = m.sig / std::sqrt(8.0);
  for (float dir : {0.0f, 361.0f}) {
    const Record r = record("HEAVE", dir);
    ASSERT_TRUE(r.found) << dir;
    EXPECT_EQ(r.levels, (std::vector<float>{2, 4, 6, 8, 10}));
    ASSERT_EQ(r.values.size(), 5u);
    for (int k = 0; k < 5; ++k) {
      const double e = 2.0 * (k + 1);
      EXPECT_NEAR(r.values[k] / r.values[0], std::sqrt(e / 2.0), 1e-4) << dir;
      EXPECT_NEAR(r.values[k], sigma * std::sqrt(e * std::log(10.0)), 1e-4 * sigma * 5) << dir;
    }
    ASSERT_EQ(r.par.size(), dir == 0.0f ? 11u : 8u);
    EXPECT_EQ(r.par[0], 1.0f);  // S of heave
    EXPECT_NEAR(r.par[3], m.tz, 1e-4 * m.tz);
    EXPECT_NEAR(r.par[4], sigma, 1e-4 * sigma);
    EXPECT_NEAR(r.par[5], 2.0, 1e-4);
    EXPECT_NEAR(r.par[6], 0.0, 1e-4);
    EXPECT_EQ(r.par[7], 0.0f);
    if (dir == 0.0f) {
      EXPECT_EQ(r.par[1], 1.0f);
      EXPECT_GE(r.par[2], 1.0f);
      EXPECT_LE(r.par[2], 5.0f);
      EXPECT_EQ(r.par[8], 1.0f);
    } else {
      EXPECT_EQ(r.par[1], 0.0f);
      EXPECT_EQ(r.par[2], 0.0f);
    }
  }
  EXPECT_EQ(description("HEAVE"), "Long term response for: HEAVE    using long crested sea");
  // The unit-Hs spectrum went with the command.
  EXPECT_FALSE(commonFunction("#01_0001"));
}

TEST_F(LongTermResponseTest, TabulatedOneCellAtProbabilitiesAndReturnPeriods) {
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "ONE");
  unitTransfer("HEAVE", {0.0f});
  dialog({0.0f}, {"HEAVE"}, false);
  ASSERT_EQ(run(), 0) << messages();
  const Moments m = pm(8.0);
  const double sigma = m.sig / std::sqrt(8.0);
  for (float dir : {0.0f, 361.0f}) {
    const Record r = record("HEAVE", dir);
    ASSERT_TRUE(r.found) << dir;
    EXPECT_EQ(r.levels, (std::vector<float>{2, 4, 6, 8, 10, 1, 5, 10, 50, 100}));
    ASSERT_EQ(r.par.size(), dir == 0.0f ? 11u : 8u);
    const double t = r.par[3];
    EXPECT_NEAR(t, m.tz, 1e-4 * m.tz);
    for (int k = 0; k < 5; ++k) {
      EXPECT_NEAR(r.values[k], sigma * std::sqrt(2.0 * (k + 1) * std::log(10.0)), 1e-3 * sigma) << dir;
      const double years = r.levels[5 + k];
      EXPECT_NEAR(r.values[5 + k], sigma * std::sqrt(-std::log(t / (years * 31536000.0))), 1e-3 * sigma) << dir;
    }
    EXPECT_EQ(r.par[4], 0.0f);
    EXPECT_EQ(r.par[5], 0.0f);
  }
  EXPECT_EQ(description("HEAVE"), "Long term response for: HEAVE using long crested sea");
}

// A direction's distribution is that of the direction given that it
// occurs: the cycles of its own cells (mean period 1 / sum p / T with the
// scatter diagram's probabilities), its probability not applied. Heading 0
// over one cell (Rayleigh scale sigma, period Tz) holds the same levels,
// fitted or tabulated, whether it holds all the time, 0.3 of it beside a
// heading of probability 0 (whose record holds zeros, as many as the
// other's) or 0.3 beside a heading of 0.7 (with the row over all
// directions, whose period counts both headings' cycles): at probability
// Q sigma sqrt(ln 1/Q), at Y years sigma sqrt(ln(Y 31536000 / Tz)).
TEST_F(LongTermResponseTest, ADirectionsLevelsAreThoseGivenThatItOccurs) {
  struct Case {
    const char* name;
    std::vector<float> dirs, probabilities;
    bool all;
  };
  const std::vector<Case> cases = {{"alone", {0.0f}, {1.0f}, true},
                                   {"beside 0", {0.0f, 90.0f}, {0.3f, 0.0f}, false},
                                   {"beside 0.7", {0.0f, 90.0f}, {0.3f, 0.7f}, true}};
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  unitTransfer("HEAVE", {0.0f, 90.0f});
  const Moments m = pm(8.0);
  const double sigma = m.sig / std::sqrt(8.0);
  const std::array<double, 5> years = {1, 5, 10, 50, 100};
  for (bool fit : {true, false}) {
    std::vector<Record> heading0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fit ? ", fitted" : ", tabulated"));
      for (std::size_t i = 0; i < c.dirs.size(); ++i) direction(c.dirs[i], c.probabilities[i], "ONE");
      int st = 0;
      RSDELF("HEAVE", "RESPONSE", st);
      dialog(c.dirs, {"HEAVE"}, fit);
      ASSERT_EQ(run(), 0) << messages();
      const Record r = record("HEAVE", 0.0f);
      ASSERT_TRUE(r.found);
      EXPECT_EQ(r.par[1], c.probabilities[0]);
      EXPECT_NEAR(r.par[3], m.tz, 1e-4 * m.tz);
      ASSERT_EQ(r.values.size(), fit ? 5u : 10u);
      for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(r.values[k], sigma * std::sqrt(2.0 * (k + 1) * std::log(10.0)), 1e-3 * sigma) << k;
      if (fit) {
        EXPECT_NEAR(r.par[4], sigma, 1e-4 * sigma);
        EXPECT_NEAR(r.par[5], 2.0, 1e-4);
      } else {
        for (int k = 0; k < 5; ++k) {
          EXPECT_EQ(r.levels[5 + k], years[k]);
          const double e = sigma * std::sqrt(std::log(years[k] * 31536000.0 / m.tz));
          EXPECT_GT(r.values[5 + k], 0.0f);
          EXPECT_NEAR(r.values[5 + k], e, 1e-3 * e) << years[k];
        }
      }
      heading0.push_back(r);
      if (c.dirs.size() > 1) {
        const Record other = record("HEAVE", 90.0f);
        ASSERT_TRUE(other.found);
        if (c.probabilities[1] == 0.0f)
          EXPECT_EQ(other.values, std::vector<float>(fit ? 5 : 10, 0.0f));
        else
          EXPECT_EQ(other.values, r.values);
      }
      // Both headings give the same cycles: the period over all
      // directions is Tz, its levels those of heading 0.
      const Record all = record("HEAVE", 361.0f);
      ASSERT_EQ(all.found, c.all);
      if (c.all) {
        EXPECT_NEAR(all.par[3], m.tz, 1e-4 * m.tz);
        for (std::size_t k = 0; k < all.values.size(); ++k)
          EXPECT_NEAR(all.values[k], r.values[k], 2e-3 * r.values[k]) << k;
      }
    }
    for (std::size_t i = 1; i < heading0.size(); ++i) {
      EXPECT_EQ(heading0[i].values, heading0[0].values) << cases[i].name;
      for (int k : {3, 4, 5, 6}) EXPECT_EQ(heading0[i].par[k], heading0[0].par[k]) << cases[i].name;
    }
  }
}

// A response per unit Hs that passes the largest real number (an
// amplitude of 1e20 squared) is refused and named; nothing is stored.
TEST_F(LongTermResponseTest, AResponseThatOverflowsIsRefused) {
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "ONE");
  unitTransfer("HEAVE", {0.0f}, 0.0f, 1e20f);
  for (bool fit : {true, false}) {
    SCOPED_TRACE(fit);
    dialog({0.0f}, {"HEAVE"}, fit);
    EXPECT_EQ(run(), 1);
    const std::string shown = messages();
    EXPECT_NE(shown.find("The response of HEAVE per unit Hs, direction 0, wave spectrum"), std::string::npos) << shown;
    EXPECT_NE(shown.find("is not a finite number"), std::string::npos) << shown;
    EXPECT_FALSE(record("HEAVE", 0.0f).found);
    EXPECT_FALSE(MOKEYX("LTC.NAM", " ", "HEAVE"));
  }
}

// The level grid, the mixture and the weighted Weibull fit, in double.
struct Fit {
  double a = 0, b = 0;
  int passes = 1;
  double t = 0;
};
// QA: the exceedance the top level is brought to (that of the rarest
// level asked for).
Fit independentFit(const std::vector<double>& sigma, const std::vector<double>& period, const std::vector<double>& p,
                   double topScale, double qa = 1e-10) {
  const double qb = qa / 100.0;
  double fac = 1.0;
  std::vector<double> x(10), q(10);
  Fit f;
  double w = 0;
  for (std::size_t c = 0; c < p.size(); ++c) w += p[c] / period[c];
  f.t = 1.0 / w;
  for (;;) {
    for (int i = 0; i < 10; ++i) {
      x[i] = (i + 1) * 2.0 * fac * topScale / 10.0;
      q[i] = 0;
      for (std::size_t c = 0; c < p.size(); ++c) {
        const double z = (x[i] / sigma[c]) * (x[i] / sigma[c]);
        q[i] += p[c] / period[c] * (z > 85 ? 0.0 : std::exp(-z));
      }
      q[i] /= w;
    }
    if (f.passes >= 5 || (q[9] >= qb && q[9] <= qa)) break;
    std::vector<double> X, Y;
    for (int i = 0; i < 10; ++i)
      if (q[i] > 0 && q[i] < 1) {
        X.push_back(std::log(x[i]));
        Y.push_back(std::log(-std::log(q[i])));
      }
    const double target = std::log(-std::log((qa + qb) / 2));
    double xn = 0;
    if (target <= Y.front()) xn = 0.5 * std::exp(X.front());
    else if (target >= Y.back()) xn = 1.5 * std::exp(X.back());
    else
      for (std::size_t j = 1; j < X.size(); ++j)
        if (Y[j] > target) {
          xn = std::exp(X[j - 1] + (X[j] - X[j - 1]) * (target - Y[j - 1]) / (Y[j] - Y[j - 1]));
          break;
        }
    fac *= xn / x[9];
    ++f.passes;
  }
  double sw = 0, sx = 0, sxx = 0, sxy = 0, sy = 0;
  for (int i = 0; i < 10; ++i) {
    if (!(q[i] > 0 && q[i] < 1)) continue;
    const double wi = (i + 1.0) * (i + 1.0) / 385.0, xi = std::log(x[i]), yi = std::log(-std::log(q[i]));
    sw += wi, sx += wi * xi, sxx += wi * xi * xi, sxy += wi * xi * yi, sy += wi * yi;
  }
  const double d = sw * sxx - sx * sx;
  f.b = (sw * sxy - sx * sy) / d;
  const double a = (sxx * sy - sx * sxy) / d;
  f.a = std::exp(-a / f.b);
  return f;
}

TEST_F(LongTermResponseTest, TwoCellsMatchTheMixtureAndItsFit) {
  scatter("TWO", {1.0f, 2.0f}, {6.0f, 9.0f}, {0.3f, 0.7f});
  direction(0.0f, 1.0f, "TWO");
  unitTransfer("HEAVE", {0.0f});
  dialog({0.0f}, {"HEAVE"});
  ASSERT_EQ(run(), 0) << messages();
  const Moments m1 = pm(6.0), m2 = pm(9.0);
  const std::vector<double> sigma = {1.0 * m1.sig / std::sqrt(8.0), 2.0 * m2.sig / std::sqrt(8.0)};
  // The top level starts at twice the largest scale a cell of Hs_max = 2
  // could have.
  const Fit f = independentFit(sigma, {m1.tz, m2.tz}, {0.3, 0.7}, 2.0 * std::max(m1.sig, m2.sig) / std::sqrt(8.0));
  const Record r = record("HEAVE", 0.0f);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.par[2], static_cast<float>(f.passes));
  EXPECT_NEAR(r.par[3], f.t, 1e-4 * f.t);
  EXPECT_NEAR(r.par[4], f.a, 2e-4 * f.a);
  EXPECT_NEAR(r.par[5], f.b, 2e-4 * f.b);
  for (int k = 0; k < 5; ++k)
    EXPECT_NEAR(r.values[k], f.a * std::pow(2.0 * (k + 1) * std::log(10.0), 1.0 / f.b), 3e-4 * r.values[k]);
}

// The level grid reaches down to the rarest level asked for in whatever
// order the levels were given: the same levels in any order give the same
// responses, those of the fit over that grid (fitted) or of the mixture
// Q(x) = sum (p/T) exp(-(x/sigma)^2) / sum (p/T) itself, inverted here by
// bisection (tabulated).
TEST_F(LongTermResponseTest, TheLevelsGiveTheSameResponsesInAnyOrder) {
  scatter("TWO", {1.0f, 2.0f}, {6.0f, 9.0f}, {0.3f, 0.7f});
  direction(0.0f, 1.0f, "TWO");
  unitTransfer("HEAVE", {0.0f});
  const Moments m1 = pm(6.0), m2 = pm(9.0);
  const std::vector<double> sigma = {1.0 * m1.sig / std::sqrt(8.0), 2.0 * m2.sig / std::sqrt(8.0)};
  const std::vector<double> period = {m1.tz, m2.tz}, p = {0.3, 0.7};
  const Fit f = independentFit(sigma, period, p, 2.0 * std::max(m1.sig, m2.sig) / std::sqrt(8.0), 1e-8);
  const auto mixture = [&](double q) {
    double lo = 0.0, hi = 100.0;
    for (int i = 0; i < 200; ++i) {
      const double x = 0.5 * (lo + hi);
      double sum = 0.0, w = 0.0;
      for (std::size_t c = 0; c < p.size(); ++c) {
        sum += p[c] / period[c] * std::exp(-(x / sigma[c]) * (x / sigma[c]));
        w += p[c] / period[c];
      }
      (sum / w > q ? lo : hi) = x;
    }
    return lo;
  };
  for (bool fit : {true, false}) {
    std::map<int, float> first;
    for (const std::vector<int>& order : {std::vector<int>{2, 5, 8}, {8, 2, 5}, {5, 8, 2}}) {
      SCOPED_TRACE(std::string(fit ? "fitted " : "tabulated ") + std::to_string(order[0]) + " " +
                   std::to_string(order[1]) + " " + std::to_string(order[2]));
      exponents(order);
      int st = 0;
      RSDELF("HEAVE", "RESPONSE", st);
      dialog({0.0f}, {"HEAVE"}, fit);
      ASSERT_EQ(run(), 0) << messages();
      const Record r = record("HEAVE", 0.0f);
      ASSERT_TRUE(r.found);
      for (std::size_t k = 0; k < order.size(); ++k) {
        const int e = order[k];
        EXPECT_EQ(r.levels[k], static_cast<float>(e));
        const double expected = fit ? f.a * std::pow(e * std::log(10.0), 1.0 / f.b) : mixture(std::pow(10.0, -e));
        EXPECT_NEAR(r.values[k], expected, (fit ? 3e-4 : 2e-3) * expected) << "at 1e-" << e;
        if (first.count(e) == 0) first[e] = r.values[k];
        EXPECT_EQ(r.values[k], first[e]) << "at 1e-" << e;
      }
    }
  }
}

// The level of -log10 Q = K of the mixture Q(x) = sum (p/T) exp(-(x/sigma)^2)
// / sum (p/T), by bisection on ln Q formed from the largest term, so that
// no level is too rare for a double.
double mixtureLevel(const std::vector<double>& sigma, const std::vector<double>& period, const std::vector<double>& p,
                    double k) {
  double w = 0.0;
  for (std::size_t c = 0; c < p.size(); ++c) w += p[c] / period[c];
  const auto lnq = [&](double x) {
    double zmin = 1e300;
    for (double s : sigma) zmin = std::min(zmin, (x / s) * (x / s));
    double sum = 0.0;
    for (std::size_t c = 0; c < p.size(); ++c) sum += p[c] / period[c] * std::exp(zmin - (x / sigma[c]) * (x / sigma[c]));
    return -zmin + std::log(sum / w);
  };
  double lo = 0.0, hi = 1000.0;
  for (int i = 0; i < 200; ++i) {
    const double x = 0.5 * (lo + hi);
    (lnq(x) > -k * std::log(10.0) ? lo : hi) = x;
  }
  return lo;
}

// Every level asked for is the level of its heading, however rare, up to
// -log10 Q = 307: a response at a level past 1E-37 (where a real's
// exceedance ends) is read inside the grid, not extrapolated from where
// the grid stopped. One cell's levels are those of its Rayleigh
// distribution, sigma sqrt(K ln 10), tabulated and fitted; two cells' are
// those of their mixture (tabulated). With few levels the return periods
// are all there too: ( 2 4 ) gives at 1 to 100 years the mixture's levels
// at Q = T / (Y 31536000).
TEST_F(LongTermResponseTest, EveryLevelIsTheLevelOfItsHeading) {
  struct Case {
    const char* name;
    bool two, fit;
    std::vector<int> levels;
  };
  const std::vector<Case> cases = {
      {"one cell, tabulated", false, false, {20, 37, 60, 120}}, {"one cell, fitted", false, true, {20, 37, 60, 120}},
      {"one cell at the limit, tabulated", false, false, {307}}, {"one cell at the limit, fitted", false, true, {307}},
      {"two cells, tabulated", true, false, {20, 37, 60, 120}},  {"two cells at the limit", true, false, {2, 307}},
      {"two cells, few levels", true, false, {2, 4}},
  };
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  scatter("TWO", {1.0f, 2.0f}, {6.0f, 9.0f}, {0.3f, 0.7f});
  unitTransfer("HEAVE", {0.0f});
  const Moments one = pm(8.0), m6 = pm(6.0), m9 = pm(9.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    direction(0.0f, 1.0f, c.two ? "TWO" : "ONE");
    exponents(c.levels);
    int st = 0;
    RSDELF("HEAVE", "RESPONSE", st);
    dialog({0.0f}, {"HEAVE"}, c.fit);
    messages();
    ASSERT_EQ(run(), 0) << messages();
    EXPECT_EQ(messages().find("FITLTD"), std::string::npos);
    std::vector<double> sigma = {one.sig / std::sqrt(8.0)}, period = {one.tz}, p = {1.0};
    if (c.two) {
      sigma = {1.0 * m6.sig / std::sqrt(8.0), 2.0 * m9.sig / std::sqrt(8.0)};
      period = {m6.tz, m9.tz};
      p = {0.3, 0.7};
    }
    const Record r = record("HEAVE", 0.0f);
    ASSERT_TRUE(r.found);
    const std::size_t n = c.levels.size();
    // Without the fit as many levels as the five return periods, those
    // not asked for 0.
    const std::size_t m = c.fit ? n : 5;
    ASSERT_EQ(r.values.size(), c.fit ? n : 2 * m);
    for (std::size_t k = 0; k < n; ++k) {
      const double e = mixtureLevel(sigma, period, p, c.levels[k]);
      EXPECT_NEAR(r.values[k], e, 1e-3 * e) << "at 1e-" << c.levels[k];
    }
    if (c.fit) continue;
    const std::array<double, 5> years = {1, 5, 10, 50, 100};
    for (std::size_t k = 0; k < m; ++k) {
      EXPECT_EQ(r.levels[m + k], years[k]);
      const double e = mixtureLevel(sigma, period, p, -std::log10(r.par[3] / (years[k] * 31536000.0)));
      EXPECT_NEAR(r.values[m + k], e, 1e-3 * e) << years[k] << " years";
    }
  }
}

// Without the fit every level is that of its distribution, each heading's
// and the one over all headings, whatever else is asked and whatever the
// direction probabilities: the North Atlantic diagram at headings whose
// responses (amplitudes a_d, constant over the frequencies) differ tenfold,
// one heading holding nearly all the probability, as roll and pitch at
// head and beam seas, and a spread of seven headings about head seas. A
// heading's cells are those of the diagram with scales a_d sigma_c; the
// row over all headings is the mixture of every heading's cells, each
// weighted by p_d p_c / T_c, inverted here by bisection at the levels and
// at the return periods (Q = T / (Y 31536000), T the mean period of the
// cells' weights). With few levels ( 2 4 ) every return period is stored
// as well, the levels filled with 0; a heading's shallow level does not
// move with the rarest level asked.
TEST_F(LongTermResponseTest, EveryLevelWithoutTheFitIsThatOfItsDistribution) {
  struct Case {
    const char* name;
    std::vector<float> dirs, probabilities, amplitudes;
    std::vector<int> levels;
  };
  const auto roll = [](float beta) {
    const double s = std::sin(beta * kPi / 180.0);
    return static_cast<float>(0.1 + 0.9 * s * s);
  };
  const std::vector<float> spread = {150, 160, 170, 180, 190, 200, 210};
  std::vector<float> spreadRoll;
  for (float b : spread) spreadRoll.push_back(roll(b));
  const std::vector<float> headRoll = {roll(10), 1.0f, roll(170)};
  const std::vector<float> spreadProbabilities = {0.02f, 0.08f, 0.2f, 0.4f, 0.2f, 0.08f, 0.02f};
  const std::vector<Case> cases = {
      {"roll-like", {10, 90, 170}, {0.98f, 0.01f, 0.01f}, headRoll, {2, 4, 6, 8, 10}},
      {"roll-like, deep", {10, 90, 170}, {0.98f, 0.01f, 0.01f}, headRoll, {2, 307}},
      {"roll-like, to 40", {10, 90, 170}, {0.98f, 0.01f, 0.01f}, headRoll, {2, 4, 8, 20, 40}},
      {"pitch-like, deep", {0, 90, 180}, {0.01f, 0.98f, 0.01f}, {1.0f, 0.1f, 1.0f}, {2, 307}},
      {"seven headings", spread, spreadProbabilities, spreadRoll, {2, 4, 6, 8, 10}},
      {"seven headings, deep", spread, spreadProbabilities, spreadRoll, {2, 307}},
      {"few levels", {0}, {1.0f}, {1.0f}, {2, 4}},
      {"shallow, to 2", {0}, {1.0f}, {1.0f}, {1, 2}},
      {"shallow, to 40", {0}, {1.0f}, {1.0f}, {1, 40}},
      {"shallow, to 307", {0}, {1.0f}, {1.0f}, {1, 307}},
  };
  const MoScatter kelna = moStandardScatters()[0];
  ASSERT_EQ(kelna.name, "KEL-NA");
  std::vector<double> sigma, period, p;
  for (const MoScatterCell& c : kelna.cells) {
    const Moments m = pm(c.tz);
    sigma.push_back(c.hs * m.sig / std::sqrt(8.0));
    period.push_back(m.tz);
    p.push_back(c.count / 100000.0);
  }
  double w = 0.0;
  for (std::size_t c = 0; c < p.size(); ++c) w += p[c] / period[c];
  const double t = 1.0 / w;
  const std::array<double, 5> years = {1, 5, 10, 50, 100};
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A response of its own for each case, a rotation (its levels are
    // formed relative to the body's length).
    const std::string name = "R" + std::to_string(++number);
    for (std::size_t d = 0; d < c.dirs.size(); ++d) {
      direction(c.dirs[d], c.probabilities[d], "KEL-NA");
      unitTransfer(name, {c.dirs[d]}, 0.0f, c.amplitudes[d]);
    }
    exponents(c.levels);
    dialog(c.dirs, {name}, false);
    ASSERT_EQ(run(), 0) << messages();
    // Heading d's cells, and every heading's cells weighted by p_d.
    std::vector<double> allSigma, allPeriod, allP;
    std::vector<float> rows = c.dirs;
    rows.push_back(361.0f);
    std::vector<float> padded(c.levels.begin(), c.levels.end());
    padded.resize(5, 0.0f);
    for (std::size_t d = 0; d < rows.size(); ++d) {
      SCOPED_TRACE(rows[d]);
      std::vector<double> s, tz, pr;
      if (d < c.dirs.size()) {
        for (std::size_t k = 0; k < sigma.size(); ++k) {
          s.push_back(c.amplitudes[d] * sigma[k]);
          tz.push_back(period[k]);
          pr.push_back(p[k]);
          allSigma.push_back(s.back());
          allPeriod.push_back(period[k]);
          allP.push_back(c.probabilities[d] * p[k]);
        }
      } else {
        s = allSigma;
        tz = allPeriod;
        pr = allP;
      }
      const Record r = record(name, rows[d]);
      ASSERT_TRUE(r.found);
      EXPECT_NEAR(r.par[3], t, 1e-4 * t);
      std::vector<float> abscissae = padded;
      abscissae.insert(abscissae.end(), years.begin(), years.end());
      ASSERT_EQ(r.levels, abscissae);
      for (std::size_t k = 0; k < 10; ++k) {
        if (abscissae[k] == 0.0f) {
          EXPECT_EQ(r.values[k], 0.0f) << k;
          continue;
        }
        const double e = k < 5 ? mixtureLevel(s, tz, pr, abscissae[k])
                               : mixtureLevel(s, tz, pr, -std::log10(t / (abscissae[k] * 31536000.0)));
        EXPECT_NEAR(r.values[k], e, 1e-5 * e) << (k < 5 ? "-LOG(Q)=" : "years ") << abscissae[k];
      }
    }
  }
}

// A level past what a double holds cannot be computed: a model whose
// setting holds one (the DEFINE refuses it) has its CREATE refused, naming
// the limit, with nothing stored.
TEST_F(LongTermResponseTest, ALevelPastTheLimitIsRefused) {
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "ONE");
  unitTransfer("HEAVE", {0.0f});
  exponents({2, 308});
  for (bool fit : {true, false}) {
    SCOPED_TRACE(fit);
    dialog({0.0f}, {"HEAVE"}, fit);
    EXPECT_EQ(run(), 1);
    const std::string shown = messages();
    EXPECT_NE(shown.find("The probability level 308 cannot be computed: -LOG(Q) is at most 307."), std::string::npos)
        << shown;
    EXPECT_FALSE(MOKEYX("LTC.NAM", " ", "HEAVE"));
  }
}

TEST_F(LongTermResponseTest, AllDirectionsOnlyWhenTheProbabilitiesSumToOne) {
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  unitTransfer("HEAVE", {0.0f, 90.0f});
  for (auto [p2, all] : {std::pair{0.5f, true}, std::pair{0.4f, false}}) {
    direction(0.0f, 0.5f, "ONE");
    direction(90.0f, p2, "ONE");
    int st = 0;
    RSDELF("HEAVE", "RESPONSE", st);
    dialog({0.0f, 90.0f}, {"HEAVE"});
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(record("HEAVE", 90.0f).found);
    EXPECT_EQ(record("HEAVE", 361.0f).found, all) << p2;
  }
}

TEST_F(LongTermResponseTest, ZeroResponseAndLevelsAndDirectionTexts) {
  // Direction 90 has no response: its record holds zeros. Only the exponent
  // 3 of 3, 0, 5 is used. Short-crested sea is named in the description.
  cosineSpreading("COS2", 2.0f);
  scatter("ONE", {1.0f}, {8.0f}, {1.0f}, "PDPM1", "COS2");
  direction(0.0f, 0.5f, "ONE");
  direction(90.0f, 0.5f, "ONE");
  transfer("HEAVE", 0.0f, 0.0f, kWide, {0.0f, 0.0f}, {0.0f, 0.0f});
  transfer("HEAVE", 90.0f, 0.0f, kWide, {0.0f, 0.0f}, {0.0f, 0.0f});
  exponents({3, 0, 5});
  dialog({0.0f, 90.0f}, {"HEAVE"});
  ASSERT_EQ(run(), 0);
  const Record r = record("HEAVE", 90.0f);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.levels, (std::vector<float>{3}));
  EXPECT_EQ(r.values, (std::vector<float>{0}));
  for (int i : {3, 4, 5, 6}) EXPECT_EQ(r.par[i], 0.0f) << i;
  EXPECT_FALSE(record("HEAVE", 361.0f).found);
  EXPECT_EQ(description("HEAVE"), "Long term response for: HEAVE    using short crested sea");
}

// A response whose moments per unit wave height fall below 1E-15 in a sea
// state gets no value there, as a zero response: the command says so once
// for the response, naming the directions that lost sea states, with and
// without speed reduction. A small response above that, and a response of
// exactly 0, are not named; the small one's levels are its amplitude times
// the Rayleigh levels of the cell.
TEST_F(LongTermResponseTest, AResponseTooSmallForTheStatisticsIsSaid) {
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 0.5f, "ONE");
  direction(90.0f, 0.5f, "ONE");
  const double sigma = pm(8.0, 1e-3).sig / std::sqrt(8.0);
  struct Case {
    const char* name;
    float at0, at90;
    int speedReduct;
    const char* lost;  // the line that names the directions, or none
  };
  const std::string said = " is too small for the statistics in sea states";
  for (const Case& c : {Case{"SMALL", 1e-3f, 1e-3f, 0, nullptr}, Case{"ZERO", 0.0f, 0.0f, 0, nullptr},
                        Case{"TINY", 1e-3f, 1e-9f, 0, "90 (1 of 1)"},
                        Case{"TINYALL", 1e-9f, 1e-9f, 0, "0 (1 of 1), 90 (1 of 1)"},
                        Case{"TINYSR", 1e-3f, 1e-9f, 1, "90 (1 of 1)"}}) {
    SCOPED_TRACE(c.name);
    int st = 0;
    RACHIA("SPEED_REDUCT", 1, std::vector<int>{c.speedReduct}, 1, st);
    transfer(c.name, 0.0f, 0.0f, kWide, {c.at0, c.at0}, {0.0f, 0.0f});
    transfer(c.name, 90.0f, 0.0f, kWide, {c.at90, c.at90}, {0.0f, 0.0f});
    dialog({0.0f, 90.0f}, {c.name});
    ASSERT_EQ(run(), 0);
    const std::string m = messages();
    const std::string first = "Response variable " + std::string(c.name) + said;
    if (c.lost == nullptr) {
      EXPECT_EQ(m.find(said), std::string::npos) << m;
    } else {
      ASSERT_NE(m.find(first), std::string::npos) << m;
      EXPECT_EQ(m.find(said, m.find(first) + first.size()), std::string::npos) << "said twice: " << m;
      EXPECT_EQ(linesWith(m, " of 1)"), std::vector<std::string>{c.lost}) << m;
    }
    const Record r0 = record(c.name, 0.0f), r90 = record(c.name, 90.0f);
    ASSERT_TRUE(r0.found && r90.found);
    for (std::size_t k = 0; k < r0.values.size(); ++k) {
      const double e = r0.levels[k] * std::log(10.0);
      if (c.at0 == 1e-3f) {
        EXPECT_NEAR(r0.values[k], sigma * std::sqrt(e), 1e-4 * sigma * 5) << k;
      }
      if (c.at90 == 1e-3f) {
        EXPECT_NEAR(r90.values[k], sigma * std::sqrt(e), 1e-4 * sigma * 5) << k;
      } else {
        EXPECT_EQ(r90.values[k], 0.0f) << k;
      }
    }
  }
}

TEST_F(LongTermResponseTest, FroudeNumbersAndSpeedReduction) {
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "ONE");
  unitTransfer("HEAVE", {0.0f}, 0.0f, 1.0f);
  unitTransfer("HEAVE", {0.0f}, 0.1f, 2.0f);
  dialog({0.0f}, {"HEAVE"});
  ASSERT_EQ(run(), 0);
  std::vector<float> dirs, fns;
  stored("HEAVE", dirs, fns);
  EXPECT_EQ(fns, (std::vector<float>{0.0f, 0.1f}));
  const float base = record("HEAVE", 0.0f, 0.0f).values[0];
  EXPECT_NEAR(record("HEAVE", 0.0f, 0.1f).values[0], 2.0f * base, 1e-4 * base);

  // With speed reduction: one record per direction at Froude number 0. A
  // direction without a curve keeps the first stored Froude number; a curve
  // that gives Fn 0.05 at Hs 1 takes the mean of the two responses.
  int st = 0;
  RACHIA("SPEED_REDUCT", 1, std::vector<int>{1}, 1, st);
  struct Case {
    bool curve;
    float factor;
  };
  for (const Case& c : {Case{false, 1.0f}, Case{true, 1.5f}}) {
    if (c.curve) {
      std::array<char, 3 * 72> text;
      text.fill(' ');
      std::vector<float> hs = {0.5f, 1.5f}, fro = {0.0f, 0.1f}, dir = {0.0f};
      int npts = 2, ndir = 1;
      RSSPDA("PUT", "CURVE1", RkTexts{FText(text), 72}, npts, hs, fro, st);
      ASSERT_EQ(st, 0);
      RsDirectoryKeeper keeper;
      keeper.enter(1);
      RSSPCA("PUT", "CURVE1", ndir, dir, st);
      ASSERT_EQ(st, 0);
    }
    dialog({0.0f}, {"HEAVE"});
    ASSERT_EQ(run("Cha+LTR+Acc"), 0) << messages();
    stored("HEAVE", dirs, fns);
    EXPECT_EQ(fns, (std::vector<float>{0.0f}));
    EXPECT_NEAR(record("HEAVE", 0.0f, 0.0f).values[0], c.factor * base, 1e-4 * base) << c.curve;
  }
}

// Each direction's record says whether its values were made with speed
// reduction, so that a print tells it whatever the setting is by then, and
// whether they were made without the fit; the record over all directions
// keeps its eight parameters.
TEST_F(LongTermResponseTest, RecordsSayHowTheirValuesWereMade) {
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "ONE");
  unitTransfer("HEAVE", {0.0f});
  for (bool fit : {true, false}) {
    for (int on : {0, 1}) {
      SCOPED_TRACE(std::string(fit ? "fitted" : "tabulated") + (on == 1 ? ", with speed reduction" : ""));
      int st = 0;
      RACHIA("SPEED_REDUCT", 1, std::vector<int>{on}, 1, st);
      RSDELF("HEAVE", "RESPONSE", st);
      dialog({0.0f}, {"HEAVE"}, fit);
      ASSERT_EQ(run(), 0) << messages();
      const Record r = record("HEAVE", 0.0f);
      ASSERT_EQ(r.par.size(), 11u);
      EXPECT_EQ(r.par[9], static_cast<float>(on));
      EXPECT_EQ(r.par[10], fit ? 0.0f : 1.0f);
      EXPECT_EQ(record("HEAVE", 361.0f).par.size(), 8u);
    }
  }
}

TEST_F(LongTermResponseTest, CreateChangeAndRefusals) {
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "ONE");
  unitTransfer("HEAVE", {0.0f});
  transfer("DRIFT1", 0.0f, 0.0f, kWide, {1.0f, 1.0f}, {0.0f, 0.0f}, "MEAN-DRIFT-FORCE");
  dialog({0.0f}, {"HEAVE", "DRIFT1"});
  ASSERT_EQ(run(), 0);
  EXPECT_FALSE(record("DRIFT1", 0.0f).found);
  std::string m = messages();
  EXPECT_NE(m.find("Cannot create long term response for drift forces"), std::string::npos) << m;
  EXPECT_NE(m.find("Creating long term response for variable HEAVE"), std::string::npos) << m;

  // CREATE of an existing one is refused and changes nothing; CHANGE
  // replaces it.
  dialog({0.0f}, {"HEAVE"});
  exponents({3});
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(record("HEAVE", 0.0f).levels.size(), 5u);
  m = messages();
  EXPECT_NE(m.find("Long term response already exist for HEAVE"), std::string::npos) << m;
  EXPECT_NE(m.find("No long term response is created: the command is refused."), std::string::npos) << m;
  ASSERT_EQ(run("Cha+LTR+Acc"), 0);
  EXPECT_EQ(record("HEAVE", 0.0f).levels, (std::vector<float>{3}));
  messages();
  // A CHANGE naming one variable without a long-term response is refused
  // whole, before anything is computed: the one that has it keeps its rows.
  exponents({4});
  for (const std::vector<std::string>& names : {std::vector<std::string>{"NEWONE"}, {"HEAVE", "NEWONE"}}) {
    dialog({0.0f}, names);
    EXPECT_EQ(run("Cha+LTR+Acc"), 1) << names.size();
    m = messages();
    EXPECT_NE(m.find("Long term response does not exist for NEWONE"), std::string::npos) << m;
    EXPECT_NE(m.find("No long term response is changed: the command is refused."), std::string::npos) << m;
    EXPECT_EQ(m.find("Creating long term response"), std::string::npos) << m;
    EXPECT_EQ(record("HEAVE", 0.0f).levels, (std::vector<float>{3}));
  }

  // A CHANGE whose computation fails keeps the old rows: the direction 90
  // has no transfer function record.
  direction(0.0f, 0.5f, "ONE");
  direction(90.0f, 0.5f, "ONE");
  dialog({0.0f, 90.0f}, {"HEAVE"});
  ASSERT_EQ(run("Cha+LTR+Acc"), 0);
  EXPECT_TRUE(record("HEAVE", 0.0f).found);
  EXPECT_FALSE(record("HEAVE", 90.0f).found);

  struct Refusal {
    std::vector<float> dirs;
    std::vector<std::string> names;
    const char* message;
  };
  for (const Refusal& r : {Refusal{{}, {"HEAVE"}, "No wave directions selected."},
                           Refusal{{0.0f}, {}, "No response variable is selected."}}) {
    ZbAiDelete("WavDi1");
    ZbAiDelete("ResNam");
    alt("LTRTyp", "Response Variable");
    if (!r.dirs.empty()) reals("WavDi1", r.dirs);
    if (!r.names.empty()) texts("ResNam", r.names);
    messages();
    EXPECT_EQ(run(), 1);
    EXPECT_NE(messages().find(r.message), std::string::npos) << r.message;
  }
}

TEST_F(LongTermResponseTest, ThroughTheCreateCommand) {
  scatter("ONE", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "ONE");
  unitTransfer("HEAVE", {0.0f});
  dialog({0.0f}, {"HEAVE"});
  int status = -9;
  rsCallWorker("CRLTRS", "Long term response", RsWorkerArgs{"Cre+LTR+Acc", 0, 0}, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(record("HEAVE", 361.0f).found);
}

// With speed reduction each cell's response is taken at its reduced speed,
// and the grid of response levels spans those responses. V (amplitude 1 at
// Froude number 0.1, 3 at 0.3) and V2 (2 at both) respond alike in every
// cell of the North Atlantic diagram under a flat curve of Froude number
// 0.2 (half way), though V is smaller at the first stored Froude number:
// both give the levels of the Weibull fit to the mixture of the cells'
// Rayleigh distributions, and those lie within the fit's few per cent of
// the mixture's own levels (longterm_reference.py, from the sea states
// alone). A grid scaled from V's response at 0.1 is too short: its fit
// leans on the low part of the distribution.
TEST_F(LongTermResponseTest, SpeedReductionSpansTheReducedResponses) {
  const MoScatter kelna = moStandardScatters()[0];
  ASSERT_EQ(kelna.name, "KEL-NA");
  direction(0.0f, 1.0f, "KEL-NA");
  unitTransfer("V", {0.0f}, 0.1f, 1.0f);
  unitTransfer("V", {0.0f}, 0.3f, 3.0f);
  unitTransfer("V2", {0.0f}, 0.1f, 2.0f);
  unitTransfer("V2", {0.0f}, 0.3f, 2.0f);
  {
    std::array<char, 3 * 72> text;
    text.fill(' ');
    std::vector<float> hs = {1.0f, 30.0f}, fro = {0.2f, 0.2f}, dir = {0.0f};
    int npts = 2, ndir = 1, st = 0;
    RSSPDA("PUT", "FLAT", RkTexts{FText(text), 72}, npts, hs, fro, st);
    ASSERT_EQ(st, 0);
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    RSSPCA("PUT", "FLAT", ndir, dir, st);
    ASSERT_EQ(st, 0);
    RACHIA("SPEED_REDUCT", 1, std::vector<int>{1}, 1, st);
  }
  dialog({0.0f}, {"V", "V2"});
  ASSERT_EQ(run(), 0) << messages();

  std::string sea = " " + referenceHex(settingReal("GRAVITY")) + " " + referenceHex(kL) + " " +
                    referenceHex(directoryReal("LOWER FREQ", 2)) + " " + referenceHex(directoryReal("UPPER FREQ", 2));
  for (float v : {0.1f, 1.0f, 0.3f, 3.0f, 0.5f}) sea += " " + referenceHex(v);
  sea += " 5";
  for (double e : {2, 4, 6, 8, 10}) sea += " " + referenceHex(e);
  sea += " " + std::to_string(kelna.cells.size());
  for (const MoScatterCell& c : kelna.cells)
    sea += " " + referenceHex(c.hs) + " " + referenceHex(c.tz) + " " + referenceHex(c.count / 100000.0);
  const auto expected = runReferenceScript(std::string(LISKAVOR_TEST_DATA_DIR) + "/longterm_reference.py",
                                           {"fit" + sea, "exact" + sea}, "speedreduction");
  ASSERT_EQ(expected.size(), 2u) << "python3 with numpy is needed for the references";
  const std::vector<double>& fitted = expected[0];
  const std::vector<double>& exact = expected[1];
  ASSERT_EQ(fitted.size(), 5u);
  ASSERT_EQ(exact.size(), 5u);

  for (const char* name : {"V", "V2"}) {
    SCOPED_TRACE(name);
    std::vector<float> dirs, fns;
    stored(name, dirs, fns);
    EXPECT_EQ(fns, (std::vector<float>{0.0f}));
    for (float dir : {0.0f, 361.0f}) {
      const Record r = record(name, dir);
      ASSERT_TRUE(r.found) << dir;
      ASSERT_EQ(r.values.size(), 5u);
      for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(r.values[k], fitted[k], 3e-4 * fitted[k]) << dir << " at 1e-" << r.levels[k];
        EXPECT_NEAR(r.values[k], exact[k], 0.04 * exact[k]) << dir << " at 1e-" << r.levels[k];
      }
    }
  }
}

}  // namespace
}  // namespace liskavor
