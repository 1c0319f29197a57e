// Devices and plot files: the remembered devices, the plot file that
// collects drawings while its full name stays the same, a drawing taken
// back out of it, the device options and drawing areas, and the option
// routines.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <regex>

#include "graphics/drivers/cgm/drvcgm.h"
#include "graphics/drivers/hpgl/drvhpl.h"
#include "graphics/vorp.h"
#include "platform/recio.h"
#include "platform/plotnote.h"
#include "platform/rollback.h"
#include "plot/pnfiles.h"
#include "plot/tests/plinor_fixture.h"

namespace liskavor {
namespace {

using PnDevTest = PlinorTest;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(PnDevTest, PlotFileExtensionsByDevice) {
  const std::pair<int, std::string_view> cases[] = {
      {13, ".PLO"},   {335, ".CGM"},  {435, ".CGMT"}, {235, ".CGMC"}, {35, ".CGMC"}, {90, ".PS"},
      {93, ".HPG2"}, {9, ".HP74"},   {80, ".HP70"},  {87, ".LN03"},  {6, ".WINP"},  {72, ""}, {21, ""}};
  for (const auto& [device, ext] : cases) EXPECT_EQ(pnPlotExtension(device), ext) << device;
}

TEST_F(PnDevTest, OneFileCollectsDrawingsWhileItsNameStays) {
  start();
  remove({"t_a.PS", "t_b.PS", "t_a.CGMC"});
  struct Step {
    int device;
    std::string_view name;
    std::string_view messages;  // what the drawing adds, in order
  };
  const Step steps[] = {
      {90, "a", "Opened plot file: t_a.PS|"},
      {90, "a", ""},
      {90, "b", "Closed plot file: t_a.PS|Opened plot file: t_b.PS|"},
      {35, "b", "Closed plot file: t_b.PS|Opened plot file: t_b.CGMC|"},
      {90, "a", "Closed plot file: t_b.CGMC|Opened plot file: t_a.PS|"},
  };
  for (const Step& s : steps) {
    useDevice(s.device, "t_", s.name);
    ASSERT_EQ(drawing(), 0) << s.name;
    std::string got;
    std::string lines = shown();
    for (std::size_t at = 0; (at = lines.find("plot file: ", at)) != std::string::npos; ++at) {
      const std::size_t begin = lines.rfind('\n', at) == std::string::npos ? 0 : lines.rfind('\n', at) + 1;
      const std::size_t end = lines.find('\n', at);
      std::string line = lines.substr(begin, end - begin);
      line = line.substr(line.find_first_not_of(" *"));
      got += line + "|";
    }
    EXPECT_EQ(got, s.messages) << s.device << " " << s.name;
  }
  PNEXIT();
  EXPECT_TRUE(exists("t_a.PS.bak")) << "the first t_a.PS is kept when it is created anew";
  EXPECT_EQ(count(fileText("t_a.PS.bak"), "%%Page:"), 2);
  EXPECT_EQ(count(fileText("t_a.PS"), "%%Page:"), 1);
  remove({"t_a.PS", "t_b.PS", "t_b.CGMC"});
}

TEST_F(PnDevTest, FullNameLongerThanItsFieldIsRefusedBeforeAnythingIsTouched) {
  start();
  // prefix + "n" + ".PS": 72 characters are accepted, 73 refused.
  const std::string prefix72(68, 'p');
  const std::string prefix73(69, 'p');
  const std::string cut = (prefix73 + "n.PS").substr(0, 72);
  remove({cut, prefix72 + "n.PS"});
  {
    std::ofstream keep(cut);
    keep << "user data";
  }
  useDevice(90, prefix73, "n");
  int status = 0;
  PNBDRW(status);
  EXPECT_EQ(status, -2);
  const std::string lines = shown();
  EXPECT_NE(lines.find("Plinor error: Cannot open plot file (C/IO):"), std::string::npos) << lines;
  EXPECT_NE(lines.find("The plot-file name is longer than 72 characters."), std::string::npos) << lines;
  EXPECT_EQ(fileText(cut), "user data");
  EXPECT_FALSE(exists(cut + ".bak"));
  EXPECT_FALSE(exists(prefix73 + "n.PS"));
  EXPECT_EQ(pncommon().drawing, -1);

  // Record I/O is refused the same way.
  useDevice(435, prefix73, "n");
  int result = 0;
  PNOFIL("OPEN", result);
  EXPECT_EQ(result, kPnFileRecordOpen);
  EXPECT_NE(shown().find("Plinor error: Cannot open plot file (FORTRAN/IO):"), std::string::npos);

  useDevice(90, prefix72, "n");
  EXPECT_EQ(drawing(), 0);
  EXPECT_TRUE(exists(prefix72 + "n.PS"));
  PNEXIT();
  remove({cut, prefix72 + "n.PS"});
}

// The end that the note of an open plot file holds is the one its close
// writes, and working it out (the device released with the file's writes
// kept aside, then put back) changes nothing of the drawings that follow:
// a file drawn with its note kept is byte for byte the one drawn without.
TEST_F(PnDevTest, TheNotedEndIsTheCloseOneAndChangesNothing) {
  registerCgmDriver();
  registerHpglDrivers();
  for (const int device : {90, 335, 93, 80}) {
    SCOPED_TRACE(device);
    const std::string name = "t_note" + std::string(pnPlotExtension(device));
    std::string drawn[2];
    for (const bool noted : {false, true}) {
      // (No identification strip: no date in the file.)
      start("");
      remove({name});
      if (noted) {
        std::ofstream model("t_note.MOD");
        rbkAttach(77, "t_note.MOD");
      }
      useDevice(device, "t_", "note");
      ASSERT_EQ(drawing(), 0) << shown();
      ASSERT_EQ(drawing(), 0) << shown();
      const std::string before = fileText(name);
      PNEXIT();
      drawn[noted ? 1 : 0] = fileText(name);
      if (!noted) continue;
      ASSERT_EQ(rbkNotedPlots().size(), 1u);
      const RbkOpenPlot& plot = rbkNotedPlots()[0];
      EXPECT_EQ(plot.length, static_cast<std::int64_t>(before.size()));
      EXPECT_FALSE(plot.end.empty());
      EXPECT_EQ(drawn[1], before + plot.end);
      EXPECT_EQ(rbkNotePlots({}), 0);
      EXPECT_FALSE(exists("t_note.MOD-plot"));
      rbkReset();
      remove({"t_note.MOD", "t_note.MOD-rollback"});
    }
    // (The two files are made in seconds that may differ.)
    const std::regex time("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
    EXPECT_EQ(std::regex_replace(drawn[0], time, "<TIME>"), std::regex_replace(drawn[1], time, "<TIME>"));
    remove({name});
  }
}

// A command that goes on in another plot file (its name or kind changed)
// closes the file it began with, which gets its end, and draws into the
// new one: from its first drawing on, the note holds both, the first as
// the command began and the new one as drawn, so that a kill before the
// command ends leaves each to be ended by the next open, whether that
// keeps or undoes the command. The note holds the first file by what it
// is, not by a descriptor number that the new file may take.
TEST_F(PnDevTest, AnotherPlotFileIsNotedFromItsFirstDrawing) {
  registerCgmDriver();
  registerHpglDrivers();
  for (const int device : {90, 335, 93, 80}) {
    SCOPED_TRACE(device);
    const std::string extension(pnPlotExtension(device));
    const std::string first = "t_first" + extension;
    const std::string second = "t_second" + extension;
    start("");
    remove({first, second, first + ".bak", second + ".bak"});
    {
      std::ofstream model("t_note2.MOD");
    }
    rbkAttach(77, "t_note2.MOD");
    useDevice(device, "t_", "first");
    ASSERT_EQ(drawing(), 0) << shown();
    pnMarkPlotFile();
    const std::int64_t began = static_cast<std::int64_t>(fileText(first).size());
    ASSERT_EQ(rbkNotedPlots().size(), 1u);
    useDevice(device, "t_", "second");
    ASSERT_EQ(drawing(), 0) << shown();
    EXPECT_EQ(shown().find("cannot be noted"), std::string::npos);
    const std::vector<RbkOpenPlot> noted = rbkNotedPlots();
    ASSERT_EQ(noted.size(), 2u);
    EXPECT_EQ(noted[0].path, first);
    EXPECT_EQ(noted[0].length, began);
    EXPECT_EQ(noted[1].path, second);
    EXPECT_EQ(noted[1].length, static_cast<std::int64_t>(fileText(second).size()));
    // Killed here: the next open ends the new file; the first has its end.
    const std::string drawn = fileText(second);
    const std::vector<RbkPlotNote> notes = rbkEndPlots("t_note2.MOD");
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_EQ(notes[0].files.size(), 1u);
    EXPECT_TRUE(notes[0].files[0].ended);
    EXPECT_EQ(fileText(second), drawn + noted[1].end);
    EXPECT_EQ(fileText(first).substr(0, static_cast<std::size_t>(began)) + noted[0].end, fileText(first));
    PNEXIT();
    rbkReset();
    pnFileMarkReset();
    remove({first, second, first + ".bak", second + ".bak", "t_note2.MOD", "t_note2.MOD-plot"});
  }
}

TEST_F(PnDevTest, RecordFileKeepsItsPredecessor) {
  start();
  remove({"t_r.CGMT"});
  {
    std::ofstream old("t_r.CGMT");
    old << "older drawing";
  }
  useDevice(435, "t_", "r");
  EXPECT_EQ(drawing(), 0);
  EXPECT_EQ(pncommon().handle, 18) << "record I/O writes on the plot-file unit";
  EXPECT_TRUE(rioIsOpen(18));
  PNEXIT();
  EXPECT_FALSE(rioIsOpen(18));
  EXPECT_EQ(fileText("t_r.CGMT.bak"), "older drawing");
  EXPECT_TRUE(exists("t_r.CGMT"));
  remove({"t_r.CGMT"});
}

TEST_F(PnDevTest, FailedCloseIsReportedAndTheNextDrawingStartsAfresh) {
  start();
  remove({"t_c.PS", "t_d.PS"});
  useDevice(90, "t_", "c");
  ASSERT_EQ(drawing(), 0);
  // The descriptor goes away behind the library's back: the trailer
  // cannot be written and the close fails.
  ::close(pncommon().handle);
  shown();
  int status = 0;
  PNOFIL("CLOSE", status);
  EXPECT_EQ(status, kPnFileClose);
  const std::string lines = shown();
  EXPECT_NE(lines.find("Plinor error: Cannot close plot file (C/IO):"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Bad file descriptor: the plot file is incomplete."), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Closed plot file:"), std::string::npos) << lines;
  EXPECT_TRUE(pncommon().openName.empty());
  EXPECT_FALSE(PNWDEV("GETini", false));

  useDevice(90, "t_", "c");
  EXPECT_EQ(drawing(), 0);
  EXPECT_NE(shown().find("Opened plot file: t_c.PS"), std::string::npos);
  PNEXIT();
  EXPECT_NE(fileText("t_c.PS").find("%%Trailer"), std::string::npos);
  remove({"t_c.PS"});
}

// The descriptor open on the file NAME of this folder, -1 when none is.
int descriptorOf(const std::string& name) {
  const std::string path = (std::filesystem::current_path() / name).string();
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error).string() == path)
      return std::stoi(entry.path().filename().string());
  }
  return -1;
}

