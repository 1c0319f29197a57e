// Transfer-function access: control rows, records found by direction and
// Froude number within the tolerances, replacement on a second store,
// single values, distinct lists, second-order direction sets and counts.
#include "app/rstrc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsltc.h"
#include "app/tests/session_fixture.h"
#include "database/dedyn.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "database/rkkey.h"

namespace liskavor {
namespace {

class RsTrcTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    rstrcReset();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2);
    int status = 0;
    RSSETD(2, status);
    ASSERT_EQ(status, 0);
    messages();
  }

  static int putControl(const char* name, const char* type) {
    FixedText<16> t(type);
    std::array<FixedText<72>, 3> text;
    std::array<char, 216> lines;
    lines.fill(' ');
    int cpx = 1;
    float depth = 100.0f;
    int status = -9;
    RSTRCA("PUT", name, t.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
    return status;
  }

  // The control row of a second-order function.
  static int putSecondOrderControl(const std::string& name, const char* type) {
    FixedText<16> t(type);
    std::array<char, 216> lines;
    lines.fill(' ');
    int cpx = 1, status = -9;
    float depth = 0.0f;
    RS2TCG("PUT", name, t.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
    return status;
  }

  static int store(const char* name, float dir, float fn, std::vector<float> frq, float scale) {
    std::vector<float> re, im;
    for (float f : frq) {
      re.push_back(scale * f);
      im.push_back(-scale * f);
    }
    int status = -9;
    RSTRDP(name, dir, fn, static_cast<int>(frq.size()), frq, re, im, status);
    return status;
  }

  struct Read {
    int status;
    std::vector<float> frq, re;
  };
  static Read read(const char* name, float dir, float fn) {
    std::array<float, 201> f{}, r{}, i{};
    int n = -1;
    Read out{};
    RSTRDG(name, dir, fn, n, f, r, i, out.status);
    out.frq.assign(f.begin(), f.begin() + std::max(n, 0));
    out.re.assign(r.begin(), r.begin() + std::max(n, 0));
    return out;
  }
};

TEST_F(RsTrcTest, ControlDataRoundTripAndMissingRow) {
  FixedText<16> type("RIGID-MOTION");
  std::array<char, 216> lines;
  lines.fill(' ');
  ftAssign(FText(lines.data(), 72), "first line");
  ftAssign(FText(lines.data() + 144, 72), "third line");
  int cpx = 1, status = -9;
  float depth = 250.0f;
  RSTRCA("PUT", "HEAVE", type.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
  ASSERT_EQ(status, 0);

  FixedText<16> gotType;
  std::array<char, 216> got;
  got.fill('#');
  int gotCpx = 0;
  float gotDepth = 0.0f;
  RSTRCA("GET", "HEAVE", gotType.span(), RkTexts{FText(got), 72}, gotCpx, gotDepth, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gotType.str(), "RIGID-MOTION");
  EXPECT_EQ(ftTrimmed(std::string_view(got.data(), 72)), "first line");
  EXPECT_EQ(ftTrimmed(std::string_view(got.data() + 144, 72)), "third line");
  EXPECT_EQ(gotCpx, 1);
  EXPECT_FLOAT_EQ(gotDepth, 250.0f);
  messages();

  // A new row has empty direction and speed lists.
  std::array<float, 360> dirs{};
  std::array<float, 10> fns{};
  int ndir = -1, nfn = -1;
  RSTRDF("HEAVE", ndir, dirs, nfn, fns, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ndir, 0);
  EXPECT_EQ(nfn, 0);

  RSTRCA("GET", "ROLL", gotType.span(), RkTexts{FText(got), 72}, gotCpx, gotDepth, status);
  EXPECT_EQ(status, -1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Transfer function named ROLL     does not exist"), std::string::npos) << shown;
  EXPECT_NE(shown.find("No transfer function control data returned"), std::string::npos) << shown;
}

TEST_F(RsTrcTest, RecordsAreFoundWithinTolerancesFirstStoredWins) {
  ASSERT_EQ(putControl("SURGE", "RIGID-MOTION"), 0);
  ASSERT_EQ(store("SURGE", 0.0f, 0.0f, {0.5f, 1.0f}, 1.0f), 0);
  ASSERT_EQ(store("SURGE", 0.003f, 0.0f, {0.5f, 1.0f}, 2.0f), 0);  // within 0.005 of the first
  ASSERT_EQ(store("SURGE", 90.0f, 0.1f, {0.5f, 1.0f, 1.5f}, 3.0f), 0);

  struct Case {
    float dir, fn;
    int status;
    float firstReal;  // tells which record answered
  };
  for (const Case& c : {Case{0.004f, 0.0f, 0, 1.0f}, Case{0.0f, 0.0004f, 0, 1.0f}, Case{90.0f, 0.1f, 0, 1.5f},
                        Case{0.006f, 0.0f, -1, 0.0f}, Case{0.0f, 0.0006f, -1, 0.0f}, Case{45.0f, 0.0f, -1, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.dir) + " " + std::to_string(c.fn));
    const Read r = read("SURGE", c.dir, c.fn);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 0) {
      EXPECT_FLOAT_EQ(r.re.at(0), c.firstReal);
    }
  }
  const std::string shown = messages();
  EXPECT_NE(shown.find("Transfer function SURGE   , for wave direction"), std::string::npos) << shown;
  EXPECT_NE(shown.find("and Froude number"), std::string::npos) << shown;

  // A larger direction tolerance merges what a smaller one kept apart.
  RACHRC("TOLER DIR DEG", 0.01f);
  EXPECT_EQ(read("SURGE", 0.006f, 0.0f).status, 0);

  std::array<float, 360> dirs{};
  std::array<float, 10> fns{};
  int ndir = 0, nfn = 0, status = -9;
  RSTRDF("SURGE", ndir, dirs, nfn, fns, status);
  EXPECT_EQ(status, 0);
  // Distinct within the tolerances, in order of first appearance.
  ASSERT_EQ(ndir, 2);
  EXPECT_NEAR(dirs[0], 0.0f, 1e-5);
  EXPECT_NEAR(dirs[1], 90.0f, 1e-3);
  ASSERT_EQ(nfn, 2);
  EXPECT_FLOAT_EQ(fns[1], 0.1f);
}

// A ship run: 37 headings (0 to 360 step 10) at 10 forward speeds gives a
// control row of 370 pairs, more than the distinct directions an object may
// have. Every pair is found, storing one again replaces it, and the
// distinct lists hold all 37 headings and 10 speeds.
TEST_F(RsTrcTest, RowsOfMoreThan360PairsKeepEveryPair) {
  ASSERT_EQ(putControl("ROLL", "RIGID-MOTION"), 0);
  for (int f = 0; f < 10; ++f) {
    for (int d = 0; d <= 36; ++d) {
      ASSERT_EQ(store("ROLL", 10.0f * d, 0.05f * f, {0.5f, 1.0f}, 1.0f + d + 100.0f * f), 0);
    }
  }
  for (const auto& [d, f] : {std::pair{0, 0}, std::pair{36, 9}, std::pair{25, 9}, std::pair{0, 9}}) {
    SCOPED_TRACE(std::to_string(d) + " " + std::to_string(f));
    const Read r = read("ROLL", 10.0f * d, 0.05f * f);
    ASSERT_EQ(r.status, 0);
    EXPECT_FLOAT_EQ(r.re.at(0), 0.5f * (1.0f + d + 100.0f * f));
  }
  ASSERT_EQ(store("ROLL", 360.0f, 0.45f, {0.5f, 1.0f}, 7.0f), 0);
  EXPECT_FLOAT_EQ(read("ROLL", 360.0f, 0.45f).re.at(0), 3.5f);

  std::array<float, 360> dirs{};
  std::array<float, 10> fns{};
  int ndir = 0, nfn = 0, status = -9;
  RSTRDF("ROLL", ndir, dirs, nfn, fns, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ndir, 37);
  EXPECT_EQ(nfn, 10);
  EXPECT_NEAR(fns[9], 0.45f, 1e-6);
}

TEST_F(RsTrcTest, StoringAgainReplacesAlsoWithFewerFrequencies) {
  ASSERT_EQ(putControl("HEAVE", "RIGID-MOTION"), 0);
  ASSERT_EQ(store("HEAVE", 30.0f, 0.0f, {0.2f, 0.4f, 0.6f, 0.8f}, 1.0f), 0);
  ASSERT_EQ(store("HEAVE", 30.0f, 0.0f, {0.3f, 0.5f}, 4.0f), 0);
  const Read r = read("HEAVE", 30.0f, 0.0f);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frq, (std::vector<float>{0.3f, 0.5f}));
  EXPECT_EQ(r.re, (std::vector<float>{1.2f, 2.0f}));
  std::array<float, 360> dirs{};
  std::array<float, 10> fns{};
  int ndir = 0, nfn = 0, status = 0;
  RSTRDF("HEAVE", ndir, dirs, nfn, fns, status);
  EXPECT_EQ(ndir, 1);  // one record, not two

  // No control row: nothing stored, and the caller is told.
  EXPECT_EQ(store("PITCH", 0.0f, 0.0f, {0.5f}, 1.0f), -1);
  EXPECT_NE(messages().find("No transfer function data stored"), std::string::npos);
}

// What a control row and its records hold, read straight from the
// database: the lists in order and each record's frequencies and real
// parts.
struct StoredRow {
  std::vector<std::vector<float>> lists;  // directions (radians) ..., Froude numbers
  std::vector<std::vector<float>> frequencies, reals;
  bool operator==(const StoredRow&) const = default;
};

void PrintTo(const StoredRow& r, std::ostream* os) {
  auto list = [os](const std::vector<float>& v) {
    *os << "{";
    for (float x : v) *os << " " << x;
    *os << " }";
  };
  for (const auto& l : r.lists) list(l);
  *os << " records:";
  for (std::size_t i = 0; i < r.frequencies.size(); ++i) {
    list(r.frequencies[i]);
    list(r.reals[i]);
  }
}

StoredRow storedRow(std::string_view table, std::string_view name) {
  const std::string t(table);
  const bool second = t == "2TC";
  const std::vector<std::string> fields = second ? std::vector<std::string>{"2TC.DI1", "2TC.DI2", "2TC.FWS"}
                                                 : std::vector<std::string>{"TRC.DIR", "TRC.FWS"};
  StoredRow out;
  int idtab = 0, fld = 0, kind = 0, status = 0, pos = 0, row = -1;
  RKIDFN(t + ".NAM", idtab, fld, kind, status);
  RKKEYC(idtab, fld, FixedText<8>(name).view(), pos, row);
  EXPECT_NE(row, -1);
  if (row == -1) return out;
  auto reals = [](int tab, int rec, int field) {
    int n = 0;
    DEDYLN(tab, rec, field, n);
    std::vector<float> v(static_cast<std::size_t>(n));
    if (n > 0) DEDYAR(JGET, tab, rec, field, 1, n, v);
    return v;
  };
  for (const std::string& f : fields) {
    RKIDFN(f, idtab, fld, kind, status);
    out.lists.push_back(reals(idtab, row, fld));
  }
  RKIDFN(t + ".TFD", idtab, fld, kind, status);
  int n = 0;
  DEDYLN(idtab, row, fld, n);
  std::vector<int> adr(static_cast<std::size_t>(n));
  if (n > 0) DEDYIA(JGET, idtab, row, fld, 1, n, adr);
  const std::string data = second ? "2TD" : "TRD";
  int dtab = 0, ffrq = 0, frea = 0;
  RKIDFN(data + (second ? ".FR1" : ".FRQ"), dtab, ffrq, kind, status);
  RKIDFN(data + ".REA", dtab, frea, kind, status);
  for (int rec : adr) {
    out.frequencies.push_back(reals(dtab, rec, ffrq));
    out.reals.push_back(reals(dtab, rec, frea));
  }
  return out;
}

// A row of LISTS whose records hold frequencies F with real parts SCALE
// times F, as the tests store them.
StoredRow rowOf(std::vector<std::vector<float>> lists,
                const std::vector<std::pair<std::vector<float>, float>>& records) {
  StoredRow r{std::move(lists), {}, {}};
  for (const auto& [f, scale] : records) {
    r.frequencies.push_back(f);
    r.reals.emplace_back();
    for (float x : f) r.reals.back().push_back(scale * x);
  }
  return r;
}

std::vector<float> radians(std::initializer_list<float> degrees) {
  std::vector<float> v;
  for (float d : degrees) v.push_back(d * 0.017453292f);
  return v;
}

// The same stores, with and without a batch, give the rows an independent
// account of the matching rule expects: a direction within 0.005 degrees
// and a Froude number within 0.0005 of an element reuse its record, the
// element stored first when two match, and a shorter set of frequencies
// leaves none of the longer one behind.
TEST_F(RsTrcTest, ABatchStoresWhatSingleStoresStore) {
  struct Store {
    float dir, fn;
    std::vector<float> frq;
    float scale;
  };
  const std::vector<Store> stores{
      {0.0f, 0.0f, {0.5f, 1.0f}, 1.0f},               // A
      {0.008f, 0.0f, {0.5f}, 2.0f},                   // B: beyond the tolerance of A
      {0.004f, 0.0f, {0.2f, 0.4f, 0.6f}, 3.0f},       // within both: A, the first, is replaced
      {10.0f, 0.1f, {0.5f, 1.0f, 1.5f}, 4.0f},        // C
      {10.003f, 0.1004f, {0.7f}, 5.0f},               // replaces C with fewer
      {10.0f, 0.0f, {0.5f}, 6.0f},                    // D: another speed
  };
  const StoredRow expected = rowOf({radians({0.0f, 0.008f, 10.0f, 10.0f}), {0.0f, 0.0f, 0.1f, 0.0f}},
                                   {{{0.2f, 0.4f, 0.6f}, 3.0f}, {{0.5f}, 2.0f}, {{0.7f}, 5.0f}, {{0.5f}, 6.0f}});
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch" : "single");
    const char* name = batch ? "SWAY" : "SURGE";
    ASSERT_EQ(putControl(name, "RIGID-MOTION"), 0);
    {
      std::optional<RsStoreBatch> b;
      if (batch) b.emplace();
      for (const Store& s : stores) ASSERT_EQ(store(name, s.dir, s.fn, s.frq, s.scale), 0);
    }
    EXPECT_EQ(storedRow("TRC", name), expected);
  }

  // Second order: (30, 60) and (60, 30) are two pairs; a pair within the
  // tolerance of (30, 60) replaces its values with fewer.
  struct Pair {
    float d1, d2, fn;
    std::vector<float> f1;
  };
  const std::vector<Pair> pairs{{30.0f, 60.0f, 0.0f, {0.3f, 0.5f}},
                                {60.0f, 30.0f, 0.0f, {0.4f}},
                                {30.004f, 59.996f, 0.0f, {0.9f}},
                                {30.0f, 60.0f, 0.2f, {0.6f}}};
  const StoredRow expected2 =
      rowOf({radians({30.0f, 60.0f, 30.0f}), radians({60.0f, 30.0f, 60.0f}), {0.0f, 0.0f, 0.2f}},
            {{{0.9f}, 10.0f}, {{0.4f}, 10.0f}, {{0.6f}, 10.0f}});
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch" : "single");
    const char* name = batch ? "MOTDIF2" : "MOTDIF1";
    FixedText<16> t("MOTION-DIF");
    std::array<char, 216> lines;
    lines.fill(' ');
    int cpx = 1, status = -9;
    float depth = 0.0f;
    RS2TCG("PUT", name, t.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
    ASSERT_EQ(status, 0);
    std::optional<RsStoreBatch> b;
    if (batch) b.emplace();
    for (const Pair& p : pairs) {
      std::vector<float> f2(p.f1.size(), 0.1f), re, im(p.f1.size(), 0.0f);
      for (float f : p.f1) re.push_back(10.0f * f);
      PUT2TD(name, p.d1, p.d2, p.fn, static_cast<int>(p.f1.size()), p.f1, f2, re, im, status);
      ASSERT_EQ(status, 0);
    }
    b.reset();
    EXPECT_EQ(storedRow("2TC", name), expected2);
  }
}

