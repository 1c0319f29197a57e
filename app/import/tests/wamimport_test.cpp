// The conversion of a whole WAMIT run into the scratch interface file:
// settings taken from the geometry file, which files are read, the records
// against the values the fixture script computes, and the failures that end
// the import or only leave a quantity out.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/import/tests/wam_fixture.h"

namespace liskavor {
namespace {

class WamImportTest : public WamTest {
 protected:
  int import(const std::string& name = "box") {
    int ifile = 0, status = -9;
    RSWAMI("set/", name, ifile, status);
    EXPECT_EQ(ifile, 1);
    shown = messages();
    return status;
  }
  bool says(const std::string& text) const { return shown.find(text) != std::string::npos; }

  static void writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path);
    f << text;
  }
  static float realSetting(std::string_view key) {
    float v = 0.0f;
    RAGERC(key, v);
    return v;
  }

  std::string shown;
};

TEST_F(WamImportTest, AWholeRunBecomesRecordsInSiUnits) {
  const auto expected = writeSet("set", "box", "--limits --limit-lines 1");
  ASSERT_EQ(import(), 0) << shown;
  EXPECT_FLOAT_EQ(realSetting("GRAVITY"), 9.80665f);
  EXPECT_FLOAT_EQ(realArray("CHAR LENGTH")[0], 100.0f);
  EXPECT_TRUE(says("Gravity and characteristic length read from WAMIT files.")) << shown;
  EXPECT_TRUE(says("Characteristic length:     100."));
  // The .1 file begins with one line of PER = -1 and one of PER = 0.
  EXPECT_TRUE(says("2 lines with period 0 or -1 (infinite or zero frequency) skipped in")) << shown;
  expectRecords(expected, {"WDRESREF", "W1EXFORC", "W1MOTION", "W1MATRIX", "W2HDRIFT", "W2MDRIFT", "W1PANPRE",
                           "WFLUIDKN", "WFKPOINT", "WGLOBDEF", "WBODY", "WBODCON"});
  EXPECT_EQ(recordCount("IEND"), 1);
  // The summary names every file and what became of it.
  EXPECT_TRUE(says("Excitation forces: read")) << shown;
  EXPECT_TRUE(says("set/box.3"));
  EXPECT_TRUE(says("Fluid velocities: read")) << shown;
  EXPECT_FALSE(says("Wave drift damping"));  // reached only under current
}

TEST_F(WamImportTest, RunsWithoutSomeFiles) {
  struct Case {
    const char* options;
    int forces;   // W1EXFORC records
    int motions;  // W1MOTION records
    int matrices;
    const char* message;
  };
  const Case cases[] = {
      // Only the motions: no excitation forces, no matrices.
      {"--files GDF,4", 0, 6, 0, "Added mass and damping: not found, not read"},
      // .2 when there is no .3.
      {"--files GDF,2,1,4", 6, 6, 6, "set/box.2"},
      // The geometry file named in lower case is found.
      {"--files GDF,3,1 --gdf-ext .gdf", 6, 0, 6, "Gravity and characteristic length read from WAMIT files."},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("set");
    const auto expected = writeSet("set", "box", c.options);
    ASSERT_EQ(import(), 0) << c.options << shown;
    EXPECT_EQ(recordCount("W1EXFORC"), c.forces) << c.options;
    EXPECT_EQ(recordCount("W1MOTION"), c.motions) << c.options;
    EXPECT_EQ(recordCount("W1MATRIX"), c.matrices) << c.options;
    EXPECT_TRUE(says(c.message)) << c.options << shown;
    expectRecords(expected, {"WDRESREF", "WBODY"});
    int ierr = 0;
    CLOS73(1, ierr);
  }
}