// A plot file whose end cannot be written as it is closed (its disk is
// full: its descriptor becomes one of /dev/full) is incomplete: the close
// fails, naming the file and the system's error, whether the file is
// written with C I/O or record I/O.
TEST_F(PnDevTest, CloseThatCannotWriteTheEndSaysTheFileIsIncomplete) {
  registerCgmDriver();
  start();
  struct Case {
    int device;
    std::string file;
    std::string kind;
  };
  const Case cases[] = {{90, "t_e.PS", "(C/IO)"}, {435, "t_e.CGMT", "(FORTRAN/IO)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    remove({c.file});
    useDevice(c.device, "t_", "e");
    ASSERT_EQ(drawing(), 0);
    const int fd = descriptorOf(c.file);
    ASSERT_GE(fd, 0);
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::dup2(full, fd), fd);
    ::close(full);
    shown();
    int status = 0;
    PNOFIL("CLOSE", status);
    EXPECT_EQ(status, kPnFileClose);
    const std::string lines = shown();
    EXPECT_NE(lines.find("Plinor error: Cannot close plot file " + c.kind), std::string::npos) << lines;
    EXPECT_NE(lines.find(c.file), std::string::npos) << lines;
    EXPECT_NE(lines.find("No space left on device: the plot file is incomplete."), std::string::npos) << lines;
    EXPECT_EQ(lines.find("Closed plot file:"), std::string::npos) << lines;
    EXPECT_TRUE(pncommon().openName.empty());
    remove({c.file});
  }
}

