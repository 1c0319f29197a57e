// The conversion of a whole WAMIT run into the scratch interface file:
// settings taken from the geometry file, which files are read, the records
// against the values the fixture script computes, and the failures that end
// the import or only leave a quantity out.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/import/tests/wam_fixture.h"

namespace liskavor {
namespace {

// The lines of a file, each with its line end.
std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line + "\n");
  return out;
}

// Lines FROM to TO (not included) of LINES, as one text.
std::string joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t k = from; k < to && k < lines.size(); ++k) text += lines[k];
  return text;
}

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

// A geometry file that is there must give the run's length and gravity:
// without them the run would be scaled with the model's length, which is
// not its own. Each such file refuses the read, saying why, before any
// setting is changed; gravity and length beyond single precision or not
// above 0 (0 or a denormal once stored) are no such values. A comment after
// them is passed over.
TEST_F(WamImportTest, AGeometryFileWithoutLengthAndGravityRefusesTheRead) {
  struct Case {
    std::string text;     // the .GDF file
    const char* message;  // a line of the refusal; none: read
  };
  const std::string aboveZero = "length and gravity above 0:";
  const Case cases[] = {
      {"title\n 50.0  9.7   ULEN GRAV\n 0 0  ISX ISY\n", nullptr},
      {"title\n100.0 1e39\n", "1e39 is out of range: the largest accepted magnitude is 3.4E+38."},
      {"title\n100.0 1e300\n", "1e300 is out of range: the largest accepted magnitude is 3.4E+38."},
      {"title\n1e-300 9.81\n", aboveZero.c_str()},
      {"title\n100.0 1e-39\n", aboveZero.c_str()},
      // NaN is no number.
      {"title\n100.0 NaN\n", "Line 2 of WAMIT file cannot be read as numbers:"},
      {"title\n100.0 9.81 NaN\n", "Line 2 of WAMIT file holds more than 2 numbers:"},
      {"title\n100.0\n", aboveZero.c_str()},
      {"title\n", aboveZero.c_str()},
      {"", "The WAMIT file is empty:"},
      {"title\n100,5 9.81\n", "Line 2 of WAMIT file holds more than 2 numbers:"},
      {"title\n100.0 9.8", "The WAMIT file ends inside its last line, line 2:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::filesystem::remove_all("set");
    writeSet("set", "box", "--files 3");
    writeFile("set/box.GDF", c.text);
    RACHRC("GRAVITY", 9.81f);
    const int status = import();
    int ierr = 0;
    CLOS73(1, ierr);
    if (c.message == nullptr) {
      ASSERT_EQ(status, 0) << shown;
      EXPECT_FLOAT_EQ(realSetting("GRAVITY"), 9.7f);
      EXPECT_FLOAT_EQ(realArray("CHAR LENGTH")[0], 50.0f);
      continue;
    }
    EXPECT_EQ(status, kWamFailed);
    EXPECT_TRUE(says(c.message)) << shown;
    EXPECT_TRUE(says("set/box.GDF")) << shown;
    EXPECT_TRUE(says("The operation has been aborted.")) << shown;
    EXPECT_FALSE(says("Default values for gravity")) << shown;
    EXPECT_FLOAT_EQ(realSetting("GRAVITY"), 9.81f);
  }
}

// A value beyond single precision in the force file is refused, never
// stored as Infinity, and the message says that it is out of range and
// what the largest accepted is, whatever form the number is written in.
TEST_F(WamImportTest, ForcesBeyondSinglePrecisionRefuseTheRead) {
  for (const char* value : {"1e39", "1e300", "-1.0D+39", "1.0E+45", "1e400", "2.5+39"}) {
    SCOPED_TRACE(value);
    std::filesystem::remove_all("set");
    writeSet("set", "box", "--files GDF,3");
    writeFile("set/box.3", std::string("  10.0  0.0  1  1.0  0.0  ") + value + "  0.0\n");
    EXPECT_EQ(import(), kWamFailed);
    EXPECT_TRUE(says(std::string(value) + " is out of range: the largest accepted magnitude is 3.4E+38.")) << shown;
    EXPECT_TRUE(says("Line 1 of WAMIT file cannot be converted:")) << shown;
    EXPECT_TRUE(says("set/box.3")) << shown;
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

// A results file that is there must be whole: it ends with a line end,
// holds a line, holds no line of more numbers than its kind (a decimal
// comma makes two numbers of one), and holds each of its modes (terms of
// the .1) at every period and heading of the run. Otherwise the read is
// refused, naming the file and what is wrong. The run: periods 20, 10 and
// 5 s at headings 0 and 90, six modes.
TEST_F(WamImportTest, AnIncompleteResultsFileRefusesTheRead) {
  struct Case {
    const char* what;
    const char* options;  // of the fixture
    const char* ext;      // the file made incomplete
    std::string (*change)(const std::vector<std::string>& lines);
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {".4 cut inside a number", "--files GDF,3,4", ".4",
       [](const std::vector<std::string>& v) {
         const std::string text = joined(v, 0, v.size());
         return text.substr(0, text.size() - 5);
       },
       {"The WAMIT file ends inside its last line, line 36:", "motions from WAMIT files."}},
      {".4 without its last three lines", "--files GDF,3,4", ".4",
       [](const std::vector<std::string>& v) { return joined(v, 0, v.size() - 3); },
       {"The WAMIT file lacks period 5, heading 90 for mode 4:", "motions from WAMIT files."}},
      {".4 without its last pair", "--files GDF,3,4", ".4",
       [](const std::vector<std::string>& v) { return joined(v, 0, v.size() - 6); },
       {"The WAMIT file lacks period 5, heading 90 for mode 1:"}},
      {"empty .4", "--files GDF,3,4", ".4", [](const std::vector<std::string>&) { return std::string(); },
       {"The WAMIT file is empty:", "motions from WAMIT files."}},
      {".4 of blank lines", "--files GDF,3,4", ".4",
       [](const std::vector<std::string>&) { return std::string("\n   \n"); },
       {"The WAMIT file is empty:"}},
      {".4 with a decimal comma", "--files GDF,3,4", ".4",
       [](const std::vector<std::string>& v) {
         return joined(v, 0, 2) + "  1.000000E+01     0.0000     3  1,5  0,0  1,5  0,0\n" + joined(v, 3, v.size());
       },
       {"Line 3 of WAMIT file holds more than 7 numbers:"}},
      {".3 without its last two lines", "--files GDF,3,4", ".3",
       [](const std::vector<std::string>& v) { return joined(v, 0, v.size() - 2); },
       {"The WAMIT file lacks period 5, heading 90 for mode 5:", "excitation forces from WAMIT files."}},
      {".1 without the term of modes 3 and 5 at 10 s", "--files GDF,3,1", ".1",
       [](const std::vector<std::string>& v) { return joined(v, 0, 36 + 16) + joined(v, 36 + 17, v.size()); },
       {"The WAMIT file lacks period 10 for modes 3 and 5:", "matrix data from WAMIT files."}},
      {".1 of its limit lines alone", "--files GDF,3,1 --limits", ".1",
       [](const std::vector<std::string>& v) { return joined(v, 0, 72); },
       {"The WAMIT file lacks period 20 for modes 1 and 1:"}},
      {".9 without its last line", "--files GDF,3,9", ".9",
       [](const std::vector<std::string>& v) { return joined(v, 0, v.size() - 1); },
       {"The WAMIT file lacks period 5, heading 90 for mode 6:", "6 d.o.f drift from WAMIT files."}},
      {".8 without its last pair", "--files GDF,3,8", ".8",
       [](const std::vector<std::string>& v) { return joined(v, 0, v.size() - 4); },
       {"The WAMIT file lacks period 5, heading 90 for mode 1:", "horisontal drift from WAMIT files."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("set");
    writeSet("set", "box", c.options);
    const std::string path = std::string("set/box") + c.ext;
    writeFile(path, c.change(linesOf(path)));
    EXPECT_EQ(import(), kWamFailed);
    for (const std::string& m : c.messages) EXPECT_TRUE(says(m)) << m << "\n" << shown;
    EXPECT_TRUE(says(path)) << shown;
    EXPECT_TRUE(says("data from WAMIT files.")) << shown;
    EXPECT_TRUE(says("The operation has been aborted.")) << shown;
    int ierr = 0;
    CLOS73(1, ierr);
  }
}

// The fields of LINE (blank-separated) with field K replaced by TEXT, as
// one line.
std::string withField(const std::string& line, std::size_t k, const std::string& text) {
  std::istringstream words(line);
  std::string out;
  std::size_t n = 0;
  for (std::string w; words >> w; ++n) out += " " + (n == k ? text : w);
  return out + "\n";
}

// Rewrites the file at PATH as CHANGE makes its lines.
void edit(const std::string& path, const std::function<std::string(const std::vector<std::string>&)>& change) {
  const std::string text = change(linesOf(path));
  std::ofstream(path) << text;
}

// Whether TEXT holds LINES one after another, each line of TEXT taken
// without its leading blanks (an error's first line begins "** ").
bool holdsLines(const std::string& text, const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) shown.push_back(l.substr(std::min(l.find_first_not_of(' '), l.size())));
  for (std::size_t at = 0; at + lines.size() <= shown.size(); ++at)
    if (std::equal(lines.begin(), lines.end(), shown.begin() + static_cast<std::ptrdiff_t>(at))) return true;
  return false;
}

// A line of a file that gives a period, heading and mode (a term of the
// .1, a panel, a point, a drift group) other values than an earlier line
// gave them refuses the read, naming both lines: the file holds two runs,
// and which one is meant cannot be told. A line repeated whole changes
// nothing. A NaN is no number, wherever it stands; a mode below 1, a
// period below 0 other than -1 and a heading past one turn are named for
// what they are, and so is a line at a period or heading that is not the
// run's. The run:
// periods 20, 10 and 5 s at headings 0 and 90, six modes, a line per mode
// (.3, .4: line 6 p + m of pair p from 0), a term (.1: 36 a period), a
// panel (.5p: 3 a pair), a point (.6, .7: 2 a pair); the .8 gives a group
// of three lines and a bidirectional one at each pair.
TEST_F(WamImportTest, LinesThatRepeatOrHoldWhatNoRunWritesAreNamed) {
  struct Case {
    const char* what;
    const char* options;
    std::function<void()> change;
    std::vector<std::string> message;  // the refusal's lines; empty: read
  };
  auto appended = [](const char* ext, std::size_t line, std::size_t field, const char* text) {
    return [=] {
      edit(std::string("set/box") + ext,
           [=](const std::vector<std::string>& v) { return joined(v, 0, v.size()) + withField(v[line - 1], field, text); });
    };
  };
  auto changed = [](const char* ext, std::size_t line, std::size_t field, const char* text) {
    return [=] {
      edit(std::string("set/box") + ext, [=](const std::vector<std::string>& v) {
        return joined(v, 0, line - 1) + withField(v[line - 1], field, text) + joined(v, line, v.size());
      });
    };
  };
  auto twice = [](const char* ext) {
    return [=] {
      edit(std::string("set/box") + ext,
           [](const std::vector<std::string>& v) { return joined(v, 0, v.size()) + joined(v, 0, v.size()); });
    };
  };
  const Case cases[] = {
      {".4: a second run's heave at 10 s, heading 0", "--files GDF,3,4", appended(".4", 15, 5, "1.000000E+00"),
       {"** Lines 15 and 37 of WAMIT file hold other values for", "period 10, heading 0, mode 3:", "set/box.4"}},
      {".3: a second run's yaw at 5 s, heading 90", "--files GDF,3", appended(".3", 36, 6, "9.9"),
       {"** Lines 36 and 37 of WAMIT file hold other values for", "period 5, heading 90, mode 6:", "set/box.3"}},
      {".1: a second run's damping of modes 3 and 5 at 10 s", "--files GDF,3,1", appended(".1", 53, 4, "9.9"),
       {"** Lines 53 and 109 of WAMIT file hold other values for", "period 10, modes 3 and 5:", "set/box.1"}},
      {".9: a second mean drift of mode 2", "--files GDF,3,9", appended(".9", 2, 6, "7.5"),
       {"** Lines 2 and 37 of WAMIT file hold other values for", "period 20, heading 0, mode 2:", "set/box.9"}},
      {".8: a second drift group at 10 s, heading 0", "--files GDF,3,8",
       [] {
         edit("set/box.8", [](const std::vector<std::string>& v) {
           return joined(v, 0, v.size()) + v[8] + withField(v[9], 6, "7.5") + v[10];
         });
       },
       {"** Lines 9 and 25 of WAMIT file hold other values for", "period 10, heading 0:", "set/box.8"}},
      {".5p: a second pressure of panel 2", "--files GDF,3,5p", appended(".5p", 8, 6, "9.9"),
       {"** Lines 8 and 19 of WAMIT file hold other values for", "period 10, heading 0, symmetry part 1, panel 2:",
        "set/box.5p"}},
      {".6: a second pressure of point 2", "--files GDF,3,6,fpt", appended(".6", 6, 5, "9.9"),
       {"** Lines 6 and 13 of WAMIT file hold other values for", "period 10, heading 0, point 2:", "set/box.6"}},
      {".7y: a second velocity of point 2", "--files GDF,3,6,fpt,7",
       [] {
         for (const char* ext : {".7x", ".7y", ".7z"})
           edit(std::string("set/box") + ext, [ext](const std::vector<std::string>& v) {
             return joined(v, 0, v.size()) + (ext == std::string(".7y") ? withField(v[5], 5, "9.9") : v[5]);
           });
       },
       {"** Lines 6 and 13 of WAMIT file hold other values for", "period 10, heading 0, point 2:", "set/box.7y"}},
      {".fpt: point 2 at two places", "--files GDF,3,6,fpt",
       [] { edit("set/box.fpt", [](const std::vector<std::string>& v) { return joined(v, 0, v.size()) + "2 99.0 0.0 0.0\n"; }); },
       {"** Lines 3 and 4 of WAMIT file hold other values for", "point 2:", "set/box.fpt"}},
      // A heading past one turn, which the model cannot file as a
      // direction, is refused as an interface file's is.
      {".3: a heading of 123457 degrees", "--files GDF,3", changed(".3", 36, 1, "1.234570E+05"),
       {"** Line 36 of WAMIT file holds heading 123457; a direction must lie", "within one turn, from -360 to 360 degrees:",
        "set/box.3"}},
      // A line at a period or heading that no pair of the run has.
      {".4: a line at heading 120", "--files GDF,3,4", appended(".4", 15, 1, "1.200000E+02"),
       {"** The period and heading of line 37 of WAMIT file", "are not among those of the run:", "set/box.4"}},
      {".1: a line at period 7", "--files GDF,3,1", appended(".1", 53, 0, "7.000000E+00"),
       {"** The period of line 109 of WAMIT file", "is not among those of the run:", "set/box.1"}},
      // A file that holds its lines twice, the same values each time.
      {".4 twice", "--files GDF,3,4", twice(".4"), {}},
      {".1 twice", "--files GDF,3,1", twice(".1"), {}},
      {".9 twice", "--files GDF,3,9", twice(".9"), {}},
      {".5p twice", "--files GDF,3,5p", twice(".5p"), {}},
      // The drift in the body's moving frame, under negative modes, is
      // passed over.
      {".9 with the moving frame's drift", "--files GDF,3,9",
       [] {
         edit("set/box.9", [](const std::vector<std::string>& v) {
           std::string text;
           for (const std::string& l : v) {
             std::istringstream words(l);
             std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
             text += l + withField(withField(l, 3, "-" + w[3]), 6, "4.25");
           }
           return text;
         });
       },
       {}},
      {".4: NaN after a line's numbers", "--files GDF,3,4",
       [] { edit("set/box.4", [](const std::vector<std::string>& v) { return joined(v, 0, 2) + v[2].substr(0, v[2].size() - 1) + " NaN\n" + joined(v, 3, v.size()); }); },
       {"** Line 3 of WAMIT file holds more than 7 numbers:", "set/box.4"}},
      {".9: NaN in the unused imaginary part", "--files GDF,3,9", changed(".9", 2, 7, "NaN"),
       {"** Line 2 of WAMIT file cannot be read as numbers:", "set/box.9"}},
      {".3: NaN as a real part", "--files GDF,3", changed(".3", 3, 5, "NaN"),
       {"** Line 3 of WAMIT file cannot be read as numbers:", "set/box.3"}},
      {".4: mode 0", "--files GDF,3,4", changed(".4", 3, 2, "0"),
       {"** Line 3 of WAMIT file holds mode 0; a mode must be 1 or more:", "set/box.4"}},
      {".4: mode -3", "--files GDF,3,4", changed(".4", 3, 2, "-3"),
       {"** Line 3 of WAMIT file holds mode -3; a mode must be 1 or more:", "set/box.4"}},
      {".1: mode 0", "--files GDF,3,1", changed(".1", 1, 2, "0"),
       {"** Line 1 of WAMIT file holds mode 0; a mode must be 1 or more:", "set/box.1"}},
      {".9: mode 0", "--files GDF,3,9", changed(".9", 2, 3, "0"),
       {"** Line 2 of WAMIT file holds mode 0; a mode must be 1 or more", "(below 0 in the body's moving frame):",
        "set/box.9"}},
      {".4: period -54.88", "--files GDF,3,4", changed(".4", 3, 0, "-5.488000E+01"),
       {"** Line 3 of WAMIT file holds period -54.88; below 0 WAMIT writes", "only -1 (zero frequency):", "set/box.4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto expected = writeSet("set", "box", c.options);
    c.change();
    const int status = import();
    int ierr = 0;
    if (c.message.empty()) {
      EXPECT_EQ(status, 0) << shown;
      expectRecords(expected, {"W1EXFORC", "W1MOTION", "W1MATRIX", "W2MDRIFT", "W1PANPRE"});
      CLOS73(1, ierr);
      continue;
    }
    EXPECT_EQ(status, kWamFailed);
    EXPECT_TRUE(holdsLines(shown, c.message)) << shown;
    EXPECT_TRUE(says("The operation has been aborted.")) << shown;
    CLOS73(1, ierr);
  }
}

// Real WAMIT layouts read as before: the .1 beginning with the zero- and
// infinite-frequency lines of every term, modes the run left out (sway:
// no line of mode 2 in any file, no term of it in the .1), CRLF line ends
// (the pressure, velocity and coordinate files too) and the comment after
// the geometry file's length and gravity. The records are those of the
// whole run with the left-out mode 0.
TEST_F(WamImportTest, RealLayoutsStillRead) {
  auto expected = writeSet("set", "box", "--limits --files GDF,1,3,4,5p,6,fpt,7,8,9");
  for (const char* ext : {".GDF", ".1", ".3", ".4", ".5p", ".6", ".fpt", ".7x", ".7y", ".7z", ".8", ".9"}) {
    const std::string path = std::string("set/box") + ext;
    std::ifstream in(path);
    std::string text;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::vector<std::string> w;
      for (std::string x; words >> x;) w.push_back(x);
      const std::string e = ext;
      const bool sway = (e == ".1" && w.size() >= 3 && (w[1] == "2" || w[2] == "2")) ||
                        ((e == ".3" || e == ".4") && w.size() == 7 && w[2] == "2") ||
                        (e == ".9" && w.size() == 8 && w[3] == "2");
      if (!sway) text += line + "\r\n";
    }
    in.close();
    writeFile(path, text);
  }
  for (WamExpected& e : expected) {
    if (e.name == "W1EXFORC" || e.name == "W1MOTION") e.words[6] = e.words[7] = 0.0;
    if (e.name == "W2MDRIFT") e.words[4] = 0.0;
    if (e.name == "W1MATRIX")
      for (int k = 1; k <= 6; ++k)
        e.words[static_cast<std::size_t>(6 + 1 + 6 * (k - 1))] = e.words[static_cast<std::size_t>(6 + (k - 1) + 6)] = 0.0;
  }
  ASSERT_EQ(import(), 0) << shown;
  // The 25 terms without sway at each limit.
  EXPECT_TRUE(says("50 lines with period 0 or -1 (infinite or zero frequency) skipped in")) << shown;
  EXPECT_FLOAT_EQ(realArray("CHAR LENGTH")[0], 100.0f);
  expectRecords(expected, {"WDRESREF", "W1EXFORC", "W1MOTION", "W1MATRIX", "W2HDRIFT", "W2MDRIFT", "W1PANPRE",
                           "WFLUIDKN", "WFKPOINT"});
}

TEST_F(WamImportTest, ThirtySevenHeadingsAndOneHundredPeriodsImport) {
  writeSet("set", "box", "--nheadings 37 --nperiods 100 --files GDF,3");
  ASSERT_EQ(import(), 0) << shown;
  EXPECT_EQ(recordCount("WDRESREF"), 3700);
  EXPECT_EQ(recordCount("W1EXFORC"), 3700);
}

}  // namespace
}  // namespace liskavor