TEST_F(WamImportTest, WithoutGeometryFileTheSettingsAreUsed) {
  writeSet("set", "box", "--files 3");
  ASSERT_EQ(import(), 0) << shown;
  EXPECT_TRUE(says("Default values for gravity and characteristic length used.")) << shown;
  EXPECT_FLOAT_EQ(realSetting("GRAVITY"), 9.81f);
  const std::vector<float> body = record("WBODY", {1});
  ASSERT_EQ(body.size(), 32u);
  EXPECT_EQ(body[2], 1.0f);  // CHAR LENGTH as the model had it
  // The forces are scaled with those values: X = Xbar rho g L^2 with L = 1.
  const std::vector<float> force = record("W1EXFORC", {1, 1});
  ASSERT_EQ(force.size(), 16u);
  EXPECT_NEAR(force[4], 1.02 * 1025.0 * 9.81, 1e-3);
}

TEST_F(WamImportTest, FailuresThatEndTheImport) {
  struct Case {
    const char* options;
    const char* file;  // replaced by TEXT
    const char* text;
    const char* message;
    bool aborted;  // "The operation has been aborted." for the whole import
  };
  const Case cases[] = {
      {"--files GDF,1", nullptr, nullptr, "Error locating WAMIT results file:", false},
      // A period of the matrix file that no pair of the force file has.
      {"--files GDF,3,1", "set/box.1", "  7.0  1  1  0.5  0.5\n", "match found for wave frequency:", true},
      {"--files GDF,3", "set/box.3", "  10.0  0.0  1  1.0  0.0  1.0  x\n", "Line 1 of WAMIT file cannot be read",
       true},
      {"--nheadings 361 --periods 10 --files GDF,4", nullptr, nullptr, "wave directions than the limit of 360",
       true},
      // A pressure file that fails ends the import too: the model would
      // lack the pressures of the run.
      {"--files GDF,3,5p", "set/box.5p", "  10.0  0.0  1  1  1.0  0.0  1.0  x\n", "panel pressures from WAMIT files.",
       true},
      {"--files GDF,3,6,fpt", "set/box.6", "  7.0  0.0  1  1.0  0.0  1.0  0.0\n",
       "fluid pressures from WAMIT files.", true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("set");
    writeSet("set", "box", c.options);
    if (c.file != nullptr) writeFile(c.file, c.text);
    EXPECT_EQ(import(), kWamFailed) << c.options;
    EXPECT_TRUE(says(c.message)) << c.options << shown;
    EXPECT_EQ(says("data from WAMIT files."), c.aborted) << shown;
    int ierr = 0;
    CLOS73(1, ierr);
  }
}

// A FIFO, a device or a directory in place of a file of the run refuses
// the whole read with a message naming it, without waiting on it: a FIFO
// with no writer would hold the read for ever, /dev/zero never ends.
TEST_F(WamImportTest, FilesThatAreNotRegularAreRefused) {
  struct Case {
    const char* file;
    const char* kind;
  };
  for (const Case c : {Case{"set/box.1", "fifo"}, Case{"set/box.3", "device"}, Case{"set/box.GDF", "directory"},
                       Case{"set/box.4", "fifo"}}) {
    SCOPED_TRACE(std::string(c.file) + " " + c.kind);
    std::filesystem::remove_all("set");
    writeSet("set", "box", "--files GDF,1,3,4");
    std::filesystem::remove(c.file);
    const std::string kind = c.kind;
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo(c.file, 0600), 0);
    } else if (kind == "device") {
      std::filesystem::create_symlink("/dev/zero", c.file);
    } else {
      std::filesystem::create_directory(c.file);
    }
    EXPECT_EQ(import(), kWamFailed);
    EXPECT_TRUE(says("The WAMIT file is not a regular file and cannot be read:")) << shown;
    EXPECT_TRUE(says(c.file)) << shown;
    EXPECT_TRUE(says("The operation has been aborted.")) << shown;
    int ierr = 0;
    CLOS73(1, ierr);
  }
}

// Gravity and length of the geometry file are stored in single precision:
// beyond it (Infinity) or below its normal numbers (0 or a denormal) the
// line is refused and the settings are used, as for a line of NaN.
TEST_F(WamImportTest, GeometryValuesBeyondSinglePrecisionAreNotUsed) {
  for (const char* line : {"100.0 1e39", "100.0 1e300", "1e-300 9.81", "100.0 1e-39", "100.0 NaN"}) {
    SCOPED_TRACE(line);
    std::filesystem::remove_all("set");
    writeSet("set", "box", "--files GDF,3");
    writeFile("set/box.GDF", std::string("title\n") + line + "\n");
    ASSERT_EQ(import(), 0) << shown;
    EXPECT_TRUE(says("Default values for gravity and characteristic length used.")) << shown;
    EXPECT_TRUE(says("length and gravity above 0:")) << shown;
    EXPECT_FLOAT_EQ(realSetting("GRAVITY"), 9.81f);
    int ierr = 0;
    CLOS73(1, ierr);
  }
}