// An old plot file that cannot be moved aside (a folder has its .bak
// name) is not written over: the open is refused, saying why, and the
// folder stays where it is.
TEST_F(PnDevTest, OldFileThatCannotBeMovedAsideIsLeftAsItWas) {
  start();
  remove({"t_k.PS"});
  {
    std::ofstream old("t_k.PS");
    old << "older drawing";
  }
  ASSERT_EQ(::mkdir("t_k.PS.bak", 0755), 0);
  useDevice(90, "t_", "k");
  int status = 0;
  PNOFIL("OPEN", status);
  EXPECT_EQ(status, kPnFileCOpen);
  const std::string lines = shown();
  EXPECT_NE(lines.find("t_k.PS cannot be moved to t_k.PS.bak: Is a directory"), std::string::npos) << lines;
  EXPECT_EQ(fileText("t_k.PS"), "older drawing");
  EXPECT_TRUE(std::filesystem::is_directory("t_k.PS.bak"));
  EXPECT_TRUE(pncommon().openName.empty());
  remove({"t_k.PS"});
}

// The take-back of a command's drawing from the plot file of the drawings
// before it.
class PlotTakeBackTest : public PlinorTest {
 protected:
  // A fresh library whose plot file FILE (device DEVICE, name "t_" + NAME)
  // holds one drawing as a command begins; the file's length then.
  void drawnOnceAndMarked(int device, std::string_view name, const std::string& file, std::uintmax_t& length) {
    freshProcess();
    registerCgmDriver();
    start();
    remove({file});
    useDevice(device, "t_", name);
    ASSERT_EQ(drawing(), 0);
    length = std::filesystem::file_size(file);
    pnMarkPlotFile();
  }
};

