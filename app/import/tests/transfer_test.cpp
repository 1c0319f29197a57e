// FILE READ of many wave headings: what the transfer stores for every
// heading (the direction, Froude-number and address lists of each function
// and one data record per direction and speed, a heading within the
// direction tolerance of an earlier one replacing that one's record), and
// what storing one heading costs when many are stored before it.
#include "app/pcread.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/import/tests/hd_fixture.h"
#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rkkey.h"
#include "filestore/kaplctrl.h"

namespace liskavor {
namespace {

constexpr double kDeg = kPi / 180.0;
constexpr double kGravity = 9.80665;
constexpr double kLength = 100.0;

// Real and imaginary part of motion component C of reference R in
// condition COND.
double motionRe(int cond, int c, int r) { return cond * 1000.0 + c * 10.0 + r; }
double motionIm(int cond, int c, int r) { return -(cond + c * 0.5 + r * 0.25); }

struct Heading {
  double degrees;
  std::vector<double> frequencies;
};

// One body with a condition per speed (m/s); each heading, in the order
// given, with its frequencies; rigid-body motions for every condition.
// PAIRS second-order direction pairs (k, 0) degrees, one frequency pair
// each, of the difference-frequency forces of condition 1.
HdFixture headingsFile(const std::vector<Heading>& headings, const std::vector<double>& speeds, int pairs = 0) {
  HdFixture f;
  f.push_back(rec("WGLOBDEF", {kGravity, 1025.0, 0, 0}));
  for (std::size_t m = 0; m < speeds.size(); ++m) {
    const int cond = static_cast<int>(m) + 1;
    f.push_back(rec("WBODCON", {double(cond), 1, 1, 1, 1, speeds[m]}));
    std::vector<double> wbody{double(cond), kLength, 5.0e6};
    for (int k = 3; k <= 30; ++k) wbody.push_back(k);
    f.push_back(rec("WBODY", wbody));
  }
  int r = 0;
  std::vector<int> frequencyIds;
  for (std::size_t h = 0; h < headings.size(); ++h) {
    for (double w : headings[h].frequencies) {
      ++r;
      f.push_back(firstOrderRef(r, int(h) + 1, headings[h].degrees * kDeg, int(std::lround(w * 1000)), w));
      for (std::size_t m = 0; m < speeds.size(); ++m) {
        const int cond = static_cast<int>(m) + 1;
        std::vector<double> motion{double(cond), double(r), 1};
        for (int c = 1; c <= 6; ++c) {
          motion.push_back(motionRe(cond, c, r));
          motion.push_back(motionIm(cond, c, r));
        }
        f.push_back(rec("W1MOTION", motion));
      }
    }
  }
  for (int k = 0; k < pairs; ++k) {
    ++r;
    f.push_back(secondOrderRef(r, k * kDeg, 0.0, 0.5, 0.4));
    std::vector<double> v{1, double(r), 1};
    for (int c = 1; c <= 6; ++c) {
      v.push_back(k + c);
      v.push_back(-c);
    }
    f.push_back(rec("W2EXFDIF", v));
  }
  return f;
}

// N headings spread over the circle, two frequencies each.
std::vector<Heading> spread(int n) {
  std::vector<Heading> h;
  for (int k = 0; k < n; ++k) h.push_back({k * 360.0 / n, {0.5, 1.0}});
  return h;
}

class TransferTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    startModel();
  }
  void TearDown() override {
    int ierr = 0;
    CLOS73(0, ierr);
    SessionTest::TearDown();
  }

  // A new model T1 with the import's modules as a new run finds them.
  void startModel() {
    resetImportModules();
    ASSERT_EQ(start("T1", "New"), -1);
    messages();
  }

  // Another new model T1, after the one in use is closed.
  void newModel() {
    endRun();
    for (const char* name : {"T1.MOD", "T1.MOD.bak"}) std::remove(name);
    startModel();
  }

