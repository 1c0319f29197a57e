// FILE READ with the format "WAMIT Results": the model's body, transfer
// functions, matrices and settings after the import of a synthetic WAMIT
// run, against the dimensional values the fixture script computes from
// WAMIT's definitions (A = Abar rho L^k, B = Bbar rho omega L^k,
// X = Xbar rho g L^m, xi = xibar / L^n, F = Fbar rho g L^m).
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "app/import/tests/wam_fixture.h"
#include "app/import/wamutil.h"
#include "app/pcread.h"
#include "app/rsbody.h"
#include "app/rsmac.h"
#include "app/rstrc.h"
#include "database/rkcom.h"

namespace liskavor {
namespace {

constexpr double kPi = 3.14159265358979;

class WamFileReadTest : public WamTest {
 protected:
  int fileRead(const std::string& prefix, const std::string& name) {
    int xs = 0;
    ZbAiClear();
    XSPALT("Format", "WAMIT Results", xs);
    XSPTXT("Prefix", prefix, xs);
    XSPTXT("Name", name, xs);
    const int status = accept(PCREAD, "Fil+Rea+Acc");
    shown = messages();
    return status;
  }

  // The words of an expected record.
  const std::vector<double>& words(const std::string& name, std::vector<int> refs) const {
    for (const WamExpected& e : expected)
      if (e.name == name && e.refs == refs) return e.words;
    static const std::vector<double> none;
    ADD_FAILURE() << name << " " << refs[0];
    return none;
  }

  // The transfer function NAME at DIRECTION (degrees): value at frequency
  // OMEGA.
  static std::pair<float, float> transfer(const char* name, float direction, double omega) {
    std::array<float, 201> fr{}, re{}, im{};
    int n = 0, status = 0;
    RSTRDG(name, direction, 0.0f, n, fr, re, im, status);
    EXPECT_EQ(status, 0) << name;
    for (int k = 0; k < n; ++k)
      if (std::fabs(fr[static_cast<std::size_t>(k)] - omega) < 1e-4)
        return {re[static_cast<std::size_t>(k)], im[static_cast<std::size_t>(k)]};
    ADD_FAILURE() << name << " has no frequency " << omega;
    return {0.0f, 0.0f};
  }

  static void expectClose(double got, double want, const char* what) {
    EXPECT_NEAR(got, want, 2e-6 * std::max(1.0, std::fabs(want))) << what;
  }