// A drawing taken back after it was drawn into the plot file of earlier
// drawings (its command undone): the file is cut back to those drawings
// and the package put back, so that the next drawing goes on as if the
// command had not run. When the package cannot go back (here: its driver
// has lost the keeper of its record) the file is not cut either: it keeps
// the command's drawing, as the take-back says, and goes on after it.
TEST_F(PlotTakeBackTest, DrawingIsCutOutOfItsFileOnlyWithThePackagePutBack) {
  struct Case {
    const char* what;
    bool keeper;
    bool goesOn;
    int pages;  // in the file after one more drawing
  };
  const Case cases[] = {{"package put back", true, true, 2}, {"package that cannot go back", false, false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::uintmax_t before = 0;
    ASSERT_NO_FATAL_FAILURE(drawnOnceAndMarked(90, "u", "t_u.PS", before));
    ASSERT_EQ(drawing(), 0);
    const auto drawn = std::filesystem::file_size("t_u.PS");
    ASSERT_GT(drawn, before);
    if (!c.keeper) {
      ASSERT_TRUE(vorpInstallDriverKeeper(90, {}));
    }
    const PnTakenBack done = pnTakeBackPlotFile();
    EXPECT_EQ(done.file, "t_u.PS");
    EXPECT_EQ(done.goesOn, c.goesOn);
    EXPECT_EQ(done.kept, !c.goesOn);
    EXPECT_FALSE(done.cutBack);
    EXPECT_EQ(std::filesystem::file_size("t_u.PS"), c.goesOn ? before : drawn);
    EXPECT_EQ(pncommon().openName, "t_u.PS");
    ASSERT_EQ(drawing(), 0);
    PNEXIT();
    const std::string text = fileText("t_u.PS");
    EXPECT_EQ(count(text, "%%Page:"), c.pages);
    EXPECT_EQ(count(text, "%%Trailer"), 1);
    EXPECT_FALSE(exists("t_u.PS.bak"));
    remove({"t_u.PS"});
  }
}

// A plot file of earlier drawings that a failed write closed without its
// end is cut back to those drawings, and the next drawing into its name
// begins it anew (moved aside it would go over the user's older file in
// the backup). Only that file: a file the user put at its name since, of
// the very same length, is moved aside as any file of the name is.
TEST_F(PlotTakeBackTest, FileLeftByAFailedWriteIsBegunAnewOnlyWhileItIsThere) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced by the user's file" : "left as it was");
    std::uintmax_t before = 0;
    ASSERT_NO_FATAL_FAILURE(drawnOnceAndMarked(435, "g", "t_g.CGMT", before));
    // No file grows much longer (a file-size limit): the drawing's writes
    // fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit lowered{static_cast<rlim_t>(before) + 16, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    drawing();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const PnTakenBack done = pnTakeBackPlotFile();
    ASSERT_TRUE(done.cutBack) << shown();
    ASSERT_EQ(std::filesystem::file_size("t_g.CGMT"), before);
    const std::string theirs(static_cast<std::size_t>(before), 'u');
    if (replaced) {
      std::remove("t_g.CGMT");
      std::ofstream(std::string("t_g.CGMT")) << theirs;
    }
    shown();
    ASSERT_EQ(drawing(), 0);
    const std::string lines = shown();
    EXPECT_EQ(lines.find("left without its end by a failed write, is begun anew") != std::string::npos, !replaced)
        << lines;
    EXPECT_EQ(exists("t_g.CGMT.bak"), replaced);
    if (replaced) {
      EXPECT_TRUE(fileText("t_g.CGMT.bak") == theirs) << "the user's file is not kept whole as t_g.CGMT.bak";
    }
    PNEXIT();
    remove({"t_g.CGMT"});
  }
}