// Inside a batch the stores still see what else wrote the rows: an element
// appended by another routine, the same row of another body's directory,
// and another model file.
TEST_F(RsTrcTest, ABatchSeesWhatElseWroteTheRows) {
  makeBody("BODY2", 3);
  int status = 0;
  RSSETD(2, status);
  ASSERT_EQ(putControl("HEAVE", "RIGID-MOTION"), 0);
  RSSETD(3, status);
  ASSERT_EQ(putControl("HEAVE", "RIGID-MOTION"), 0);
  RSSETD(2, status);
  {
    const RsStoreBatch batch;
    ASSERT_EQ(store("HEAVE", 0.0f, 0.0f, {0.5f}, 1.0f), 0);

    // Another routine appends 20 degrees with a record of its own.
    int idtab = 0, fld = 0, kind = 0, pos = 0, row = -1;
    RKIDFN("TRC.NAM", idtab, fld, kind, status);
    RKKEYC(idtab, fld, FixedText<8>("HEAVE").view(), pos, row);
    int dtab = 0, dfld = 0, rec = -1;
    RKIDFN("TRD.FRQ", dtab, dfld, kind, status);
    RKDYRN(dtab, rec, status);
    ASSERT_EQ(status, 0);
    for (const char* f : {"TRC.DIR", "TRC.FWS"}) {
      RKIDFN(f, idtab, fld, kind, status);
      int one = 1;
      float v[1] = {std::string_view(f) == "TRC.DIR" ? 20.0f * 0.017453292f : 0.0f};
      ASSERT_EQ(DEDYAR(JAPP, idtab, row, fld, 1, one, v), 0);
    }
    RKIDFN("TRC.TFD", idtab, fld, kind, status);
    int one = 1;
    int a[1] = {rec};
    ASSERT_EQ(DEDYIA(JAPP, idtab, row, fld, 1, one, a), 0);
    ASSERT_EQ(store("HEAVE", 20.0f, 0.0f, {0.5f, 0.7f}, 2.0f), 0);

    // Body 2's row is another row, whatever its address.
    RSSETD(3, status);
    ASSERT_EQ(store("HEAVE", 20.0f, 0.0f, {0.9f}, 3.0f), 0);
    RSSETD(2, status);
    ASSERT_EQ(store("HEAVE", 0.0f, 0.0f, {0.3f}, 4.0f), 0);
  }
  EXPECT_EQ(storedRow("TRC", "HEAVE"),
            rowOf({radians({0.0f, 20.0f}), {0.0f, 0.0f}}, {{{0.3f}, 4.0f}, {{0.5f, 0.7f}, 2.0f}}));
  RSSETD(3, status);
  EXPECT_EQ(storedRow("TRC", "HEAVE"), rowOf({radians({20.0f}), {0.0f}}, {{{0.9f}, 3.0f}}));

  // A batch alive while the model changes holds nothing of the first one.
  const RsStoreBatch batch;
  RSSETD(2, status);
  ASSERT_EQ(store("HEAVE", 40.0f, 0.0f, {0.5f}, 1.0f), 0);
  endRun();
  for (const char* name : {"T2.MOD", "T2.MOD.bak"}) std::remove(name);
  ASSERT_EQ(start("T2", "New"), -1);
  makeBody("BODY1", 2);
  RSSETD(2, status);
  ASSERT_EQ(putControl("HEAVE", "RIGID-MOTION"), 0);
  for (float d : {0.0f, 20.0f, 40.0f}) ASSERT_EQ(store("HEAVE", d, 0.0f, {0.5f}, 1.0f), 0);
  EXPECT_EQ(storedRow("TRC", "HEAVE"), rowOf({radians({0.0f, 20.0f, 40.0f}), {0.0f, 0.0f, 0.0f}},
                                             {{{0.5f}, 1.0f}, {{0.5f}, 1.0f}, {{0.5f}, 1.0f}}));
}

