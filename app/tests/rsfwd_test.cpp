// Wave-direction rows, speed-reduction curves and their assignment to
// directions, and the ASSIGN command.
#include "app/rsfwd.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "app/import/hdrecords.h"
#include "app/rsaccess.h"
#include "app/tests/session_fixture.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "ui/zblistbox.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

class RsFwdTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    rsfwdReset();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2);
    int status = 0;
    RSSETD(2, status);
    messages();
  }

  static void curve(const char* name, int points) {
    std::array<char, 216> lines;
    lines.fill(' ');
    std::vector<float> hs, fn;
    for (int i = 0; i < points; ++i) {
      hs.push_back(static_cast<float>(i));
      fn.push_back(0.1f * static_cast<float>(i));
    }
    int n = points, status = -9;
    RSSPDA("PUT", name, RkTexts{FText(lines), 72}, n, hs, fn, status);
    ASSERT_EQ(status, 0);
  }

  static std::vector<float> assigned(const char* name) {
    std::array<float, 360> d{};
    int n = 360, status = 0;
    RSSPCA("GET", name, n, d, status);
    if (status != 0) return {};
    return std::vector<float>(d.begin(), d.begin() + n);
  }

  static void assign(const char* name, float dir) {
    int one = 1, status = -9;
    std::array<float, 1> d{dir};
    RSSPCA("PUT", name, one, d, status);
    ASSERT_EQ(status, 0);
  }
};

