// Access to the library's tables by name: existence and name lists, the
// control data and data arrays of functions, wave directions, scatter
// classes, directional spectra and result names.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "database/rkrec.h"
#include "environment/tests/molib_fixture.h"

namespace liskavor {
namespace {

// Stores rows in the library's tables and checks what the lookup routines return for them by name,
// number or direction. Functions go in through MOFNCD itself, while wave directions and scatter
// diagrams are written field by field with record calls, using the table and field numbers that
// ids() returns for a dotted name. Tests then read the rows back and compare counts, values,
// status codes and message texts. Reading messages() also empties it, so a bare call discards
// earlier text and the next check sees only what followed.
class MotabTest : public MolibTest {
 protected:
  // A FUN row with a type and NPAR parameters 1, 2, ...
  static void function(std::string_view name, std::string_view type, int npar = 0) {
    FixedText<16> typ(type);
    std::string txt(3 * 72, ' ');
    std::array<int, 2> scl{1, 1};
    // At least one element is kept even for npar 0, so the routine is handed a real array; the
    // count passed beside it is still 0.
    std::vector<float> par(static_cast<std::size_t>(std::max(npar, 1)));
    for (std::size_t i = 0; i < par.size(); ++i) par[i] = static_cast<float>(i + 1);
    int status = 0;
    MOFNCD("PUT", name, typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // without the row.
    ASSERT_EQ(status, 0);
  }

  // Writes one wave direction straight into the table. The angle is in radians, while MOFWDA
  // reports degrees.
  static void direction(int number, float angle) {
    const auto [fwd, dir] = ids("FWD.DIR");
    const int sizes[] = {0, 0};
    const int fields[] = {ids("FWD.OMG").second, ids("FWD.RES").second};
    int iarec = -1, status = 0;
    // iarec goes in as -1 and comes back as the new record, which the two writes below need; the
    // record must therefore be created first.
    RKRECV(fwd, 2, sizes, fields, iarec, status);
    ASSERT_EQ(status, 0);
    RKIV1(JPUT, fwd, iarec, dir, number);
    RKRV1(JPUT, fwd, iarec, ids("FWD.ANG").second, angle);
  }

  // Creates a named scatter diagram from paired Hs and Tz values. The lists must be equally long,
  // because the count taken from hs is used for tz and the probabilities as well.
  static void scatter(std::string_view name, std::vector<float> hs, std::vector<float> tz) {
    const auto [wst, nam] = ids("WST.NAM");
    const int sizes[] = {3};
    const int fields[] = {ids("WST.PAR").second};
    int iarec = -1, status = 0;
    DEDYRV(wst, 1, sizes, fields, iarec, status);
    FixedText<8> key(name);
    int nchr = 8;
    RKCV1(JPUT, wst, iarec, nam, key.span(), nchr);
    // The probabilities are filler: no test here reads them back.
    std::vector<float> prb(hs.size(), 0.1f);
    int n = static_cast<int>(hs.size());
    DEDYAR(JPUT, wst, iarec, ids("WST.HSI").second, 1, n, hs);
    DEDYAR(JPUT, wst, iarec, ids("WST.TZI").second, 1, n, tz);
    DEDYAR(JPUT, wst, iarec, ids("WST.PRB").second, 1, n, prb);
  }
};

TEST_F(MotabTest, RowExistenceByNameAndTypePrefix) {
  // Asked before anything is stored: an empty table answers false, with or without a type prefix.
  EXPECT_FALSE(MOKEYX("FUN.NAM", "WAV-SPC", " "));
  EXPECT_FALSE(MOKEYX("FUN.NAM", " ", " "));
  function("PM10", "WAV-SPC-PM");
  function("R1", "RES-SPC-AUTO");
  struct Case {
    const char* key;
    const char* prefix;
    const char* name;
    bool exists;
  };
  // A blank name asks whether there is a row of that type at all, and a blank prefix accepts any
  // type. Names must match whole, so PM1 does not find PM10, and a name under the wrong type, such
  // as R1 under WAV-SPC, does not count. An unknown field and an empty table both give false.
  const Case cases[] = {
      {"FUN.NAM", " ", " ", true},        {"FUN.NAM", "WAV-SPC", " ", true},
      {"FUN.NAM", "RES-SPC", "", true},   {"FUN.NAM", "EQU-SPC", " ", false},
      {"FUN.NAM", " ", "PM10", true},     {"FUN.NAM", " ", "PM1", false},
      {"FUN.NAM", "RES-SPC", "R1", true}, {"FUN.NAM", "WAV-SPC", "R1", false},
      {"XYZ.NAM", " ", " ", false},       {"WST.NAM", " ", " ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MOKEYX(c.key, c.prefix, c.name), c.exists) << c.key << " '" << c.prefix << "' '" << c.name << "'";
  }
}

TEST_F(MotabTest, NameListsSelectByPrefixAndOrderSpectraByNumber) {
  function("PM10", "WAV-SPC-PM");
  function("PM2", "WAV-SPC-PM");
  function("R1", "RES-SPC-AUTO");
  function("R10", "RES-SPC-AUTO");
  function("R2", "RES-SPC-AUTO");
  using Names = std::vector<std::string>;
  // The prefix WAV-SPC sorts by the number in the name, so PM2 comes before PM10. The longer
  // prefix below selects the same two rows but gives plain text order, as RES-SPC does with R1,
  // R10, R2.
  EXPECT_EQ(names("FUN.NAM", "WAV-SPC", 8), (Names{"PM2", "PM10"}));
  EXPECT_EQ(names("FUN.NAM", "WAV-SPC-PM", 8), (Names{"PM10", "PM2"}));
  EXPECT_EQ(names("FUN.NAM", "RES-SPC", 8), (Names{"R1", "R10", "R2"}));
  EXPECT_EQ(names("FUN.NAM", "EQU-SPC", 8), Names{});
  // Drops earlier messages so that the text examined below comes from the MOFLNA call alone.
  messages();
  std::string chars(3 * 8, ' ');
  int ntxt = 0;
  // Five rows match the blank prefix but the buffer has room for three. The first three in text
  // order are delivered, each padded to 8 characters, and the shortage is reported by message.
  MOFLNA("FUN.NAM", " ", 3, ntxt, RkTexts{FText(chars.data(), chars.size()), 8});
  EXPECT_EQ(ntxt, 3);
  EXPECT_EQ(chars, "PM10    PM2     R1      ");
  const std::string shown = messages();
  EXPECT_NE(shown.find("Number of names in field FUN.NAM is greater"), std::string::npos) << shown;
  EXPECT_NE(shown.find("than declared array in the application"), std::string::npos) << shown;
  EXPECT_NE(shown.find("S/R MOFLNA: NTXT="), std::string::npos) << shown;
  EXPECT_NE(shown.find("4"), std::string::npos) << shown;
}

TEST_F(MotabTest, ControlDataMoveAsManyParametersAsBothSidesHold) {
  function("F", "WAV-SPC-USER", 5);
  struct Case {
    int npar, delivered;
  };
  // npar is the number wanted on entry and the number delivered on return, the smaller of the
  // request and the five stored: 2 gives 2, 10 gives 5, 0 gives 0.
  for (const Case c : {Case{2, 2}, Case{10, 5}, Case{0, 0}}) {
    FixedText<16> typ;
    std::string txt(3 * 72, 'x');
    std::array<int, 2> scl{};
    std::array<float, 10> par{};
    // The status starts at 9 so that the 0 expected afterwards must have been written by the call.
    int npar = c.npar, status = 9;
    MOFNCD("GET", "F", typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(npar, c.delivered) << c.npar;
    for (int i = 0; i < c.delivered; ++i) EXPECT_EQ(par[static_cast<std::size_t>(i)], i + 1.0f);
    // par starts as zeros and the stored values start at 1, so a zero just past the delivered
    // count shows that no further parameter was moved.
    EXPECT_EQ(par[static_cast<std::size_t>(c.delivered)], 0.0f) << "nothing beyond what was asked";
    EXPECT_EQ(typ.str(), "WAV-SPC-USER");
    EXPECT_EQ(scl, (std::array<int, 2>{1, 1}));
  }
  FixedText<16> typ;
  std::string txt(3 * 72, ' ');
  std::array<int, 2> scl{};
  std::array<float, 4> par{};
  int npar = 4, status = 0;
  MOFNCD("GET", "NOPE", typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
  EXPECT_EQ(status, kMoNotFound);
  EXPECT_EQ(npar, 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Function named NOPE"), std::string::npos) << shown;
  EXPECT_NE(shown.find("No function control data return"), std::string::npos) << shown;
  // The failed call above set npar to 0, so the request is restored.
  npar = 4;
  // For the same missing name MODWCG has its own status code and, unlike MOFNCD, leaves no message
  // naming it.
  MODWCG("GET", "NOPE", typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
  EXPECT_EQ(status, kMoDwcMissing);
  EXPECT_EQ(messages().find("NOPE"), std::string::npos);
}

TEST_F(MotabTest, FunctionDataAreReplacedAndReadUpToTheirCapacity) {
  function("F", "RES-SPC-AUTO");
  std::vector<float> x(250), y(250);
  for (std::size_t i = 0; i < 250; ++i) {
    x[i] = 0.01f * static_cast<float>(i);
    y[i] = static_cast<float>(i);
  }
  int status = 9;
  // 250 points are offered and the call succeeds, but only the first 201 are kept: the read below
  // returns n = 201 with y[200] = 200 as the last value.
  MOFUNP("F", 250, x, y, status);
  EXPECT_EQ(status, 0);
  std::vector<float> gx(201), gy(201);
  int n = 0;
  MOFUNG("F", n, gx, gy, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(n, 201);
  EXPECT_EQ(gy[200], 200.0f);
  // A second store replaces the arrays whole.
  MOFUNP("F", 3, std::vector<float>{1, 2, 3}, std::vector<float>{4, 5, 6}, status);
  MOFUNG("F", n, gx, gy, status);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(gy[2], 6.0f);
  // Refusals: unknown name, a caller's array that cannot hold 201 values.
  MOFUNG("NOPE", n, gx, gy, status);
  EXPECT_EQ(status, kMoNotFound);
  std::vector<float> small(100, -1.0f);
  // F holds just three points by now, which 100 elements could take. The refusal thus depends on
  // the full capacity of 201 and not on the stored count; n becomes 0 and the array stays
  // untouched.
  MOFUNG("F", n, small, small, status);
  EXPECT_EQ(status, kMoTooSmall);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(small[0], -1.0f);
  MOFUNP("NOPE", 3, x, y, status);
  EXPECT_EQ(status, kMoNotFound);
}

TEST_F(MotabTest, WaveDirectionsInRoundedDegrees) {
  const float pi = std::numbers::pi_v<float>;
  // Stored out of order on purpose: the list must come back by direction number 1 to 5, not by
  // order of entry or by angle.
  direction(3, 0.75f * pi);
  direction(1, -0.0000001f);
  direction(2, 0.1234f);
  direction(5, -0.5f * pi);
  direction(4, pi);
  std::array<float, 360> angles{};
  int count = 0, overflow = 0;
  MOFWDA(360, count, angles, overflow);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(overflow, 0);
  // In degrees with two decimals: direction 2 is 0.1234 rad = 7.0703, giving 7.07, and direction 5
  // stays at -90 instead of becoming 270.
  const float expected[] = {0.0f, 7.07f, 135.0f, 180.0f, -90.0f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(angles[static_cast<std::size_t>(i)], expected[i]) << i;
  // Direction 1 is about -0.000006 degrees and rounds to zero. The comparison above treats -0.0
  // and 0.0 as equal, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(angles[0])) << "no -0.00";
  // With room for two of the five directions, count is what was delivered and overflow is what was
  // left out, 3.
  MOFWDA(2, count, angles, overflow);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(overflow, 3);
  // A capacity above the array's size is held to it.
  std::array<float, 4> four{};
  MOFWDA(360, count, four, overflow);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(overflow, 1);
}

TEST_F(MotabTest, ScatterClassesWithinToleranceAscending) {
  // With a tolerance of 0.01, Hs 1.0 and 1.005 merge into one class that keeps 1.0, leaving 0.5,
  // 1.0 and 2.0. Tz 5.5 and 5.505 merge likewise, and the repeated 4.5 counts once.
  scatter("S", {1.0f, 1.005f, 2.0f, 0.5f}, {5.5f, 4.5f, 4.5f, 5.505f});
  std::vector<float> hs(625), tz(625);
  int nHs = 0, nTz = 0, status = 9;
  MOWSTG("S", 0.01f, 0.01f, nHs, hs, nTz, tz, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(nHs, 3);
  ASSERT_EQ(nTz, 2);
  EXPECT_EQ((std::vector<float>(hs.begin(), hs.begin() + 3)), (std::vector<float>{0.5f, 1.0f, 2.0f}));
  EXPECT_EQ((std::vector<float>(tz.begin(), tz.begin() + 2)), (std::vector<float>{4.5f, 5.5f}));
  MOWSTG("NOPE", 0.01f, 0.01f, nHs, hs, nTz, tz, status);
  EXPECT_EQ(status, kMoNotFound);
  // Ten elements would hold the three and two classes found, yet the call is refused: the required
  // size does not follow from the number of classes in the diagram.
  std::vector<float> small(10);
  MOWSTG("S", 0.01f, 0.01f, nHs, small, nTz, small, status);
  EXPECT_EQ(status, kMoTooSmall);
}

TEST_F(MotabTest, DirectionalSpectrumDirectionsWithinToleranceAreOne) {
  FixedText<16> typ("WAV-SPC-US2D");
  std::string txt(3 * 72, ' ');
  std::array<int, 2> scl{1, 1};
  std::array<float, 1> par{};
  int npar = 0, status = 0;
  MODWCG("PUT", "D2", typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
  ASSERT_EQ(status, 0);
  const std::vector<float> f4{0.2f, 0.4f, 0.6f, 0.8f}, s4{1, 2, 3, 4};
  const std::vector<float> f3{0.3f, 0.5f, 0.7f}, s3{7, 8, 9};
  const std::vector<float> f2{0.1f, 0.9f}, s2{5, 6};
  MODWCR("D2", 4, 30.0f, f4, s4, status);
  EXPECT_EQ(status, 0);
  // 30.004 counts as the stored 30.0 and replaces its four points by three. 30.006 below becomes a
  // second direction although it is only 0.002 from 30.004, because the first direction is still
  // matched as 30.0. That leaves two directions.
  MODWCR("D2", 3, 30.004f, f3, s3, status);
  EXPECT_EQ(status, 0);
  MODWCR("D2", 2, 30.006f, f2, s2, status);
  EXPECT_EQ(status, 0);
  const auto [dwc, dir] = ids("DWC.DIR");
  int stored = 0;
  DEDYLN(dwc, row("DWC.NAM", "D2"), dir, stored);
  EXPECT_EQ(stored, 2);
  struct Case {
    float direction;
    int status, n;
    std::vector<float> dns;
  };
  const Case cases[] = {
      {30.0f, 0, 3, {7, 8, 9}},
      {29.996f, 0, 3, {7, 8, 9}},
      {30.006f, 0, 2, {5, 6}},
      {45.0f, kMoNoDirection, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<float> frq(201, -1.0f), dns(201, -1.0f);
    int n = 99;
    MODWCS("D2", c.direction, n, frq, dns, status);
    EXPECT_EQ(status, c.status) << c.direction;
    EXPECT_EQ(n, c.n) << c.direction;
    EXPECT_EQ(std::vector<float>(dns.begin(), dns.begin() + c.n), c.dns) << c.direction;
    // The element after the last delivered one must keep its marker. For 30.0 this also shows that
    // the fourth point of the replaced spectrum does not reappear.
    EXPECT_EQ(dns[static_cast<std::size_t>(c.n)], -1.0f) << "no other direction's data";
  }
  std::vector<float> small(2);
  int n = 0;
  // The direction exists with three points, but the arrays hold two, so the size is refused.
  MODWCS("D2", 30.0f, n, small, small, status);
  EXPECT_EQ(status, kMoTooSmall);
  messages();
  MODWCR("NOPE", 2, 0.0f, f2, s2, status);
  EXPECT_EQ(status, kMoNotFound);
  EXPECT_NE(messages().find("No Directional wave spectrum data stored"), std::string::npos);
  MODWCS("NOPE", 0.0f, n, small, small, status);
  EXPECT_EQ(status, kMoNotFound);
  EXPECT_NE(messages().find("No Directional wave spectrum data fetched"), std::string::npos);
}

TEST_F(MotabTest, DirectionToleranceIsTheCurrentSetting) {
  FixedText<16> typ("WAV-SPC-US2D");
  std::string txt(3 * 72, ' ');
  std::array<int, 2> scl{1, 1};
  std::array<float, 1> par{};
  int npar = 0, status = 0;
  MODWCG("PUT", "D2", typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
  // Widens the tolerance to 0.01 degrees. 30.008 then overwrites 30.0, whereas under the setting
  // of the previous test 30.006 was already a direction of its own.
  RACHRC("TOLER DIR DEG", 0.01f);
  const std::vector<float> f{0.5f}, s1{1}, s2{2};
  MODWCR("D2", 1, 30.0f, f, s1, status);
  MODWCR("D2", 1, 30.008f, f, s2, status);
  int stored = 0;
  DEDYLN(ids("DWC.DIR").first, row("DWC.NAM", "D2"), ids("DWC.DIR").second, stored);
  EXPECT_EQ(stored, 1);
  std::vector<float> frq(201), dns(201);
  int n = 0;
  // 29.992 is 0.008 from 30.0 but 0.016 from 30.008, so the hit shows that the row kept its first
  // angle while taking the second spectrum, whose value is 2.
  MODWCS("D2", 29.992f, n, frq, dns, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dns[0], 2.0f);
}

TEST_F(MotabTest, MissingCurveIsOneLine) {
  FixedText<72> typ, txt;
  std::array<char, 40> opt{};
  std::array<float, 10> par{};
  std::array<float, 3> thi{};
  int npar = 10, status = 0;
  // The arrays are large enough for the counts passed, so the missing name is what gets reported
  // and not a size refusal.
  MOSNCG("NOCURVE", typ.span(), txt.span(), RkTexts{FText(opt.data(), opt.size()), 20}, par, npar, thi, status);
  EXPECT_EQ(status, kMoNotFound);
  EXPECT_NE(messages().find("SN-curve named NOCURVE does not exist. Cannot get SN-curve data"), std::string::npos);
}

TEST_F(MotabTest, ResultNamesCarryTheirNumberRightJustified) {
  struct Case {
    int code, number;
    const char* before;
    const char* after;
    int status;
  };
  // The number fills the last four characters, right-justified. 10000 is too wide and 0 is not
  // accepted: both give asterisks and status -1. kMoNameOwn keeps the caller's first four
  // characters, so ABCDEFGH with 1 becomes ABCD   1. Code 3 leaves the name as it was, with status
  // 0.
  const Case cases[] = {
      {kMoNameSpectrum, 12, "        ", "INRS  12", 0},
      {kMoNameCoSpectrum, 10000, "        ", "INRC****", -1},
      {kMoNameShortTerm, 9999, "XXXXXXXX", "ISTR9999", 0},
      {kMoNameOwn, 7, "AB      ", "AB     7", 0},
      {kMoNameOwn, 1, "ABCDEFGH", "ABCD   1", 0},
      {kMoNameSpectrum, 0, "        ", "INRS****", -1},
      {3, 5, "KEEP    ", "KEEP    ", 0},
  };
  for (const Case& c : cases) {
    FixedText<8> name(c.before);
    int status = 9;
    MORNAM(c.code, c.number, name.span(), status);
    EXPECT_EQ(std::string(name.view()), c.after) << c.code << " " << c.number;
    EXPECT_EQ(status, c.status) << c.code << " " << c.number;
  }
  int number = 0, status = 9;
  // The reverse way: the number is read back from the name, and the asterisks of a failed
  // numbering give kMoNotFound.
  MORNUM("INRS  12", number, status);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(status, 0);
  MORNUM("INRC****", number, status);
  EXPECT_EQ(status, kMoNotFound);
}

// A count that the caller's array cannot hold is refused with a message:
// nothing is stored and nothing read, where a clamp would have moved part
// of the data and reported success.
TEST_F(MotabTest, CountsBeyondTheCallersArrayAreRefused) {
  function("F", "RES-SPC-AUTO", 2);
  FixedText<16> dwcType("WAV-SPC-US2D");
  std::string txt(3 * 72, ' ');
  std::array<int, 2> scl{1, 1};
  std::array<float, 1> none{};
  int npar = 0, status = 0;
  MODWCG("PUT", "D2", dwcType.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, none, status);
  ASSERT_EQ(status, 0);
  // Clears messages from the set-up, since each case below must produce its own.
  messages();

  const std::vector<float> three{1, 2, 3};
  struct Case {
    // Also the name expected in the message after "S/R ", so it must match the routine that the
    // call runs.
    const char* routine;
    std::function<int()> call;  // the status
  };
  const Case cases[] = {
      {"MOFNCD", [&] {
         FixedText<16> typ;
         std::array<float, 4> par{};
         int n = 10, st = 0;
         // F has only two parameters, which would fit in the array of four; the requested count of
         // 10 alone causes the refusal.
         MOFNCD("GET", "F", typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, n, par, st);
         return st;
       }},
      {"MODWCG", [&] {
         std::array<float, 2> par{};
         int n = 5, st = 0;
         MODWCG("PUT", "D2", dwcType.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, n, par, st);
         return st;
       }},
      {"MOFUNP", [&] {
         int st = 0;
         MOFUNP("F", 5, three, three, st);
         return st;
       }},
      {"MODWCR", [&] {
         int st = 0;
         MODWCR("D2", 5, 30.0f, three, three, st);
         return st;
       }},
      {"MOSNCG", [&] {
         FixedText<72> typ, text;
         std::array<char, 40> opt{};
         std::array<float, 4> par{};
         std::array<float, 3> thi{};
         int n = 10, st = 0;
         // No curve named ANY is stored, yet the expected status is kMoTooSmall: the size is
         // checked before the name is looked up.
         MOSNCG("ANY", typ.span(), text.span(), RkTexts{FText(opt.data(), opt.size()), 20}, par, n, thi, st);
         return st;
       }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), kMoTooSmall) << c.routine;
    // Reading the messages after each call ties the text to that routine, as nothing is carried
    // over to the next case.
    EXPECT_NE(messages().find(std::string("S/R ") + c.routine + ": the array holds"), std::string::npos) << c.routine;
  }
  // Nothing was stored: the function keeps its two values, the spectrum
  // has no direction and no parameters.
  std::vector<float> gx(201), gy(201);
  int n = 0;
  MOFUNG("F", n, gx, gy, status);
  EXPECT_EQ(n, 0);
  // Starts at -1 so that the expected 0 must come from DEDYLN.
  int stored = -1;
  DEDYLN(ids("DWC.DIR").first, row("DWC.NAM", "D2"), ids("DWC.DIR").second, stored);
  EXPECT_EQ(stored, 0);
}

}  // namespace
}  // namespace liskavor