  int fileRead(const std::string& name) {
    int xs = 0;
    ZbAiClear();
    XSPALT("Format", "UIF Formatted", xs);
    XSPTXT("Prefix", "", xs);
    XSPTXT("Name", name, xs);
    return callback(PCREAD, "Fil+Rea+Acc");
  }

  // What a FILE READ of FILE into a new model costs, as the layers count
  // their own work: accesses to the model's page pool and to the buffers
  // of the interface file.
  struct Cost {
    double pages = 0;
    double buffers = 0;
  };
  Cost costOfRead(const HdFixture& file) {
    newModel();
    writeUif("H.UIF", file);
    const long pages = rkWord(RkCtl::ACPAG);
    const std::int64_t buffers = kaplState().xfer.ICLOCK;
    EXPECT_EQ(fileRead("H"), kPcReadDone) << messages();
    return {double(rkWord(RkCtl::ACPAG) - pages), double(kaplState().xfer.ICLOCK - buffers)};
  }

  // The lists of control row NAME (key field KEY) of the current directory,
  // as stored, and the data records they name.
  struct Row {
    std::vector<std::vector<float>> lists;  // real lists in field order
    std::vector<int> addresses;
    int dataTab = 0;
  };
  static Row row(const char* key, const std::vector<const char*>& realFields, const char* addressField,
                 const char* dataKey, const std::string& name) {
    Row out;
    int idtab = 0, fkey = 0, kind = 0, status = 0;
    RKIDFN(key, idtab, fkey, kind, status);
    EXPECT_EQ(status, 0);
    int position = 0, iarec = -1;
    RKKEYC(idtab, fkey, FixedText<8>(name).view(), position, iarec);
    EXPECT_NE(iarec, -1) << name;
    if (iarec == -1) return out;
    for (const char* field : realFields) {
      int fld = 0;
      RKIDFN(field, idtab, fld, kind, status);
      std::vector<float> v(20000);
      int n = 0;
      DEDYLN(idtab, iarec, fld, n);
      v.resize(static_cast<std::size_t>(n));
      if (n > 0) DEDYAR(JGET, idtab, iarec, fld, 1, n, v);
      out.lists.push_back(v);
    }
    int fadr = 0;
    RKIDFN(addressField, idtab, fadr, kind, status);
    int n = 0;
    DEDYLN(idtab, iarec, fadr, n);
    out.addresses.resize(static_cast<std::size_t>(n));
    if (n > 0) DEDYIA(JGET, idtab, iarec, fadr, 1, n, out.addresses);
    int fdata = 0;
    RKIDFN(dataKey, out.dataTab, fdata, kind, status);
    return out;
  }

  // A real list of data record REC.
  static std::vector<float> data(int dataTab, int rec, const char* field) {
    int idtab = 0, fld = 0, kind = 0, status = 0;
    RKIDFN(field, idtab, fld, kind, status);
    EXPECT_EQ(idtab, dataTab);
    int n = 0;
    DEDYLN(idtab, rec, fld, n);
    std::vector<float> v(static_cast<std::size_t>(n));
    if (n > 0) DEDYAR(JGET, idtab, rec, fld, 1, n, v);
    return v;
  }
};