// A function's lists are kept between reads while nothing writes its
// row; whatever writes the row in between is seen by the next read: an
// element appended by another routine, the direction list rewritten, a
// store of a new direction, the row deleted and made anew (perhaps at the
// same address), the same name in another body's directory, and the model
// read back from its file (as the undo of a refused command reads it).
TEST_F(RsTrcTest, EveryWriteBetweenTwoReadsIsSeen) {
  ASSERT_EQ(putControl("HEAVE", "RIGID-MOTION"), 0);
  for (float d : {0.0f, 10.0f, 20.0f}) ASSERT_EQ(store("HEAVE", d, 0.0f, {0.5f}, d + 1.0f), 0);
  int status = 0;
  int idtab = 0, fnam = 0, kind = 0;
  RKIDFN("TRC.NAM", idtab, fnam, kind, status);
  auto rowOfHeave = [&] {
    int pos = 0, row = -1;
    RKKEYC(idtab, fnam, FixedText<8>("HEAVE").view(), pos, row);
    return row;
  };
  auto field = [](const char* name) {
    int tab = 0, fld = 0, k = 0, st = 0;
    RKIDFN(name, tab, fld, k, st);
    return fld;
  };
  // The real part at 0.5 of the record of direction D, or NaN when none.
  auto valueAt = [this](float d) {
    const Read r = read("HEAVE", d, 0.0f);
    messages();
    return r.status == 0 && !r.re.empty() ? r.re[0] / 0.5f : std::nanf("");
  };
  for (float d : {0.0f, 10.0f, 20.0f}) EXPECT_FLOAT_EQ(valueAt(d), d + 1.0f);

  struct Write {
    const char* what;
    std::function<void()> write;
    std::vector<std::pair<float, float>> expected;  // direction, value (NaN: no record)
  };
  const float none = std::nanf("");
  const std::vector<Write> writes{
      {"an element appended by another routine",
       [&] {
         int dtab = 0, dfld = 0, rec = -1;
         RKIDFN("TRD.FRQ", dtab, dfld, kind, status);
         RKDYRN(dtab, rec, status);
         float frq[1] = {0.5f}, value[1] = {15.5f};
         int one = 1;
         DEDYAR(JPUT, dtab, rec, field("TRD.FRQ"), 1, one, frq);
         one = 1;
         DEDYAR(JPUT, dtab, rec, field("TRD.REA"), 1, one, value);
         one = 1;
         DEDYAR(JPUT, dtab, rec, field("TRD.IMA"), 1, one, value);
         float d[1] = {30.0f * 0.017453292f};
         one = 1;
         DEDYAR(JAPP, idtab, rowOfHeave(), field("TRC.DIR"), 1, one, d);
         float f[1] = {0.0f};
         one = 1;
         DEDYAR(JAPP, idtab, rowOfHeave(), field("TRC.FWS"), 1, one, f);
         int a[1] = {rec};
         one = 1;
         DEDYIA(JAPP, idtab, rowOfHeave(), field("TRC.TFD"), 1, one, a);
       },
       {{30.0f, 31.0f}, {20.0f, 21.0f}}},
      {"the direction list rewritten",
       [&] {
         std::vector<float> d = radians({0.0f, 10.0f, 25.0f, 30.0f});
         int n = 4;
         DEDYAR(kDedyReplace, idtab, rowOfHeave(), field("TRC.DIR"), 1, n, d);
       },
       {{25.0f, 21.0f}, {20.0f, none}}},
      {"a store of a new direction", [&] { store("HEAVE", 40.0f, 0.0f, {0.5f}, 41.0f); }, {{40.0f, 41.0f}}},
      {"the row deleted and made anew",
       [&] {
         DEDYRD(idtab, rowOfHeave());
         putControl("HEAVE", "RIGID-MOTION");
         store("HEAVE", 50.0f, 0.0f, {0.5f}, 51.0f);
       },
       {{0.0f, none}, {50.0f, 51.0f}}},
  };
  for (const Write& c : writes) {
    SCOPED_TRACE(c.what);
    c.write();
    for (const auto& [d, value] : c.expected) {
      if (std::isnan(value))
        EXPECT_TRUE(std::isnan(valueAt(d))) << d;
      else
        EXPECT_FLOAT_EQ(valueAt(d), value) << d;
    }
  }

  // Another body's HEAVE, read after this one's: its own lists.
  makeBody("BODY2", 3);
  RSSETD(3, status);
  ASSERT_EQ(putControl("HEAVE", "RIGID-MOTION"), 0);
  ASSERT_EQ(store("HEAVE", 50.0f, 0.0f, {0.5f}, 7.0f), 0);
  RSSETD(2, status);
  EXPECT_FLOAT_EQ(valueAt(50.0f), 51.0f);
  RSSETD(3, status);
  EXPECT_FLOAT_EQ(valueAt(50.0f), 7.0f);
  RSSETD(2, status);
  EXPECT_FLOAT_EQ(valueAt(50.0f), 51.0f);

  // The model read back from its file drops what the session did since
  // it was written there.
  rkWriteOpenDirectories(status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(store("HEAVE", 60.0f, 0.0f, {0.5f}, 61.0f), 0);
  EXPECT_FLOAT_EQ(valueAt(60.0f), 61.0f);
  ASSERT_TRUE(rkReloadDirectories(kPcDatabaseUnit));
  RSSETD(2, status);
  EXPECT_TRUE(std::isnan(valueAt(60.0f)));
  EXPECT_FLOAT_EQ(valueAt(50.0f), 51.0f);
}

// Reading or storing one direction of a function costs the same whatever
// its number of directions: the model's page accesses per call for a
// function of 30 and one of 240 directions (every element of a control
// row's lists lies in a record of its own, so reading the lists at every
// call would cost as many accesses as the function has directions).
TEST_F(RsTrcTest, OneDirectionCostsTheSameWhateverTheDirections) {
  const std::vector<float> frq{0.5f, 1.0f};
  const std::vector<float> values{1.0f, 2.0f};
  auto firstOrder = [&](const std::string& name, int n) {
    putControl(name.c_str(), "RIGID-MOTION");
    for (int k = 0; k < n; ++k) store(name.c_str(), static_cast<float>(k), 0.0f, frq, 1.0f);
  };
  auto secondOrder = [&](const std::string& name, int n) {
    putSecondOrderControl(name, "MOTION-DIF");
    int status = 0;
    for (int k = 0; k < n; ++k)
      PUT2TD(name, static_cast<float>(k), static_cast<float>(k) / 2, 0.0f, 2, frq, frq, values, values, status);
  };
  auto longTerm = [&](const std::string& name, int n) {
    FixedText<16> t("LT-RESP");
    std::array<char, 216> lines;
    lines.fill(' ');
    int status = 0;
    RSLTCG("PUT", name, t.span(), RkTexts{FText(lines), 72}, status);
    for (int k = 0; k < n; ++k)
      RSLTDP(name, static_cast<float>(k), 0.0f, 2, frq, values, 2, values, status);
  };
  struct Case {
    const char* what;
    std::function<void(const std::string&, int)> make;
    // One call for direction K of function NAME; its status.
    std::function<int(const std::string&, int)> call;
  };
  const Case cases[] = {
      {"RSTRDG", firstOrder, [](const std::string& name, int k) { return read(name.c_str(), float(k), 0.0f).status; }},
      {"RSTRDI", firstOrder,
       [](const std::string& name, int k) {
         float re = 0.0f, im = 0.0f;
         int status = -9;
         RSTRDI(name, float(k), 0.0f, 1.0f, re, im, status);
         return status;
       }},
      {"RSTRDP of a direction held", firstOrder,
       [&](const std::string& name, int k) { return store(name.c_str(), float(k), 0.0f, frq, 2.0f); }},
      {"RSTRDP of a new direction", firstOrder,
       [&](const std::string& name, int k) { return store(name.c_str(), float(k) + 0.5f, 0.0f, frq, 2.0f); }},
      {"RS2TDG", secondOrder,
       [](const std::string& name, int k) {
         std::array<float, 2500> f1{}, f2{}, re{}, im{};
         int npairs = 0, status = -9;
         RS2TDG(name, float(k), float(k) / 2, 0.0f, npairs, f1, f2, re, im, status);
         return status;
       }},
      {"RSLTDG", longTerm,
       [](const std::string& name, int k) {
         std::array<float, 10> levels{}, got{};
         std::array<float, 8> par{};
         int nlev = 0, npar = 8, status = -9;
         RSLTDG(name, float(k), 0.0f, nlev, levels, got, npar, par, status);
         return status;
       }},
  };
  char letter = 'A';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double perCall[2] = {0, 0};
    ++letter;
    for (int size = 0; size < 2; ++size) {
      const int n = size == 0 ? 30 : 240;
      const std::string name = letter + std::to_string(n);
      c.make(name, n);
      ASSERT_EQ(c.call(name, 0), 0) << messages();
      const long before = rkWord(RkCtl::ACPAG);
      for (int k = 0; k < n; ++k) ASSERT_EQ(c.call(name, k), 0) << k << messages();
      perCall[size] = double(rkWord(RkCtl::ACPAG) - before) / n;
    }
    EXPECT_LT(perCall[1], 1.5 * perCall[0]) << "page accesses per call: " << perCall[0] << " at 30 directions, "
                                            << perCall[1] << " at 240";
  }
}