TEST_F(PnDevTest, PrinterConnectsAndFlushes) {
  vorpInstallDriver(kPnPrinterType, [](int) {});
  start();
  useDevice(kPnPrinterType, "t_", "w");
  EXPECT_EQ(drawing(), 0);
  EXPECT_NE(shown().find("Online printer connected"), std::string::npos);
  useDevice(kPnScreenType);
  EXPECT_EQ(drawing(), 0);
  PNEXIT();
  EXPECT_NE(shown().find("Plot flushed to printer"), std::string::npos);
  EXPECT_FALSE(exists("t_w.WINP"));
}

TEST_F(PnDevTest, RememberedDevices) {
  start();
  int status = 0;
  for (int d = 1; d <= 11; ++d) {
    PNSDEV(100 + d, status);
    ASSERT_EQ(status, 0);
  }
  const PnCommon& p = pncommon();
  EXPECT_EQ(p.deviceCount, 10);
  EXPECT_EQ(p.devices[0], 21);
  EXPECT_EQ(p.devices[8], 108);
  EXPECT_EQ(p.devices[9], 111) << "the eleventh replaces the tenth";
  EXPECT_TRUE(p.hardcopy == false);
  PNSDEV(90, status);
  EXPECT_TRUE(pncommon().hardcopy);

  // Not during a drawing.
  useDevice(kPnScreenType);
  PNBDRW(status);
  ASSERT_EQ(status, 0);
  PNSDEV(90, status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(pncommon().device, kPnScreenType);
  PNEDRW(status);
}

TEST_F(PnDevTest, WorkstationWindowChecks) {
  start();
  struct Case {
    std::array<int, 4> window;
    int status;
  };
  const Case cases[] = {
      {{10, 5, 0, 100}, -5}, {{0, 200, 50, 40}, -6}, {{-1, 50, 0, 100}, -1}, {{0, 50, 0, 101}, -4},
      {{0, 50, 50, 50}, -6}, {{20, 110, 10, 90}, 0},
  };
  for (const Case& c : cases) {
    std::array<int, 4> before{};
    int status = 0;
    PNOWWS("GET", before, status);
    std::array<int, 4> w = c.window;
    PNOWWS("put", w, status);
    EXPECT_EQ(status, c.status) << c.window[0] << " " << c.window[1] << " " << c.window[2] << " " << c.window[3];
    std::array<int, 4> after{};
    PNOWWS("Get", after, status);
    EXPECT_EQ(after, c.status == 0 ? c.window : before);
  }
  std::array<int, 4> w{};
  int status = 7;
  PNOWWS("XYZ", w, status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(shown().find("PNOWWS called with unimplemented option: XYZ"), std::string::npos);
}

TEST_F(PnDevTest, PlotScaleAndPageSizes) {
  start();
  int scale = 0;
  PNOPSC("GET", scale);
  EXPECT_EQ(scale, 4);
  scale = 6;
  PNOPSC("PUT", scale);
  EXPECT_NE(shown().find("PNOPSC called with illegal plot scale: 6"), std::string::npos);
  PNOPSC("GET", scale);
  EXPECT_EQ(scale, 4);
  scale = 5;
  PNOPSC("PUT", scale);

  // Options are sized for A4 at most; the drawing area for the page of
  // the scale: a square of side 0.91 x 141 mm, centred across.
  std::array<int, 10> o{};
  int n = 0;
  PNWDOP(90, 10, o, n);
  EXPECT_EQ(n, 7);
  EXPECT_EQ((std::array<int, 10>{pncommon().handle, 0, 0, 0, 0, 282, 195, 0, 0, 0}), o);
  PNWDOP(335, 10, o, n);
  EXPECT_EQ(n, 8);
  EXPECT_EQ((std::array<int, 10>{pncommon().handle, 1, 3, 0, 0, 28, 19, 1, 0, 0}), o);

  // A device measuring a = 1.5, b = 1, one unit 0.2 m.
  screen.reals = {1.5f, 1.0f, 1.0f, 0.2f, 0.001f, 1.0f, 1.0f};
  useDevice(35);
  int status = 0;
  PNBDRW(status);
  ASSERT_EQ(status, 0);
  std::array<float, 4> area{};
  PNWDAR(35, area);
  const float p = 0.141f / 0.2f;
  EXPECT_NEAR(area[0], (0.75f - 0.455f) * p, 1e-6);
  EXPECT_NEAR(area[1], (0.75f + 0.455f) * p, 1e-6);
  EXPECT_NEAR(area[2], 0.03f * p, 1e-6);
  EXPECT_NEAR(area[3], 0.94f * p, 1e-6);
  PNEDRW(status);
  PNEXIT();
  remove({"t_plot.CGMC"});

  // The screen draws on the unit square, other devices on their extents.
  PNWDAR(kPnScreenType, area);
  EXPECT_EQ(area, (std::array<float, 4>{0, 1, 0, 1}));
}

TEST_F(PnDevTest, DeviceOptionsByType) {
  start();
  pncommon().plotColour = 1;
  pncommon().handle = 9;
  struct Case {
    int device;
    int count;
    std::array<int, 10> options;
  };
  const Case cases[] = {
      {13, 1, {9}},
      {87, 3, {9, 0, 1}},
      {72, 10, {0, 0, 50, 120, 30, 100, 0, 1, 0, 15}},
      {80, 4, {9, 0, 1, 4}},
      {90, 7, {9, 0, 1, 0, 0, 282, 195}},
      {93, 8, {9, 0, 0, 0, 1, 282, 195, 0}},
      {435, 8, {9, 1, 4, 0, 0, 28, 19, 1}},
      {21, 0, {}},
  };
  for (const Case& c : cases) {
    std::array<int, 10> o{};
    int n = -1;
    PNWDOP(c.device, 10, o, n);
    EXPECT_EQ(n, c.count) << c.device;
    EXPECT_EQ(o, c.options) << c.device;
  }
  std::array<int, 10> o{};
  int n = 0;
  PNWDOP(72, 3, o, n);
  EXPECT_EQ(n, 3) << "never more than the capacity";
}

TEST_F(PnDevTest, OptionRoutinesRefuseUnknownOptions) {
  start();
  int status = 0;
  useDevice(90);
  PNOFIL("Reopen", status);
  EXPECT_EQ(status, kPnFileBadOption);
  EXPECT_NE(shown().find("PNOFIL called with illegal OPTION: Reopen"), std::string::npos);
  useDevice(kPnScreenType);
  PNOFIL("Reopen", status);
  EXPECT_EQ(status, kPnFileNone) << "a device without a plot file ignores every option";

  char c = '#';
  PNOESC("PUT", c);
  c = ' ';
  PNOESC("get", c);
  EXPECT_EQ(c, '#');
  EXPECT_EQ(vorpcom().escapeChar, '#');
  PNOESC("SWAP", c);
  EXPECT_NE(shown().find("PNOESC called with unimplemented option: SWAP"), std::string::npos);

  EXPECT_FALSE(PNWDEV("getini", false));
  const std::string lines = shown();
  EXPECT_NE(lines.find("Error in PNWDEV:"), std::string::npos);
  EXPECT_NE(lines.find("Unknown option : getini"), std::string::npos) << lines;
}

}  // namespace
}  // namespace liskavor
