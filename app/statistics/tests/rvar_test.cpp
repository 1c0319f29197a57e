// Response variables created and changed by command: user tables, time
// derivatives, combinations, point motions and mirroring. References are
// hand values and the formulas of linear wave theory written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "app/rsfwd.h"
#include "app/pccref.h"
#include "app/rsmac.h"
#include "app/statistics/crerva.h"
#include "app/statistics/tests/statistics_fixture.h"

namespace liskavor {
namespace {

using Complex = std::complex<double>;
// Frequencies shared by the small records of these tests. The real and imaginary lists passed
// along with it pair with it entry by entry, so they need three values each.
const std::vector<float> kFrq = {0.4f, 0.8f, 1.2f};

// Sets the inputs of a command by name, runs the worker on them, and reads the stored variable
// back. Inputs stay set from one create to the next, and the refusal test relies on this by
// setting all of them once for six commands.
class ResponseVariableTest : public StatisticsTest {
 protected:
  // Reads the type stored with the variable. The status is not looked at: a name that was never
  // stored shows up as an empty type, which the refusal test uses to prove that nothing was left
  // behind.
  static std::string typeOf(const std::string& name) {
    FixedText<16> type;
    std::array<char, 3 * 72> lines;
    int cpx = 0, status = 0;
    float depth = 0;
    RSTRCA("GET", name, type.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
    return std::string(type.trimmed());
  }
  // Adds the name, description and kind, then calls the worker directly. Whatever else the kind
  // needs (table lists, source names, factors, a point) has to be set before. The status starts at
  // -9 so that a worker that never sets it cannot pass for success (0) or refusal (1).
  int create(const std::string& name, const std::string& kind) {
    text("Name", name);
    text("Descr", "made by a test");
    alt("RType", kind);
    int status = -9;
    CRERVA(RsWorkerArgs{"Cre+RVa+Acc", 0, 0}, status);
    return status;
  }
  // HEAVE, PITCH and SWAY at 0 and 90 degrees, zero speed.
  void rigidBody() {
    // Both directions get the same values, so any difference between 0 and 90 degrees in a
    // variable built from these comes from the wave term alone.
    for (float d : {0.0f, 90.0f}) {
      transfer("HEAVE", d, 0.0f, kFrq, {1.0f, 0.8f, 0.3f}, {0.0f, -0.2f, -0.1f});
      transfer("PITCH", d, 0.0f, kFrq, {0.01f, 0.05f, 0.02f}, {0.02f, 0.01f, -0.03f});
      transfer("SWAY", d, 0.0f, kFrq, {0.5f, 0.4f, 0.1f}, {0.1f, 0.2f, 0.0f});
    }
  }
};

TEST_F(ResponseVariableTest, UserTableIsSortedAndSplitIntoRecords) {
  {
    // Stores 0.3 and SCAT for direction 90 before the variable exists. The read at the end of the
    // test expects 0 and NONE, so creating a user table must reset what was kept for that
    // direction.
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    FixedText<72> t("old");
    FixedText<8> s("SCAT");
    float p = 0.3f;
    int st = 0;
    RSFWDA("PUT", 90.0f, t.span(), p, s.span(), st);
  }
  alt("Spedopt", "Zero-speed");
  real("Depth", 50.0f);
  // The four lists are the columns of one table, here of five unsorted rows. Direction 0 owns rows
  // 2 and 4, frequencies 0.5 and 0.2 with real parts 2 and 0, which sort to 0.2, 0.5 and 0, 2.
  // Direction 90 owns rows 1, 3 and 5.
  reals("UDir", {90, 0, 90, 0, 90});
  reals("UFreq", {1.0f, 0.5f, 0.5f, 0.2f, 0.5f});
  reals("Real", {3, 2, 1, 0, 5});
  reals("Imag", {-3, -2, -1, 0, -5});
  EXPECT_EQ(create("USER", "User Specified"), 0);
  EXPECT_EQ(typeOf("USER"), "RES-VAR-USER");
  const Record a = record("USER", 0.0f, 0.0f);
  EXPECT_EQ(a.frq, (std::vector<float>{0.2f, 0.5f}));
  EXPECT_EQ(a.re, (std::vector<float>{0, 2}));
  const Record b = record("USER", 90.0f, 0.0f);
  ASSERT_EQ(b.frq.size(), 3u);  // the two rows at 0.5 are both kept
  // Only the row at 1.0 is checked by value. The order of the two rows at 0.5 is left open.
  EXPECT_EQ(b.frq[2], 1.0f);
  EXPECT_EQ(b.re[2], 3.0f);
  EXPECT_EQ(b.im[2], -3.0f);
  FixedText<72> t;
  FixedText<8> s;
  // Starts at -1 so that the 0 expected below must have been written by the read.
  float p = -1;
  int st = 0;
  RSFWDA("GET", 90.0f, t.span(), p, s.span(), st);
  EXPECT_EQ(p, 0.0f);
  EXPECT_EQ(s.trimmed(), "NONE");
}

TEST_F(ResponseVariableTest, UserTableWithForwardSpeed) {
  alt("Spedopt", "Speed-included");
  real("SDepth", 0.0f);
  // With speed included the lists have names of their own, starting with S, and the rows are split
  // by Froude number too. Froude number 0 owns rows 2 and 4: frequencies 0.7 and 0.3 with real
  // parts 2 and 4, sorted to 0.3, 0.7 and 4, 2.
  reals("SFronu", {0.2f, 0.0f, 0.1f, 0.0f, 0.2f, 0.1f});
  reals("SUDir", {180, 180, 180, 180, 180, 180});
  reals("SUFreq", {0.9f, 0.7f, 0.5f, 0.3f, 0.2f, 0.6f});
  reals("SReal", {1, 2, 3, 4, 5, 6});
  reals("SImag", {0, 0, 0, 0, 0, 0});
  EXPECT_EQ(create("FWS", "User Specified"), 0);
  EXPECT_EQ(typeOf("FWS"), "RES-VAR-USER-FWS");
  struct Case {
    float fn;
    std::vector<float> frq, re;
  };
  for (const Case& c : {Case{0.0f, {0.3f, 0.7f}, {4, 2}}, Case{0.1f, {0.5f, 0.6f}, {3, 6}},
                        Case{0.2f, {0.2f, 0.9f}, {5, 1}}}) {
    const Record r = record("FWS", 180.0f, c.fn);
    EXPECT_EQ(r.frq, c.frq);
    EXPECT_EQ(r.re, c.re);
  }
  // The six rows hold three distinct Froude numbers: 0, 0.1 and 0.2.
  EXPECT_EQ(intArray("FORWARD SPEED")[1], 3);
}

TEST_F(ResponseVariableTest, DerivativesMultiplyByTheEncounterFrequency) {
  setCharLength(100.0f);
  // Speed over g, with the speed as Froude number times sqrt(g L): 0.15 * 31.32 / 9.81 = 0.479. At
  // w = 0.8 the encounter frequency is 0.8 + 0.479 * 0.64 = 1.107 for direction 0, 0.493 for
  // direction 180, and 0.8 at 90 degrees, where the speed has no part in it.
  const double f = 0.15 * std::sqrt(9.81 * 100.0) / 9.81;
  struct Case {
    float dir, fn;
    double factor;  // we = w + factor w^2
  };
  for (const Case c : {Case{0.0f, 0.0f, 0.0}, Case{0.0f, 0.15f, f}, Case{90.0f, 0.15f, 0.0},
                       Case{180.0f, 0.15f, -f}}) {
    SCOPED_TRACE(c.dir);
    transfer("DISP", c.dir, c.fn, kFrq, {1.0f, 0.5f, -0.2f}, {0.3f, -0.4f, 0.1f});
    // Each round needs new names, since a name that already exists is refused. Direction 0 comes
    // twice, so the letter for the speed is needed to tell 0Z from 0S.
    const std::string tag = std::to_string(static_cast<int>(c.dir)) + (c.fn > 0 ? "S" : "Z");
    text("FirNam", "DISP");
    ASSERT_EQ(create("V" + tag, "First Derivated"), 0);
    // VV is the first derivative of a first derivative. It has to agree with A, the second
    // derivative taken in one step, so a derived variable must itself be usable as a source.
    text("FirNam", "V" + tag);
    ASSERT_EQ(create("VV" + tag, "First Derivated"), 0);
    text("SecNam", "DISP");
    ASSERT_EQ(create("A" + tag, "Second Derivated"), 0);
    EXPECT_EQ(typeOf("V" + tag), "RES-VAR-FIR-DER");
    EXPECT_EQ(typeOf("A" + tag), "RES-VAR-SEC-DER");
    const Record d = record("DISP", c.dir, c.fn), v = record("V" + tag, c.dir, c.fn),
                 vv = record("VV" + tag, c.dir, c.fn), a = record("A" + tag, c.dir, c.fn);
    ASSERT_EQ(a.frq, d.frq);
    for (std::size_t j = 0; j < d.frq.size(); ++j) {
      const double w = d.frq[j], we = w + c.factor * w * w;
      const Complex h(d.re[j], d.im[j]);
      // One derivative is a factor i we, two are -we^2. For direction 0 at zero speed and w = 0.4,
      // h = 1 + 0.3i gives -0.12 + 0.4i and -0.16 - 0.048i.
      const Complex iw = Complex(0, we) * h, ww = -we * we * h;
      EXPECT_NEAR(v.re[j], iw.real(), 1e-5);
      EXPECT_NEAR(v.im[j], iw.imag(), 1e-5);
      EXPECT_NEAR(a.re[j], ww.real(), 1e-5);
      EXPECT_NEAR(a.im[j], ww.imag(), 1e-5);
      EXPECT_NEAR(vv.re[j], a.re[j], 1e-5);
      EXPECT_NEAR(vv.im[j], a.im[j], 1e-5);
    }
  }
}

TEST_F(ResponseVariableTest, Combinations) {
  rigidBody();
  // The names are given in lower case on purpose: they must find HEAVE and PITCH.
  texts("GResp", {"heave", "pitch"});
  reals("Fact", {1.0f, -10.0f});
  EXPECT_EQ(create("COMB", "General Combination"), 0);
  texts("GResp", {"HEAVE"});
  reals("Fact", {2.0f});
  EXPECT_EQ(create("DOUBLE", "General Combination"), 0);
  EXPECT_EQ(typeOf("COMB"), "RES-VAR-GENERAL");
  for (float d : {0.0f, 90.0f}) {
    const Record h = record("HEAVE", d, 0), p = record("PITCH", d, 0), c = record("COMB", d, 0),
                 two = record("DOUBLE", d, 0);
    for (std::size_t j = 0; j < h.frq.size(); ++j) {
      // Real and imaginary parts are combined separately with the same factors; the first real
      // part is 1.0 - 10 * 0.01 = 0.9.
      EXPECT_NEAR(c.re[j], h.re[j] - 10 * p.re[j], 1e-6);
      EXPECT_NEAR(c.im[j], h.im[j] - 10 * p.im[j], 1e-6);
      // Doubling a float is exact, so this can be an equality where the sum above needs a
      // tolerance.
      EXPECT_EQ(two.re[j], 2 * h.re[j]);
    }
  }
}

// A body directory that fills up: the variable that does not fit is
// refused in one plain message that names the directory and its size,
// and the session takes back all of it; those made before it stay whole.
TEST_F(ResponseVariableTest, AFullDirectoryRefusesTheVariableWhole) {
  // 98304 words. The refusal message must quote this number, so the text expected below is built
  // from the constant.
  constexpr int kWords = 24 * 4096;
  makeBody("SMALL", 3, true, kWords);
  int status = 0;
  RSSETD(3, status);
  RACHTC("BODY NAME", "SMALL");
  // Long records in 36 directions make each variable large: 36 * 201 * 2 = 14472 real and
  // imaginary values, so a few variables fill the directory.
  std::vector<float> frq(201), re(201, 1.0f), im(201, 0.0f);
  for (std::size_t j = 0; j < frq.size(); ++j) frq[j] = 0.1f + 0.01f * static_cast<float>(j);
  for (int d = 0; d < 36; ++d) transfer("HEAVE", 10.0f * static_cast<float>(d), 0.0f, frq, re, im);
  // Drops what the setup printed, so that the text examined below comes from the loop.
  messages();
  int made = 0;
  while (made < 20) {
    text("Name", "C" + std::to_string(made + 1));
    text("Descr", "twice heave");
    alt("RType", "General Combination");
    texts("GResp", {"HEAVE"});
    reals("Fact", {2.0f});
    // Runs through the command session rather than straight through the worker as create does,
    // because taking back a half-stored variable is the session's part.
    if (accept(PCCREF, "Cre+RVa+Acc") != 0) break;
    ++made;
  }
  // At least one variable must have fitted, as the last one made is read back at the end; fewer
  // than 20 shows that the loop ended on a refusal and not on its limit.
  ASSERT_GT(made, 0);
  ASSERT_LT(made, 20);
  const std::string m = messages();
  EXPECT_NE(m.find("Response variable: refused, as the directory of body SMALL is full"), std::string::npos) << m;
  EXPECT_NE(m.find("(a directory holds at most " + std::to_string(kWords) + " words); nothing is stored."),
            std::string::npos)
      << m;
  // Neither a storage-level message nor a follow-on complaint about a missing variable may
  // accompany the one plain refusal.
  EXPECT_EQ(m.find("%RK"), std::string::npos) << m;
  EXPECT_EQ(m.find("does not exist"), std::string::npos) << m;
  RSSETD(3, status);
  // The refused variable is number made + 1, and not even its name may remain.
  EXPECT_FALSE(MOKEYX("TRC.NAM", " ", "C" + std::to_string(made + 1)));
  for (int d = 0; d < 36; ++d) {
    const Record r = record("C" + std::to_string(made), 10.0f * static_cast<float>(d));
    ASSERT_EQ(r.status, 0) << d;
    // The last of the 201 frequencies in every direction: a record cut short by the refusal would
    // show here.
    EXPECT_EQ(r.re[200], 2.0f);
  }
}

// A list holds 10000 response variables: the body's 10000th is made, one
// more is refused before anything is stored.
TEST_F(ResponseVariableTest, NoVariablePastWhatAListHolds) {
  rigidBody();
  FixedText<16> type("PANEL-PRESSURE");
  std::array<char, 3 * 72> lines;
  lines.fill(' ');
  // The three rigid-body motions and these 9996 make 9999, so LAST is the 10000th and ONEMORE the
  // first too many. Only the name and type are stored, with no records, as it is the number of
  // variables that counts.
  for (int k = 1; k <= 9996; ++k) {
    int cpx = 1, status = 0;
    float depth = 0.0f;
    RSTRCA("PUT", "P" + std::to_string(k), type.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
    ASSERT_EQ(status, 0);
  }
  messages();
  texts("GResp", {"HEAVE"});
  reals("Fact", {2.0f});
  EXPECT_EQ(create("LAST", "General Combination"), 0);
  EXPECT_EQ(create("ONEMORE", "General Combination"), 1);
  const std::string m = messages();
  EXPECT_NE(m.find("Response variable ONEMORE is not created: the body has 10000"), std::string::npos) << m;
  EXPECT_NE(m.find("response variables, and a list holds at most 10000, so one would be"), std::string::npos) << m;
  EXPECT_FALSE(MOKEYX("TRC.NAM", " ", "ONEMORE"));
  EXPECT_EQ(record("LAST", 90.0f).re, std::vector<float>({2.0f, 1.6f, 0.6f}));
}

TEST_F(ResponseVariableTest, MotionOfASpecificPoint) {
  rigidBody();
  // A failed ASSERT inside the lambda returns from the lambda only; the test itself goes on.
  const auto point = [](const std::string& name, float x, float y, float z) {
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    std::array<float, 3> xyz = {x, y, z};
    int st = 0;
    RSSPPP(1, name, "a point", xyz, st);
    ASSERT_EQ(st, 0);
  };
  // BOW has a lever arm in x, so pitch enters its vertical motion. ORIGIN has no wave phase at
  // all. SIDE has no arm for pitch, but a phase for waves at 90 degrees.
  point("BOW", 10, 0, 0);
  point("ORIGIN", 0, 0, 0);
  point("SIDE", 0, 10, 0);
  struct Case {
    std::string name, point, type, ref, axis;
  };
  for (const Case& c : {Case{"PZ", "BOW", "Displacement", "Absolute", "Z"},
                        Case{"REL0", "ORIGIN", "Displacement", "Relative", "X"},
                        Case{"RELS", "SIDE", "Displacement", "Relative", "Y"},
                        Case{"RELB", "BOW", "Displacement", "Relative", "Z"},
                        Case{"VEL", "BOW", "Velocity", "Absolute", "Z"},
                        Case{"ACC", "BOW", "Acceleration", "Absolute", "Z"}}) {
    text("PoiNam", c.point);
    texts("ResNam", {"HEAVE", "PITCH"});
    alt("MType", c.type);
    alt("RelAbs", c.ref);
    alt("AMode", c.axis);
    ASSERT_EQ(create(c.name, "Combined Motion"), 0) << c.name;
  }
  EXPECT_EQ(typeOf("PZ"), "RES-VAR-DISP");
  EXPECT_EQ(typeOf("VEL"), "RES-VAR-VELOCITY");
  EXPECT_EQ(typeOf("ACC"), "RES-VAR-ACCEL");
  for (float d : {0.0f, 90.0f}) {
    const Record h = record("HEAVE", d, 0), p = record("PITCH", d, 0);
    const Record pz = record("PZ", d, 0), rel0 = record("REL0", d, 0), rels = record("RELS", d, 0),
                 relb = record("RELB", d, 0),
                 vel = record("VEL", d, 0), acc = record("ACC", d, 0);
    for (std::size_t j = 0; j < h.frq.size(); ++j) {
      const double w = h.frq[j];
      // Vertical motion at x = 10 is heave - 10 * pitch; at the first frequency that is 0.9 -
      // 0.2i.
      const Complex disp = Complex(h.re[j], h.im[j]) - 10.0 * Complex(p.re[j], p.im[j]);
      EXPECT_NEAR(pz.re[j], disp.real(), 1e-6);
      EXPECT_NEAR(pz.im[j], disp.imag(), 1e-6);
      // Relative to the incident wave exp(-i k (x cos b + y sin b)), deep
      // water, beta the direction the waves travel; "Relative" is vertical
      // whatever the axis asked.
      EXPECT_NEAR(rel0.re[j], h.re[j] - 1.0, 1e-6);
      EXPECT_NEAR(rel0.im[j], h.im[j], 1e-6);
      // Deep-water wave number. At w = 0.8 it is 0.0652, a phase of 0.652 rad over 10 m. SIDE sees
      // this phase at 90 degrees and BOW at 0; in the other direction the wave at each of them is
      // 1.
      const double k = w * w / 9.81, b = d * 3.141592653589793 / 180;
      const Complex wave = std::exp(Complex(0, -k * 10 * std::sin(b)));
      const Complex rel = Complex(h.re[j], h.im[j]) - wave;
      EXPECT_NEAR(rels.re[j], rel.real(), 1e-5);
      EXPECT_NEAR(rels.im[j], rel.imag(), 1e-5);
      const Complex relBow = disp - std::exp(Complex(0, -k * 10 * std::cos(b)));
      EXPECT_NEAR(relb.re[j], relBow.real(), 1e-5);
      EXPECT_NEAR(relb.im[j], relBow.imag(), 1e-5);
      // The records are at zero speed, so the plain wave frequency is also the encounter
      // frequency.
      const Complex v = Complex(0, w) * disp, a = -w * w * disp;
      EXPECT_NEAR(vel.re[j], v.real(), 1e-5);
      EXPECT_NEAR(vel.im[j], v.imag(), 1e-5);
      EXPECT_NEAR(acc.re[j], a.real(), 1e-5);
      EXPECT_NEAR(acc.im[j], a.imag(), 1e-5);
    }
  }
}

TEST_F(ResponseVariableTest, Refusals) {
  rigidBody();
  struct Case {
    std::string name, kind, message;
  };
  text("FirNam", "NOSUCH");
  text("SecNam", "NOSUCH");
  // The first name exists and the second does not, so the check has to go through the whole list.
  texts("GResp", {"HEAVE", "NOSUCH"});
  reals("Fact", {1, 1});
  text("PoiNam", "NOPOINT");
  // Without its direction column the user table has no rows, which is what NEW5 must be refused
  // for.
  ZbAiDelete("UDir");
  alt("Spedopt", "Zero-speed");
  real("Depth", 0);
  // Names are printed padded to eight characters, hence the runs of blanks in the expected texts.
  for (const Case& c : {Case{"HEAVE", "User Specified", "Response variable HEAVE    already exist"},
                        Case{"NEW1", "First Derivated", "Response variable NOSUCH   does not exist"},
                        Case{"NEW2", "Second Derivated", "Derivation terminated"},
                        Case{"NEW3", "General Combination", "Response variable NOSUCH   does not exist"},
                        Case{"NEW4", "Combined Motion", "Specific point NOPOINT  does not exist"},
                        Case{"NEW5", "User Specified", "No values for a user specifed response"}}) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(create(c.name, c.kind), 1);
    EXPECT_NE(messages().find(c.message), std::string::npos);
  }
  EXPECT_EQ(typeOf("NEW5"), "");
}

TEST_F(ResponseVariableTest, MirroringBySymmetryClass) {
  // Direction d is written into the SWAY and HEAVE values, so a mirrored record shows which
  // direction it came from. 45, 90 and 135 go to 315, 270 and 225, while 0 and 180 are their own
  // mirror images.
  for (float d : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f}) {
    transfer("SWAY", d, 0.0f, kFrq, {d, 1, 2}, {3, 4, -d});
    transfer("HEAVE", d, 0.0f, kFrq, {d, 1, 2}, {3, 4, -d});
    transfer("SECL4", d, 0.0f, kFrq, {1, 1, 1}, {1, 1, 1});
    transfer("SECL3", d, 0.0f, kFrq, {1, 1, 1}, {1, 1, 1});
    transfer("OTHER", d, 0.0f, kFrq, {1, 1, 1}, {1, 1, 1});
  }
  alt("Type", "Mirror");
  // SWAY and SECL4 change sign when mirrored, HEAVE and SECL3 keep it. OTHER belongs to neither
  // group and must get no mirrored record and no message.
  texts("Names", {"SWAY", "HEAVE", "SECL4", "SECL3", "OTHER"});
  int status = -9;
  rsCallWorker("MIRRVA", "Mirroring", RsWorkerArgs{"Cha+RVa+Acc", 0, 0}, status);
  EXPECT_EQ(status, 0);
  const Record s = record("SWAY", 315.0f, 0.0f), h = record("HEAVE", 315.0f, 0.0f);
  EXPECT_EQ(s.re, (std::vector<float>{-45, -1, -2}));
  EXPECT_EQ(s.im, (std::vector<float>{-3, -4, 45}));
  EXPECT_EQ(h.re, (std::vector<float>{45, 1, 2}));
  EXPECT_EQ(record("SECL4", 225.0f, 0.0f).re[0], -1.0f);
  EXPECT_EQ(record("SECL3", 225.0f, 0.0f).re[0], 1.0f);
  EXPECT_NE(record("OTHER", 225.0f, 0.0f).status, 0);
  std::array<float, 360> dirs{};
  std::array<float, 10> fns{};
  int nd = 0, nf = 0, st = 0;
  RSTRDF("HEAVE", nd, dirs, nf, fns, st);
  // Five directions given and three added by mirroring.
  ASSERT_EQ(nd, 8);
  EXPECT_EQ(dirs[5], 225.0f);  // created from 135 first
  EXPECT_EQ(dirs[7], 315.0f);
  const std::string m = messages();
  EXPECT_NE(m.find("Response variable SWAY for Froude number: 0.000 and direction:  45.00 is"), std::string::npos)
      << m;
  EXPECT_NE(m.find("mirrored onto direction 315.00"), std::string::npos);
  EXPECT_EQ(m.find("Response variable OTHER"), std::string::npos);
}

TEST_F(ResponseVariableTest, ChangeOfOneRecord) {
  transfer("HEAVE", 0.0f, 0.0f, kFrq, {1, 1, 1}, {0, 0, 0});
  text("Name", "HEAVE");
  text("Descr", "changed");
  // HEAVE has no record at 30 degrees yet, so the change adds one, sorted by frequency; the record
  // at 0 must keep its three frequencies.
  real("WavDir", 30.0f);
  reals("Freq", {0.9f, 0.3f});
  reals("RPart", {9, 3});
  reals("IPart", {-9, -3});
  int status = -9;
  rsCallWorker("CHRVAL", "Change", RsWorkerArgs{"Cha+RVa+Acc", 0, 0}, status);
  EXPECT_EQ(status, 0);
  const Record r = record("HEAVE", 30.0f, 0.0f);
  EXPECT_EQ(r.frq, (std::vector<float>{0.3f, 0.9f}));
  EXPECT_EQ(r.im, (std::vector<float>{-3, -9}));
  EXPECT_EQ(record("HEAVE", 0.0f, 0.0f).frq.size(), 3u);
  // With the three columns gone the change has no rows left, and the command must be refused with
  // status 1.
  ZbAiDelete("Freq");
  ZbAiDelete("RPart");
  ZbAiDelete("IPart");
  rsCallWorker("CHRVAL", "Change", RsWorkerArgs{"Cha+RVa+Acc", 0, 0}, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(messages().find("All values of the response variable removed"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