TEST_F(RsTrcTest, ValueAtOneFrequency) {
  ASSERT_EQ(putControl("ROLL", "RIGID-MOTION"), 0);
  ASSERT_EQ(store("ROLL", 0.0f, 0.0f, {0.5f, 1.0f, 1.5f}, 2.0f), 0);
  struct Case {
    float frequency;
    int status;
    float re, im;
  };
  for (const Case& c : {Case{1.0f, 0, 2.0f, -2.0f}, Case{1.0009f, 0, 2.0f, -2.0f}, Case{1.5f, 0, 3.0f, -3.0f},
                        Case{1.002f, -2, 0.0f, 0.0f}}) {
    float re = 0.0f, im = 0.0f;
    int status = -9;
    RSTRDI("ROLL", 0.0f, 0.0f, c.frequency, re, im, status);
    EXPECT_EQ(status, c.status) << c.frequency;
    if (c.status == 0) {
      EXPECT_FLOAT_EQ(re, c.re);
      EXPECT_FLOAT_EQ(im, c.im);
    }
  }
  EXPECT_EQ(messages().find("does not exist"), std::string::npos);  // -2 comes without a message
}

// The search of held lists gives what the walk down the lists gives: the
// first element whose directions and Froude number lie within the
// tolerances. Lists with repeated directions at several speeds,
// neighbours just inside and outside the tolerance, directions either side
// of a whole degree, huge, infinite and NaN values, elements appended after
// a search, and tolerances from 0 to wider than the circle.
TEST(RsRowListsTest, SearchAnswersAsTheWalkDownTheLists) {
  for (const bool second : {false, true}) {
    RsRowLists lists;
    lists.second = second;
    auto add = [&](float d, float d2, float fn) {
      lists.directions.push_back(d);
      if (second) lists.directions2.push_back(d2);
      lists.froude.push_back(fn);
      lists.addresses.push_back(static_cast<int>(lists.froude.size()));
    };
    for (int k = 0; k < 300; ++k)
      add(static_cast<float>((k * 7) % 90) * 0.5f - 10.0f, static_cast<float>(k % 5), k % 3 == 0 ? 0.1f : 0.0f);
    for (float d : {0.999f, 1.0f, 1.004f, -0.002f, 359.997f, 1e30f, -1e20f, INFINITY, -INFINITY, std::nanf(""), 5.0f})
      add(d, 1.0f, 0.0f);
    std::vector<float> asked{std::nanf(""), INFINITY, 1e30f, -1e20f, 1e15f};
    for (int k = -30; k < 80; ++k) asked.push_back(static_cast<float>(k) * 0.25f + 0.003f * static_cast<float>(k % 3));
    for (float d : lists.directions) asked.push_back(d);
    const float tolerances[] = {0.0f, 0.005f, 0.5f, 3.0f, 100.0f, 400.0f, INFINITY, std::nanf("")};
    auto walk = [&](float d, float fn, float tol, float d2) {
      for (std::size_t i = 0; i < std::min(lists.directions.size(), lists.froude.size()); ++i)
        if (rsWithin(d, lists.directions[i], tol) && (!second || rsWithin(d2, lists.directions2[i], tol)) &&
            rsWithin(fn, lists.froude[i], 0.0005f))
          return static_cast<int>(i) + 1;
      return 0;
    };
    for (int pass = 0; pass < 2; ++pass) {
      for (float tol : tolerances)
        for (float d : asked)
          for (float fn : {0.0f, 0.1f})
            for (float d2 : {1.0f, 2.0f}) {
              const RsTolerances t{tol, 0.0005f, 0.0f};
              ASSERT_EQ(lists.find(d, fn, t, d2), walk(d, fn, tol, d2))
                  << "direction " << d << " froude " << fn << " tolerance " << tol << " second " << second;
            }
      // Elements appended after a search are found as well.
      for (float d : {2.5f, 0.5f, 1.0f}) lists.append(d, 2.0f, 0.1f, 1000);
    }
  }
}

