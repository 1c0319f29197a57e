// Wave-direction rows, speed-reduction curves and their assignment to
// directions, and the ASSIGN command.
#include "app/rsfwd.h"

#include <array>
#include <vector>

#include "app/tests/session_fixture.h"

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
  for (const Case& c : {Case{-30.0f, 33000}, Case{15.5f, 37550}, Case{-0.004f, 36000}, Case{359.996f, 72000},
                        Case{0.0f, 36000}, Case{360.0f, 72000}, Case{0.005f, 36001}, Case{-359.995f, 1}})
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