  std::vector<WamExpected> expected;
  std::string shown;
};

TEST_F(WamFileReadTest, ARunBecomesTheBodyWithDimensionalResults) {
  expected = writeSet("set", "box", "--limits --limit-lines 1");
  ASSERT_EQ(fileRead("set/", "box"), 0) << shown;
  EXPECT_TRUE(shown.find("2 lines with period 0 or -1 (infinite or zero frequency) skipped in") !=
              std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Current body is now: "), std::string::npos) << shown;
  EXPECT_FLOAT_EQ(realArray("CHAR LENGTH")[1], 100.0f);  // the body's slot (directory 2)
  float g = 0.0f;
  RAGERC("GRAVITY", g);
  EXPECT_FLOAT_EQ(g, 9.80665f);
  EXPECT_EQ(currentDirectory(), 2);

  // Period 10 s is the second period; heading 0 the first heading: pair 3.
  const double omega = 2 * kPi / 10.0;
  const int r = 3;
  std::array<float, 36> m{};
  int rows = 6, cols = 6, status = 0;
  RSMATG(" ", "ADDMASS", static_cast<float>(omega), rows, cols, m, status);
  ASSERT_EQ(status, 0) << shown;
  // W1MATRIX running numbers: 2k - 1 added mass, 2k damping of frequency k.
  const std::vector<double>& added = words("W1MATRIX", {3});
  const std::vector<double>& damping = words("W1MATRIX", {4});
  ASSERT_EQ(added.size(), 42u);
  auto term = [](const std::vector<double>& w, int i, int j) { return w[static_cast<std::size_t>(6 + (i - 1) + 6 * (j - 1))]; };
  auto at = [&](int i, int j) { return m[static_cast<std::size_t>((i - 1) + 6 * (j - 1))]; };
  expectClose(at(3, 3), term(added, 3, 3), "ADDMASS(3,3) = rho L^3 A33");
  expectClose(at(3, 5), term(added, 3, 5), "ADDMASS(3,5) = rho L^4 A35");
  expectClose(at(5, 5), term(added, 5, 5), "ADDMASS(5,5) = rho L^5 A55");
  // And the same from the closed form: A35 = 0.1 x 3 + 0.01 x 5.
  expectClose(at(3, 5), 0.35 * 1025.0 * 1e8, "rho L^4 A35");
  RSMATG(" ", "POTENTIA", static_cast<float>(omega), rows, cols, m, status);
  ASSERT_EQ(status, 0);
  expectClose(at(5, 5), term(damping, 5, 5), "POTENTIA(5,5) = rho omega L^5 B55");
  expectClose(at(1, 1), (0.2 + 0.02 + 0.1) * 1025.0 * omega * 1e6, "rho omega L^3 B11");

  // Forces and motions at 0 degrees, 10 s.
  const std::vector<double>& force = words("W1EXFORC", {1, r});
  const std::vector<double>& motion = words("W1MOTION", {1, r});
  for (const auto& [name, w, mode] : {std::tuple{"FORCE3", &force, 3}, std::tuple{"FORCE5", &force, 5},
                                      std::tuple{"HEAVE", &motion, 3}, std::tuple{"PITCH", &motion, 5}}) {
    const auto [re, im] = transfer(name, 0.0f, omega);
    expectClose(re, (*w)[static_cast<std::size_t>(2 + 2 * mode)], name);
    expectClose(im, (*w)[static_cast<std::size_t>(3 + 2 * mode)], name);
  }
  // PITCH = xibar / L: (0.1 x 5 + 10 / 100) / 100.
  expectClose(transfer("PITCH", 0.0f, omega).first, 0.6 / 100.0, "PITCH = xi / L");

  // Drift from .8 and .9: forces rho g L, moments rho g L^2.
  const std::vector<double>& hdrift = words("W2HDRIFT", {1, r});
  const std::vector<double>& mdrift = words("W2MDRIFT", {1, r});
  expectClose(transfer("HDRFT1", 0.0f, omega).first, hdrift[3], "HDRFT1");
  expectClose(transfer("HDRFT6", 0.0f, omega).first, hdrift[5], "HDRFT6");
  expectClose(transfer("DRIFT5", 0.0f, omega).first, mdrift[7], "DRIFT5");
  expectClose(transfer("HDRFT6", 0.0f, omega).first, (0.3 * 6 + 10.0 / 50.0) * 1025.0 * 9.80665 * 1e4,
              "rho g A^2 L^2 F6");
}

TEST_F(WamFileReadTest, AFailedConversionLeavesTheModelAsItWas) {
  expected = writeSet("set", "box", "--files GDF,3,1");
  writeSet("bad", "box", "--files GDF,3,1");
  {
    std::ofstream f("bad/box.1");
    f << "  7.0  1  1  0.5  0.5\n";
  }
  EXPECT_EQ(fileRead("bad/", "box"), 1);
  EXPECT_NE(shown.find("data from WAMIT files."), std::string::npos) << shown;
  int dir = 0, status = 0;
  BODDIR("GET", "BODY1", dir, status);
  EXPECT_NE(status, 0);
  // The scratch file is released: the next FILE READ works.
  ASSERT_EQ(fileRead("set/", "box"), 0) << shown;
}

// A run whose motion file has a line that is not numbers, or was cut short,
// is refused whole: no body is stored, nothing says the transfer was
// completed, and the session stays on the body it had. A run that is not
// there is refused the same way.
TEST_F(WamFileReadTest, ARunThatCannotBeReadIsRefusedWhole) {
  writeSet("set", "box", "--files GDF,3,1");
  ASSERT_EQ(fileRead("set/", "box"), 0) << shown;
  ASSERT_EQ(currentDirectory(), 2);
  const std::vector<std::string> bodies = rsBodyNames();
  writeSet("bad", "box", "--files GDF,3,1,4");
  {
    std::ifstream in("bad/box.4");
    std::string text, line;
    for (int n = 1; std::getline(in, line); ++n)
      text += (n == 5 ? std::string("  10.0  0.0  1  bad\n") : "") + line + "\n";
    in.close();
    std::ofstream("bad/box.4") << text;
  }
  // The same run with its motion file cut inside a number of its last
  // line, as an interrupted copy leaves it.
  writeSet("cut", "box", "--files GDF,3,1,4");
  {
    std::ifstream in("cut/box.4");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream("cut/box.4") << text.substr(0, text.size() - 5);
  }
  struct Case {
    const char* prefix;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{"bad/", {"Line 5 of WAMIT file cannot be read as numbers:", "bad/box.4",
                                      "motions from WAMIT files.", "The operation has been aborted."}},
                        Case{"cut/", {"The WAMIT file ends inside its last line, line 36:", "cut/box.4",
                                      "motions from WAMIT files.", "The operation has been aborted."}},
                        Case{"nosuch/", {"Error locating WAMIT results file:", "nosuch/box.4"}}}) {
    SCOPED_TRACE(c.prefix);
    EXPECT_EQ(fileRead(c.prefix, "box"), 1);
    for (const std::string& l : c.lines) EXPECT_NE(shown.find(l), std::string::npos) << l << "\n" << shown;
    EXPECT_EQ(shown.find("Transfer of body data completed"), std::string::npos) << shown;
    EXPECT_EQ(rsBodyNames(), bodies);
    EXPECT_EQ(currentDirectory(), 2);
    EXPECT_EQ(textSetting("BODY NAME"), "BODY1");
  }
}

// What the conversion counts of a pressure file before converting it (the
// words the body transfer will take in the body's directory, at the least)
// against what the transfer takes: a run is read without its pressures and
// again with them, each into a body directory of its own.
TEST_F(WamFileReadTest, WhatPressuresTakeOfTheBodysDirectoryIsCountedBeforeTheirTransfer) {
  writeSet("a", "box", "--files GDF,3 --periods 20,10,5 --headings 0,90");
  writeSet("b", "box", "--files GDF,3,5p,6,fpt --periods 20,10,5 --headings 0,90 --parts 2 --panels 4 --points 4");
  ASSERT_EQ(fileRead("a/", "box"), 0) << shown;
  ASSERT_EQ(fileRead("b/", "box"), 0) << shown;
  auto used = [](int directory) {
    int status = 0;
    RSSETD(directory, status);
    return rkDct(RkDct::SZDIR);
  };
  const int taken = used(3) - used(2);
  // Panels 1-4 and 1-3 of the two symmetry parts; the pressure and three
  // velocity components of points 1-4, and the elevation of points 2 and 4,
  // which lie on the free surface; three periods at each of the two
  // headings.
  const std::vector<int> periods{3, 3};
  const std::int64_t counted = wamTransferWords(7, periods) + wamTransferWords(4 * 4 + 2, periods);
  EXPECT_LE(counted, taken);
  EXPECT_GE(counted, 0.95 * taken);
}

}  // namespace
}  // namespace liskavor