// Headings arrive unsorted; one (0.002 degrees) lies within the direction
// tolerance (0.005) of another (0) and has one frequency fewer: sorted
// ascending, it comes second and replaces the record of 0 degrees, which
// then holds its two frequencies only. Two conditions give two Froude
// numbers, each with its own records.
TEST_F(TransferTest, EveryHeadingAndSpeedGetsItsElementAndRecord) {
  const std::vector<Heading> headings{{90.0, {0.5, 1.0, 1.5}},
                                      {0.0, {0.5, 1.0, 1.5}},
                                      {45.0, {0.5, 1.0, 1.5}},
                                      {0.002, {0.5, 1.0}},
                                      {180.0, {0.5, 1.0, 1.5}}};
  const std::vector<double> speeds{0.0, 5.0};
  writeUif("H.UIF", headingsFile(headings, speeds));
  ASSERT_EQ(fileRead("H"), kPcReadDone) << messages();

  // Reference numbers of each heading's frequencies, in file order.
  std::vector<std::vector<int>> refs;
  int r = 0;
  for (const Heading& h : headings) {
    refs.emplace_back();
    for (std::size_t k = 0; k < h.frequencies.size(); ++k) refs.back().push_back(++r);
  }
  // What each element holds, in the order of storing: condition by
  // condition, headings ascending, 0.002 folded into 0.
  struct Element {
    double degrees;
    int cond;
    std::size_t heading;  // whose data the record holds
  };
  std::vector<Element> expected;
  for (int cond : {1, 2})
    for (auto [deg, h] : {std::pair{0.0, 3}, {45.0, 2}, {90.0, 0}, {180.0, 4}})
      expected.push_back({deg, cond, std::size_t(h)});

  const char* names[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
  for (int c = 1; c <= 6; ++c) {
    SCOPED_TRACE(names[c - 1]);
    const Row got = row("TRC.NAM", {"TRC.DIR", "TRC.FWS"}, "TRC.TFD", "TRD.FRQ", names[c - 1]);
    ASSERT_EQ(got.lists.size(), 2u);
    ASSERT_EQ(got.lists[0].size(), expected.size());
    ASSERT_EQ(got.lists[1].size(), expected.size());
    ASSERT_EQ(got.addresses.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      const Element& e = expected[i];
      EXPECT_NEAR(got.lists[0][i], e.degrees * kDeg, 2e-6);
      const double froude = speeds[std::size_t(e.cond - 1)] / std::sqrt(kGravity * kLength);
      EXPECT_NEAR(got.lists[1][i], froude, 1e-6);
      for (std::size_t j = 0; j < i; ++j) EXPECT_NE(got.addresses[i], got.addresses[j]);
      const Heading& h = headings[e.heading];
      const std::vector<float> frq = data(got.dataTab, got.addresses[i], "TRD.FRQ");
      const std::vector<float> re = data(got.dataTab, got.addresses[i], "TRD.REA");
      const std::vector<float> im = data(got.dataTab, got.addresses[i], "TRD.IMA");
      ASSERT_EQ(frq.size(), h.frequencies.size());
      ASSERT_EQ(re.size(), h.frequencies.size());
      ASSERT_EQ(im.size(), h.frequencies.size());
      for (std::size_t k = 0; k < frq.size(); ++k) {
        const int ref = refs[e.heading][k];
        EXPECT_FLOAT_EQ(frq[k], float(h.frequencies[k]));
        EXPECT_FLOAT_EQ(re[k], float(motionRe(e.cond, c, ref)));
        EXPECT_FLOAT_EQ(im[k], float(motionIm(e.cond, c, ref)));
      }
    }
  }
}

// Storing a heading reads nothing of what the headings before it stored:
// a FILE READ of 240 headings costs, per stored direction, what one of 30
// does (page-pool accesses, counted by the pool itself). The second-order
// transfer likewise for 30 and 240 direction pairs, in the model and in
// the interface file it reads (buffer accesses, counted by the buffers).
TEST_F(TransferTest, StoringAHeadingCostsTheSameHoweverManyCameBefore) {
  const double small = costOfRead(headingsFile(spread(30), {0.0})).pages / (6 * 30);
  const double large = costOfRead(headingsFile(spread(240), {0.0})).pages / (6 * 240);
  EXPECT_LT(large, 1.1 * small) << "page accesses per direction: " << small << " at 30 headings, " << large
                                << " at 240";

  const std::vector<Heading> one{{0.0, {0.5}}};
  const Cost base = costOfRead(headingsFile(one, {0.0}));
  auto perPair = [&](int pairs) {
    const Cost c = costOfRead(headingsFile(one, {0.0}, pairs));
    return Cost{(c.pages - base.pages) / (6 * pairs), (c.buffers - base.buffers) / pairs};
  };
  const Cost few = perPair(30);
  const Cost many = perPair(240);
  EXPECT_LT(many.pages, 1.1 * few.pages) << "page accesses per direction pair: " << few.pages << " at 30 pairs, "
                                         << many.pages << " at 240";
  EXPECT_LT(many.buffers, 1.1 * few.buffers) << "interface-file buffer accesses per direction pair: " << few.buffers
                                             << " at 30 pairs, " << many.buffers << " at 240";
}

// Second-order records are given to every listed direction pair within
// the direction tolerance: (0.004, 0) lies within 0.005 degrees of both
// (0, 0) and (0.008, 0), which lie apart, and so belongs to both. A pair
// with more frequency pairs than a record holds (2500) refuses the read
// after the pairs before it were stored.
TEST_F(TransferTest, SecondOrderRecordsJoinEveryPairWithinTheTolerance) {
  auto secondOrder = [](HdFixture& f, int r, double d1, double f1, double value) {
    f.push_back(secondOrderRef(r, d1 * kDeg, 0.0, f1, 0.4));
    std::vector<double> v{1, double(r), 1};
    for (int c = 1; c <= 6; ++c) {
      v.push_back(value + c);
      v.push_back(-value);
    }
    f.push_back(rec("W2EXFDIF", v));
  };
  HdFixture f = headingsFile({{0.0, {0.5}}}, {0.0});
  secondOrder(f, 10, 0.0, 0.5, 100.0);
  secondOrder(f, 11, 0.008, 0.6, 200.0);
  secondOrder(f, 12, 0.004, 0.7, 300.0);
  writeUif("H.UIF", f);
  ASSERT_EQ(fileRead("H"), kPcReadDone) << messages();
  for (int c = 1; c <= 6; ++c) {
    SCOPED_TRACE(c);
    const Row got = row("2TC.NAM", {"2TC.DI1", "2TC.DI2", "2TC.FWS"}, "2TC.TFD", "2TD.FR1",
                        "FRCDIF" + std::to_string(c));
    ASSERT_EQ(got.addresses.size(), 2u);
    EXPECT_NEAR(got.lists[0][0], 0.0, 1e-9);
    EXPECT_NEAR(got.lists[0][1], 0.008 * kDeg, 2e-9);
    EXPECT_EQ(got.lists[1], (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(got.lists[2], (std::vector<float>{0.0f, 0.0f}));
    const struct {
      std::vector<float> f1, re;
    } expected[2] = {{{0.5f, 0.7f}, {100.0f + c, 300.0f + c}}, {{0.6f, 0.7f}, {200.0f + c, 300.0f + c}}};
    for (std::size_t p = 0; p < 2; ++p) {
      EXPECT_EQ(data(got.dataTab, got.addresses[p], "2TD.FR1"), expected[p].f1);
      EXPECT_EQ(data(got.dataTab, got.addresses[p], "2TD.FR2"), (std::vector<float>{0.4f, 0.4f}));
      EXPECT_EQ(data(got.dataTab, got.addresses[p], "2TD.REA"), expected[p].re);
    }
  }

  newModel();
  HdFixture full = headingsFile({{0.0, {0.5}}}, {0.0});
  secondOrder(full, 10, 0.0, 0.5, 1.0);
  for (int k = 0; k <= 2500; ++k) secondOrder(full, 11 + k, 90.0, 0.001 * k, 2.0);
  writeUif("H.UIF", full);
  EXPECT_EQ(fileRead("H"), kPcReadRefused);
  const std::string shown = messages();
  EXPECT_NE(shown.find("The number of frequency pairs for second order response variable FRCDIF"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("exceeds the limit of  2500"), std::string::npos) << shown;
}

}  // namespace
}  // namespace liskavor
