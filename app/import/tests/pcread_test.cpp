// FILE READ of hydrodynamic results files: the bodies, transfer functions,
// matrices, second-order data and scatter diagrams they put in the model,
// the three encodings giving the same rows, and the refusals that leave
// the model as it was.
#include "app/pcread.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/import/hdrecords.h"
#include "app/import/tests/hd_fixture.h"
#include "app/rsbody.h"
#include "app/rslstk.h"
#include "database/rkkey.h"
#include "environment/motab.h"
#include "platform/rollback.h"
#include "ui/zbcbk.h"

namespace liskavor {
namespace {

class PcReadTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    resetImportModules();
    ASSERT_EQ(start("T1", "New"), -1);
    messages();
  }
  void TearDown() override {
    int ierr = 0;
    CLOS73(0, ierr);
    SessionTest::TearDown();
  }

  // A new run on a new model, as the first one of the test.
  void newModel() {
    endRun();
    for (const char* name : {"T1.MOD", "T1.MOD.bak"}) std::remove(name);
    resetImportModules();
    ASSERT_EQ(start("T1", "New"), -1);
  }

  // FILE READ of NAME (no extension) in FORMAT ("UIF Formatted" ...).
  int fileRead(const std::string& name, const char* format) {
    int xs = 0;
    ZbAiClear();
    XSPALT("Format", format, xs);
    XSPTXT("Prefix", "", xs);
    XSPTXT("Name", name, xs);
    return accept(PCREAD, "Fil+Rea+Acc");
  }

  // The model a new run makes of the direct-access file of BYTES, read
  // under one name.
  std::string modelOfDirectAccess(const std::string& bytes) {
    newModel();
    std::ofstream("V.UIN", std::ios::binary) << bytes;
    EXPECT_EQ(fileRead("V", "UIN Direct Access"), kPcReadDone) << messages();
    messages();
    return modelDump();
  }

  static std::string fileBytes(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  static std::vector<std::string> names(const char* keyField, int directory) {
    int status = 0;
    int d = currentDirectory();
    RSSETD(directory, status);
    RsWork& w = rswork();
    int count = 0;
    RSLSTK(keyField, " ", kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.emplace_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), 16)));
    RSSETD(d, status);
    return out;
  }

  static int rows(const char* field, int directory) {
    int status = 0;
    int d = currentDirectory();
    RSSETD(directory, status);
    int idtab = 0, idfld = 0, kind = 0, count = -1;
    RKIDFN(field, idtab, idfld, kind, status);
    if (status == 0) RKKYCT(idtab, count);
    RSSETD(d, status);
    return count;
  }

  // Every stored value the import can write, as text, directory by
  // directory, with the settings it touches.
  static std::string modelDump() {
    std::ostringstream o;
    o.precision(9);
    const int current = currentDirectory();
    int status = 0;
    // The directories the file's table names, then those SUP gives.
    for (int d = 1; d <= kRsMaxDirectories; ++d) {
      FixedText<80> title;
      int dbdir = 0, szddt = 0, msdir = 0;
      RKIDTE(1, kPcDatabaseUnit, d, title.span(), dbdir, szddt, msdir, status);
      o << "ENTRY " << d << " " << dbdir << " " << title.str() << "\n";
    }
    RSSETD(1, status);
    std::vector<int> directories{1};
    for (const std::string& n : names("SUP.NAM", 1)) {
      int d = 0;
      BODDIR("GET", n, d, status);
      if (status == 0 && d > 1) directories.push_back(d);
    }
    for (int d : directories) {
      RSSETD(d, status);
      o << "DIRECTORY " << d << "\n";
      for (const char* f : {"SUP.NAM", "SPP.NAM", "FWD.DIR", "MAC.NAM", "MAD.DIM", "WST.NAM", "FUN.NAM", "BOD.NAM",
                            "TRC.NAM", "TRD.FRQ", "2TC.NAM", "2TD.FR1"})
        o << f << " rows " << rows(f, d) << "\n";
      for (const char* f : {"SUP.NAM", "SPP.NAM", "WST.NAM", "FUN.NAM", "BOD.NAM", "MAC.NAM"})
        for (const std::string& n : names(f, d)) o << f << " " << n << "\n";
      for (const std::string& n : names("TRC.NAM", d)) {
        std::array<float, 360> dirs{};
        std::array<float, 10> fns{};
        int nd = 0, nf = 0;
        RSTRDF(n, nd, dirs, nf, fns, status);
        for (int i = 0; i < nd; ++i)
          for (int j = 0; j < nf; ++j) {
            std::array<float, 201> fr{}, re{}, im{};
            int nfr = 0;
            RSTRDG(n, dirs[std::size_t(i)], fns[std::size_t(j)], nfr, fr, re, im, status);
            o << "TRD " << n << " " << dirs[std::size_t(i)] << " " << fns[std::size_t(j)] << ":";
            for (int k = 0; k < nfr; ++k) o << " " << fr[std::size_t(k)] << "/" << re[std::size_t(k)] << "/" << im[std::size_t(k)];
            o << "\n";
          }
      }
      for (const std::string& n : names("2TC.NAM", d)) {
        std::array<float, 360> dirs{};
        int nd = 0;
        RS2TCD(n, 0.0f, 360, nd, dirs, status);
        for (int i = 0; i < nd; ++i)
          for (int j = 0; j < nd; ++j) {
            std::vector<float> f1(2500), f2(2500), re(2500), im(2500);
            int np = 0;
            RS2TDG(n, dirs[std::size_t(i)], dirs[std::size_t(j)], 0.0f, np, f1, f2, re, im, status);
            o << "2TD " << n << ":";
            for (int k = 0; k < np; ++k) o << " " << f1[std::size_t(k)] << "," << f2[std::size_t(k)] << "/" << re[std::size_t(k)];
            o << "\n";
          }
      }
      for (const std::string& kind : names("MAC.NAM", d)) {
        if (d == 1) continue;
        std::array<float, 208> fr{};
        int nfr = 208;
        RSMATE(" ", kind, nfr, fr, status);
        for (int k = 0; k < nfr; ++k) {
          std::array<float, 36> m{};
          int r = 6, c = 6;
          RSMATG(" ", kind, fr[std::size_t(k)], r, c, m, status);
          o << "MAD " << kind << " " << fr[std::size_t(k)] << ":";
          for (float v : m) o << " " << v;
          o << "\n";
        }
      }
      if (d == 1) {
        for (float deg = 0.0f; deg < 360.0f; deg += 90.0f) {
          FixedText<72> t;
          FixedText<8> s;
          float p = 0.0f;
          RSFWDA("GET", deg, t.span(), p, s.span(), status);
          if (status == 0) o << "FWD " << deg << " " << p << " " << s.str() << "\n";
          status = 0;
        }
      }
    }
    RSSETD(current, status);
    float g = 0.0f, rho = 0.0f;
    RAGERC("GRAVITY", g);
    RAGERC("WATER DENSITY", rho);
    o << "GRAVITY " << g << " DENSITY " << rho << " MULTIPLE " << intSetting("MULTIPLE BODY") << " BODY "
      << textSetting("BODY NAME") << " CURRENT " << current << "\n";
    for (int v : intArray("FORWARD SPEED")) o << v << " ";
    for (const char* key : {"CHAR LENGTH", "LOWER FREQ", "UPPER FREQ"})
      for (float v : realArray(key)) o << v << " ";
    o << "\n";
    return o.str();
  }
};