// A second-order function with the given (dir1, dir2) pairs at Froude 0.
class Rs2TcdTest : public RsTrcTest {
 protected:
  static void pairs(const char* name, const std::vector<std::pair<float, float>>& dirs) {
    int status = putSecondOrderControl(name, "W2MOTDIF");
    ASSERT_EQ(status, 0);
    int idtab = 0, d1 = 0, d2 = 0, fws = 0, kind = 0;
    RKIDFN("2TC.DI1", idtab, d1, kind, status);
    RKIDFN("2TC.DI2", idtab, d2, kind, status);
    RKIDFN("2TC.FWS", idtab, fws, kind, status);
    int nam = 0, pos = 0, rec = -1;
    RKIDFN("2TC.NAM", idtab, nam, kind, status);
    RKKEYC(idtab, nam, FixedText<8>(name).view(), pos, rec);
    ASSERT_NE(rec, -1);
    for (auto [a, b] : dirs) {
      int one = 1;
      float v[1] = {a * 0.017453292f};
      DEDYAR(JAPP, idtab, rec, d1, 1, one, v);
      v[0] = b * 0.017453292f;
      DEDYAR(JAPP, idtab, rec, d2, 1, one, v);
      v[0] = 0.0f;
      DEDYAR(JAPP, idtab, rec, fws, 1, one, v);
    }
  }
};