TEST_F(RsFwdTest, DirectionKeysRoundHalvesAwayFromZero) {
  struct Case {
    float degrees;
    int key;
  };
  // Halves away from zero on both sides of 0, as the lists give them:
  // -359.995 is listed as -360.00 and keyed there.
  for (const Case& c : {Case{-30.0f, 33000}, Case{15.5f, 37550}, Case{-0.004f, 36000}, Case{359.996f, 72000},
                        Case{0.0f, 36000}, Case{360.0f, 72000}, Case{0.005f, 36001}, Case{-359.995f, 0}})
    EXPECT_EQ(rsFwdKey(c.degrees), c.key) << c.degrees;

  FixedText<72> text("head seas");
  FixedText<8> stats("WST1");
  float prob = 0.25f;
  int status = -9;
  RSFWDA("PUT", -0.004f, text.span(), prob, stats.span(), status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(currentDirectory(), 2);
  text = "following";
  prob = 0.75f;
  RSFWDA("PUT", 359.996f, text.span(), prob, stats.span(), status);
  ASSERT_EQ(status, 0);

  FixedText<72> got;
  FixedText<8> gotStats;
  RSFWDA("GET", 0.0f, got.span(), prob, gotStats.span(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(got.str(), "head seas");
  EXPECT_FLOAT_EQ(prob, 0.25f);
  EXPECT_EQ(gotStats.str(), "WST1");
  RSFWDA("GET", 360.0f, got.span(), prob, gotStats.span(), status);
  EXPECT_EQ(got.str(), "following");
  RSFWDA("GET", 90.0f, got.span(), prob, gotStats.span(), status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(currentDirectory(), 2);
}

// A turn in 64 headings, k x 5.625 degrees for k = -64 .. 63: every other
// one lies on a half hundredth of a degree. Each is keyed at its
// hundredth, halves away from zero, whether typed or read from a file
// (WAMIT degrees or interface-file radians, turned into 4-byte radians and
// back); MOFWDA lists it there; the value listed finds its row by its key
// and the heading's results within TOLER DIR DEG, as the response
// variables hold them (4-byte radians read back in degrees).
TEST_F(RsFwdTest, EveryHeadingOfATurnIn64IsListedAndFoundAtItsHundredth) {
  constexpr int kHeadings = 128;
  constexpr float kTolerance = 0.005f;
  std::vector<int> hundredths;
  std::vector<float> stored;
  int status = -9;
  for (int k = -64; k < 64; ++k) {
    // k x 5.625 = k x 5625 thousandths: its hundredths in integers.
    const int thousandths = k * 5625;
    hundredths.push_back((thousandths >= 0 ? thousandths + 5 : thousandths - 5) / 10);
    const double exact = k * 5.625;
    const float typed = static_cast<float>(exact);
    const float wamit = (typed * kRsDegToRad) * kHdRadToDeg;
    const float radians = static_cast<float>(exact * std::numbers::pi / 180.0) * kHdRadToDeg;
    for (const float degrees : {typed, wamit, radians})
      EXPECT_EQ(rsFwdKey(degrees), 36000 + hundredths.back()) << "heading " << exact << " as " << degrees;
    FixedText<72> text(std::to_string(k));
    FixedText<8> none("NONE");
    float probability = 0.0f;
    RSFWDA("PUT", wamit, text.span(), probability, none.span(), status);
    ASSERT_EQ(status, 0);
    stored.push_back((wamit * kRsDegToRad) * kRsRadToDeg);
  }
  std::array<float, 360> listed{};
  int count = 0, overflow = 0;
  RSSETD(1, status);
  MOFWDA(360, count, listed, overflow);
  ASSERT_EQ(count, kHeadings);
  for (int i = 0; i < kHeadings; ++i) {
    const float value = listed[static_cast<std::size_t>(i)];
    EXPECT_EQ(value, static_cast<float>(hundredths[static_cast<std::size_t>(i)]) / 100.0f) << "row " << i;
    FixedText<72> text;
    FixedText<8> statistics;
    float probability = 0.0f;
    RSFWDA("GET", value, text.span(), probability, statistics.span(), status);
    EXPECT_EQ(status, 0) << value;
    EXPECT_EQ(text.str(), std::to_string(i - 64)) << value;
    EXPECT_EQ(MOIXTL(value, stored, kHeadings, kTolerance), i + 1) << value;
  }
  // Beside the list, each heading on a half hundredth may also be typed at
  // its other hundredth, nearer 0 (16.87 for 16.875, -16.87 for -16.875);
  // the others have no second text.
  ASSERT_EQ(MOFWDS("WavDir", count), kXsOk);
  const LxTextArray seconds = zbSecondTexts("WavDir", static_cast<std::size_t>(count));
  ASSERT_EQ(seconds.size(), static_cast<std::size_t>(kHeadings));
  for (int k = -64; k < 64; ++k) {
    const MaybeText& second = seconds[static_cast<std::size_t>(k + 64)];
    if (k % 2 == 0) {
      EXPECT_EQ(second.value_or(""), "") << "heading " << k * 5.625;
      continue;
    }
    const int other = k * 5625 / 10;  // toward 0
    char text[16];
    std::snprintf(text, sizeof text, "%s%d.%02d", other < 0 ? "-" : "", std::abs(other) / 100, std::abs(other) % 100);
    EXPECT_EQ(second.value_or("<none>"), text) << "heading " << k * 5.625;
  }
}

// A model made by an earlier version keyed a negative direction on a half
// hundredth a hundredth nearer 0: -16.875 at 34313 (-16.87), where it is
// listed as -16.88; and a heading read as 0.0981747 radians (5.6249971
// degrees) at 36563 by the rounding of (direction + 360) x 100, where it
// is listed as 5.62. Each row is found by the value listed and by the
// heading, and written again rather than made a second time; rows that
// are truly at -5.62 and 5.64 are not taken for -5.63 and 5.65.
TEST_F(RsFwdTest, RowsKeyedByTheFormerRuleAreFound) {
  int status = 0;
  RSSETD(1, status);
  auto field = [](const char* name, int& idtab) {
    int idfld = -1, kind = 0, status = 0;
    RKIDFN(name, idtab, idfld, kind, status);
    return idfld;
  };
  int tab = 0, other = 0;
  const int dir = field("FWD.DIR", tab);
  const int ang = field("FWD.ANG", other), txt = field("FWD.TXT", other);
  const std::array<int, 2> extra{field("FWD.OMG", other), field("FWD.RES", other)};
  auto row = [&](int key, float degrees, const char* text) {
    const std::array<int, 2> sizes{1, 1};
    int iarec = -1, status = 0;
    RKRECV(tab, 2, sizes, extra, iarec, status);
    ASSERT_EQ(status, 0);
    RKIV1(JPUT, tab, iarec, dir, key);
    float angle = degrees * 3.1415927f / 180.0f;
    RKRV1(JPUT, tab, iarec, ang, angle);
    FixedText<72> t(text);
    int nt = 72;
    RKCV1(JPUT, tab, iarec, txt, t.span(), nt);
  };
  row(34313, -16.875f, "former");
  row(35438, -5.62f, "other");
  row(36563, 5.6249971f, "radians");
  row(36564, 5.64f, "next");
  auto text = [](float degrees) {
    FixedText<72> t;
    FixedText<8> s;
    float probability = 0.0f;
    int status = 0;
    RSFWDA("GET", degrees, t.span(), probability, s.span(), status);
    return status == 0 ? t.str() : std::string("(none)");
  };
  EXPECT_EQ(text(-16.88f), "former");
  EXPECT_EQ(text(-16.875f), "former");
  EXPECT_EQ(text(-5.62f), "other");
  EXPECT_EQ(text(-5.63f), "(none)");
  EXPECT_EQ(text(5.62f), "radians");
  EXPECT_EQ(text(5.6249971f), "radians");
  EXPECT_EQ(text(5.64f), "next");
  EXPECT_EQ(text(5.65f), "(none)");
  FixedText<72> again("again");
  FixedText<8> none("NONE");
  float probability = 0.5f;
  status = -9;
  RSFWDA("PUT", -16.875f, again.span(), probability, none.span(), status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(text(-16.88f), "again");
  RSFWDA("PUT", 5.62f, again.span(), probability, none.span(), status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(text(5.6249971f), "again");
  std::array<float, 360> listed{};
  int count = 0, overflow = 0;
  MOFWDA(360, count, listed, overflow);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(listed[0], -16.88f);
  EXPECT_EQ(listed[1], -5.62f);
  EXPECT_EQ(listed[2], 5.62f);
  EXPECT_EQ(listed[3], 5.64f);
}

TEST_F(RsFwdTest, CurvesAndTheirDirections) {
  int status = 0;
  curve("A", 12);
  curve("B", 3);
  std::array<char, 216> lines;
  std::array<float, 201> hs{}, fn{};
  for (int asked : {0, 5, 201}) {
    int n = asked;
    RSSPDA("GET", "A", RkTexts{FText(lines), 72}, n, hs, fn, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(n, 12) << asked;
  }
  EXPECT_FLOAT_EQ(fn[11], 1.1f);
  int n = 0;
  RSSPDA("GET", "NONE", RkTexts{FText(lines), 72}, n, hs, fn, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(messages().find("No speed reduction data returned"), std::string::npos);

  RSSETD(1, status);
  for (float d : {10.0f, 30.0f, 50.0f}) assign("A", d);
  EXPECT_EQ(assigned("A"), (std::vector<float>{10.0f, 30.0f, 50.0f}));
  assign("A", 30.003f);  // within TOLER DIR DEG
  EXPECT_EQ(assigned("A"), (std::vector<float>{10.0f, 30.0f, 50.0f}));
  assign("B", 30.0f);
  EXPECT_EQ(assigned("A"), std::vector<float>{});
  EXPECT_EQ(assigned("B"), std::vector<float>{30.0f});
  std::array<float, 4> d{};
  n = 4;
  RSSPCA("GET", "A", n, d, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(messages(), "");
}

TEST_F(RsFwdTest, AssignCommand) {
  struct Case {
    const char* action;
    int status;
    const char* line;
  };
  for (const Case& c : {Case{"Ass+SPC+ScNm+Fil", 1, "No Speed-reduction curve exist"},
                        Case{"Ass+SPC+Xyz", 1, "Callback to S/R PCASSC is illegal. Action code:"}}) {
    EXPECT_EQ(callback(PCASSC, c.action), c.status);
    EXPECT_NE(messages().find(c.line), std::string::npos) << c.action;
    EXPECT_EQ(currentDirectory(), 2);
  }
  curve("A", 2);
  EXPECT_EQ(callback(PCASSC, "Ass+SPC+ScNm+Fil"), 0);
  int xs = 0;
  XSPREA("WavDir", 45.0f, xs);
  // The choice replaces the list the fill put under the same Ident.
  ZbAiDelete("SpcNam");
  XSPTXT("SpcNam", "A", xs);
  EXPECT_EQ(callback(PCASSC, "Ass+SPC+Acc"), 0);
  EXPECT_EQ(currentDirectory(), 2);
  int status = 0;
  RSSETD(1, status);
  EXPECT_EQ(assigned("A"), std::vector<float>{45.0f});
}

}  // namespace
}  // namespace liskavor