// A force beyond single precision in the force file is unreadable, never
// stored as Infinity.
TEST_F(WamImportTest, ForcesBeyondSinglePrecisionRefuseTheRead) {
  for (const char* value : {"1e39", "1e300", "-1.0D+39"}) {
    SCOPED_TRACE(value);
    std::filesystem::remove_all("set");
    writeSet("set", "box", "--files GDF,3");
    writeFile("set/box.3", std::string("  10.0  0.0  1  1.0  0.0  ") + value + "  0.0\n");
    EXPECT_EQ(import(), kWamFailed);
    EXPECT_TRUE(says("Line 1 of WAMIT file cannot be read as numbers:")) << shown;
    int ierr = 0;
    CLOS73(1, ierr);
  }
}

// A file that is not there leaves its quantity out; the rest is read.
TEST_F(WamImportTest, AMissingFileLeavesAQuantityOut) {
  writeSet("set", "box", "--files GDF,1,3,5p,6,fpt,8,9");
  std::filesystem::remove("set/box.fpt");
  ASSERT_EQ(import(), 0) << shown;
  EXPECT_TRUE(says("No WAMIT file of field-point coordinates found:"));
  EXPECT_TRUE(says("Fluid pressures: not read, no .fpt file of point coordinates"));
  EXPECT_TRUE(says("Motions: not found, not read")) << shown;
  EXPECT_EQ(recordCount("W1MOTION"), 0);
  EXPECT_EQ(recordCount("WFLUIDKN"), 0);
  EXPECT_EQ(recordCount("W1EXFORC"), 6);
  EXPECT_GT(recordCount("W2MDRIFT"), 0);
}

// A file of the run that is there but has a line that is not numbers
// ends the import, whatever its quantity: the model is never given a body
// that silently lacks what the run holds.
TEST_F(WamImportTest, AFoundFileThatCannotBeReadEndsTheImport) {
  struct Case {
    const char* ext;
    const char* quantity;  // the reader's failure line
  };
  for (const Case& c : {Case{".4", "motions from WAMIT files."}, Case{".7y", "fluid velocities from WAMIT files."},
                        Case{".8", "horisontal drift from WAMIT files."},
                        Case{".9", "6 d.o.f drift from WAMIT files."}}) {
    SCOPED_TRACE(c.ext);
    writeSet("set", "box");
    const std::string path = std::string("set/box") + c.ext;
    std::ifstream in(path);
    std::string text, line;
    for (int n = 1; std::getline(in, line); ++n)
      text += (n == 3 ? std::string("  10.0  0.0  1  1.0  x.0\n") : "") + line + "\n";
    in.close();
    writeFile(path, text);
    EXPECT_EQ(import(), kWamFailed);
    EXPECT_TRUE(says("Line 3 of WAMIT file cannot be read as numbers:")) << shown;
    EXPECT_TRUE(says(path)) << shown;
    EXPECT_TRUE(says(c.quantity)) << shown;
    EXPECT_TRUE(says("data from WAMIT files.")) << shown;
    EXPECT_TRUE(says("The operation has been aborted.")) << shown;
    int ierr = 0;
    CLOS73(1, ierr);
  }
}

TEST_F(WamImportTest, ThirtySevenHeadingsAndOneHundredPeriodsImport) {
  writeSet("set", "box", "--nheadings 37 --nperiods 100 --files GDF,3");
  ASSERT_EQ(import(), 0) << shown;
  EXPECT_EQ(recordCount("WDRESREF"), 3700);
  EXPECT_EQ(recordCount("W1EXFORC"), 3700);
}

}  // namespace
}  // namespace liskavor