TEST_F(Rs2TcdTest, DirectionSetsOfSecondOrderFunctions) {
  std::vector<std::pair<float, float>> grid;
  for (float a : {90.0f, 0.0f, 45.0f})
    for (float b : {90.0f, 0.0f, 45.0f}) grid.emplace_back(a, b);
  pairs("FULL", grid);
  pairs("SHORT", std::vector<std::pair<float, float>>(grid.begin(), grid.end() - 1));
  std::vector<std::pair<float, float>> four;
  for (float a : {0.0f, 30.0f, 60.0f, 90.0f})
    for (float b : {0.0f, 30.0f, 60.0f, 90.0f}) four.emplace_back(a, b);
  pairs("FOUR", four);

  struct Case {
    const char* name;
    int capacity;
    int status;
    std::vector<float> dirs;
  };
  for (const Case& c : {Case{"FULL", 10, 0, {0.0f, 45.0f, 90.0f}}, Case{"SHORT", 10, -2, {0.0f, 45.0f, 90.0f}},
                        Case{"FOUR", 3, 1, {0.0f, 30.0f, 60.0f}}, Case{"FOUR", 4, 0, {0.0f, 30.0f, 60.0f, 90.0f}}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.capacity));
    std::array<float, 10> dirs{};
    int n = -1, status = -9;
    RS2TCD(c.name, 0.0f, c.capacity, n, dirs, status);
    EXPECT_EQ(status, c.status);
    ASSERT_EQ(n, static_cast<int>(c.dirs.size()));
    std::vector<float> got(dirs.begin(), dirs.begin() + n);
    if (c.status == 1) std::sort(got.begin(), got.end());  // returned before the sort
    for (int i = 0; i < n; ++i) EXPECT_NEAR(got[static_cast<std::size_t>(i)], c.dirs[static_cast<std::size_t>(i)], 1e-3);
  }

  std::array<float, 10> dirs{};
  int n = -1, status = 0;
  RS2TCD("NONE", 0.0f, 10, n, dirs, status);
  EXPECT_EQ(status, -1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Second order transfer function named NONE does not exist. Cannot read"),
            std::string::npos) << shown;
}

TEST_F(RsTrcTest, CountsByTypePrefix) {
  for (auto [name, type] : {std::pair<const char*, const char*>{"D1", "DRIFT-FORCE"}, {"D2", "MEAN-DRIFT-FORCE"},
                            {"D3", "DRIFT-FORCE"}, {"M1", "RIGID-MOTION"}})
    ASSERT_EQ(putControl(name, type), 0);
  struct Case {
    const char* filter;
    int count;
  };
  for (const Case& c : {Case{"DRIFT-FORCE", 2}, Case{"MEAN", 1}, Case{" ", 4}, Case{"RIGID-MOTION    ", 1},
                        Case{"WAVE", 0}}) {
    int count = -1;
    RSNTYP("TRC.NAM", c.filter, count);
    EXPECT_EQ(count, c.count) << c.filter;
  }
}

}  // namespace
}  // namespace liskavor