TEST_F(PcReadTest, FormattedFileStoresTheBodyItsResultsAndScatterDiagrams) {
  writeUif("G1.UIF", oneBodyFile());
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  const std::string shown = messages();
  EXPECT_NE(shown.find("Transferring data for body BODY1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Current body is now: BODY1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Total number occurencies in the scatter diagram:       10"), std::string::npos) << shown;

  // BODY1 in directory 2, current, named in SUP and BODY NAME.
  EXPECT_EQ(currentDirectory(), 2);
  EXPECT_EQ(textSetting("BODY NAME"), "BODY1");
  int dir = 0, status = 0;
  BODDIR("GET", "BODY1", dir, status);
  EXPECT_EQ(dir, 2);
  EXPECT_EQ(names("BOD.NAM", 2), std::vector<std::string>{"BODY1"});

  // The response variables: motions, forces, horizontal drift.
  std::vector<std::string> trc = names("TRC.NAM", 2);
  std::sort(trc.begin(), trc.end());
  std::vector<std::string> want{"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW", "FORCE1", "FORCE2", "FORCE3",
                                "FORCE4", "FORCE5", "FORCE6", "HDRFT1", "HDRFT2", "HDRFT6"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(trc, want);

  // Values of one motion at 90 degrees: references 4, 5, 6 in frequency
  // order, real and imaginary parts as written.
  std::array<float, 201> fr{}, re{}, im{};
  int nfr = 0;
  RSTRDG("PITCH", 90.0f, 0.0f, nfr, fr, re, im, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(nfr, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(fr[std::size_t(k)], 0.5f * float(k + 1));
    EXPECT_FLOAT_EQ(re[std::size_t(k)], float(reValue(1, 5, 4 + k)));
    EXPECT_FLOAT_EQ(im[std::size_t(k)], float(imValue(1, 5, 4 + k)));
  }
  // The drift force is real: imaginary parts 0.
  RSTRDG("HDRFT6", 0.0f, 0.0f, nfr, fr, re, im, status);
  ASSERT_EQ(nfr, 3);
  EXPECT_FLOAT_EQ(re[1], float(reValue(3, 3, 2)));
  EXPECT_FLOAT_EQ(im[1], 0.0f);

  // Wave directions 0 and 90, the second assigned to diagram SCAT2.
  FixedText<72> t;
  FixedText<8> sta;
  float p = 0.0f;
  RSFWDA("GET", 0.0f, t.span(), p, sta.span(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sta.str(), "NONE");
  RSFWDA("GET", 90.0f, t.span(), p, sta.span(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sta.str(), "SCAT2");
  EXPECT_EQ(rows("FWD.DIR", 1), 2);

  // Settings of the body's own slot: one condition at speed 0.
  EXPECT_EQ(intArray("FORWARD SPEED")[1], -1);
  EXPECT_FLOAT_EQ(realArray("CHAR LENGTH")[1], 100.0f);
  EXPECT_FLOAT_EQ(realArray("LOWER FREQ")[1], 0.3f);  // the second-order pairs reach down to 0.3
  EXPECT_FLOAT_EQ(realArray("UPPER FREQ")[1], 1.5f);
  float g = 0.0f;
  RAGERC("GRAVITY", g);
  EXPECT_FLOAT_EQ(g, 9.80665f);
}

TEST_F(PcReadTest, MatricesAndTotalDamping) {
  writeUif("G1.UIF", oneBodyFile());
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  std::vector<std::string> mac = names("MAC.NAM", 2);
  std::sort(mac.begin(), mac.end());
  EXPECT_EQ(mac, (std::vector<std::string>{"ADDMASS", "BODYMASS", "DAMPING", "POTENTIA", "RESTORIN", "VISCOUS"}));
  std::array<float, 208> fr{};
  int nfr = 208, status = 0;
  RSMATE(" ", "DAMPING", nfr, fr, status);
  ASSERT_EQ(nfr, 3);
  const std::vector<double> vis = matrixTerms(22, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(fr[std::size_t(k)], 0.5f * float(k + 1));
    std::array<float, 36> dam{}, pot{};
    int r = 6, c = 6;
    RSMATG(" ", "DAMPING", fr[std::size_t(k)], r, c, dam, status);
    ASSERT_EQ(status, 0);
    RSMATG(" ", "POTENTIA", fr[std::size_t(k)], r, c, pot, status);
    const std::vector<double> potWritten = matrixTerms(21, k + 1);
    for (std::size_t i = 0; i < 36; ++i) {
      EXPECT_FLOAT_EQ(pot[i], float(potWritten[i]));
      EXPECT_FLOAT_EQ(dam[i], float(potWritten[i] + vis[i])) << i;
    }
  }
  // The water depth is the first parameter of every kind but the body mass.
  std::array<char, 144> text{};
  std::array<float, 8> par{};
  int npar = 8;
  RSMACG("GET", " ", "BODYMASS", RkTexts{FText(text), 72}, npar, par, status);
  EXPECT_EQ(std::string(text.data(), 28), "Body mass and inertia matrix");
}

TEST_F(PcReadTest, SecondOrderPairsAreSortedBySecondFrequencyThenFirst) {
  writeUif("G1.UIF", oneBodyFile());
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  std::vector<float> f1(2500), f2(2500), re(2500), im(2500);
  for (const char* name : {"FRCDIF1", "FRCSUM3"}) {
    int np = 0, status = 0;
    RS2TDG(name, 0.0f, 0.0f, 0.0f, np, f1, f2, re, im, status);
    ASSERT_EQ(status, 0) << name;
    ASSERT_EQ(np, 3);
    // Written as references 7 (0.5, 0.4), 8 (0.3, 0.4), 9 (0.4, 0.3).
    const std::array<int, 3> refs{9, 8, 7};
    const std::array<float, 3> want1{0.4f, 0.3f, 0.5f}, want2{0.3f, 0.4f, 0.4f};
    const int type = std::string(name) == "FRCDIF1" ? 4 : 5;
    const int c = name[6] - '0';
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(f1[k], want1[k]);
      EXPECT_FLOAT_EQ(f2[k], want2[k]);
      EXPECT_FLOAT_EQ(re[k], float(reValue(type, c, refs[k])));
    }
  }
  // No second-order motions were in the file: no rows for them.
  for (const std::string& n : names("2TC.NAM", 2)) EXPECT_EQ(n.rfind("MOT", 0), std::string::npos) << n;
  EXPECT_EQ(names("2TC.NAM", 2).size(), 12u);
}

TEST_F(PcReadTest, ScatterDiagramProbabilities) {
  writeUif("G1.UIF", oneBodyFile());
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  int status = 0;
  RSSETD(1, status);
  int idtab = 0, fnam = 0, fprb = 0, fpar = 0, kind = 0;
  RKIDFN("WST.NAM", idtab, fnam, kind, status);
  RKIDFN("WST.PRB", idtab, fprb, kind, status);
  RKIDFN("WST.PAR", idtab, fpar, kind, status);
  int position = 0, iarec = JNOADR;
  RKKEYC(idtab, fnam, "SCAT1", position, iarec);
  ASSERT_NE(iarec, JNOADR);
  std::array<float, 3> prb{};
  int n = 3;
  DEDYAR(JGET, idtab, iarec, fprb, 1, n, prb);
  ASSERT_EQ(n, 3);
  // Occurrences 3, 1.9 (counted as 2) and 5 of a total of 10.
  EXPECT_FLOAT_EQ(prb[0], 0.3f);
  EXPECT_FLOAT_EQ(prb[1], 0.19f);
  EXPECT_FLOAT_EQ(prb[2], 0.5f);
  std::array<float, 3> par{};
  int npar = 3;
  RKRA1(JGET, idtab, iarec, fpar, par, 3, npar);
  EXPECT_FLOAT_EQ(par[0], 3.0f);  // distinct Hs
  EXPECT_FLOAT_EQ(par[1], 3.0f);  // distinct Tz
  EXPECT_FLOAT_EQ(par[2], 0.99f);
  const std::vector<std::string> functions = names("FUN.NAM", 1);
  EXPECT_NE(std::find(functions.begin(), functions.end(), "PDPM1"), functions.end());

  // The same file again: every diagram exists already and is skipped.
  RSSETD(2, status);
  messages();
  const int before = rows("WST.NAM", 1);
  RAGEIC("MULTIPLE BODY", status);
  HdFixture scatterOnly;
  for (const HdFixtureRecord& r : oneBodyFile())
    if (r.type == "WSCATTER" || r.type == "WDRESREF") scatterOnly.push_back(r);
  writeUif("G2.UIF", scatterOnly);
  ASSERT_EQ(fileRead("G2", "UIF Formatted"), kPcReadDone);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Wave statistics SCAT1        already exists"), std::string::npos) << shown;
  EXPECT_EQ(rows("WST.NAM", 1), before);
  EXPECT_EQ(currentDirectory(), 2);  // a file without bodies leaves the current body
}

TEST_F(PcReadTest, EveryEncodingAndByteOrderGivesIdenticalRows) {
  const HdFixture f = oneBodyFile();
  writeUif("G1.UIF", f);
  writeUiu("G1.UIU", f);
  writeUin("G1.UIN", f);
  // The direct-access file once more as a machine of the other byte order
  // writes it.
  std::string error;
  ASSERT_TRUE(writeOtherByteOrderCopy("G1.UIN", "G2.UIN", error)) << error;
  std::vector<std::string> dumps;
  for (const char* format : {"UIF Formatted", "UIU Unformatted", "UIN Direct Access", "G2"}) {
    SCOPED_TRACE(format);
    endRun();
    for (const char* name : {"T1.MOD", "T1.MOD.bak"}) std::remove(name);
    resetImportModules();
    ASSERT_EQ(start("T1", "New"), -1);
    const bool other = std::string_view(format) == "G2";
    ASSERT_EQ(fileRead(other ? "G2" : "G1", other ? "UIN Direct Access" : format), kPcReadDone) << messages();
    dumps.push_back(modelDump());
  }
  EXPECT_NE(dumps[0].find("TRD SURGE 90 0: 0.5/"), std::string::npos) << dumps[0];
  EXPECT_EQ(dumps[0], dumps[1]);
  EXPECT_EQ(dumps[0], dumps[2]);
  EXPECT_EQ(dumps[0], dumps[3]);
}

HdFixture twoBodyFile() {
  HdFixture f;
  f.push_back(rec("WGLOBDEF", {9.81, 1000.0, 1, 50.0}));
  int matrixRef = 1;
  addBody(f, 1, 1, 0.0, 1, matrixRef, {0.0}, 50.0);
  addBody(f, 2, 2, 0.0, 4, matrixRef, {0.0}, 60.0);
  f.push_back(textRec("TDBODNAM", 1, "Hull", "The hull"));
  f.push_back(textRec("TDBODNAM", 2, "Buoy", "The buoy"));
  return f;
}

TEST_F(PcReadTest, TwoBodiesWithCouplingMatrices) {
  HdFixture f = twoBodyFile();
  // A coupling added-mass matrix between the two bodies.
  std::vector<double> m{19, 1, 2, 1, 12};  // after the two bodies' own 18
  for (double t : matrixTerms(12, 9)) m.push_back(t);
  f.push_back(rec("W1MATRIX", m));
  writeUif("G1.UIF", f);
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  EXPECT_EQ(intSetting("MULTIPLE BODY"), 1);
  EXPECT_EQ(textSetting("BODY NAME"), "BUOY");
  EXPECT_EQ(currentDirectory(), 3);
  EXPECT_EQ(names("BOD.NAM", 2), std::vector<std::string>{"HULL"});
  EXPECT_EQ(names("BOD.NAM", 3), std::vector<std::string>{"BUOY"});
  EXPECT_FLOAT_EQ(realArray("CHAR LENGTH")[1], 50.0f);
  EXPECT_FLOAT_EQ(realArray("CHAR LENGTH")[2], 60.0f);
  // The file's pair (HULL rows, BUOY columns) is named by the positions
  // the pair selection and the solver give the bodies: BUOY 1, HULL 2 in
  // key order, whatever their order in the file.
  EXPECT_EQ(names("MAC.NAM", 1), std::vector<std::string>{"ADD 2. 1"});
  FixedText<8> qualifier, first, second;
  int status = 0;
  RSBODS("HULL-BUOY", qualifier.span(), first.span(), second.span(), status);
  ASSERT_EQ(status, 0);
  std::array<float, 36> a{};
  int r = 6, c = 6;
  RSMATG(qualifier.view(), "ADDMASS", 0.5f, r, c, a, status);
  EXPECT_EQ(status, 0);
  for (std::size_t k : {0u, 1u, 6u, 35u}) EXPECT_FLOAT_EQ(a[k], float(matrixTerms(12, 9)[k])) << k;
  EXPECT_EQ(currentDirectory(), 3);
}

// A condition record without a forward-speed entry is at speed 0, whatever
// speed the record before it gave (it once took that one).
TEST_F(PcReadTest, AConditionWithoutASpeedEntryIsAtSpeedZero) {
  HdFixture f;
  f.push_back(rec("WGLOBDEF", {9.81, 1000.0, 1, 50.0}));
  int matrixRef = 1;
  addBody(f, 1, 1, 5.0, 1, matrixRef, {0.0}, 50.0);
  addBody(f, 2, 2, 0.0, 4, matrixRef, {0.0}, 60.0);
  for (HdFixtureRecord& r : f)
    if (r.type == "WBODCON" && r.words[1] == 2.0) r = rec("WBODCON", {2, 2, 0});
  writeUif("G8.UIF", f);
  ASSERT_EQ(fileRead("G8", "UIF Formatted"), kPcReadDone) << messages();
  const auto froudes = [](int directory) {
    int status = 0;
    RSSETD(directory, status);
    std::array<float, 360> dirs{};
    std::array<float, 10> fns{};
    int nd = 0, nf = 0;
    RSTRDF("SURGE", nd, dirs, nf, fns, status);
    EXPECT_EQ(status, 0);
    return std::vector<float>(fns.begin(), fns.begin() + nf);
  };
  EXPECT_EQ(froudes(3), std::vector<float>{0.0f});
  const std::vector<float> first = froudes(2);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FLOAT_EQ(first[0], float(5.0 / std::sqrt(9.81 * 50.0)));
}

TEST_F(PcReadTest, RefusalsLeaveTheModelAsItWas) {
  // One body first.
  writeUif("G1.UIF", oneBodyFile());
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  messages();
  const std::string before = modelDump();

  struct Case {
    const char* what;
    HdFixture file;
    std::vector<std::string> lines;
  };
  HdFixture eleven;
  for (int b = 1; b <= 11; ++b) eleven.push_back(rec("WBODCON", {double(b), double(b), 1, 1, 1, 0}));
  HdFixture clash = oneBodyFile();
  clash.push_back(textRec("TDBODNAM", 1, "body1", "same name"));
  HdFixture conditions;
  for (int c = 1; c <= 11; ++c) conditions.push_back(rec("WBODCON", {double(c), 1, 1, 1, 1, c * 0.5}));
  HdFixture cells = oneBodyFile();
  std::vector<double> diagram{3, 1, 0, 2, 626, 3, 0};
  for (int k = 0; k < 626; ++k) diagram.insert(diagram.end(), {1.0 + k % 25, 4.0 + k / 25, 1});
  cells.push_back(rec("WSCATTER", diagram));
  const std::vector<Case> cases{
      {"a scatter diagram of 626 cells", cells, {"has too many cells.", "The limit is   625"}},
      {"two bodies into a model with one",
       twoBodyFile(),
       {"It is not allowed to store a multiple body solution",
        "on the same data base as one or several single bodies", "The FILE READ command is terminated"}},
      {"eleven bodies", eleven, {"Maximum number of bodies is  10"}},
      {"eleven conditions", conditions, {"Maximum number of conditions per body is  10"}},
      {"a body name that exists", clash, {"A body or data set named BODY1            exists already"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeUif("G2.UIF", c.file);
    EXPECT_EQ(fileRead("G2", "UIF Formatted"), kPcReadRefused);
    const std::string shown = messages();
    for (const std::string& l : c.lines) EXPECT_NE(shown.find(l), std::string::npos) << shown;
    EXPECT_EQ(modelDump(), before);
  }
}

// Conditions are read from 1 up to the first without a WBODCON record, in
// every encoding; the bodies and conditions after it are named. A file
// without a record of condition 1 reads no body and leaves the model as it
// was (it once took the last body of an empty list).
TEST_F(PcReadTest, ConditionsAreReadUpToTheFirstWithoutARecord) {
  HdFixture onlyTwo{rec("WBODCON", {2, 1, 0})};
  HdFixture oneAndThree = oneBodyFile();
  oneAndThree.push_back(rec("WBODCON", {3, 3, 1, 1, 1, 0.5}));
  HdFixture named = oneBodyFile();
  for (double c : {3.0, 5.0}) named.push_back(rec("WBODCON", {c, 1, 1, 1, 1, c}));
  named.push_back(rec("WBODCON", {4, 2, 0}));
  named.push_back(textRec("TDBODNAM", 2, "buoy", "The buoy"));
  struct Case {
    const char* what;
    HdFixture file;
    int bodies;  // bodies read
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"only condition 2",
       onlyTwo,
       0,
       {"The Results Interface File has no WBODCON record of condition 1,",
        "so the records of the conditions after it are not read:", "  body 1 (condition 2)"}},
      {"conditions 1 and 3", oneAndThree, 1, {"no WBODCON record of condition 2,", "  body 3 (condition 3)"}},
      {"conditions of a body read and of a named one",
       named,
       1,
       {"no WBODCON record of condition 2,", "  body 2 BUOY (condition 4)", "  conditions 3, 5 of body 1"}},
  };
  for (const char* format : {"UIF Formatted", "UIU Unformatted", "UIN Direct Access"}) {
    for (const Case& c : cases) {
      const bool text = std::any_of(c.file.begin(), c.file.end(), [](const HdFixtureRecord& r) { return r.text; });
      if (text && format[2] != 'F') continue;  // only the formatted writer writes text records
      SCOPED_TRACE(std::string(format) + ": " + c.what);
      const std::string file = std::string("G7.") + std::string(format, 3);
      format[2] == 'F' ? writeUif(file, c.file) : format[2] == 'U' ? writeUiu(file, c.file) : writeUin(file, c.file);
      const std::string before = modelDump();
      const std::size_t sets = names("SUP.NAM", 1).size();
      ASSERT_EQ(fileRead("G7", format), kPcReadDone);
      const std::string shown = messages();
      for (const std::string& l : c.lines) EXPECT_NE(shown.find(l), std::string::npos) << l << "\n" << shown;
      EXPECT_EQ(names("SUP.NAM", 1).size(), sets + static_cast<std::size_t>(c.bodies));
      if (c.bodies == 0) {
        EXPECT_EQ(modelDump(), before);
      }
    }
  }
}

TEST_F(PcReadTest, AFailureInTheSecondBodyUndoesTheWholeRead) {
  // The second body has more second-order direction pairs than a body may
  // hold: its first-order results are stored before the limit is met.
  HdFixture f = twoBodyFile();
  for (int k = 0; k <= 360; ++k) {
    const int r = 100 + k;
    f.push_back(secondOrderRef(r, k * kPi / 180.0, 0.0, 0.5, 0.5));
    std::vector<double> v{2, double(r), 0};
    for (int c = 0; c < 12; ++c) v.push_back(1.0);
    f.push_back(rec("W2EXFDIF", v));
  }
  writeUif("G1.UIF", f);
  const std::string before = modelDump();
  // Every record the read writes goes to the file at once: the model file
  // grows and changes in place before the refusal, and must be taken back
  // to what it was, its length included.
  rbkHoldLimit(0);
  const std::string file = fileBytes("T1.MOD");
  EXPECT_EQ(fileRead("G1", "UIF Formatted"), kPcReadRefused);
  const std::string shown = messages();
  EXPECT_NE(shown.find("exceeds the limit of   360"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Transferring data for body BUOY"), std::string::npos) << shown;
  const std::string after = fileBytes("T1.MOD");
  EXPECT_EQ(after.size(), file.size());
  EXPECT_TRUE(after == file) << "the model file is not as it was";
  EXPECT_FALSE(std::filesystem::exists("T1.MOD-rollback"));
  // The session reads on from the restored file: what it shows is the model
  // as it was, and the same file, whole this time, reads as into a model
  // that never met the refused one.
  EXPECT_EQ(modelDump(), before);
  writeUif("G1.UIF", twoBodyFile());
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  EXPECT_EQ(currentDirectory(), 3);
}

TEST_F(PcReadTest, AFileThatEndsAtOnceHoldsNothing) {
  writeUif("G1.UIF", {});
  const std::string before = modelDump();
  EXPECT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  EXPECT_EQ(modelDump(), before);
}

TEST_F(PcReadTest, OpeningFailures) {
  struct Case {
    const char* format;
    const char* line;
  };
  for (const Case& c : {Case{"UIN Direct Access", "Cannot open Results Interface File"},
                        Case{"UIF Formatted", "Cannot open Result Interface File"},
                        Case{"UIU Unformatted", "Cannot open Result Interface File"}}) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(fileRead("MISSING", c.format), kPcReadRefused);
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.line), std::string::npos) << shown;
  }
  EXPECT_EQ(callback(PCREAD, "Fil+Rea+Xyz"), kPcReadRefused);
  EXPECT_NE(messages().find("Callback to S/R PCREAD is illegal. Action code:"), std::string::npos);
}

// A file under a direct-access name that the toolkit cannot read, or whose
// results set it cannot make current, says why to the user, not only on
// the toolkit's print unit; so does one whose directory or pointer tables
// do not describe the records it holds, which would otherwise lose groups
// or records without a word. Each damaged file is the good one with one
// fault put in: a formatted file renamed, an empty one, a block of the
// control information renamed or turned into a loop, a header word or a
// directory entry patched, the file cut short.
TEST_F(PcReadTest, ADirectAccessFileThatCannotBeOpenedOrSelectedSaysWhy) {
  writeUif("G1.UIF", oneBodyFile());
  std::filesystem::copy_file("G1.UIF", "F1.UIN", std::filesystem::copy_options::overwrite_existing);
  std::ofstream("E1.UIN").close();
  writeUin("G1.UIN", oneBodyFile());
  const std::string good = fileBytes("G1.UIN");
  // The file holds integers of 8 bytes; its control information is a
  // stream of 4-byte values.
  auto at = [&](std::string_view text) {
    const std::size_t k = good.find(text);
    EXPECT_NE(k, std::string::npos) << "no " << text;
    return k == std::string::npos ? std::size_t{0} : k;
  };
  auto integer = [&](std::size_t offset) {
    std::int64_t v = 0;
    std::memcpy(&v, good.data() + offset, 8);
    return v;
  };
  auto write = [](const char* path, std::string bytes) { std::ofstream(path, std::ios::binary) << bytes; };
  auto patched = [&](std::size_t offset, const void* value, std::size_t size) {
    std::string bytes = good;
    std::memcpy(bytes.data() + offset, value, size);
    return bytes;
  };
  // The "RESULTS" block: its packed name, then the count 4, the set's
  // number and its directory's position in two values.
  const std::size_t results = at("RESULTS ");
  write("S1.UIN", patched(results, "RESULTX ", 8));
  {
    std::string loop = patched(results, "IEXT    ", 8);
    const std::int32_t first = 1;
    std::memcpy(loop.data() + results + 16, &first, 4);  // back to the start
    write("S2.UIN", loop);
  }
  // The header of WBODY: the packed name (count word and two words of
  // characters), the header length, the code, the table's position, the
  // entries used and allocated.
  const std::size_t wbody = at(std::string("WBOD\0\0\0\0Y   ", 12)) - 8;
  const std::int64_t huge = std::int64_t{1} << 31;
  write("S3.UIN", patched(wbody + 56, &huge, 8));
  // The directory: its entries follow its table position.
  const std::size_t ptab = at(std::string("PTAB\0\0\0\0    ", 12)) - 8;
  const auto entries = static_cast<std::size_t>(integer(ptab + 40)) * 8;  // entry 1, as a byte offset
  const std::int64_t outside = std::int64_t{1} << 20;
  write("S4.UIN", patched(entries, &outside, 8));
  const std::int64_t below = -5;
  write("S8.UIN", patched(entries, &below, 8));
  write("S5.UIN", good.substr(0, 100));
  write("S6.UIN", good.substr(0, 8192));  // the first block of 1024 words
  write("S7.UIN", good.substr(0, entries + 8));
  // The directory's count of entries (its header's USED; the 11 groups of
  // the file, 11 allocated), and its entries: entry 4 gives WDRESREF, 5
  // W1MOTION.
  for (const auto& [name, count] : std::vector<std::pair<const char*, std::int64_t>>{
           {"D1.UIN", 12}, {"D2.UIN", 0}, {"D3.UIN", 1000000}}) {
    write(name, patched(ptab + 48, &count, 8));
  }
  const std::int64_t wdresref = integer(entries + 3 * 8);
  write("D4.UIN", patched(entries + 4 * 8, &wdresref, 8));
  const std::int64_t directory = static_cast<std::int64_t>(ptab / 8) + 1;
  write("D5.UIN", patched(entries + 4 * 8, &directory, 8));
  // The header of WSCATTER (two diagrams, 2 x 1 entries) and of W1MOTION
  // (one condition, six references: 1 x 6, USED and ALLOC 100006), their
  // type code, table position, used and allocated extents.
  const std::size_t wscatter = at(std::string("WSCA\0\0\0\0TTER", 12)) - 8;
  const std::size_t w1motion = at(std::string("W1MO\0\0\0\0TION", 12)) - 8;
  for (const auto& [name, shift] : std::vector<std::pair<const char*, std::int64_t>>{{"P1.UIN", -1}, {"P2.UIN", 1}}) {
    const std::int64_t table = integer(wscatter + 40) + shift;
    write(name, patched(wscatter + 40, &table, 8));
  }
  const auto extents = [&](const char* name, std::size_t header, std::int64_t used, std::int64_t alloc) {
    std::string bytes = patched(header + 48, &used, 8);
    std::memcpy(bytes.data() + header + 56, &alloc, 8);
    write(name, bytes);
  };
  extents("X1.UIN", w1motion, 100005, 100005);
  extents("X2.UIN", w1motion, 0, 0);
  extents("X3.UIN", w1motion, 100005, 100006);
  extents("X4.UIN", wscatter, 100001, 100001);
  const std::int64_t threeReferences = 3;
  write("X5.UIN", patched(w1motion + 32, &threeReferences, 8));
  const std::string before = modelDump();
  struct Case {
    const char* name;
    std::string line;
    std::string reason;
  };
  const char* const kOpen = "Cannot open Results Interface File";
  const char* const kSelect = "Cannot set current Result Interface File";
  const std::vector<Case> cases{
      {"F1", kOpen, "Byte order of file not recognised."},
      {"E1", kOpen, "The file is empty."},
      {"S1", kSelect, "It holds no results set."},
      {"S2", kSelect, "Its chain of control blocks is damaged: no results set is found in it."},
      {"S3", kSelect, "Pointer table WBODY declares 2147483648 entries, more than the file holds."},
      {"S4", kSelect, "A pointer table header lies outside the file, at position 1048576."},
      {"S5", kSelect, "It ends inside its control blocks: it is cut short."},
      {"S6", kSelect, "It ends before its directory of pointer tables: it is cut short."},
      {"S7", kSelect, "It ends inside its directory of pointer tables: it is cut short."},
      {"S8", kSelect, "Its directory of pointer tables is damaged: entry 1 holds -5."},
      {"D1", kSelect, "Its directory of pointer tables gives 12 entries,\nbut its table holds 11."},
      {"D2", kSelect, "Its directory of pointer tables gives 0 entries,\nbut entry 1 past them holds "},
      {"D3", kSelect, "Its directory of pointer tables gives 576 entries (1000000 modulo 8192),\nbut its table holds 11."},
      {"D4", kSelect,
       "Entries 4 and 5 of its directory of pointer tables give one header,\nthat of pointer table WDRESREF at "
       "position " + std::to_string(wdresref) + "."},
      {"D5", kSelect,
       "Entry 5 of its directory of pointer tables gives the directory's own\nheader, at position " +
           std::to_string(directory) + "."},
      {"P1", kSelect, "The header of pointer table WSCATTER at position " + std::to_string(wscatter / 8 + 1) +
                          " gives its table\nat position " + std::to_string(integer(wscatter + 40) - 1) +
                          ", inside the header."},
      {"P2", kSelect, "The header of pointer table WSCATTER gives its table at position " +
                          std::to_string(integer(wscatter + 40) + 1) + ",\nwhose word 0 holds "},
      {"X1", "Record W1MOTION 1, 6 of the Results Interface File cannot be read:",
       "the table is larger than the 1 x 5 entries its header gives."},
      {"X2", "Record W1MOTION 1, 1 of the Results Interface File cannot be read:",
       "the table is larger than the 0 x 0 entries its header gives."},
      {"X3", "Record W1MOTION 1, 6 of the Results Interface File cannot be read:",
       "Its pointer-table entry lies past the 1 x 5 entries in use that its table's"},
      {"X4", "Record WSCATTER 2, 1 of the Results Interface File cannot be read:",
       "the table is larger than the 1 x 1 entries its header gives."},
      {"X5", "Pointer table W1MOTION of the Results Interface File cannot be read:",
       "Its header gives it 3 reference numbers; a W1MOTION record has 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fileRead(c.name, "UIN Direct Access"), kPcReadRefused);
    const std::string shown = messages();
    std::size_t from = 0;
    std::vector<std::string> lines{c.line, std::string(c.name) + ".UIN"};
    for (std::size_t k = 0; k <= c.reason.size();) {
      const std::size_t end = std::min(c.reason.find('\n', k), c.reason.size());
      lines.push_back(c.reason.substr(k, end - k));
      k = end + 1;
    }
    for (const std::string& l : lines) {
      from = shown.find(l, from);
      if (from == std::string::npos) {
        ADD_FAILURE() << l << "\n" << shown;
        break;
      }
    }
    EXPECT_EQ(modelDump(), before);
  }
  ASSERT_EQ(fileRead("G1", "UIN Direct Access"), kPcReadDone) << messages();
}

// A direct-access file of 8-byte integers as the fixture writer writes it,
// to put faults and other layouts in by its bytes. Positions of integers
// count from 1, 8 bytes each; those of 4-byte values from 1, 4 bytes each.
class UinImage {
 public:
  explicit UinImage(std::string bytes) : bytes_(std::move(bytes)) {
    // The "KAPLIN" block of the control information, 4-byte values: its
    // packed name (three), then 7, 0, the precision, 2 values to a word
    // and the count of words written in two values.
    kaplin_ = bytes_.find("KAPL") - 4;
    std::array<std::int32_t, 4> head{};
    std::memcpy(head.data(), bytes_.data() + kaplin_ + 12, 16);
    EXPECT_EQ(head[0], 7);
    EXPECT_EQ(head[3], 2);
  }
  const std::string& bytes() const { return bytes_; }
  std::int64_t integer(std::int64_t p) const {
    std::int64_t v = 0;
    std::memcpy(&v, bytes_.data() + offset(p), 8);
    return v;
  }
  void put(std::int64_t p, std::int64_t v) { std::memcpy(bytes_.data() + offset(p), &v, 8); }
  std::int64_t written() const {
    std::int64_t v = 0;
    std::memcpy(&v, bytes_.data() + kaplin_ + 28, 8);
    return v;
  }
  void setWritten(std::int64_t words) { std::memcpy(bytes_.data() + kaplin_ + 28, &words, 8); }
  // The position of the header of group NAME, found by its packed name
  // (two words of 4 characters, each in an integer); the header holds the
  // name (three integers), then 5, the code, its table's position, USED
  // and ALLOC.
  std::int64_t header(std::string name) const {
    name.resize(8, ' ');
    const std::size_t k = bytes_.find(name.substr(0, 4) + std::string(4, '\0') + name.substr(4));
    EXPECT_NE(k, std::string::npos) << "no header of " << name;
    return k == std::string::npos ? 0 : static_cast<std::int64_t>(k / 8);
  }
  std::int64_t table(std::int64_t header) const { return integer(header + 5); }
  // The entries of the table whose header is at H: ALLOC packs the extents
  // of two or three reference numbers (the code's last digit).
  std::int64_t entries(std::int64_t h) const {
    const std::int64_t alloc = integer(h + 7);
    switch (integer(h + 4) % 10) {
      case 2: return alloc / 100000 * (alloc % 100000);
      case 3: return alloc / 1000000 * (alloc / 1000 % 1000) * (alloc % 1000);
      default: return alloc;
    }
  }
  // The header and table of group NAME copied past the words written, the
  // old ones given by no directory entry; the file padded to whole blocks
  // of 1024 words and the words written ending SHORT entries before the
  // table's end. The position of the new header.
  std::int64_t moveToEnd(const std::string& name, std::int64_t shortBy) {
    const std::int64_t from = header(name);
    const std::int64_t words = table(from) + entries(from) - from + 1;
    const std::int64_t to = written() + 1;
    const std::string moved = bytes_.substr(offset(from), static_cast<std::size_t>(words) * 8);
    grow(to + words - 1);
    bytes_.replace(offset(to), moved.size(), moved);
    put(to + 5, table(from) - from + to);
    const std::int64_t directory = header("PTAB");
    int given = 0;
    for (std::int64_t k = 1; k <= integer(directory + 6); ++k)
      if (integer(table(directory) + k) == from) {
        put(table(directory) + k, to);
        ++given;
      }
    EXPECT_EQ(given, 1) << name;
    setWritten(to + words - 1 - shortBy);
    return to;
  }
  // The 4-byte values from value position V on.
  std::string values(std::int64_t v, std::size_t count) const { return bytes_.substr(valueOffset(v), 4 * count); }
  // VALUES put from value position V on, the words written raised to them.
  void putValues(std::int64_t v, const std::string& values) {
    const std::int64_t last = static_cast<std::int64_t>((valueOffset(v) + values.size() + 7) / 8);
    grow(last);
    bytes_.replace(valueOffset(v), values.size(), values);
    setWritten(std::max(written(), last));
  }

 private:
  static std::size_t offset(std::int64_t p) { return static_cast<std::size_t>(p - 1) * 8; }
  static std::size_t valueOffset(std::int64_t v) { return static_cast<std::size_t>(v - 1) * 4; }
  void grow(std::int64_t words) {
    bytes_.resize(std::max(bytes_.size(), static_cast<std::size_t>((words + 1023) / 1024 * 8192)), '\0');
  }
  std::string bytes_;
  std::size_t kaplin_ = 0;
};

void writeBytes(const char* path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A direct-access file holds the words its control information gives as
// written; the disk holds more, up to the end of its last block. A
// directory or pointer table whose entries run past the words written
// would be read as no groups or no records, whatever the disk holds after
// them: the read is refused, naming the table and that the file is cut
// short inside it, and the model is left as it was. A file that ends with
// a complete table, and tables allocated past the entries they use, read
// into the same model as the file they were made from.
TEST_F(PcReadTest, ATableThatRunsPastTheWordsWrittenIsRefused) {
  writeUin("G1.UIN", oneBodyFile());
  const UinImage good(fileBytes("G1.UIN"));
  // The directory is the last thing written: the 11 entries of its table,
  // the last of them the last word written. The disk holds more.
  const std::int64_t ptab = good.header("PTAB");
  const std::int64_t directory = good.table(ptab);
  ASSERT_EQ(good.integer(ptab + 6), 11);
  ASSERT_EQ(good.integer(ptab + 7), 11);
  ASSERT_EQ(good.written(), directory + 11);
  ASSERT_GT(good.bytes().size(), static_cast<std::size_t>(good.written()) * 8);
  std::int64_t matrices = 0;
  {
    // The directory's count and allocation one past the 11 groups written:
    // entry 12 would be the first word past them.
    UinImage f = good;
    f.put(ptab + 6, 12);
    f.put(ptab + 7, 12);
    writeBytes("C1.UIN", f.bytes());
    f = good;
    f.setWritten(directory + 6);
    writeBytes("C2.UIN", f.bytes());
    f = good;
    f.moveToEnd("W1MATRIX", 1);
    writeBytes("C3.UIN", f.bytes());
    f = good;
    f.moveToEnd("WDRESREF", 1);
    writeBytes("C4.UIN", f.bytes());
    // A table of two reference numbers, all of which its readers read.
    f = good;
    f.moveToEnd("W1MOTION", 1);
    writeBytes("C7.UIN", f.bytes());
    // Ending inside a header: W1MATRIX's moved to the end, and the
    // directory's.
    f = good;
    matrices = f.moveToEnd("W1MATRIX", 0);
    f.setWritten(matrices + 4);
    writeBytes("C5.UIN", f.bytes());
    f = good;
    f.setWritten(ptab + 4);
    writeBytes("C6.UIN", f.bytes());
  }
  const std::string before = modelDump();
  struct Refused {
    const char* name;
    std::string reason;
  };
  const Refused refused[] = {
      {"C1", "It ends inside its directory of pointer tables: it is cut short."},
      {"C2", "It ends inside its directory of pointer tables: it is cut short."},
      {"C3", "It ends inside pointer table W1MATRIX: it is cut short."},
      {"C4", "It ends inside pointer table WDRESREF: it is cut short."},
      {"C5", "It ends inside the pointer table header at position " + std::to_string(matrices) + ": it is cut short."},
      {"C6", "It ends inside its directory of pointer tables: it is cut short."},
      {"C7", "It ends inside pointer table W1MOTION: it is cut short."},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fileRead(c.name, "UIN Direct Access"), kPcReadRefused);
    const std::string shown = messages();
    std::size_t from = 0;
    for (const std::string& l :
         {std::string("Cannot set current Result Interface File"), std::string(c.name) + ".UIN", c.reason}) {
      from = shown.find(l, from);
      if (from == std::string::npos) {
        ADD_FAILURE() << l << "\n" << shown;
        break;
      }
    }
    EXPECT_EQ(modelDump(), before);
  }

  // Conforming files.
  const std::string original = modelOfDirectAccess(good.bytes());
  ASSERT_NE(original.find("MAC.NAM POTENTIA"), std::string::npos) << original;
  struct Conforming {
    const char* what;
    UinImage file;
  };
  std::vector<Conforming> conforming(4, {"", good});
  conforming[0].what = "the last item a complete table (W1MATRIX)";
  conforming[0].file.moveToEnd("W1MATRIX", 0);
  conforming[1].what = "the last item a complete table (WDRESREF)";
  conforming[1].file.moveToEnd("WDRESREF", 0);
  // Allocated entries past those used lie past the words written.
  conforming[2].what = "the directory allocated one entry past the words written";
  conforming[2].file.put(ptab + 7, 12);
  conforming[3].what = "W1MATRIX allocated one entry past the words written";
  const std::int64_t moved = conforming[3].file.moveToEnd("W1MATRIX", 0);
  conforming[3].file.put(moved + 7, conforming[3].file.integer(moved + 7) + 1);
  conforming.push_back({"the last item a complete table of two reference numbers (W1MOTION)", good});
  conforming.back().file.moveToEnd("W1MOTION", 0);
  for (const Conforming& c : conforming) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modelOfDirectAccess(c.file.bytes()), original);
  }
}

// The word after a complete table is no entry of it: the first word of
// what follows it (a record of the group, or the chain word before a
// record of load data) may give a position, even that of a record whose
// reference numbers lie past the table's extents. Only a record that
// stands where the entry just after the table stands in a larger table
// shows a header whose extents are too small (X1, X2 and X4 above): these
// files read into the same model as with those records elsewhere.
TEST_F(PcReadTest, TheWordAfterACompleteTableIsNoEntryOfIt) {
  // The one-body file with a group of load data (kind 5) whose two records
  // of the references 12, 2 form a chain: the entry gives the first, its
  // chain word (the integer before its values) the second.
  std::vector<UinSet> sets = uinSetsOf(oneBodyFile());
  UinGroup loads;
  loads.name = "BNLOAD";
  loads.code = 52;
  loads.extents = {12, 3, 0};
  loads.records = {UinRecord{{7, 12, 0, 9, 0, 2, 11}}, UinRecord{{7, 12, 0, 9, 0, 2, 12}}};
  sets[0].groups.push_back(loads);
  writeUinSets("G1.UIN", sets);
  const UinImage base(fileBytes("G1.UIN"));
  ASSERT_EQ(base.integer(base.header("W1MATRIX") + 7), 9);
  // W1MATRIX moved to the end, the value position just after its table.
  const auto movedMatrices = [&](UinImage& f) {
    const std::int64_t h = f.moveToEnd("W1MATRIX", 0);
    return std::make_pair(f.table(h), 2 * (f.table(h) + 9) + 1);
  };
  std::vector<std::pair<const char*, UinImage>> files;
  {
    // Its own ninth record directly after the table.
    UinImage f = base;
    const auto [table, after] = movedMatrices(f);
    const std::int64_t record = f.integer(table + 9);
    float count = 0.0f;
    std::memcpy(&count, f.values(record, 1).data(), 4);
    ASSERT_EQ(count, 42.0f);
    f.putValues(after, f.values(record, 42));
    f.put(table + 9, after);
    files.emplace_back("a record of W1MATRIX after its table", f);
  }
  {
    // The chain of loads directly after it: the word after the table gives
    // the second load, whose value 2 (where a W1MATRIX record holds its
    // reference number) is 12, past the 9 entries; the entry just after
    // the table would stand for matrix 10.
    UinImage f = base;
    const auto [table, after] = movedMatrices(f);
    const std::int64_t entry = f.table(f.header("BNLOAD")) + 11 * 3 + 2;
    f.putValues(after, f.values(f.integer(entry) - 2, 2 + 7));
    f.put(entry, after + 2);
    files.emplace_back("a chain of loads after W1MATRIX's table", f);
  }
  const std::string original = modelOfDirectAccess(base.bytes());
  ASSERT_NE(original.find("MAC.NAM POTENTIA"), std::string::npos) << original;
  for (const auto& [what, f] : files) {
    SCOPED_TRACE(what);
    EXPECT_EQ(modelOfDirectAccess(f.bytes()), original);
  }
}

// With all the slots of the toolkit's file table taken the file cannot be
// selected: the read is refused and says so, instead of reading nothing
// from a file that is not selected and reporting success.
TEST_F(PcReadTest, AFullFileTableRefusesTheReadAndSaysWhy) {
  writeUin("G1.UIN", oneBodyFile());
  const std::string before = modelDump();
  int none = 0;
  int ierr = 0;
  for (int unit = 20; unit < 30; ++unit) {
    int in = unit;
    SFIL73(in, "FORMATTED", none, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  EXPECT_EQ(fileRead("G1", "UIN Direct Access"), kPcReadRefused);
  const std::string shown = messages();
  std::size_t from = 0;
  for (const char* l : {"Cannot set current Result Interface File", "G1.UIN",
                        "All 10 slots of the table of result files are taken."}) {
    from = shown.find(l, from);
    if (from == std::string::npos) {
      ADD_FAILURE() << l << "\n" << shown;
      break;
    }
  }
  EXPECT_EQ(modelDump(), before);
  for (int unit = 20; unit < 30; ++unit) {
    int in = -unit;
    SFIL73(in, "FORMATTED", none, "DEFAULT", 0, ierr);
  }
  EXPECT_EQ(fileRead("G1", "UIN Direct Access"), kPcReadDone) << messages();
}

// A read refused at its file leaves the model and the session as they
// were, the body read before still current. An interface file that opens
// but cannot be read is named with the line or record where it fails and
// why; only one that cannot be opened is said to be so.
TEST_F(PcReadTest, AFileThatCannotBeReadSaysWhereAndWhy) {
  writeUif("G1.UIF", oneBodyFile());
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  messages();
  const std::string before = modelDump();
  ASSERT_NE(before.find("CURRENT 2"), std::string::npos) << before;

  std::vector<std::string> lines;
  {
    std::ifstream in("G1.UIF");
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  ASSERT_GT(lines.size(), 6u);
  auto write = [&](const char* path, std::size_t count, std::size_t garbled) {
    std::ofstream out(path);
    for (std::size_t k = 0; k < count; ++k) out << (k + 1 == garbled ? "WBODY   this is no number" : lines[k]) << "\n";
  };
  write("G2.UIF", lines.size(), 4);  // line 4: the heading of WBODY
  write("G3.UIF", 6, 0);             // cut inside WBODY, no IEND
  // An unformatted file whose last record lost its last bytes.
  writeUiu("G4.UIU", oneBodyFile());
  std::string bytes = fileBytes("G4.UIU");
  int records = 0;
  for (std::size_t at = 0; at + 4 <= bytes.size(); ++records) {
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + at, 4);
    at += n + 8;
  }
  bytes.resize(bytes.size() - 3);
  std::ofstream("G4.UIU", std::ios::binary) << bytes;

  struct Case {
    const char* name;
    const char* format;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"NOSUCH", "UIF Formatted", {"Cannot open Result Interface File", "NOSUCH.UIF"}},
      {"NOSUCH", "UIN Direct Access", {"Cannot open Results Interface File", "NOSUCH.UIN"}},
      {"G2",
       "UIF Formatted",
       {"Line 4 of the Result Interface File cannot be read:", "G2.UIF",
        "It does not hold a name in columns 1-8 and four numbers after it."}},
      {"G3",
       "UIF Formatted",
       {"The Result Interface File ends at line 6 before its IEND record:", "G3.UIF", "It is cut short."}},
      {"G4",
       "UIU Unformatted",
       {"Record " + std::to_string(records) + " of the Result Interface File cannot be read:", "G4.UIU",
        "The file ends inside it: it is cut short."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.format);
    EXPECT_EQ(fileRead(c.name, c.format), kPcReadRefused);
    const std::string shown = messages();
    for (const std::string& l : c.lines) EXPECT_NE(shown.find(l), std::string::npos) << l << "\n" << shown;
    if (std::string(c.name) != "NOSUCH") {
      EXPECT_EQ(shown.find("Cannot open"), std::string::npos) << shown;
    }
    EXPECT_EQ(modelDump(), before);
  }
  // The whole file then reads as the second body.
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  EXPECT_EQ(currentDirectory(), 3);
}

// Holds the files the process writes to BYTES (16 MB) while it lives, so
// that a table larger than that, written out before it is refused or
// where none should be written, fails as on a full disk (fast, and with
// other messages) instead of filling the disk.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes = 16u << 20) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    const rlimit cap{std::min<rlim_t>(bytes, saved_.rlim_max), saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &cap);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  rlimit saved_{};
  void (*handler_)(int) = SIG_DFL;
};

// Cards (lines or unformatted records) that writeUif and writeUiu give a
// record of words.
int cardsOf(const HdFixtureRecord& r) { return std::max<int>(1, (static_cast<int>(r.words.size()) + 3) / 4); }

// F written by the writer of FILE's extension (UIF, UIU or UIN).
void writeFile(const std::string& file, const HdFixture& f) {
  const std::string ext = file.substr(file.size() - 3);
  ext == "UIF" ? writeUif(file, f) : ext == "UIU" ? writeUiu(file, f) : writeUin(file, f);
}

// The line (record) where writeUif (writeUiu) begins record INDEX of F.
int lineOf(const HdFixture& f, std::size_t index) {
  int line = 1;
  for (std::size_t k = 0; k < index; ++k) line += cardsOf(f[k]);
  return line;
}

// A record of the given words, word 1 included (a declaration: below 0).
HdFixtureRecord raw(std::string type, std::vector<double> words) {
  HdFixtureRecord r;
  r.type = std::move(type);
  r.words = std::move(words);
  return r;
}

// The one-body file with DECLARATIONS before its records.
HdFixture declaring(const std::vector<HdFixtureRecord>& declarations) {
  HdFixture f = declarations;
  const HdFixture body = oneBodyFile();
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// A declaration gives the largest reference numbers its writer expected,
// not a table to write: the one-body file reads whatever extents it
// declares for the groups of its records (WDRESREF has 9 references,
// W1EXFORC 1 x 6) or for a group it does not use, formatted and
// unformatted, into the same model as without them. Memory follows the
// records: the files are held to 4 MB, less than a table of the
// 1,000,000 declared entries (8 MB) or of any larger one.
TEST_F(PcReadTest, AFileReadsWhateverExtentsItDeclares) {
  const FileSizeCap cap(4u << 20);
  const double most = 2147483647.0;
  struct Case {
    const char* what;
    std::vector<HdFixtureRecord> declarations;
  };
  const std::vector<Case> cases{
      {"none", {}},
      {"WDRESREF 6", {raw("WDRESREF", {-2, 6, 0, 0})}},
      {"WDRESREF 5000", {raw("WDRESREF", {-2, 5000, 0, 0})}},
      {"WDRESREF 1000000", {raw("WDRESREF", {-2, 1000000, 0, 0})}},
      {"WDRESREF 2^31 - 1", {raw("WDRESREF", {-2, most, 0, 0})}},
      {"W1EXFORC 10 x 5000", {raw("W1EXFORC", {-3, 10, 5000, 0})}},
      {"tables beyond the largest, one of a new group of three",
       {raw("WDRESREF", {-2, most, 0, 0}), raw("W1MOTION", {-4, 2, most, most}),
        raw("W1EXFORC", {-3, most, most, 0}), raw("XTAB3", {-5, 3, most, most, most})}},
  };
  std::string original;
  for (const char* format : {"UIF Formatted", "UIU Unformatted"}) {
    const bool formatted = format[2] == 'F';
    for (const Case& c : cases) {
      if (!formatted && c.declarations.empty()) continue;  // the same model, as every encoding gives
      SCOPED_TRACE(std::string(format) + ", declared " + c.what);
      endRun();
      for (const char* name : {"T1.MOD", "T1.MOD.bak"}) std::remove(name);
      resetImportModules();
      ASSERT_EQ(start("T1", "New"), -1);
      messages();
      const HdFixture f = declaring(c.declarations);
      formatted ? writeUif("G5.UIF", f) : writeUiu("G5.UIU", f);
      ASSERT_EQ(fileRead("G5", format), kPcReadDone) << messages();
      const std::string dump = modelDump();
      if (original.empty()) original = dump;
      EXPECT_EQ(dump, original);
    }
  }
  EXPECT_NE(original.find("TRD FORCE3 90 0: 0.5/"), std::string::npos) << original;
}

// The references of a file may be sparse: the one-body file with its
// first-order references renumbered 1, 2, 3, 1000, 2000, 3000 (which its
// records, matrices and a scatter diagram use) reads into the same model
// as with 1 to 6.
TEST_F(PcReadTest, SparseReferenceNumbersRead) {
  const std::map<int, int> renumbered{{4, 1000}, {5, 2000}, {6, 3000}};
  auto sparse = [&](double r) {
    const auto found = renumbered.find(static_cast<int>(r));
    return found == renumbered.end() ? r : double(found->second);
  };
  HdFixture f = oneBodyFile();
  for (HdFixtureRecord& r : f) {
    if (r.type == "WDRESREF") r.words[1] = sparse(r.words[1]);
    if (r.type == "W1MOTION" || r.type == "W1EXFORC" || r.type == "W2HDRIFT") r.words[2] = sparse(r.words[2]);
    if (r.type == "W1MATRIX") r.words[4] = sparse(r.words[4]);
    if (r.type == "WSCATTER") r.words[3] = sparse(r.words[3]);  // a diagram's heading
  }
  std::vector<std::string> dumps;
  for (const HdFixture& file : {oneBodyFile(), f}) {
    endRun();
    for (const char* name : {"T1.MOD", "T1.MOD.bak"}) std::remove(name);
    resetImportModules();
    ASSERT_EQ(start("T1", "New"), -1);
    writeUif("G5.UIF", file);
    ASSERT_EQ(fileRead("G5", "UIF Formatted"), kPcReadDone) << messages();
    dumps.push_back(modelDump());
  }
  EXPECT_EQ(dumps[0], dumps[1]);
}

// A tiny file that declares tables of 2^31 entries and more (some for
// groups its few records use, at small reference numbers) writes none of
// them: it reads, the files written held to 1 MB. The bound is on the
// bytes written, not on time, so that it holds on a loaded machine: a
// declared table made ahead would fail its write at once.
TEST_F(PcReadTest, ATinyFileDeclaringBillionsOfEntriesWritesNoTableOfThem) {
  const double most = 2147483647.0;
  HdFixture f{raw("WDRESREF", {-2, most, 0, 0}),
              raw("W1MOTION", {-4, 2, most, most}),
              raw("XTAB3", {-5, 3, most, most, most}),
              firstOrderRef(1, 1, 0.0, 1, 0.5),
              rec("W1MOTION", {1, 1, 0, 0.5, 0.25, 0, 0, 0, 0}),
              rec("XTAB3", {1, 2, 3})};
  const FileSizeCap cap(std::filesystem::file_size("T1.MOD") + (1u << 20));
  for (const char* format : {"UIF Formatted", "UIU Unformatted"}) {
    SCOPED_TRACE(format);
    const bool formatted = format[2] == 'F';
    formatted ? writeUif("G5.UIF", f) : writeUiu("G5.UIU", f);
    EXPECT_LT(std::filesystem::file_size(formatted ? "G5.UIF" : "G5.UIU"), 1024u);
    EXPECT_EQ(fileRead("G5", format), kPcReadDone) << messages();
  }
}

// A record whose reference numbers would make its pointer table pass what
// the other tables of the copy leave of the entries they may have in all
// (2^26, 512 MB) is refused at its line or record, before the table is
// written: the refusal names the table and the limit, and the model stays
// as it was. A declaration of larger tables is no refusal. The table
// counted is the one the record would make: W1MOTION keeps the ten
// conditions FILE READ declares.
TEST_F(PcReadTest, ATableBeyondTheCopysLimitIsRefusedBeforeItIsWritten) {
  const FileSizeCap cap;
  const double most = 2147483647.0;
  HdFixture body;
  body.push_back(rec("WGLOBDEF", {9.80665, 1025.0, 0, 0}));
  int matrixRef = 1;
  addBody(body, 1, 1, 0.0, 1, matrixRef, {0.0}, 100.0);
  auto withDamage = [&](const HdFixtureRecord& damage, int& line) {
    HdFixture f{raw("WDRESREF", {-2, most, 0, 0}), raw("W1MOTION", {-3, most, most, 0}),
                raw("XTAB3", {-5, 3, 1, 1, 1})};
    f.insert(f.end(), body.begin(), body.begin() + 3);
    line = 1;
    for (const HdFixtureRecord& r : f) line += cardsOf(r);
    f.push_back(damage);
    f.insert(f.end(), body.begin() + 3, body.end());
    return f;
  };
  auto motion = [](double c, double r) {
    std::vector<double> m{c, r, 1};
    for (int k = 1; k <= 12; ++k) m.push_back(0.5);
    return rec("W1MOTION", m);
  };
  struct Case {
    HdFixtureRecord damage;
    std::string asks;
  };
  const std::vector<Case> cases{
      // Reference numbers a 4-byte real holds exactly.
      {firstOrderRef(67108872, 1, 0.0, 1, 0.5), "67108872 entries for WDRESREF,"},
      {motion(3, 22369622), "3 x 22369622 entries for W1MOTION,"},
      // The record needs 1 x 8388608 entries, the table of ten conditions
      // 83886080.
      {motion(1, 8388608), "10 x 8388608 entries for W1MOTION,"},
      {rec("XTAB3", {1000, 1000, 100}), "1000 x 1000 x 100 entries for XTAB3,"},
  };
  const std::string before = modelDump();
  for (const char* format : {"UIF Formatted", "UIU Unformatted"}) {
    const bool formatted = format[2] == 'F';
    const std::string file = formatted ? "G5.UIF" : "G5.UIU";
    for (const Case& c : cases) {
      SCOPED_TRACE(file + " " + c.asks);
      int line = 0;
      const HdFixture f = withDamage(c.damage, line);
      formatted ? writeUif(file, f) : writeUiu(file, f);
      EXPECT_EQ(fileRead("G5", format), kPcReadRefused);
      const std::string shown = messages();
      for (const std::string& l :
           {std::string(formatted ? "Line " : "Record ") + std::to_string(line) + " of the Result Interface File cannot be read:",
            file, "It asks for a pointer table of " + c.asks,
            std::string(" entries left of the 67108864 (512 MB)"),
            std::string("that the tables of its copy may have in all.")})
        EXPECT_NE(shown.find(l), std::string::npos) << l << "\n" << shown;
      EXPECT_EQ(modelDump(), before);
    }
  }
}

// A file of many wave-frequency pairs with the motions of one body: the
// table of the motions keeps its ten conditions declared by FILE READ
// while the file fills one, and has more entries than the file has
// records. It reads whole.
TEST_F(PcReadTest, AnUnformattedFileOfManyPairsReadsWhole) {
  const FileSizeCap cap;
  HdFixture f;
  f.push_back(rec("WGLOBDEF", {9.80665, 1025.0, 0, 0}));
  f.push_back(rec("WBODCON", {1, 1, 1, 1, 1, 0.0}));
  std::vector<double> wbody{1, 100.0, 5.0e6};
  for (int k = 3; k <= 30; ++k) wbody.push_back(k);
  f.push_back(rec("WBODY", wbody));
  int r = 0;
  for (int h = 0; h < 120; ++h) {
    for (int k = 1; k <= 3; ++k) {
      f.push_back(firstOrderRef(++r, h + 1, h * kPi / 120, k, 0.5 * k));
      std::vector<double> motion{1, double(r), 1};
      for (int c = 1; c <= 6; ++c) motion.insert(motion.end(), {reValue(1, c, r), imValue(1, c, r)});
      f.push_back(rec("W1MOTION", motion));
    }
  }
  writeUiu("G6.UIU", f);
  ASSERT_LT(std::filesystem::file_size("G6.UIU") / 32, 10u * 360u) << "fewer records than the table's entries";
  EXPECT_EQ(fileRead("G6", "UIU Unformatted"), kPcReadDone) << messages();
  EXPECT_EQ(textSetting("BODY NAME"), "BODY1");
}

// A results file named with its extension in lower case, as files are
// mostly named on Linux, is read when there is none of the name in
// capitals; one in capitals goes first. When there is neither, the
// refusal says so and names both.
TEST_F(PcReadTest, AnExtensionInLowerCaseIsReadAndAMissingFileIsNamed) {
  writeUif("g7.uif", oneBodyFile());
  writeUiu("g7.uiu", oneBodyFile());
  writeUin("g7.uin", oneBodyFile());
  writeUif("G8.UIF", oneBodyFile());
  std::ofstream("G8.uif") << "not a results file\n";
  struct Case {
    const char* name;
    const char* format;
    std::vector<std::string> refusal;  // none: it reads
  };
  const std::vector<Case> cases{
      {"g7", "UIF Formatted", {}},
      {"g7", "UIU Unformatted", {}},
      {"g7", "UIN Direct Access", {}},
      {"G8", "UIF Formatted", {}},
      {"NOSUCH",
       "UIF Formatted",
       {"Cannot open Result Interface File", "There is no such file: neither NOSUCH.UIF nor NOSUCH.uif exists."}},
      {"NOSUCH",
       "UIU Unformatted",
       {"Cannot open Result Interface File", "There is no such file: neither NOSUCH.UIU nor NOSUCH.uiu exists."}},
      {"NOSUCH",
       "UIN Direct Access",
       {"Cannot open Results Interface File", "There is no such file: neither NOSUCH.UIN nor NOSUCH.uin exists."}},
  };
  int bodies = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.format);
    if (c.refusal.empty()) {
      EXPECT_EQ(fileRead(c.name, c.format), kPcReadDone) << messages();
      EXPECT_EQ(textSetting("BODY NAME"), "BODY" + std::to_string(++bodies));
      messages();
      continue;
    }
    EXPECT_EQ(fileRead(c.name, c.format), kPcReadRefused);
    const std::string shown = messages();
    for (const std::string& l : c.refusal) EXPECT_NE(shown.find(l), std::string::npos) << l << "\n" << shown;
  }
}

// Records that the transfer would pass over without a word refuse the
// read of a formatted or unformatted file, naming the line or record: a
// reference number below 1, a second record under the reference numbers
// of an earlier one with other values (both named), and a result record
// whose result reference no WDRESREF record gives (also when WDRESREF
// records come after the results), a record longer than the transfer
// reads, and one whose counts (of words, entries, a diagram's cells)
// disagree with what it holds. The model stays as it was. A record
// repeated whole changes nothing: the file reads as without it; records
// of 10000 words and diagrams given in parts read.
TEST_F(PcReadTest, RecordsTheTransferWouldPassOverRefuseTheRead) {
  const HdFixture body = oneBodyFile();
  std::size_t firstRef = 0;
  while (!(body[firstRef].type == "WDRESREF" && body[firstRef].words[1] == 1.0)) ++firstRef;
  std::vector<double> motion{1, 77, 1};
  for (int c = 1; c <= 6; ++c) motion.insert(motion.end(), {reValue(1, c, 77), imValue(1, c, 77)});
  struct Case {
    const char* what;
    HdFixture file;
    std::size_t at;  // the record refused
    std::size_t earlier;  // a repeat: the first record (else 0)
    std::vector<std::string> lines;  // {} when the file reads
  };
  auto appended = [&](std::vector<HdFixtureRecord> records) {
    HdFixture f = body;
    f.insert(f.end(), records.begin(), records.end());
    return f;
  };
  // The body's condition giving COUNT entries and holding HELD of them
  // (the last one its forward speed).
  std::size_t condition = 0;
  while (body[condition].type != "WBODCON") ++condition;
  auto entries = [&](int count, int held) {
    std::vector<double> words{0, 1, 1, double(count)};
    for (int e = 1; e <= held; ++e) words.insert(words.end(), {double(e < held ? 3 : 1), 1, 0});
    words[0] = double(words.size());
    HdFixture f = body;
    f[condition] = raw("WBODCON", words);
    return f;
  };
  // Scatter diagram 3: part 1 giving CELLS cells, parts holding the cells
  // given (by part number).
  auto diagram = [&](int cells, const std::vector<std::pair<int, int>>& parts) {
    std::vector<HdFixtureRecord> records;
    for (const auto& [part, held] : parts) {
      std::vector<double> v{3, double(part), 0, 1, double(cells), 3, 0};
      for (int k = 0; k < held; ++k) v.insert(v.end(), {1.0 + k, 4.0, 0.5});
      records.push_back(rec("WSCATTER", v));
    }
    return appended(records);
  };
  // A record of other than ten words that gives two first-order entries.
  HdFixtureRecord longReference = firstOrderRef(20, 1, 0.0, 1, 0.5);
  longReference.words.push_back(0.0);
  longReference.words[0] += 1;
  // A motion record whose last card is missing: the next record begins
  // before its count of words is met (in a formatted file too, where the
  // continuation cards are read by position: the next one names a record).
  HdFixtureRecord cut = rec("W1MOTION", motion);
  cut.words.resize(12);
  const std::size_t last = body.size();
  // The result references at the end of the file, after the results.
  HdFixture referencesLast;
  for (const HdFixtureRecord& r : body)
    if (r.type != "WDRESREF") referencesLast.push_back(r);
  for (const HdFixtureRecord& r : body)
    if (r.type == "WDRESREF") referencesLast.push_back(r);
  HdFixture referencesLastAndOneMissing = referencesLast;
  referencesLastAndOneMissing.insert(referencesLastAndOneMissing.begin() + 3, rec("W1MOTION", motion));
  HdFixture cutThenMore = appended({cut, rec("W1MOTION", motion)});
  std::vector<double> zeroReference(10001, 0.0);
  zeroReference[0] = 10001;
  // A record longer than the transfer reads, of a group it does not read,
  // is passed over as before.
  HdFixture longUnread = entries(3332, 3332);
  std::vector<double> matrix(10003, 1.0);
  matrix[0] = 10003;
  longUnread.push_back(raw("AMATRIX", matrix));
  const std::vector<Case> cases{
      {"reference 0", appended({firstOrderRef(0, 1, 0.0, 1, 0.5)}), last, 0,
       {"It gives WDRESREF the reference number 0; a reference number must be 1 or more."}},
      {"reference 1 at another frequency", appended({firstOrderRef(1, 1, 0.0, 1, 0.75)}), last, firstRef,
       {"of the Result Interface File hold other values for", "WDRESREF 1:"}},
      {"motions of a reference no WDRESREF gives", appended({rec("W1MOTION", motion)}), last, 0,
       {"of the Result Interface File holds W1MOTION for result reference 77,",
        "which no WDRESREF record of the file gives:"}},
      {"the same, references after the results", referencesLastAndOneMissing, 3, 0,
       {"of the Result Interface File holds W1MOTION for result reference 77,"}},
      {"references after the results", referencesLast, 0, 0, {}},
      {"reference 1 repeated whole", appended({body[firstRef]}), 0, 0, {}},
      // Records longer than the 10000 words the transfer reads are refused,
      // also where a check of a shorter one would refuse them (reference 0);
      // one of 10000 words reads, and so does a longer one of a group the
      // transfer does not read.
      {"a condition of 10003 words", entries(3333, 3333), condition, 0,
       {"Its WBODCON record has 10003 words; the limit is 10000."}},
      {"reference 0 in 10001 words", appended({raw("WDRESREF", zeroReference)}), last, 0,
       {"Its WDRESREF record has 10001 words; the limit is 10000."}},
      {"a condition of 10000 words, and 10003 words nothing reads", longUnread, 0, 0, {}},
      // Counts that disagree with what the record holds.
      {"a condition of fewer entries than it gives", entries(2, 1), condition, 0,
       {"Its WBODCON record gives 2 entries of 3 words, 10 words in all,", "but holds 7."}},
      // Words past what the entries use are passed over.
      {"a reference of more words than its entries", appended({longReference}), 0, 0, {}},
      {"a diagram of 1 cell of 5", diagram(5, {{1, 1}}), last, 0,
       {"Its WSCATTER record gives scatter diagram 3 of 5 cells of 3 values,",
        "15 values in all, but the diagram's parts hold 3."}},
      {"a diagram of no cell of 1", diagram(1, {{1, 0}}), last, 0,
       {"Its WSCATTER record gives scatter diagram 3 of 1 cell of 3 values,",
        "3 values in all, but the diagram's parts hold 0."}},
      {"a diagram of 2 cells of 1", diagram(1, {{1, 2}}), 0, 0, {}},
      {"a diagram without part 2", diagram(3, {{1, 2}, {3, 1}}), last, 0,
       {"9 values in all, but its parts 1 to 1 hold 6 and part 2 is missing."}},
      {"a diagram in two parts", diagram(3, {{2, 1}, {1, 2}}), 0, 0, {}},
      {"a record cut by the next", cutThenMore, last, 0,
       {"Its W1MOTION record gives 16 words, but the next record", "begins after 12: it is cut short."}},
  };
  for (const char* format : {"UIF Formatted", "UIU Unformatted"}) {
    const bool formatted = format[2] == 'F';
    const std::string file = formatted ? "G9.UIF" : "G9.UIU";
    // Each encoding on a new model: the files read are more bodies than
    // one model may hold.
    newModel();
    for (const Case& c : cases) {
      SCOPED_TRACE(file + ": " + c.what);
      formatted ? writeUif(file, c.file) : writeUiu(file, c.file);
      const std::string before = modelDump();
      if (c.lines.empty()) {
        EXPECT_EQ(fileRead("G9", format), kPcReadDone) << messages();
        continue;
      }
      EXPECT_EQ(fileRead("G9", format), kPcReadRefused);
      const std::string shown = messages();
      const std::string unit = formatted ? "Line " : "Record ";
      const std::string where = c.earlier > 0 ? std::string(formatted ? "Lines " : "Records ") +
                                                    std::to_string(lineOf(c.file, c.earlier)) + " and " +
                                                    std::to_string(lineOf(c.file, c.at)) + " "
                                              : unit + std::to_string(lineOf(c.file, c.at)) + " ";
      EXPECT_NE(shown.find(where), std::string::npos) << where << "\n" << shown;
      EXPECT_NE(shown.find(file), std::string::npos) << shown;
      for (const std::string& l : c.lines) EXPECT_NE(shown.find(l), std::string::npos) << l << "\n" << shown;
      EXPECT_EQ(shown.find("Cannot open"), std::string::npos) << shown;
      EXPECT_EQ(modelDump(), before);
    }
  }
}

// A record is read by its layout in every encoding alike: words past what
// its counts use are passed over (a second WGLOBDEF that differs only in a
// depth its flag leaves unused agrees with the first); a record of fewer
// words than its counts need, a gravity, water density or characteristic
// length that is not above 0, global definitions that disagree, and a
// count of 0 words (in a direct-access file, of 0 or fewer) are refused
// naming the line (record) of a sequential file, or the record of a
// direct-access one by its group and reference numbers. A formatted
// continuation card that names a record ends the record as in an
// unformatted file. The model stays as it was.
TEST_F(PcReadTest, RecordsAreReadByTheirLayoutInEveryEncoding) {
  const HdFixture body = oneBodyFile();
  const auto first = [&](const HdFixture& f, const char* type) {
    std::size_t at = 0;
    while (f[at].type != type) ++at;
    return at;
  };
  const std::size_t globals = first(body, "WGLOBDEF");
  const std::size_t condition = first(body, "WBODCON");
  const std::size_t wbody = first(body, "WBODY");
  const std::size_t motion = first(body, "W1MOTION");
  // The file with record AT's words changed by CHANGE.
  const auto with = [&](std::size_t at, const std::function<void(std::vector<double>&)>& change) {
    HdFixture f = body;
    change(f[at].words);
    return f;
  };
  HdFixture twoGlobals = body;
  twoGlobals.insert(twoGlobals.begin() + 1, rec("WGLOBDEF", {9.0, 1025.0, 0, 0}));
  HdFixture sameGlobals = body;
  sameGlobals.insert(sameGlobals.begin() + 1, body[globals]);
  // A second WGLOBDEF with another depth: unused under a flag of 0, used
  // under a flag of 1.
  HdFixture unusedDepth = body;
  unusedDepth.insert(unusedDepth.begin() + 1, rec("WGLOBDEF", {9.80665, 1025.0, 0, 250}));
  HdFixture otherDepth = with(globals, [](std::vector<double>& w) { w[3] = 1; w[4] = 200; });
  otherDepth.insert(otherDepth.begin() + 1, rec("WGLOBDEF", {9.80665, 1025.0, 1, 250}));
  // Result references 1 to 3 are of heading number 1 (0 degrees), 4 to 6
  // of number 2 (90 degrees), at frequency numbers 1, 2 and 3 (0.5, 1 and
  // 1.5 rad/s); words 5 and 6 give the heading's number and value, 8 and
  // 9 the frequency's (reference 2 lists its frequency first).
  const auto reference = [&](int r) {
    std::size_t at = 0;
    while (body[at].type != "WDRESREF" || body[at].words[1] != r) ++at;
    return at;
  };
  const auto motionOf = [&](int r) { return reference(r) + 1; };
  // A result reference of heading 0 at 0.5 rad/s beside reference 1, and
  // motions at it that agree with those of reference 1.
  HdFixture sameResultTwice = body;
  std::vector<double> motion1 = body[motionOf(1)].words;
  motion1[2] = 10;
  sameResultTwice.push_back(firstOrderRef(10, 1, 0.0, 1, 0.5));
  sameResultTwice.push_back(rec("W1MOTION", std::vector<double>(motion1.begin() + 1, motion1.end())));
  struct Case {
    const char* what;
    HdFixture file;
    std::size_t at;  // the record refused (0 and no lines: the file reads)
    std::string record;  // the record as a direct-access file names it ("": sequential files only)
    std::vector<std::string> lines;
    int earlier = -1;  // global definitions that disagree: the first (-1 none)
    const char* codes = "FUN";  // the encodings of the case
  };
  const std::vector<Case> cases{
      {"a condition of a word past its entry", with(condition, [](std::vector<double>& w) { w.push_back(0); w[0] += 1; }),
       0, "-", {}},
      {"real motions", with(motion, [](std::vector<double>& w) { w.resize(10); w[0] = 10; w[3] = 0; }), 0, "-", {}},
      {"motions without their last two components",
       with(motion, [](std::vector<double>& w) { w.resize(12); w[0] = 12; }), motion, "Record W1MOTION 1, 1",
       {"Its W1MOTION record gives 12 words,", "fewer than the 16 its layout needs."}},
      {"a characteristic length of 0", with(wbody, [](std::vector<double>& w) { w[2] = 0; }), wbody,
       "Record WBODY 1", {"Its WBODY record gives the characteristic length as 0;", "it must be above 0."}},
      {"a characteristic length below 0", with(wbody, [](std::vector<double>& w) { w[2] = -100; }), wbody,
       "Record WBODY 1", {"Its WBODY record gives the characteristic length as -100;"}},
      {"a body record without its characteristic length",
       with(wbody, [](std::vector<double>& w) { w.resize(2); w[0] = 2; }), wbody, "Record WBODY 1",
       {"Its WBODY record gives 2 words,", "fewer than the 32 its layout needs."}},
      {"gravity 0", with(globals, [](std::vector<double>& w) { w[1] = 0; }), globals, "Record WGLOBDEF 1",
       {"Its WGLOBDEF record gives the acceleration of gravity as 0;", "it must be above 0."}},
      {"gravity below 0", with(globals, [](std::vector<double>& w) { w[1] = -9.81; }), globals, "Record WGLOBDEF 1",
       {"Its WGLOBDEF record gives the acceleration of gravity as -9.81;"}},
      {"water density 0", with(globals, [](std::vector<double>& w) { w[2] = 0; }), globals, "Record WGLOBDEF 1",
       {"Its WGLOBDEF record gives the water density as 0;", "it must be above 0."}},
      {"water density -1", with(globals, [](std::vector<double>& w) { w[2] = -1; }), globals, "Record WGLOBDEF 1",
       {"Its WGLOBDEF record gives the water density as -1;", "it must be above 0."}},
      {"water density -0", with(globals, [](std::vector<double>& w) { w[2] = -0.0; }), globals, "Record WGLOBDEF 1",
       {"Its WGLOBDEF record gives the water density as -0;", "it must be above 0."}},
      {"no gravity", with(globals, [](std::vector<double>& w) { w = {1}; }), globals, "Record WGLOBDEF 1",
       {"Its WGLOBDEF record gives 1 word,", "fewer than the 4 its layout needs."}},
      {"a depth flagged but not given", with(globals, [](std::vector<double>& w) { w = {4, 9.81, 1025, 1}; }),
       globals, "Record WGLOBDEF 1", {"Its WGLOBDEF record gives 4 words,", "fewer than the 5 its layout needs."}},
      {"global definitions that disagree", twoGlobals, 1, "Records WGLOBDEF 1 and WGLOBDEF 2",
       {"hold other values"}, int(globals)},
      {"global definitions repeated whole", sameGlobals, 0, "-", {}},
      {"global definitions that differ in a depth their flag leaves unused", unusedDepth, 0, "-", {}},
      {"global definitions that differ in a depth their flag uses", otherDepth, 1,
       "Records WGLOBDEF 1 and WGLOBDEF 2", {"hold other values"}, int(globals)},
      {"a first record of 0 words", with(globals, [](std::vector<double>& w) { w[0] = 0; w.resize(4); }), globals,
       "", {"Its WGLOBDEF record gives 0 words;", "a record holds one word at least, its count."}},
      {"a result record of 0 words", with(motion, [](std::vector<double>& w) { w[0] = 0; }), motion,
       "Record W1MOTION 1, 1", {"Its W1MOTION record gives 0 words;", "a record holds one word at least, its count."}},
      // In a sequential file a count below 0 declares a group.
      {"a result record of fewer than no words", with(motion, [](std::vector<double>& w) { w[0] = -16; }), motion,
       "Record W1MOTION 1, 1", {"Its W1MOTION record gives -16 words;"}, -1, "N"},
      // The count of 9 reaches into the heading of the next record.
      {"a count that takes in the next record", with(globals, [](std::vector<double>& w) { w[0] = 9; }), globals, "",
       {"Its WGLOBDEF record gives 9 words, but the next record", "begins after 8: it is cut short."}},
      // Result references that contradict each other are refused naming
      // both records, as two lines of a WAMIT file are. Reference 5 at the
      // frequency of reference 4 (number and value): the results at 90
      // degrees and 0.5 rad/s twice, with other values.
      {"a reference at the heading and frequency of another",
       with(reference(5), [](std::vector<double>& w) { w[8] = 1; w[9] = 0.5; }), motionOf(5),
       "Records W1EXFORC 1, 4 and W1EXFORC 1, 5",
       {"one heading and frequency, 90 degrees and 0.5 rad/s:"}, int(motionOf(4))},
      {"a frequency's number given to another frequency",
       with(reference(5), [](std::vector<double>& w) { w[8] = 1; }), reference(5),
       "Records WDRESREF 1 and WDRESREF 5", {"frequency number 1 as 0.5 and as 1 rad/s:"}, int(reference(1))},
      {"a heading given two numbers", with(reference(6), [](std::vector<double>& w) { w[5] = 3; }), reference(6),
       "Records WDRESREF 4 and WDRESREF 6", {"the heading of 90 degrees the numbers 2 and 3:"}, int(reference(4))},
      {"a heading's number given to another heading",
       with(reference(6), [](std::vector<double>& w) { w[6] = kPi; }), reference(6),
       "Records WDRESREF 4 and WDRESREF 6", {"heading number 2 as 90 and as 180 degrees:"}, int(reference(4))},
      // Results at one heading and frequency that agree change nothing.
      {"a reference at the heading and frequency of another, its motions the same", sameResultTwice, 0, "-", {}},
  };
  for (const char* format : {"UIF Formatted", "UIU Unformatted", "UIN Direct Access"}) {
    const char code = format[2];
    const std::string file = std::string("G8.") + std::string(format, 3);
    newModel();
    for (const Case& c : cases) {
      if ((code == 'N' && c.record.empty()) || std::string(c.codes).find(code) == std::string::npos) continue;
      SCOPED_TRACE(file + ": " + c.what);
      writeFile(file, c.file);
      const std::string before = modelDump();
      if (c.lines.empty()) {
        EXPECT_EQ(fileRead("G8", format), kPcReadDone) << messages();
        continue;
      }
      EXPECT_EQ(fileRead("G8", format), kPcReadRefused);
      const std::string shown = messages();
      const std::string of = code == 'N' ? " of the Results Interface File" : " of the Result Interface File";
      const std::string unit = code == 'F' ? "Line" : "Record";
      const std::string where =
          code == 'N'      ? c.record + of
          : c.earlier >= 0 ? unit + "s " + std::to_string(lineOf(c.file, std::size_t(c.earlier))) + " and " +
                                std::to_string(lineOf(c.file, c.at)) + of
                           : unit + " " + std::to_string(lineOf(c.file, c.at)) + of;
      EXPECT_NE(shown.find(where), std::string::npos) << where << "\n" << shown;
      EXPECT_NE(shown.find(file), std::string::npos) << shown;
      for (const std::string& l : c.lines) EXPECT_NE(shown.find(l), std::string::npos) << l << "\n" << shown;
      EXPECT_EQ(shown.find("Cannot open"), std::string::npos) << shown;
      EXPECT_EQ(modelDump(), before);
    }
  }
}

// A directional scatter diagram whose result reference no WDRESREF record
// gives, or one without a direction entry, is read: stored as the same
// diagram without a direction would be, assigned to no direction, its
// text saying that its direction is unknown (not that it is 0), and named
// at the read's end with its line (record), after the records passed over
// when there are such.
TEST_F(PcReadTest, ADiagramWithoutItsDirectionIsStoredForNoneAndNamedAtTheEnd) {
  const HdFixture body = oneBodyFile();
  const std::size_t diagram = body.size() - 1;  // SCAT2, at the heading of 90 degrees
  ASSERT_EQ(body[diagram].type, "WSCATTER");
  // The body with the diagram's direction reference REF and EXTRA records.
  const auto directed = [&](double ref, const std::vector<HdFixtureRecord>& extra) {
    HdFixture f = body;
    f[diagram].words[3] = ref;
    f.insert(f.end(), extra.begin(), extra.end());
    return f;
  };
  const HdFixtureRecord frequencyOnly = rec("WDRESREF", {50, 1, 1, 2, 1, 0.5});
  const HdFixtureRecord point = rec("WFKPOINT", {1, 0, 0, 0});
  struct Case {
    const char* what;
    double ref;
    std::vector<HdFixtureRecord> extra;
    std::string why;
    bool passed;  // the point is passed over before
  };
  const std::vector<Case> cases{
      {"no WDRESREF record of its reference", 77, {}, "WDRESREF 77 is not in the file", false},
      {"a WDRESREF record without a direction", 50, {frequencyOnly}, "WDRESREF 50 gives no wave direction", false},
      {"a record passed over too", 999, {point}, "WDRESREF 999 is not in the file", true},
  };
  const auto label = [](const char* name) {
    int status = 0;
    RSSETD(1, status);
    int idtab = 0, fnam = 0, ftxt = 0, kind = 0;
    RKIDFN("WST.NAM", idtab, fnam, kind, status);
    RKIDFN("WST.TXT", idtab, ftxt, kind, status);
    int position = 0, iarec = JNOADR;
    RKKEYC(idtab, fnam, name, position, iarec);
    FixedText<72> text;
    int n = 72;
    if (iarec != JNOADR) RKCV1(JGET, idtab, iarec, ftxt, text.span(), n);
    return text.str();
  };
  for (const char* format : {"UIF Formatted", "UIU Unformatted", "UIN Direct Access"}) {
    const char code = format[2];
    const std::string file = std::string("G5.") + std::string(format, 3);
    for (const Case& c : cases) {
      SCOPED_TRACE(file + ": " + c.what);
      // The same file with the diagram omnidirectional.
      newModel();
      writeFile(file, directed(0, c.extra));
      ASSERT_EQ(fileRead("G5", format), kPcReadDone) << messages();
      const std::string omnidirectional = modelDump();
      newModel();
      messages();
      const HdFixture f = directed(c.ref, c.extra);
      writeFile(file, f);
      ASSERT_EQ(fileRead("G5", format), kPcReadDone) << messages();
      const std::string shown = messages();
      EXPECT_EQ(modelDump(), omnidirectional);
      EXPECT_EQ(label("SCAT2"), "Scatter diagram for unknown wave direction");
      for (float degrees : {0.0f, 90.0f}) {
        FixedText<72> t;
        FixedText<8> sta;
        float p = 0.0f;
        int status = 0;
        RSFWDA("GET", degrees, t.span(), p, sta.span(), status);
        EXPECT_EQ(sta.str(), "NONE") << degrees;
      }
      const auto at = [&](std::size_t k) {
        return code == 'N' ? std::string() : (code == 'F' ? "line " : "record ") + std::to_string(lineOf(f, k)) + ", ";
      };
      const std::vector<std::string> lines =
          c.passed ? std::vector<std::string>{"The read passed over 1 record of the Results Interface File:",
                                              "  " + at(f.size() - 1) + "WFKPOINT 1: the file has no WFLUIDKN records",
                                              "It stored 1 scatter diagram without a wave direction:",
                                              "  " + at(diagram) + "WSCATTER 2, 1 (SCAT2): " + c.why}
                   : std::vector<std::string>{"The read stored 1 scatter diagram of the Results Interface File",
                                              "without a wave direction:",
                                              "  " + at(diagram) + "WSCATTER 2, 1 (SCAT2): " + c.why};
      std::size_t from = 0;
      for (const std::string& l : lines) {
        const std::size_t found = shown.find(l, from);
        EXPECT_NE(found, std::string::npos) << l << "\n" << shown;
        if (found != std::string::npos) from = found;
      }
    }
  }
}

// A direct-access record whose count runs past the end of the file is
// refused naming it, as the same record is in the middle of the file and
// in a formatted or unformatted file: longer than the transfer reads, or
// cut short (in a sequential file by the next record, IEND at the end).
// The model stays as it was.
TEST_F(PcReadTest, ARecordWhoseCountRunsPastTheFileIsRefusedInEveryEncoding) {
  const HdFixture body = oneBodyFile();
  // The matrices last, the viscous damping the last of them.
  HdFixture matricesLast;
  for (const HdFixtureRecord& r : body)
    if (r.type != "W1MATRIX") matricesLast.push_back(r);
  for (const HdFixtureRecord& r : body)
    if (r.type == "W1MATRIX" && r.words[5] != 22) matricesLast.push_back(r);
  for (const HdFixtureRecord& r : body)
    if (r.type == "W1MATRIX" && r.words[5] == 22) matricesLast.push_back(r);
  std::size_t motion = 0;
  while (body[motion].type != "W1MOTION") ++motion;
  const auto counted = [](HdFixture f, std::size_t at, double count) {
    f[at].words[0] = count;
    return f;
  };
  // What the refusal says of record NAME: longer than the limit, cut
  // short by the next record after HELD words, or by the end of the file.
  const auto tooLong = [](const char* name) {
    return std::vector<std::string>{std::string("Its ") + name + " record has 1000000 words; the limit is 10000."};
  };
  const auto cutByNext = [](const char* name, int count, int held) {
    return std::vector<std::string>{
        "Its " + std::string(name) + " record gives " + std::to_string(count) + " words, but the next record",
        "begins after " + std::to_string(held) + ": it is cut short."};
  };
  struct Case {
    const char* what;
    HdFixture file;
    std::size_t at;
    std::string record;  // as a direct-access file names it
    std::array<std::vector<std::string>, 3> lines;  // formatted, unformatted, direct access
  };
  const std::vector<Case> cases{
      {"the last diagram of a count of 1000000", counted(body, body.size() - 1, 1000000), body.size() - 1,
       "Record WSCATTER 2, 1", {tooLong("WSCATTER"), cutByNext("WSCATTER", 1000000, 16), tooLong("WSCATTER")}},
      {"the last matrix, viscous, of a count of 1000000", counted(matricesLast, matricesLast.size() - 1, 1000000),
       matricesLast.size() - 1, "Record W1MATRIX 8",
       {tooLong("W1MATRIX"), cutByNext("W1MATRIX", 1000000, 44), tooLong("W1MATRIX")}},
      {"a motion in the middle of a count of 1000000", counted(body, motion, 1000000), motion, "Record W1MOTION 1, 1",
       {tooLong("W1MOTION"), cutByNext("W1MOTION", 1000000, 16), tooLong("W1MOTION")}},
      {"the last diagram of a count of 5000", counted(body, body.size() - 1, 5000), body.size() - 1,
       "Record WSCATTER 2, 1",
       {cutByNext("WSCATTER", 5000, 16), cutByNext("WSCATTER", 5000, 16),
        {"Its WSCATTER record gives 5000 words; the file ends inside it:", "it is cut short."}}},
  };
  for (const char* format : {"UIF Formatted", "UIU Unformatted", "UIN Direct Access"}) {
    const char code = format[2];
    const std::string file = std::string("G4.") + std::string(format, 3);
    newModel();
    for (const Case& c : cases) {
      SCOPED_TRACE(file + ": " + c.what);
      writeFile(file, c.file);
      const std::string before = modelDump();
      EXPECT_EQ(fileRead("G4", format), kPcReadRefused);
      const std::string shown = messages();
      const std::string where = code == 'N' ? c.record + " of the Results Interface File cannot be read:"
                                            : std::string(code == 'F' ? "Line " : "Record ") +
                                                  std::to_string(lineOf(c.file, c.at)) +
                                                  " of the Result Interface File cannot be read:";
      EXPECT_NE(shown.find(where), std::string::npos) << where << "\n" << shown;
      for (const std::string& l : c.lines[code == 'F' ? 0 : code == 'U' ? 1 : 2])
        EXPECT_NE(shown.find(l), std::string::npos) << l << "\n" << shown;
      EXPECT_EQ(modelDump(), before);
    }
  }
}

// The read keeps one matrix of a kind for a pair of conditions, and one
// for each frequency of a kind given by frequency (frequencies within
// TOLERANCE FR of each other are one): two W1MATRIX records that give one
// matrix with other terms are refused naming both, whatever their running
// numbers and result references. The same terms given twice, frequencies
// further apart, and records after a missing running number (which the
// read passes over) are read.
TEST_F(PcReadTest, TwoMatricesOfOneKindAndFrequencyWithOtherValuesAreRefused) {
  const HdFixture body = oneBodyFile();
  int matrices = 0;
  std::map<int, std::size_t> atRunning;
  for (std::size_t k = 0; k < body.size(); ++k)
    if (body[k].type == "W1MATRIX") atRunning[int(std::lround(body[k].words[1]))] = k, ++matrices;
  // The body's matrices: 1 body mass, 2 to 4 added mass at references 1
  // to 3 (0.5, 1.0 and 1.5 rad/s at heading 0), 5 to 7 potential damping,
  // 8 viscous damping, 9 restoring. Reference 4 is at 0.5 rad/s too.
  ASSERT_EQ(matrices, 9);
  const auto matrix = [](int running, int reference, int kind, const std::vector<double>& terms) {
    std::vector<double> m{double(running), 1, 1, double(reference), double(kind)};
    m.insert(m.end(), terms.begin(), terms.end());
    return rec("W1MATRIX", m);
  };
  const auto after = [&](std::vector<HdFixtureRecord> extra) {
    HdFixture f = body;
    f.insert(f.end(), extra.begin(), extra.end());
    return f;
  };
  const HdFixtureRecord near = rec("WDRESREF", {60, 1, 2, 1, 1, 0.0, 2, 9, 0.5005});
  const HdFixtureRecord apart = rec("WDRESREF", {61, 1, 2, 1, 1, 0.0, 2, 9, 0.502});
  struct Case {
    const char* what;
    HdFixture file;
    int earlier;  // the running number of the first record (0: the file reads)
    std::string matrix;
  };
  const std::vector<Case> cases{
      {"added mass at the same reference", after({matrix(10, 1, 12, matrixTerms(12, 9))}), 2,
       "of kind 12 at frequency 0.5"},
      {"added mass at another reference of the same frequency", after({matrix(10, 4, 12, matrixTerms(12, 9))}), 2,
       "of kind 12 at frequency 0.5"},
      {"potential damping within the tolerance", after({near, matrix(10, 60, 21, matrixTerms(21, 9))}), 5,
       "of kind 21 at frequencies 0.5 and 0.5005"},
      {"viscous damping", after({matrix(10, 0, 22, matrixTerms(22, 9))}), 8, "of kind 22"},
      {"added mass of the same terms at another reference", after({matrix(10, 4, 12, matrixTerms(12, 1))}), 0, ""},
      {"viscous damping of the same terms under another reference",
       after({matrix(10, 5, 22, matrixTerms(22, 0))}), 0, ""},
      {"potential damping beyond the tolerance", after({apart, matrix(10, 61, 21, matrixTerms(21, 9))}), 0, ""},
      {"viscous damping after a missing running number", after({matrix(11, 0, 22, matrixTerms(22, 9))}), 0, ""},
      {"a kind that is not read", after({matrix(10, 0, 41, matrixTerms(41, 1)), matrix(11, 0, 41, matrixTerms(41, 2))}),
       0, ""},
  };
  for (const char* format : {"UIF Formatted", "UIU Unformatted", "UIN Direct Access"}) {
    const char code = format[2];
    const std::string file = std::string("G3.") + std::string(format, 3);
    newModel();
    for (const Case& c : cases) {
      SCOPED_TRACE(file + ": " + c.what);
      writeFile(file, c.file);
      const std::string before = modelDump();
      if (c.earlier == 0) {
        EXPECT_EQ(fileRead("G3", format), kPcReadDone) << messages();
        messages();
        continue;
      }
      EXPECT_EQ(fileRead("G3", format), kPcReadRefused);
      const std::string shown = messages();
      const std::string of = code == 'N' ? " of the Results Interface File" : " of the Result Interface File";
      const std::string where =
          code == 'N' ? "Records W1MATRIX " + std::to_string(c.earlier) + " and W1MATRIX 10" + of
                      : std::string(code == 'F' ? "Lines " : "Records ") +
                            std::to_string(lineOf(c.file, atRunning.at(c.earlier))) + " and " +
                            std::to_string(lineOf(c.file, c.file.size() - 1)) + of;
      EXPECT_NE(shown.find(where), std::string::npos) << where << "\n" << shown;
      const std::string line = "hold other values for one matrix " + c.matrix + ":";
      EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
      EXPECT_NE(shown.find(file), std::string::npos) << shown;
      EXPECT_EQ(modelDump(), before);
    }
  }
}

// A value that no 4-byte real holds is refused naming the line (record)
// of its card, or the word of a direct-access record, as NaN and
// infinities are; the largest 4-byte real itself is read.
TEST_F(PcReadTest, ValuesNoFourByteRealHoldsAreRefused) {
  const HdFixture body = oneBodyFile();
  std::size_t motion = 0;
  while (body[motion].type != "W1MOTION") ++motion;
  const auto with = [&](double value) {
    HdFixture f = body;
    f[motion].words[5] = value;  // word 6: on the record's second card
    return f;
  };
  struct Case {
    const char* what;
    double value;
    const char* format;
    std::vector<std::string> lines;  // {} when the file reads
  };
  const double huge = 1.0e39;
  const double nan = std::nan("");
  const double largest = std::numeric_limits<float>::max();
  const std::vector<Case> cases{
      {"1E+39", huge, "UIF Formatted",
       {"It holds 1e+39 of a W1MOTION record,", "past the largest 4-byte real, 3.4028235e+38."}},
      {"the largest real", largest, "UIF Formatted", {}},
      // The unformatted writer writes 4-byte reals: 1E+39 becomes infinity.
      {"1E+39", huge, "UIU Unformatted", {"It holds Infinity of a W1MOTION record, which is no finite number."}},
      {"NaN", nan, "UIU Unformatted", {"It holds NaN of a W1MOTION record, which is no number."}},
      {"1E+39", huge, "UIN Direct Access", {"Its W1MOTION record holds Infinity in word 6, which is no finite number."}},
      {"NaN", nan, "UIN Direct Access", {"Its W1MOTION record holds NaN in word 6, which is no number."}},
  };
  for (const Case& c : cases) {
    const char code = c.format[2];
    const std::string file = std::string("G8.") + std::string(c.format, 3);
    SCOPED_TRACE(file + ": " + c.what);
    writeFile(file, with(c.value));
    const std::string before = modelDump();
    if (c.lines.empty()) {
      EXPECT_EQ(fileRead("G8", c.format), kPcReadDone) << messages();
      continue;
    }
    EXPECT_EQ(fileRead("G8", c.format), kPcReadRefused);
    const std::string shown = messages();
    const std::string where = code == 'N' ? "Record W1MOTION 1, 1 of the Results Interface File cannot be read:"
                                          : std::string(code == 'F' ? "Line " : "Record ") +
                                                std::to_string(lineOf(body, motion) + 1) +
                                                " of the Result Interface File cannot be read:";
    EXPECT_NE(shown.find(where), std::string::npos) << where << "\n" << shown;
    for (const std::string& l : c.lines) EXPECT_NE(shown.find(l), std::string::npos) << l << "\n" << shown;
    EXPECT_EQ(modelDump(), before);
  }
}

// A direct-access file finds each record through its pointer-table entry.
// An entry that gives no position in the file, or one where a record lies
// that holds other reference numbers or lies over another record, would
// lose the record (or give another in its place) without a word: the read
// is refused naming the record, and the model is left as it was.
TEST_F(PcReadTest, ADamagedPointerTableIsRefusedNamingTheRecord) {
  // The one-body file with DAMAGE done to record K of group NAME.
  const auto damaged = [](const char* name, std::size_t k, const std::function<void(UinRecord&)>& damage) {
    std::vector<UinSet> sets = uinSetsOf(oneBodyFile());
    for (UinGroup& g : sets[0].groups)
      if (g.name == name) damage(g.records.at(k));
    return sets;
  };
  const std::int64_t outside = std::int64_t{1} << 24;
  struct Case {
    const char* what;
    std::vector<UinSet> file;
    std::vector<std::string> lines;  // of the refusal, in order
  };
  const std::string record = " of the Results Interface File cannot be read:";
  const std::string file = "G9.UIN";
  // Motions 0 to 5 are those of references 1 to 6 of condition 1, and so
  // are the excitation forces.
  const std::vector<Case> cases{
      {"an entry past the end of the file", damaged("W1MOTION", 0, [&](UinRecord& r) { r.entry = outside; }),
       {"Record W1MOTION 1, 1" + record, file, "Its pointer-table entry gives position 16777216, outside the file."}},
      // Positions past what the data handling system addresses at all.
      {"an entry of 2^60", damaged("W1MOTION", 0, [](UinRecord& r) { r.entry = std::int64_t{1} << 60; }),
       {"Record W1MOTION 1, 1" + record, file,
        "Its pointer-table entry gives position 1152921504606846976, outside the file."}},
      {"the first diagram's entry of 2^62",
       damaged("WSCATTER", 0, [](UinRecord& r) { r.entry = std::int64_t{1} << 62; }),
       {"Record WSCATTER 1, 1" + record, file,
        "Its pointer-table entry gives position 4611686018427387904, outside the file."}},
      {"the body's entry of the largest 8-byte integer",
       damaged("WBODY", 0, [](UinRecord& r) { r.entry = std::numeric_limits<std::int64_t>::max(); }),
       {"Record WBODY 1" + record, file, "Its pointer-table entry gives position 9223372036854775807, outside the file."}},
      {"the global definitions' entry of 2^61",
       damaged("WGLOBDEF", 0, [](UinRecord& r) { r.entry = std::int64_t{1} << 61; }),
       {"Record WGLOBDEF 1" + record, file,
        "Its pointer-table entry gives position 2305843009213693952, outside the file."}},
      {"the first matrix's entry of 2^60", damaged("W1MATRIX", 0, [](UinRecord& r) { r.entry = std::int64_t{1} << 60; }),
       {"Record W1MATRIX 1" + record, file, "Its pointer-table entry gives position 1152921504606846976, outside the file."}},
      // The first position past what the file's transfers address at all.
      {"an entry of 2^56 + 2", damaged("W1MOTION", 0, [](UinRecord& r) { r.entry = (std::int64_t{1} << 56) + 2; }),
       {"Record W1MOTION 1, 1" + record, file, "Its pointer-table entry gives position 72057594037927938, outside the file."}},
      {"an entry below 0", damaged("W1MOTION", 0, [](UinRecord& r) { r.entry = -5; }),
       {"Record W1MOTION 1, 1" + record, file, "Its pointer-table entry holds -5, which is no position in the file."}},
      {"an entry one word on", damaged("W1MOTION", 0, [](UinRecord& r) { r.shift = 1; }),
       {"Record W1MOTION 1, 1" + record, file, "but the record there", "holds no reference numbers: it has 1 word."}},
      {"an entry at another record of its group",
       damaged("W1MOTION", 0, [](UinRecord& r) { r.sameAs = std::make_pair("W1MOTION", 1); }),
       {"Record W1MOTION 1, 1" + record, file, "but the record there", "holds the reference numbers 1, 2."}},
      {"an entry at a record of another group of the same reference numbers",
       damaged("W1MOTION", 0, [](UinRecord& r) { r.sameAs = std::make_pair("W1EXFORC", 0); }),
       {"Records W1EXFORC 1, 1 and W1MOTION 1, 1 of the Results Interface File", "lie at one place, position ", file}},
      {"a record whose reference words are not its entry's", damaged("W1MOTION", 0, [](UinRecord& r) {
         r.values[2] = 7;
         r.filedAs = std::array<std::int64_t, 3>{1, 1, 0};
       }),
       {"Record W1MOTION 1, 1" + record, file, "holds the reference numbers 1, 7."}},
      {"the first diagram's entry past the end of the file",
       damaged("WSCATTER", 0, [&](UinRecord& r) { r.entry = outside; }),
       {"Record WSCATTER 1, 1" + record, file, "Its pointer-table entry gives position 16777216, outside the file."}},
      {"the global definitions' entry past the end of the file (a group of no reference numbers)",
       damaged("WGLOBDEF", 0, [&](UinRecord& r) { r.entry = outside; }),
       {"Record WGLOBDEF 1" + record, file, "Its pointer-table entry gives position 16777216, outside the file."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeUinSets("G9.UIN", c.file);
    const std::string before = modelDump();
    EXPECT_EQ(fileRead("G9", "UIN Direct Access"), kPcReadRefused);
    const std::string shown = messages();
    std::size_t from = 0;
    for (const std::string& l : c.lines) {
      from = shown.find(l, from);
      if (from == std::string::npos) {
        ADD_FAILURE() << l << "\n" << shown;
        break;
      }
    }
    EXPECT_EQ(modelDump(), before);
  }
  // Undamaged, the file reads.
  writeUin("G9.UIN", oneBodyFile());
  EXPECT_EQ(fileRead("G9", "UIN Direct Access"), kPcReadDone) << messages();
}

// The model keys a wave direction by its hundredths of a degree for one
// turn either way and finds a variable's results by their direction within
// TOLER DIR DEG: a result reference's direction past a turn is refused
// naming its line (record), in every encoding, first and second order;
// up to a whole turn either way every direction listed reaches its results.
TEST_F(PcReadTest, WaveDirectionsPastOneTurnAreRefusedInEveryEncoding) {
  const HdFixture body = oneBodyFile();
  // The direction word of a first-order reference, its entries in either
  // order.
  const auto directionWord = [](const HdFixtureRecord& r) { return r.words[4] == 1 ? 6 : 9; };
  const auto reference = [&](int ref) {
    std::size_t at = 0;
    while (body[at].type != "WDRESREF" || body[at].words[1] != ref) ++at;
    return at;
  };
  // The file with the first heading (references 1 to 3) at FIRST and the
  // second (4 to 6) at SECOND radians.
  const auto headings = [&](double first, double second) {
    HdFixture f = body;
    for (int ref = 1; ref <= 6; ++ref) {
      HdFixtureRecord& r = f[reference(ref)];
      r.words[std::size_t(directionWord(r))] = ref <= 3 ? first : second;
    }
    return f;
  };
  HdFixture secondOrder = body;
  secondOrder[reference(7)].words[8] = 1000;  // its second direction
  struct Case {
    const char* what;
    HdFixture file;
    int ref;  // the result reference refused (0: the file reads)
    std::string value;
  };
  const double turn = 2 * kPi;
  const std::vector<Case> cases{
      {"1000 radians", headings(0, 1000), 4, "1000"},
      {"3.4E+38 radians", headings(0, 3.4e38), 4, "3.4e+38"},
      {"a little more than a turn", headings(0, 6.3), 4, "6.3"},
      {"a little less than a turn back", headings(-6.3, 0.5), 1, "-6.3"},
      {"a second-order direction of 1000 radians", secondOrder, 7, "1000"},
      {"a turn either way", headings(-turn, turn), 0, ""},
      {"half a turn either way", headings(-kPi, kPi), 0, ""},
  };
  for (const char* format : {"UIF Formatted", "UIU Unformatted", "UIN Direct Access"}) {
    const char code = format[2];
    const std::string file = std::string("G7.") + std::string(format, 3);
    for (const Case& c : cases) {
      SCOPED_TRACE(file + ": " + c.what);
      newModel();
      writeFile(file, c.file);
      const std::string before = modelDump();
      if (c.ref == 0) {
        ASSERT_EQ(fileRead("G7", format), kPcReadDone) << messages();
        // Every direction listed reaches the heave at it.
        int status = 0;
        RSSETD(1, status);
        std::array<float, 360> listed{};
        int count = 0, overflow = 0;
        MOFWDA(360, count, listed, overflow);
        EXPECT_EQ(count, 2);
        RSSETD(2, status);
        for (int i = 0; i < count; ++i) {
          std::array<float, 201> fr{}, re{}, im{};
          int nfr = 0;
          RSTRDG("HEAVE", listed[std::size_t(i)], 0.0f, nfr, fr, re, im, status);
          EXPECT_EQ(status, 0) << listed[std::size_t(i)];
          EXPECT_EQ(nfr, 3) << listed[std::size_t(i)];
        }
        continue;
      }
      EXPECT_EQ(fileRead("G7", format), kPcReadRefused);
      const std::string shown = messages();
      const std::string where =
          code == 'N' ? "Record WDRESREF " + std::to_string(c.ref) + " of the Results Interface File cannot be read:"
                      : std::string(code == 'F' ? "Line " : "Record ") +
                            std::to_string(lineOf(c.file, reference(c.ref))) +
                            " of the Result Interface File cannot be read:";
      std::size_t from = 0;
      for (const std::string& l : {where, file, "Its WDRESREF record gives a wave direction of " + c.value + " radians;",
                                   std::string("a direction must lie within one turn, from -360 to 360 degrees.")}) {
        from = shown.find(l, from);
        if (from == std::string::npos) {
          ADD_FAILURE() << l << "\n" << shown;
          break;
        }
      }
      EXPECT_EQ(modelDump(), before);
    }
  }
}

// A diagram of numbers of occurrences gives each cell its number over the
// total of the numbers, each rounded to a whole one: a number below 0 is
// refused naming the line (record), in every encoding, and so is a
// probability below 0 in a diagram of probabilities; numbers past the
// 4-byte integers give every cell its share.
TEST_F(PcReadTest, CellsBelowZeroAreRefusedAndLargeTotalsShareRightly) {
  const HdFixture body = oneBodyFile();
  const std::size_t scat1 = body.size() - 2;
  ASSERT_EQ(body[scat1].type, "WSCATTER");
  // SCAT1's occurrences (words 11, 14 and 17) as given.
  const auto occurrences = [&](double a, double b, double c) {
    HdFixture f = body;
    f[scat1].words[10] = a;
    f[scat1].words[13] = b;
    f[scat1].words[16] = c;
    return f;
  };
  // SCAT2, of probabilities, with its second cell's (word 14) as given.
  const std::size_t scat2 = body.size() - 1;
  const auto probability = [&](double p) {
    HdFixture f = body;
    f[scat2].words[13] = p;
    return f;
  };
  struct Refused {
    const char* what;
    HdFixture file;
    std::vector<std::string> lines;
    std::size_t at = 0;  // the record refused: SCAT1's part 1 unless given
    const char* record = "WSCATTER 1, 1";
  };
  const std::vector<Refused> refused{
      {"a cell of -5", occurrences(3, 1.9, -5),
       {"Its WSCATTER record gives -5 occurrences in word 17, for cell 3 of",
        "scatter diagram 1; a number of occurrences must be 0 or more."}},
      {"a cell of -0.4, which rounds to 0", occurrences(3, -0.4, 5),
       {"Its WSCATTER record gives -0.4 occurrences in word 14, for cell 2 of"}},
      // A probability below 0, which no command takes.
      {"a probability of -0.2", probability(-0.2),
       {"Its WSCATTER record gives the probability -0.2 in word 14, for cell 2 of",
        "scatter diagram 2; a probability must be 0 or more."},
       scat2, "WSCATTER 2, 1"},
  };
  // Probabilities are read back from SCAT1's row.
  const auto probabilities = [&]() {
    int status = 0;
    RSSETD(1, status);
    int idtab = 0, fnam = 0, fprb = 0, fpar = 0, kind = 0;
    RKIDFN("WST.NAM", idtab, fnam, kind, status);
    RKIDFN("WST.PRB", idtab, fprb, kind, status);
    RKIDFN("WST.PAR", idtab, fpar, kind, status);
    int position = 0, iarec = JNOADR;
    RKKEYC(idtab, fnam, "SCAT1", position, iarec);
    std::array<float, 4> prb{};
    if (iarec == JNOADR) return prb;
    int n = 3;
    DEDYAR(JGET, idtab, iarec, fprb, 1, n, std::span<float>(prb.data(), 3));
    std::array<float, 3> par{};
    int npar = 3;
    RKRA1(JGET, idtab, iarec, fpar, par, 3, npar);
    prb[3] = par[2];
    return prb;
  };
  const std::vector<std::array<double, 3>> large{{3e9, 1, 1e9}, {3.4e38, 1.9, 5}, {4294967296.0, 2147483648.0, 0}};
  for (const char* format : {"UIF Formatted", "UIU Unformatted", "UIN Direct Access"}) {
    const char code = format[2];
    const std::string file = std::string("G6.") + std::string(format, 3);
    for (const Refused& c : refused) {
      SCOPED_TRACE(file + ": " + c.what);
      newModel();
      writeFile(file, c.file);
      const std::string before = modelDump();
      EXPECT_EQ(fileRead("G6", format), kPcReadRefused);
      const std::string shown = messages();
      const std::string where =
          code == 'N' ? "Record " + std::string(c.record) + " of the Results Interface File cannot be read:"
                      : std::string(code == 'F' ? "Line " : "Record ") +
                            std::to_string(lineOf(c.file, c.at > 0 ? c.at : scat1)) +
                            " of the Result Interface File cannot be read:";
      std::size_t from = 0;
      std::vector<std::string> lines{where, file};
      lines.insert(lines.end(), c.lines.begin(), c.lines.end());
      for (const std::string& l : lines) {
        from = shown.find(l, from);
        if (from == std::string::npos) {
          ADD_FAILURE() << l << "\n" << shown;
          break;
        }
      }
      EXPECT_EQ(modelDump(), before);
    }
    for (const std::array<double, 3>& n : large) {
      std::ostringstream given;
      given << n[0] << " " << n[1] << " " << n[2];
      SCOPED_TRACE(file + ": " + given.str());
      newModel();
      // The numbers as the file's 4-byte reals hold them, their share of
      // the total of their whole numbers.
      std::array<long double, 3> held{};
      long double total = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        held[k] = static_cast<float>(n[k]);
        total += std::round(held[k]);
      }
      writeFile(file, occurrences(n[0], n[1], n[2]));
      ASSERT_EQ(fileRead("G6", format), kPcReadDone) << messages();
      const std::array<float, 4> p = probabilities();
      for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(p[k], static_cast<float>(held[k] / total)) << k;
      EXPECT_NEAR(p[3], 1.0f, 1e-6f);  // the total probability
    }
  }
}

// Records that the read passes over as described are passed over still,
// and named in one message at its end with their lines (records), or in a
// direct-access file by their reference numbers: the model is the one
// the file gives without them where they are only added. At most ten are
// listed.
TEST_F(PcReadTest, RecordsTheReadPassesOverAreNamedAtItsEnd) {
  const HdFixture body = oneBodyFile();
  int matrices = 0;
  for (const HdFixtureRecord& r : body) matrices += r.type == "W1MATRIX";
  const auto matrix = [](int running, int row, int column, int reference, int kind) {
    std::vector<double> m{double(running), double(row), double(column), double(reference), double(kind)};
    for (double t : matrixTerms(11, 1)) m.push_back(t);
    return rec("W1MATRIX", m);
  };
  std::vector<double> motion{2, 1, 1};
  for (int c = 1; c <= 6; ++c) motion.insert(motion.end(), {reValue(1, c, 1), imValue(1, c, 1)});
  const auto m = [&](int k) { return std::to_string(matrices + k); };
  // The body's references 1 to 3 are those of its heading 0, 4 to 6 those
  // of 90 degrees.
  const std::string sections = ": WSECTION 1, 1 before it is not in the file";
  const std::string points = ": WFKPOINT 1 before it is not in the file";
  const std::string secondOrder = ": W2EXFDIF 1, 1 before it ends the second-order read";
  // The body with records of the second order that ends at a missing group
  // (W2EXFDIF), which only a direct-access file can leave out: the copy of
  // a sequential file declares every group the read takes.
  HdFixture noDifference;
  for (const HdFixtureRecord& r : body)
    if (r.type != "W2EXFDIF") noDifference.push_back(r);
  struct Named {
    std::size_t at;  // the record in the file
    std::string text;
  };
  struct Case {
    const char* what;
    HdFixture file;
    std::vector<Named> named;
    bool added;          // the records passed over are only added to the body's: the model is the same
    const char* codes = "FUN";  // where it names them; the other encodings read them
  };
  // Records after the body's, each named with its text (none: read).
  const auto after = [&](const char* what, std::vector<std::pair<HdFixtureRecord, std::string>> extra) {
    Case c{what, body, {}, true};
    for (auto& [r, text] : extra) {
      if (!text.empty()) c.named.push_back({c.file.size(), std::move(text)});
      c.file.push_back(std::move(r));
    }
    return c;
  };
  // The records of FILE of type TYPE, named with TEXT.
  const auto each = [](const HdFixture& file, const std::string& type, const std::string& text) {
    std::vector<Named> named;
    for (std::size_t k = 0; k < file.size(); ++k)
      if (file[k].type == type) named.push_back({k, text});
    return named;
  };
  std::vector<Case> cases;
  cases.push_back(after("records after a missing one, of conditions and references that give nothing", {
      {matrix(matrices + 1, 3, 3, 0, 11), "W1MATRIX " + m(1) + ": its condition 3 has no WBODCON record"},
      {rec("W1MOTION", motion), "W1MOTION 2, 1: its condition 2 has no WBODCON record"},
      {matrix(matrices + 2, 1, 1, 99, 21), "W1MATRIX " + m(2) + ": its result reference 99 gives no frequency"},
      {matrix(matrices + 3, 1, 1, 0, 41), "W1MATRIX " + m(3) + ": its kind 41 is none that is read"},
      {matrix(matrices + 5, 1, 1, 0, 11), "W1MATRIX " + m(5) + ": W1MATRIX " + m(4) + " before it is not in the file"},
      {rec("WSCATTER", {4, 1, 0, 1, 1, 3, 0, 1, 4, 1}), "WSCATTER 4, 1: scatter diagram 3 before it has no part 1"},
      // Part 2 is missing, but the cells of diagram 1 end in its part 1.
      {rec("WSCATTER", {1, 3, 0, 2, 3, 3, 0, 9, 9, 9}), "WSCATTER 1, 3: the cells of its diagram end in part 1"},
      {rec("WFKPOINT", {1, 0, 0, 0}), "WFKPOINT 1: the file has no WFLUIDKN records"},
      // Frequencies of the second order without their directions.
      {rec("WDRESREF", {60, 2, 1, 2, 1, 0.5, 2, 0.4}), ""},
      {rec("W2EXFDIF", {1, 60, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}),
       "W2EXFDIF 1, 60: its result reference 60 gives no wave directions"},
  }));
  // Inner indexes read from 1 on: none of them has its index 1.
  cases.push_back(after("records of inner indexes after a missing one", {
      {rec("WSECTION", {1, 2, 0, 17}), "WSECTION 1, 2" + sections},
      {rec("W1SFORCE", {1, 2, 1, 0, 1, 2, 3, 4, 5, 6}), "W1SFORCE 1, 2, 1" + sections},
      {rec("WSECTION", {7, 1, 0, 17}), "WSECTION 7, 1: no WBODCON record gives its body 7"},
      {rec("WFKPOINT", {2, 1, 2, 0}), "WFKPOINT 2" + points},
      {rec("WFLUIDKN", {1, 2, 0, 1, 2, 3, 4}), "WFLUIDKN 1, 2" + points},
      // Responses and panels of a direction are looked up under its first
      // reference.
      {rec("WGRESPON", {1, 2, 2, 0, 12, 4, 1, 3, 5.0}),
       "WGRESPON 1, 2, 2: WGRESPON 1, 1, 1 before it is not in the file"},
      {rec("W1PANPRE", {1, 5, 2, 0, 1, 1.5, -0.5, 42, 2}),
       "W1PANPRE 1, 5, 2: W1PANPRE 1, 4, 1 before it is not in the file"},
      {rec("WPANPRE", {1, 6, 1, 0, 1, 2.5, -0.5, 43, 1}),
       "WPANPRE 1, 6, 1: WPANPRE 1, 4, 1 before it is not in the file"},
  }));
  // Reads that end early: the directions at a reference without a
  // frequency (its direction, 180 degrees, comes last), the second order
  // of a condition at a record whose reference is of the first order; a
  // pressure under the older name where the newer is read.
  cases.push_back(after("reads that end early", {
      {rec("WDRESREF", {50, 1, 2, 1, 3, kPi, 1, 3, kPi}), ""},
      {rec("WDRESREF", {51, 1, 2, 1, 3, kPi, 2, 1, 0.5}), ""},
      {rec("W1MOTION", {1, 51, 0, 1, 2, 3, 4, 5, 6}), "W1MOTION 1, 51: WDRESREF 50 before it has no frequency entry"},
      {rec("W2EXFDIF", {1, 1, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}),
       "W2EXFDIF 1, 1: its result reference 1 is not of the second order"},
      {rec("W1PANPRE", {1, 1, 1, 0, 1, 1.5, -0.5, 42, 2}), ""},
      {rec("WPANPRE", {1, 1, 1, 0, 1, 2.5, -0.5, 43, 1}), "WPANPRE 1, 1, 1: W1PANPRE 1, 1, 1 is read in its place"},
  }));
  cases.back().added = false;
  for (const char* type : {"W2EXFDIF", "W2EXFSUM"}) {
    for (const Named& n : each(body, type, secondOrder)) {
      const std::string refs = std::to_string(std::lround(body[n.at].words[1])) + ", " +
                               std::to_string(std::lround(body[n.at].words[2]));
      cases.back().named.push_back({n.at, type + (" " + refs) + n.text});
    }
  }
  cases.push_back({"a group of the second order the file does not have", noDifference, {}, false, "N"});
  for (const Named& n : each(noDifference, "W2EXFSUM", "")) {
    const std::string refs = std::to_string(std::lround(noDifference[n.at].words[2]));
    cases.back().named.push_back(
        {n.at, "W2EXFSUM 1, " + refs + ": the W2EXFDIF group before it is not in the file"});
  }
  // More than ten after a missing running number.
  HdFixture many = body;
  for (int k = 2; k <= 12; ++k) many.push_back(matrix(matrices + k, 1, 1, 0, 11));

  for (const char* format : {"UIF Formatted", "UIU Unformatted", "UIN Direct Access"}) {
    const char code = format[2];
    const std::string file = std::string("G6.") + std::string(format, 3);
    SCOPED_TRACE(file);
    const auto read = [&](const HdFixture& f) {
      newModel();
      messages();
      writeFile(file, f);
      EXPECT_EQ(fileRead("G6", format), kPcReadDone);
      return std::make_pair(messages(), modelDump());
    };
    const auto [quiet, model] = read(body);
    EXPECT_EQ(quiet.find("passed over"), std::string::npos) << quiet;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const auto [shown, passedModel] = read(c.file);
      if (c.added) {
        EXPECT_EQ(passedModel, model);
      }
      if (std::string(c.codes).find(code) == std::string::npos) {
        EXPECT_EQ(shown.find("passed over"), std::string::npos) << shown;
        continue;
      }
      const std::string count = "The read passed over " + std::to_string(c.named.size()) +
                                " records of the Results Interface File:";
      EXPECT_NE(shown.find(count), std::string::npos) << count << "\n" << shown;
      std::vector<Named> named = c.named;
      std::stable_sort(named.begin(), named.end(), [](const Named& x, const Named& y) { return x.at < y.at; });
      std::size_t from = 0;
      for (const Named& n : named) {
        const std::string unit = code == 'F' ? "line " : code == 'U' ? "record " : "";
        const std::string line =
            "  " + (unit.empty() ? "" : unit + std::to_string(lineOf(c.file, n.at)) + ", ") + n.text;
        // In the order of the file (a direct-access file: by group).
        const std::size_t found = shown.find(line, code == 'N' ? 0 : from);
        EXPECT_NE(found, std::string::npos) << line << "\n" << shown;
        if (found != std::string::npos) from = found;
      }
    }
    const auto [listed, manyModel] = read(many);
    EXPECT_EQ(manyModel, model);
    EXPECT_NE(listed.find("The read passed over 11 records of the Results Interface File:"), std::string::npos)
        << listed;
    EXPECT_NE(listed.find("W1MATRIX " + m(11) + ": W1MATRIX " + m(1) + " before it is not in the file"),
              std::string::npos)
        << listed;
    EXPECT_EQ(listed.find("W1MATRIX " + m(12) + ":"), std::string::npos) << listed;
    EXPECT_NE(listed.find("  and 1 more"), std::string::npos) << listed;
  }
}

// Whatever directory a refused command's own road made current, the
// session goes on with the one it had as the command began, whether the
// command had changed the model (which is undone) or not.
TEST_F(PcReadTest, ARefusedCommandLeavesTheSessionOnItsDataSet) {
  writeUif("G1.UIF", oneBodyFile());
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  const std::string before = modelDump();
  ASSERT_NE(before.find("BODY BODY1 CURRENT 2"), std::string::npos) << before;
  ZbCbkCom& c = zbcbkcom();
  for (const bool changes : {false, true}) {
    SCOPED_TRACE(changes ? "the model changed" : "nothing changed");
    ASSERT_TRUE(c.beforeAccept());
    int status = 0;
    RSSETD(1, status);
    if (changes) RACHTC("BODY NAME", "COMMON");
    c.afterRefusal();
    EXPECT_EQ(modelDump(), before);
  }
}

// A body whose file holds every kind of first-order result, and a second
// condition at a forward speed.
HdFixture allKindsFile() {
  HdFixture f;
  f.push_back(rec("WGLOBDEF", {10.0, 1000.0, 0, 0}));
  int matrixRef = 1;
  addBody(f, 1, 1, 0.0, 1, matrixRef, {0.0}, 100.0);
  f.push_back(rec("WBODCON", {2, 1, 1, 1, 1, 5.0}));
  for (int r = 1; r <= 3; ++r) {
    std::vector<double> motion{2, double(r), 0};
    for (int c = 1; c <= 6; ++c) motion.push_back(-reValue(1, c, r));
    f.push_back(rec("W1MOTION", motion));
  }
  f.push_back(rec("WSECTION", {1, 1, 0, 17}));
  f.push_back(rec("WFKPOINT", {1, 1.0, 2.0, 0.0}));
  f.push_back(rec("WFKPOINT", {2, 1.0, 2.0, -5.0}));
  // Records of one heading in descending frequency.
  for (int r = 3; r >= 1; --r) {
    std::vector<double> sf{1, 1, double(r), 1};
    for (int c = 1; c <= 6; ++c) {
      sf.push_back(reValue(6, c, r));
      sf.push_back(imValue(6, c, r));
    }
    f.push_back(rec("W1SFORCE", sf));
    for (int k = 1; k <= 2; ++k) {
      std::vector<double> fk{double(r), double(k), 1};
      for (int c = 1; c <= 4; ++c) {
        fk.push_back(reValue(7, c, r) * 10000.0);
        fk.push_back(imValue(7, c, r) * 10000.0);
      }
      f.push_back(rec("WFLUIDKN", fk));
    }
    f.push_back(rec("WGRESPON", {1, 1, double(r), 0, 12, 4, 1, 3, reValue(8, 1, r)}));
    // One pressure under the older name, among those of the newer.
    f.push_back(
        rec(r == 2 ? "WPANPRE" : "W1PANPRE", {1, double(r), 1, 0, 1, reValue(9, 1, r), imValue(9, 1, r), 42, 2}));
    f.push_back(rec("W2MDRIFT", {1, double(r), reValue(3, 1, r), 0, 0, 0, 0, reValue(3, 6, r)}));
  }
  return f;
}

TEST_F(PcReadTest, EveryKindOfFirstOrderResult) {
  writeUif("G1.UIF", allKindsFile());
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  struct Case {
    const char* name;
    int type;         // the value family written
    int component;
    double scale;     // of the values written
    bool complex;
    const char* text;  // first description line
  };
  const std::vector<Case> cases{
      {"SECL171", 6, 1, 1.0, true, "Sectional force in section  17"},
      {"SECL176", 6, 6, 1.0, true, "Sectional moment in section 17"},
      {"PRES1", 7, 1, 10000.0, true, "Pressure calculated in point   FKPT1"},
      {"PVEL23", 7, 4, 10000.0, true, "Particle velocity in point     FKPT2"},
      {"GRES1", 8, 1, 1.0, false, "SIGXX_Element_12_StrPt_3"},
      {"PS2P42", 9, 1, 1.0, true, "Pressure on panel 42 on symmetry part 2"},
      {"DRIFT1", 3, 1, 1.0, false, "Second order mean drift force in x-direction"},
      {"DRIFT6", 3, 6, 1.0, false, "Second order mean drift moment about z-axis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<float, 201> fr{}, re{}, im{};
    int nfr = 0, status = 0;
    RSTRDG(c.name, 0.0f, 0.0f, nfr, fr, re, im, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(nfr, 3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(fr[std::size_t(k)], 0.5f * float(k + 1));  // stored ascending
      EXPECT_FLOAT_EQ(re[std::size_t(k)], float(c.scale * reValue(c.type, c.component, k + 1)));
      EXPECT_FLOAT_EQ(im[std::size_t(k)], c.complex ? float(c.scale * imValue(c.type, c.component, k + 1)) : 0.0f);
    }
    FixedText<16> type;
    std::array<char, 216> text{};
    int cpx = 0;
    float depth = 0.0f;
    RSTRCA("GET", c.name, type.span(), RkTexts{FText(text), 72}, cpx, depth, status);
    EXPECT_EQ(std::string(ftTrimmed(std::string_view(text.data(), 72))), c.text);
  }
  // The elevation where the point lies on the surface: pressure / (rho g).
  std::array<float, 201> fr{}, re{}, im{};
  int nfr = 0, status = 0;
  RSTRDG("ELEV1", 0.0f, 0.0f, nfr, fr, re, im, status);
  ASSERT_EQ(nfr, 3);
  EXPECT_FLOAT_EQ(re[0], float(reValue(7, 1, 1) * 10000.0 / 10000.0));
  EXPECT_FLOAT_EQ(im[2], float(imValue(7, 1, 3) * 10000.0 / 10000.0));
  // None below it.
  const std::vector<std::string> trc = names("TRC.NAM", 2);
  EXPECT_EQ(std::count(trc.begin(), trc.end(), "ELEV1"), 1);
  EXPECT_EQ(std::count(trc.begin(), trc.end(), "ELEV2"), 0);
  std::vector<std::string> spp = names("SPP.NAM", 1);
  std::sort(spp.begin(), spp.end());
  EXPECT_EQ(spp, (std::vector<std::string>{"FKPT1", "FKPT2"}));

  // Two conditions: FORWARD SPEED 2, the second at Fn = 5 / sqrt(10 * 100).
  EXPECT_EQ(intArray("FORWARD SPEED")[1], 2);
  std::array<float, 360> dirs{};
  std::array<float, 10> fns{};
  int nd = 0, nf = 0;
  RSTRDF("SURGE", nd, dirs, nf, fns, status);
  ASSERT_EQ(nf, 2);
  EXPECT_FLOAT_EQ(fns[1], 0.158113883f);
  RSTRDG("SURGE", 0.0f, 0.158113883f, nfr, fr, re, im, status);
  ASSERT_EQ(nfr, 3);
  EXPECT_FLOAT_EQ(re[1], float(-reValue(1, 1, 2)));
}

TEST_F(PcReadTest, HeadingLimitIsTheFullList) {
  for (int n : {360, 361}) {
    SCOPED_TRACE(n);
    endRun();
    for (const char* name : {"T1.MOD", "T1.MOD.bak"}) std::remove(name);
    resetImportModules();
    ASSERT_EQ(start("T1", "New"), -1);
    messages();
    HdFixture f;
    f.push_back(rec("WBODCON", {1, 1, 1, 1, 1, 0}));
    for (int h = 1; h <= n; ++h) f.push_back(firstOrderRef(h, h, (h - 1) * kPi / 180.5, 1, 0.5));
    writeUif("G1.UIF", f);
    const int status = fileRead("G1", "UIF Formatted");
    if (n == 360) {
      EXPECT_EQ(status, kPcReadDone) << messages();
      EXPECT_EQ(rows("FWD.DIR", 1), 360);
    } else {
      EXPECT_EQ(status, kPcReadRefused);
      const std::string shown = messages();
      EXPECT_NE(shown.find("The limit is   360"), std::string::npos) << shown;
      EXPECT_EQ(rows("FWD.DIR", 1), 0);
      EXPECT_EQ(names("SUP.NAM", 1), std::vector<std::string>{"COMMON"});
    }
  }
}

TEST_F(PcReadTest, DateAndTextLinesOfTheBodyRow) {
  HdFixture f = oneBodyFile();
  f.push_back(linesRec("DATE", {"13-DEC-2026"}));
  std::vector<std::string> text;
  for (int k = 1; k <= 6; ++k) text.push_back("Text line " + std::to_string(k));
  f.push_back(linesRec("TEXT", text));
  writeUif("G1.UIF", f);
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  int status = 0;
  int idtab = 0, fnam = 0, fdat = 0, ftex = 0, fpar = 0, kind = 0;
  RKIDFN("BOD.NAM", idtab, fnam, kind, status);
  RKIDFN("BOD.DAT", idtab, fdat, kind, status);
  RKIDFN("BOD.TEX", idtab, ftex, kind, status);
  RKIDFN("BOD.PAR", idtab, fpar, kind, status);
  int position = 0, iarec = JNOADR;
  RKKEYC(idtab, fnam, "BODY1", position, iarec);
  ASSERT_NE(iarec, JNOADR);
  std::array<char, 720> lines{};
  int nval = 0, nchr = 72;
  RKCA1(JGET, idtab, iarec, fdat, RkTexts{FText(lines), 72}, 10, nval, nchr);
  EXPECT_EQ(std::string(ftTrimmed(std::string_view(lines.data(), 72))), "13-DEC-2026");
  lines.fill(' ');
  RKCA1(JGET, idtab, iarec, ftex, RkTexts{FText(lines), 72}, 10, nval, nchr);
  // The first four of six lines.
  EXPECT_EQ(std::string(ftTrimmed(std::string_view(lines.data() + 3 * 72, 72))), "Text line 4");
  EXPECT_NE(std::string_view(lines.data() + 4 * 72, 11), "Text line 5");
  std::array<float, 31> par{};
  int npar = 0;
  RKRA1(JGET, idtab, iarec, fpar, par, 31, npar);
  ASSERT_EQ(npar, 31);
  EXPECT_FLOAT_EQ(par[0], 1.0f);    // body number
  EXPECT_FLOAT_EQ(par[1], 100.0f);  // CLENG
  EXPECT_FLOAT_EQ(par[2], 5.0e6f);  // BMASS
  EXPECT_FLOAT_EQ(par[30], 30.0f);  // T44
}

// A directional diagram goes to the wave direction of its heading less the
// structure's (STRUCT ORIENT): the file's heading of that direction as it
// is, or else of the same direction modulo 360 degrees.
TEST_F(PcReadTest, DirectionalDiagramIsAssignedToItsDirection) {
  const HdFixture body = oneBodyFile();
  struct Case {
    const char* what;
    float orient;
    double second;  // the second heading (radians), that of SCAT2
    float assigned;  // the direction SCAT2 is assigned to
    float other;     // the direction of the first heading, left without
  };
  const Case cases[] = {
      // 90 - 450 = -360, that is 0 degrees relative to the structure.
      {"90 degrees under a heading of 450", 450.0f, kPi / 2, 0.0f, 90.0f},
      // A file's heading of -90: the diagram goes to it as it is, not to
      // 270 (which the file does not give).
      {"-90 degrees", 0.0f, -kPi / 2, -90.0f, 0.0f},
      // -90 - 360 = -450: the file's heading of -90, modulo 360 from below.
      {"-90 degrees under a heading of 360", 360.0f, -kPi / 2, -90.0f, 0.0f},
      {"270 degrees", 0.0f, 3 * kPi / 2, 270.0f, 0.0f},
      // A file's heading of 360 beside its heading of 0: the diagram goes to
      // the heading it gives, not to 0.
      {"360 degrees", 0.0f, 2 * kPi, 360.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newModel();
    RACHRC("STRUCT ORIENT", c.orient);
    HdFixture f = body;
    for (HdFixtureRecord& r : f)
      if (r.type == "WDRESREF" && r.words[2] == 1 && r.words[1] >= 4) r.words[6] = c.second;
    writeUif("G1.UIF", f);
    ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
    FixedText<72> t;
    FixedText<8> sta;
    float p = 0.0f;
    int status = 0;
    RSFWDA("GET", c.assigned, t.span(), p, sta.span(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sta.str(), "SCAT2");
    RSFWDA("GET", c.other, t.span(), p, sta.span(), status);
    EXPECT_EQ(sta.str(), "NONE");
  }
}

TEST_F(PcReadTest, ADiagramOfTheFullSizeRunsOnAcrossParts) {
  // 625 cells (Hs, Tz, probability) given in parts of 100, 300 and 225.
  HdFixture f;
  int cell = 0;
  int part = 1;
  for (int n : {100, 300, 225}) {
    std::vector<double> v{1, double(part++), 0, 1, 625, 3, 0};
    for (int k = 0; k < n; ++k, ++cell) {
      v.push_back(1.0 + cell % 25);
      v.push_back(2.0 + cell / 25);
      v.push_back(1.0 / 625.0);
    }
    f.push_back(rec("WSCATTER", v));
  }
  writeUif("G1.UIF", f);
  ASSERT_EQ(fileRead("G1", "UIF Formatted"), kPcReadDone) << messages();
  int status = 0;
  RSSETD(1, status);
  int idtab = 0, fnam = 0, fhs = 0, ftz = 0, fpar = 0, kind = 0;
  RKIDFN("WST.NAM", idtab, fnam, kind, status);
  RKIDFN("WST.HSI", idtab, fhs, kind, status);
  RKIDFN("WST.TZI", idtab, ftz, kind, status);
  RKIDFN("WST.PAR", idtab, fpar, kind, status);
  int position = 0, iarec = JNOADR;
  RKKEYC(idtab, fnam, "SCAT1", position, iarec);
  ASSERT_NE(iarec, JNOADR);
  std::vector<float> hs(700), tz(700);
  int n = 700;
  DEDYAR(JGET, idtab, iarec, fhs, 1, n, hs);
  ASSERT_EQ(n, 625);
  n = 700;
  DEDYAR(JGET, idtab, iarec, ftz, 1, n, tz);
  EXPECT_FLOAT_EQ(hs[624], 25.0f);
  EXPECT_FLOAT_EQ(tz[624], 26.0f);
  EXPECT_FLOAT_EQ(tz[100], 6.0f);  // the first cell of part 2
  std::array<float, 3> par{};
  int npar = 3;
  RKRA1(JGET, idtab, iarec, fpar, par, 3, npar);
  EXPECT_FLOAT_EQ(par[0], 25.0f);
  EXPECT_FLOAT_EQ(par[1], 25.0f);
  EXPECT_NEAR(par[2], 1.0f, 1e-5f);
}

TEST_F(PcReadTest, UpdateFillsTheDialog) {
  ZbAiClear();
  EXPECT_EQ(callback(PCREAD, "Fil+Rea+Upd"), kPcReadDone);
  FixedText<72> name;
  int xs = 0;
  XSGTXT("Name", name.span(), xs);
  EXPECT_EQ(name.str(), "G1");
}

}  // namespace
}  // namespace liskavor
