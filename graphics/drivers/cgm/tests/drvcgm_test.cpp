// The CGM driver: the byte forms of the three encodings, and metafiles
// written through the graphics package, read back by the independent
// binary walker tests/cgm_walk.py.
#include "graphics/drivers/cgm/drvcgm.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/rtsup.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/grdvce.h"
#include "graphics/tests/pcwords.h"
#include "graphics/tests/recording_driver.h"
#include "platform/recio.h"

namespace liskavor {
namespace {

const std::string kWalker = LISKAVOR_TEST_DATA_DIR "/../../../../tests/cgm_walk.py";

std::string slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string hex(std::string_view bytes) {
  std::string t;
  char b[4];
  for (const char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(c));
    t += b;
  }
  if (!t.empty()) t.pop_back();
  return t;
}

// The bytes in the driver's buffer, as hexadecimal text.
std::string bufferHex() {
  const CgmState& s = cgmcom();
  std::string bytes;
  for (int i = 0; i < s.count; ++i) bytes += static_cast<char>(s.buf[static_cast<std::size_t>(i)]);
  return hex(bytes);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The walker's listing of FILE; fails the test when it finds a fault.
std::vector<std::string> walk(const std::string& file) {
  const std::string command = "/usr/bin/python3 " + kWalker + " " + file + " 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  EXPECT_NE(p, nullptr);
  if (p == nullptr) return {};
  std::string out;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, p)) > 0;) out.append(chunk, n);
  const int rc = ::pclose(p);
  EXPECT_EQ(rc, 0) << out;
  return lines(out);
}

// A number as the walker lists it: rounded to 4 decimals.
std::string fmt4(double v) {
  char t[32];
  const double r = std::round(v * 1e4) / 1e4;
  std::snprintf(t, sizeof t, "%g", r == 0 ? 0.0 : r);
  return t;
}

bool has(const std::vector<std::string>& listing, const std::string& line) {
  return std::find(listing.begin(), listing.end(), line) != listing.end();
}

// The lines of LISTING that start with one of PREFIXES, in order.
std::vector<std::string> only(const std::vector<std::string>& listing, std::initializer_list<std::string_view> prefixes) {
  std::vector<std::string> out;
  for (const std::string& l : listing)
    for (const std::string_view p : prefixes)
      if (std::string_view(l).starts_with(p)) {
        out.push_back(l);
        break;
      }
  return out;
}

// Opens FILE afresh as the formatted record unit UNIT, where the
// clear-text encoding writes; false when it cannot be opened.
bool openRecordFile(int unit, const std::string& file) {
  std::remove(file.c_str());
  RioOpenSpec request;
  request.file = file;
  request.status = RioStatus::Unknown;
  request.form = RioForm::Formatted;
  request.access = RioAccess::Sequential;
  int st = 0;
  rioOpen(unit, request, st);
  return st == 0;
}

void attr(int cls, int sub, int v) { sendWords({pcWord(cls, sub, static_cast<std::uint32_t>(v))}); }

// ---- The encodings -------------------------------------------------------------

class CgmEncodingTest : public ::testing::Test {
 protected:
  void SetUp() override { cgmReset(); }
  void TearDown() override { cgmReset(); }
};

TEST_F(CgmEncodingTest, NumbersColoursAndElementForms) {
  struct Case {
    const char* what;
    int encoding;
    std::function<void()> write;
    const char* bytes;
  };
  auto integer = [](int v) { return [v] { const int a[] = {v}; CGMINT(a, 1); }; };
  auto real = [](float x) { return [x] { CGMREA(x); }; };
  const Case cases[] = {
      {"char 0", kCgmCharacter, integer(0), "40"},
      {"char 5", kCgmCharacter, integer(5), "45"},
      {"char -5", kCgmCharacter, integer(-5), "55"},
      {"char 15", kCgmCharacter, integer(15), "4F"},
      {"char 16", kCgmCharacter, integer(16), "60 50"},
      {"char 100", kCgmCharacter, integer(100), "63 44"},
      {"char 1000", kCgmCharacter, integer(1000), "60 7F 48"},
      {"char -1000", kCgmCharacter, integer(-1000), "70 7F 48"},
      {"char 32767", kCgmCharacter, integer(32767), "60 7F 7F 5F"},
      {"char real 1.0", kCgmCharacter, real(1.0f), "62 60 60 40"},
      {"char real 0.5", kCgmCharacter, real(0.5f), "61 60 60 40"},
      {"char real -1.0", kCgmCharacter, real(-1.0f), "72 60 60 40"},
      {"char real 0.0", kCgmCharacter, real(0.0f), "40"},
      {"binary real 1.0", kCgmBinary, real(1.0f), "00 01 00 00"},
      {"binary real 0.5", kCgmBinary, real(0.5f), "00 00 80 00"},
      {"binary real -0.25", kCgmBinary, real(-0.25f), "FF FF C0 00"},
      {"binary real 27.0", kCgmBinary, real(27.0f), "00 1B 00 00"},
      {"binary integer -2", kCgmBinary, integer(-2), "FF FE"},
      // Beyond the declared ranges the high bits go; no number is 0.
      {"binary real 65537.5", kCgmBinary, real(65537.5f), "00 01 80 00"},
      {"binary real -70000.25", kCgmBinary, real(-70000.25f), "EE 8F C0 00"},
      {"binary real NaN", kCgmBinary, real(std::nanf("")), "00 00 00 00"},
      {"char real 524289.0", kCgmCharacter, real(524289.0f), "62 60 60 40"},
      {"char 32768", kCgmCharacter, integer(32768), "40"},
      {"char red", kCgmCharacter, [] { CGMRGB(255, 0, 0); }, "64 64 64 64"},
      {"char white", kCgmCharacter, [] { CGMRGB(255, 255, 255); }, "7F 7F 7F 7F"},
      {"binary colour", kCgmBinary, [] { CGMRGB(1, 2, 255); }, "01 02 FF"},
      // A NO-OP pair, the header (class 5, id 3, length 4) and the real.
      {"binary LINE WIDTH", kCgmBinary, [] { CGMBEL(5, 3); CGMREA(1.0f); CGMEEL(); }, "00 00 50 64 00 01 00 00"},
      // 31 parameter bytes: the long form, length word 31, one pad byte.
      {"binary long form", kCgmBinary,
       [] { CGMBEL(1, 2); cgmString("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"); CGMEEL(); },
       "10 5F 00 1F 1E 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54 55 56 57 58 59 5A 30 31 32 33 00"},
      // An odd short element is padded too.
      {"binary short odd", kCgmBinary, [] { CGMBEL(0, 3); cgmString("AB"); CGMEEL(); }, "00 00 00 63 02 41 42 00"},
      {"char LINE COLOUR", kCgmCharacter, [] { CGMBEL(5, 4); const int v[] = {3}; CGMINT(v, 1); CGMEEL(); }, "35 23 43 0A"},
      {"char POLYLINE opcode", kCgmCharacter, [] { CGMBEL(4, 1); }, "20"},
      {"char string", kCgmCharacter, [] { cgmString("A"); }, "1B 58 41 1B 5C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cgmReset();
    cgmcom().encoding = c.encoding;
    c.write();
    EXPECT_EQ(bufferHex(), c.bytes);
  }
}

TEST_F(CgmEncodingTest, ClearTextRecords) {
  constexpr int kUnit = 41;
  ASSERT_TRUE(openRecordFile(kUnit, "clear.txt"));
  int st = 0;
  CgmState& s = cgmcom();
  s.encoding = kCgmClearText;
  s.output = kUnit;
  CGMBEL(5, 4);
  const int three[] = {3};
  CGMINT(three, 1);
  CGMEEL();
  CGMRGB(255, 0, 0);
  const int many[] = {-32767, 32767, 1, 2, 3, 4, 5, 6, 7};
  CGMINT(many, 9);
  cgmString("A\"B");
  cgmPoint(0.5f, -1.25f);
  CGMBEL(1, 12);
  CGMBEL(1, 12);
  CGMEEL();
  rioClose(kUnit, RioDisposition::Keep, st);
  EXPECT_FALSE(s.failed);
  const std::vector<std::string> got = lines(slurp("clear.txt"));
  const std::vector<std::string> want = {
      " LineColr",
      "         3",
      " ;",
      "    255,  0,  0",
      "    -32767   32767       1       2       3       4       5       6",
      "       7",
      "    \"A\"\"B\"",
      "    (    0.50000,   -1.25000)",
      " BegMF_Defaults ;",
      " EndMF_Defaults",
      " ;",
  };
  EXPECT_EQ(got, want);
}

TEST_F(CgmEncodingTest, ElementsWrittenOutInTheMiddleKeepTheirPad) {
  // A COLOUR TABLE of 96 entries: 4 header bytes, the start index and 288
  // colour bytes, written out in the middle at an odd count (291). The file
  // must hold exactly 294 bytes: no pad, as the element's length is even.
  std::remove("table.bin");
  std::vector<std::int32_t> name;
  for (const char c : std::string("table.bin")) name.push_back(c);
  const int fd = SYSOPEN(name, static_cast<int>(name.size()));
  ASSERT_GE(fd, 0);
  CgmState& s = cgmcom();
  s.encoding = kCgmBinary;
  s.output = fd;
  CGMBEL(5, 34);
  cgmSetLength(3 * 96 + 2);
  const int start[] = {0};
  CGMINT(start, 1);
  for (int i = 0; i < 96; ++i) {
    cgmCheck();
    CGMRGB(i, i, i);
  }
  CGMEEL();
  cgmFlush();
  SYSCLOSE(fd);
  const std::string f = slurp("table.bin");
  ASSERT_EQ(f.size(), 294u);
  EXPECT_EQ(hex(f.substr(0, 8)), "54 5F 01 22 00 00 00 00");
  EXPECT_EQ(hex(f.substr(291)), "5F 5F 5F");
}

TEST_F(CgmEncodingTest, AnElementBegunAtTheLimitKeepsItsHeader) {
  // 288 bytes buffered, then an element of 36 parameter bytes: the buffer
  // overflows before the element ends; what preceded it goes out, the
  // element's header stays to take its length.
  std::remove("limit.bin");
  std::vector<std::int32_t> name;
  for (const char c : std::string("limit.bin")) name.push_back(c);
  const int fd = SYSOPEN(name, static_cast<int>(name.size()));
  ASSERT_GE(fd, 0);
  CgmState& s = cgmcom();
  s.encoding = kCgmBinary;
  s.output = fd;
  for (int i = 0; i < 36; ++i) {
    CGMBEL(5, 3);
    CGMREA(1.0f);
    CGMEEL();
  }
  ASSERT_EQ(s.count, 288);
  CGMBEL(4, 15);
  for (int i = 0; i < 9; ++i) CGMREA(0.5f);
  CGMEEL();
  cgmFlush();
  SYSCLOSE(fd);
  const std::string f = slurp("limit.bin");
  ASSERT_EQ(f.size(), 288u + 40u);
  EXPECT_EQ(hex(f.substr(280, 12)), "00 00 50 64 00 01 00 00 41 FF 00 24");
  EXPECT_EQ(hex(f.substr(324)), "00 00 80 00");
}

// ---- Metafiles through the package -------------------------------------------------

class CgmTest : public VorpTest {
 protected:
  void SetUp() override {
    VorpTest::SetUp();
    cgmReset();
    registerCgmDriver();
  }
  void TearDown() override {
    cgmReset();
    VorpTest::TearDown();
  }
  // Opens device 35 on FILE with the integer options OPTS (1 is the file;
  // option 3 defaults to the binary encoding).
  void open(std::vector<int> opts = {0, 3}, const std::string& file = "out.cgm") {
    std::remove(file.c_str());
    fd_ = NITTTY(35, file);
    ASSERT_GE(fd_, 0);
    opts.insert(opts.begin(), fd_);
    NITOPT(opts, static_cast<int>(opts.size()));
    NITDEV(35);
    ASSERT_FALSE(vorpStopped());
  }
  std::vector<std::string> finish(const std::string& file = "out.cgm") {
    RLSDEV(35);
    EXPECT_FALSE(vorpStopped());
    SYSCLOSE(fd_);
    return walk(file);
  }
  // Opens device 35 in the clear-text encoding on FILE, written as the
  // formatted record unit UNIT.
  void openClearText(int unit, const std::string& file) {
    ASSERT_TRUE(openRecordFile(unit, file));
    const int opts[] = {unit, 0, 4};
    NITOPT(opts, 3);
    NITDEV(35);
    ASSERT_FALSE(vorpStopped());
  }
  // Releases the device, closes its unit and gives the file's records.
  std::vector<std::string> finishClearText(int unit, const std::string& file) {
    RLSDEV(35);
    EXPECT_FALSE(vorpStopped());
    int st = 0;
    rioClose(unit, RioDisposition::Keep, st);
    return lines(slurp(file));
  }
  // The listing of the picture-code words that BODY sends in picture 1.
  std::vector<std::string> picture(const std::function<void()>& body) {
    open();
    BGNPIC(1);
    body();
    ENDPIC();
    return finish();
  }
  int fd_ = -1;
};

TEST_F(CgmTest, DescriptorOfTheBinaryMetafile) {
  open();
  const std::vector<std::string> w = finish();
  ASSERT_FALSE(w.empty());
  EXPECT_TRUE(w[0].starts_with("BEGIN METAFILE 'CGM ")) << w[0];
  for (const char* line :
       {"METAFILE VERSION 1", "METAFILE DESCRIPTION 'VORP-F: CGM driver 1994-06'", "VDC TYPE real",
        "INTEGER PRECISION 16", "REAL PRECISION fixed 16 16", "INDEX PRECISION 16", "COLOUR PRECISION 8",
        "COLOUR INDEX PRECISION 16", "MAXIMUM COLOUR INDEX 32767", "COLOUR VALUE EXTENT (0, 0, 0) (255, 255, 255)",
        "METAFILE ELEMENT LIST 1 (-1, 1)",
        "CHARACTER SET LIST 0 'B' 0 '`' 0 'G' 0 'K' 0 'f' 0 'A' 0 'Y' 0 'Z' 0 'L' 0 '`' 0 'H'",
        "METAFILE DEFAULTS REPLACEMENT (6 elements)", "  VDC REAL PRECISION fixed 16 16",
        "  MARKER SIZE SPECIFICATION MODE 0", "  VDC EXTENT (0, 0) (1.42, 1)", "  TEXT PRECISION 2",
        "  CHARACTER SET INDEX 2",
        "  COLOUR TABLE 0 (0, 0, 0) (255, 255, 255) (255, 0, 0) (0, 255, 0) (0, 0, 255) (0, 255, 255) (255, 0, 255) "
        "(255, 255, 0)",
        "BACKGROUND COLOUR (0, 0, 0)"})
    EXPECT_TRUE(has(w, line)) << line;
  // Abstract mode has no scaling mode.
  EXPECT_TRUE(only(w, {"SCALING MODE"}).empty());
  // The file begins with a NO-OP pair before the BEGIN METAFILE header.
  EXPECT_EQ(hex(slurp("out.cgm").substr(0, 4)), "00 00 00 3D");
}

TEST_F(CgmTest, FrameOptions) {
  struct Case {
    std::vector<int> opts;  // options 2 on
    const char* extent;     // "" for none
    bool metric;
    std::array<float, 3> reals;  // device data: width and height per shorter side, 10000
  };
  const Case cases[] = {
      {{1, 3, 0, 0, 0, 0}, "  VDC EXTENT (0, 0) (27, 19)", true, {27.0f / 19.0f, 1.0f, 10000.0f}},
      {{1, 3, 0, 0, -30, 0}, "", true, {30.0f / 19.0f, 1.0f, 10000.0f}},
      {{0, 3, 0, 0, 200, 50}, "  VDC EXTENT (0, 0) (2, 0.5)", false, {4.0f, 1.0f, 10000.0f}},
      // Background choice 1: entry 0 white.
      {{0, 3, 0, 0, 0, 0, 1}, "  VDC EXTENT (0, 0) (1.42, 1)", false, {1.42f, 1.0f, 10000.0f}},
  };
  // Resolutions: options 4 and 5, 512 when option 4 is 0.
  const std::array<int, 4> resolutions[] = {{300, 0, 300, 300}, {0, 77, 512, 512}, {200, 100, 200, 100}};
  for (const auto& r : resolutions) {
    open({0, 3, r[0], r[1]});
    std::array<float, 7> got{};
    DATDEV({}, 0, got, 7);
    EXPECT_FLOAT_EQ(got[4], 1.0f / (static_cast<float>(r[2]) + 0.1f));
    EXPECT_FLOAT_EQ(got[6], 1.0f / (static_cast<float>(r[3]) + 0.1f));
    // The shorter side, in metres in metric mode.
    EXPECT_FLOAT_EQ(got[3], 1.0f);
    finish();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extent);
    open(c.opts);
    std::array<float, 3> got{};
    DATDEV({}, 0, got, 3);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.reals[k], 1e-5f) << k;
    BGNPIC(1);
    ENDPIC();
    CLRDEV(35, 0);
    const std::vector<std::string> w = finish();
    const std::vector<std::string> extents = only(w, {"  VDC EXTENT"});
    if (*c.extent == 0) EXPECT_TRUE(extents.empty());
    else EXPECT_EQ(extents, std::vector<std::string>{c.extent});
    // Every picture of a metric file scales one VDC unit to 10 mm.
    const std::vector<std::string> scaling = only(w, {"SCALING MODE"});
    if (c.metric) EXPECT_EQ(scaling, std::vector<std::string>(2, "SCALING MODE metric 10 [41 20 00 00]"));
    else EXPECT_TRUE(scaling.empty());
    const bool white = c.opts.size() >= 7 && c.opts[6] == 1;
    EXPECT_EQ(only(w, {"BACKGROUND"}),
              std::vector<std::string>(2, white ? "BACKGROUND COLOUR (255, 255, 255)" : "BACKGROUND COLOUR (0, 0, 0)"));
    vorpReset();
    registerCgmDriver();
  }
}

TEST_F(CgmTest, PicturesFromClears) {
  open();
  CLRDEV(35, 0);
  const std::vector<std::string> w = finish();
  const std::vector<std::string> want = {
      "BEGIN PICTURE 'PICTURE 001'", "BEGIN PICTURE BODY", "END PICTURE",
      "BEGIN PICTURE 'PICTURE 002'", "BEGIN PICTURE BODY", "END PICTURE",
      "END METAFILE"};
  EXPECT_EQ(only(w, {"BEGIN PICTURE", "END "}), want);
  // The thousandth picture no longer fits three digits.
  open();
  cgmcom().pictures = 999;
  CLRDEV(35, 0);
  EXPECT_TRUE(has(finish(), "BEGIN PICTURE 'PICTURE ***'"));
}

TEST_F(CgmTest, OfferedAsCgmBinary) {
  devlstReset();
  registerPostscriptDriver();
  std::array<FixedText<kDevNameLength>, 10> names;
  std::array<int, 10> numbers{};
  int room = 10;
  int count = 0;
  int status = 0;
  DEVLST("HARDCOPY-LIST", names, numbers, room, count, status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(names[0].str(), "POSTSCRIPT");
  EXPECT_EQ(names[1].str(), "CGM-BINARY");
  EXPECT_EQ(numbers[1], 335);
  devlstReset();
}

TEST_F(CgmTest, CharacterEncodingChosenByOption3) {
  // Option 3 outside 2-4 means the character encoding: BEGIN METAFILE
  // (30 20), the string closed once before it opens, then ESC X.
  for (int encoding : {0, 2, 7}) {
    SCOPED_TRACE(encoding);
    std::remove("out.cgmc");
    const int fd = NITTTY(35, "out.cgmc");
    ASSERT_GE(fd, 0);
    const int opts[] = {fd, 0, encoding};
    NITOPT(opts, 3);
    NITDEV(35);
    RLSDEV(35);
    ASSERT_FALSE(vorpStopped());
    SYSCLOSE(fd);
    const std::string f = slurp("out.cgmc");
    EXPECT_EQ(hex(f.substr(0, 10)), "30 20 1B 5C 1B 58 43 47 4D 20");
    // END PICTURE, END METAFILE, each with its line end.
    EXPECT_EQ(hex(f.substr(f.size() - 6)), "30 24 0A 30 21 0A");
  }
}

TEST_F(CgmTest, PolylinesAndLineAttributes) {
  const std::vector<std::string> w = picture([] {
    sendPoint(1, 0.1f, 0.1f);
    sendPoint(3, 0.2f, 0.1f);
    sendPoint(3, 0.2f, 0.2f);
    sendPoint(1, 0.5f, 0.5f);
    sendPoint(3, 0.6f, 0.5f);
    // A colour change ends the line and starts the next at the last point.
    sendWords({pcWord(11, 0, 0), 3});
    sendPoint(3, 0.7f, 0.5f);
    for (int pen : {3, 4, 5, 6, 9}) {
      attr(8, 1, pen);
      sendPoint(1, 0.1f, 0.8f);
      sendPoint(3, 0.2f, 0.8f);
    }
    attr(8, 1, 1);
    for (int width : {0, 64, 128, 129, 255}) {
      attr(8, 2, width);
      sendPoint(1, 0.1f, 0.9f);
      sendPoint(3, 0.2f, 0.9f);
    }
  });
  const std::vector<std::string> lines = only(w, {"POLYLINE", "LINE"});
  const std::vector<std::string> want = {
      "POLYLINE (0.1, 0.1) (0.2, 0.1) (0.2, 0.2)", "POLYLINE (0.5, 0.5) (0.6, 0.5)", "LINE COLOUR 3",
      "POLYLINE (0.6, 0.5) (0.7, 0.5)",
      "LINE TYPE 3", "POLYLINE (0.1, 0.8) (0.2, 0.8)", "LINE TYPE 2", "POLYLINE (0.1, 0.8) (0.2, 0.8)",
      "LINE TYPE 4", "POLYLINE (0.1, 0.8) (0.2, 0.8)", "LINE TYPE 5", "POLYLINE (0.1, 0.8) (0.2, 0.8)",
      "LINE TYPE -9", "POLYLINE (0.1, 0.8) (0.2, 0.8)", "LINE WIDTH 0", "LINE TYPE 1",
      "POLYLINE (0.1, 0.9) (0.2, 0.9)", "LINE WIDTH 0.5", "POLYLINE (0.1, 0.9) (0.2, 0.9)",
      "LINE WIDTH 1", "POLYLINE (0.1, 0.9) (0.2, 0.9)", "LINE WIDTH 1.125", "POLYLINE (0.1, 0.9) (0.2, 0.9)",
      "LINE WIDTH 9", "POLYLINE (0.1, 0.9) (0.2, 0.9)"};
  EXPECT_EQ(lines, want);
}

TEST_F(CgmTest, PointPenAndLongLines) {
  const std::vector<std::string> w = picture([] {
    attr(8, 1, 2);
    sendPoint(1, 0.1f, 0.1f);
    sendPoint(3, 0.2f, 0.1f);
    attr(8, 1, 1);
    // 130 vertices: 128 in the first POLYLINE, the next starts at its end.
    sendPoint(1, 0.0f, 0.5f);
    for (int i = 1; i <= 129; ++i) sendPoint(3, static_cast<float>(i) / 200.0f, 0.5f);
  });
  const std::vector<std::string> polylines = only(w, {"POLYLINE"});
  ASSERT_EQ(polylines.size(), 3u);
  EXPECT_EQ(polylines[0], "POLYLINE (0.2, 0.1) (0.2, 0.1)");
  auto count = [](const std::string& l) { return std::count(l.begin(), l.end(), '('); };
  EXPECT_EQ(count(polylines[1]), 128);
  EXPECT_TRUE(polylines[1].ends_with("(0.635, 0.5)"));
  EXPECT_EQ(polylines[2], "POLYLINE (0.635, 0.5) (0.64, 0.5) (0.645, 0.5)");
}

TEST_F(CgmTest, MarkersTextsAndArcs) {
  const std::vector<std::string> w = picture([] {
    sendWords({pcWord(4, 6, 0), realWord(0.0001f)});
    sendPoint(1, 0.3f, 0.3f);
    attr(8, 0, 4);
    attr(8, 0, 4);
    attr(8, 0, 12);
    // The package's own text set-up: character set 2, font 0.
    attr(8, 12, 2);
    attr(8, 13, 0);
    sendWords({pcWord(4, 7, 2), realWord(0.7f), realWord(0.5f)});
    sendPoint(1, 0.1f, 0.1f);
    sendPoint(5, 0.4f, 0.1f);
    sendPoint(9, 0.1f, 0.3f);
    sendText({'a', 'b', 'c'});
    // Each character by its low 7 bits, control characters too: the
    // binary string counts its characters.
    sendPoint(1, 0.1f, 0.6f);
    sendPoint(5, 0.4f, 0.6f);
    sendPoint(9, 0.1f, 0.8f);
    sendText({'N', 7, 27, 0xC1, 127, 'x'});
    // A circle, and an arc clockwise (its vectors exchanged).
    sendPoint(1, 0.6f, 0.5f);
    sendPoint(5, 0.6f, 0.5f);
    sendPoint(9, 0.5f, 0.5f);
    attr(8, 8, 0);
    sendPoint(1, 0.5f, 0.6f);
    sendPoint(5, 0.6f, 0.5f);
    attr(8, 9, 1);
  });
  const std::vector<std::string> got =
      only(w, {"POLYMARKER", "MARKER", "CHARACTER HEIGHT", "CHARACTER SPACING", "CHARACTER EXPANSION",
               "CHARACTER ORIENTATION", "CHARACTER SET INDEX", "TEXT", "CIRCLE", "CIRCULAR", "INTERIOR", "FILL"});
  const std::vector<std::string> want = {
      "MARKER TYPE 5",         "MARKER SIZE 0.003", "POLYMARKER (0.3, 0.3)", "POLYMARKER (0.3, 0.3)",
      "MARKER TYPE 1",         "POLYMARKER (0.3, 0.3)",
      // The first text: only its height differs from the picture's start.
      "CHARACTER HEIGHT 0.1",  "TEXT (0.1, 0.1) 1 'abc'",
      // Six cells of half the height across: expansion 0.5.
      "CHARACTER EXPANSION FACTOR 0.5", "TEXT (0.1, 0.6) 1 'N\\x07\\x1bA\\x7fx'",
      // Hollow and colour 1 are the picture's start values.
      "CIRCLE (0.5, 0.5) 0.1",
      "CIRCULAR ARC CENTRE (0.5, 0.5) (0.1, 0) (0, 0.1) 0.1"};
  EXPECT_EQ(got, want);
}

TEST_F(CgmTest, ArcsAtAFullBuffer) {
  // Markers (12 bytes each) bring the buffer to 281-288 bytes, the most
  // the checkpoints allow before an element; an arc (40 bytes) begun there
  // must still be written whole, its length set in the buffer.
  int atLimit = 0;
  const std::vector<std::string> w = picture([&] {
    sendPoint(1, 0.6f, 0.5f);
    for (int k = 0; k < 200 && atLimit < 3; ++k) {
      if (cgmcom().count > 280 && cgmcom().count <= 288) {
        ++atLimit;
        sendPoint(5, 0.5f, 0.6f);
        sendPoint(9, 0.5f, 0.5f);
        attr(8, 9, 0);
        sendPoint(1, 0.6f, 0.5f);
      } else {
        attr(8, 0, 1);
      }
    }
  });
  EXPECT_EQ(atLimit, 3);
  EXPECT_EQ(only(w, {"CIRCULAR ARC CENTRE (0.5, 0.5) (0.1, 0) (0, 0.1) 0.1"}).size(), 3u);
}

TEST_F(CgmTest, BuiltInAndApplicationPatterns) {
  auto square = [] {
    sendPoint(1, 0.1f, 0.1f);
    sendPoint(3, 0.2f, 0.1f);
    sendPoint(3, 0.2f, 0.2f);
    sendPoint(3, 0.1f, 0.1f);
  };
  const std::vector<std::string> w = picture([&] {
    attr(12, 1, 0);
    for (int v : {128, 128, 152}) {
      attr(8, 11, v);
      square();
      attr(8, 11, 0);
    }
    // Hatch with fill selector 1.
    attr(12, 1, 1);
    attr(8, 11, 130);
    square();
    attr(8, 11, 0);
    attr(12, 1, 0);
    // A 3 x 2 application pattern in two blocks, for pattern index 1.
    sendWords({pcWord(11, 2, 0), 3 + 256, 3, 2, 4, 5, 6, 7});
    sendWords({pcWord(11, 2, 0), 3, 3, 2, 8, 9});
    attr(8, 11, 3);
    square();
    attr(8, 11, 0);
    attr(8, 11, 1);
    square();
    attr(8, 11, 0);
  });
  // Bitmap 1 (88 50 22 50 88 00 22 00), bit 7 first, set bits colour j.
  auto cells = [](int i, int j) {
    const int rows[] = {0x88, 0x50, 0x22, 0x50, 0x88, 0x00, 0x22, 0x00};
    std::string t = "[";
    for (int r : rows)
      for (int b = 7; b >= 0; --b) t += std::to_string((r >> b & 1) ? j : i) + ", ";
    t.resize(t.size() - 2);
    return t + "]";
  };
  const std::string px = fmt4(8.0 / 512.0);
  const std::string size = "PATTERN SIZE 0 " + px + " " + px + " 0";
  const std::vector<std::string> want = {
      "PATTERN TABLE 9 nx=8 ny=8 prec=0 " + cells(0, 1), size, "PATTERN INDEX 9", "INTERIOR STYLE 2",
      "POLYGON (0.2, 0.1) (0.2, 0.2) (0.1, 0.1)",
      "POLYGON (0.2, 0.1) (0.2, 0.2) (0.1, 0.1)",
      "PATTERN TABLE 9 nx=8 ny=8 prec=0 " + cells(0, 2), "POLYGON (0.2, 0.1) (0.2, 0.2) (0.1, 0.1)",
      "HATCH INDEX 3", "INTERIOR STYLE 3", "POLYGON (0.2, 0.1) (0.2, 0.2) (0.1, 0.1)",
      "PATTERN TABLE 1 nx=3 ny=2 prec=0 [4, 5, 6, 7, 8, 9]",
      "PATTERN SIZE 0 " + fmt4(2.0 / 512.0) + " " + fmt4(3.0 / 512.0) + " 0", "PATTERN INDEX 1",
      "INTERIOR STYLE 2", "POLYGON (0.2, 0.1) (0.2, 0.2) (0.1, 0.1)",
      "INTERIOR STYLE 1", "POLYGON (0.2, 0.1) (0.2, 0.2) (0.1, 0.1)"};
  EXPECT_EQ(only(w, {"PATTERN", "POLYGON", "INTERIOR", "HATCH", "FILL"}), want);
}

TEST_F(CgmTest, ColourTablesAndCellArrays) {
  const std::vector<std::string> w = picture([] {
    // 40 entries from index 230: the table stops at 255.
    std::vector<std::int32_t> words{pcWord(11, 1, 0), 230};
    for (int i = 0; i < 40; ++i) words.insert(words.end(), {i, 2 * i, 255 - i});
    VorpDeviceState& d = vorpdev();
    d.out[1] = static_cast<std::int32_t>(words.size());
    std::copy(words.begin(), words.end(), d.out.begin() + 2);
    PCSEND();
    // Five cells of row 20 from column 10; an index above 255 becomes 1.
    std::vector<std::int32_t> cellWords{pcWord(11, 6, 0), 10, 20};
    for (int i = 0; i < 5; ++i) cellWords.push_back(i == 4 ? 300 : i);
    d.out[1] = static_cast<std::int32_t>(cellWords.size());
    std::copy(cellWords.begin(), cellWords.end(), d.out.begin() + 2);
    PCSEND();
  });
  const std::vector<std::string> tables = only(w, {"COLOUR TABLE 230"});
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_TRUE(tables[0].starts_with("COLOUR TABLE 230 (0, 0, 255) (1, 2, 254) ")) << tables[0];
  EXPECT_TRUE(tables[0].ends_with(" (25, 50, 230)")) << tables[0];
  EXPECT_EQ(std::count(tables[0].begin(), tables[0].end(), '('), 26);
  auto at = [](int x, int y) { return "(" + fmt4(x / 512.0) + ", " + fmt4(y / 512.0) + ")"; };
  const std::string want =
      "CELL ARRAY " + at(10, 20) + " " + at(15, 19) + " " + at(15, 20) + " nx=5 ny=1 prec=0 mode=1 [0, 1, 2, 3, 1]";
  EXPECT_TRUE(has(w, want)) << want;
}

TEST_F(CgmTest, ClearTextTitleAndTexts) {
  constexpr int kUnit = 42;
  openClearText(kUnit, "out.cgmt");
  BGNPIC(1);
  sendWords({pcWord(4, 7, 2), realWord(0.7f), realWord(0.5f)});
  sendPoint(1, 0.1f, 0.1f);
  sendPoint(5, 0.4f, 0.1f);
  sendPoint(9, 0.1f, 0.3f);
  sendText({'A', '"', 'B'});
  ENDPIC();
  const std::vector<std::string> got = finishClearText(kUnit, "out.cgmt");
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], " Beg_MF");
  EXPECT_TRUE(has(got, "    \"A\"\"B\"")) << slurp("out.cgmt");
  EXPECT_TRUE(has(got, "    \"DRAWINGPLUS\""));
  EXPECT_TRUE(has(got, "    (    0.00000,    0.00000)"));
  EXPECT_TRUE(has(got, "    (    1.42000,    1.00000)"));
  EXPECT_EQ(got[got.size() - 2], " End_MF");
  EXPECT_EQ(got.back(), " ;");
}

// The TEXT elements of a character-encoded metafile (ISO/IEC 8632-2), read
// by the standard's rules: an opcode is one byte of columns 2 (primitives)
// or two of columns 3 and 2, a number bytes of columns 4 to 7 (bit 5 set
// while more follow, the first with its sign in bit 4), a string the
// characters between ESC X and ESC \. Each TEXT as its point (x, y, reals
// of the declared form: mantissa / 65536), its flag and its string.
struct CharText {
  double x = 0, y = 0;
  long flag = 0;
  std::string chars;
};
std::vector<CharText> charTexts(const std::string& bytes) {
  std::vector<CharText> out;
  std::vector<long> numbers;
  std::string string;
  bool inText = false;
  auto close = [&] {
    if (inText && numbers.size() == 3)
      out.push_back({static_cast<double>(numbers[0]) / 65536.0, static_cast<double>(numbers[1]) / 65536.0,
                     numbers[2], string});
    inText = false;
    numbers.clear();
    string.clear();
  };
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == 'X') {
      const std::size_t end = bytes.find("\x1B\\", i + 2);
      string = bytes.substr(i + 2, end - (i + 2));
      i = end + 2;
    } else if (b == 0x1B) {
      i += 2;
    } else if (b >= 0x20 && b <= 0x3F) {
      close();
      inText = b == 0x23;  // class 4, element 4
      i += b >= 0x30 ? 2 : 1;
    } else if (b >= 0x40) {
      const bool negative = (b & 0x10) != 0;
      long value = b & 0x0F;
      bool more = (b & 0x20) != 0;
      for (++i; more && i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        value = value * 32 + (c & 0x1F);
        more = (c & 0x20) != 0;
      }
      numbers.push_back(negative ? -value : value);
    } else {
      ++i;
    }
  }
  close();
  return out;
}

// The strings of the Text elements of a clear-text metafile (ISO/IEC
// 8632-4): the record after the element's point and flag, between its
// quotes, a doubled quote standing for one.
std::vector<std::string> clearTexts(const std::vector<std::string>& records) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k + 3 < records.size(); ++k) {
    if (records[k] != " Text") continue;
    const std::string& r = records[k + 3];
    const std::size_t open = r.find('"');
    std::string s;
    for (std::size_t i = open + 1; i < r.size(); ++i) {
      if (r[i] == '"' && i + 1 < r.size() && r[i + 1] == '"') {
        s += '"';
        ++i;
      } else if (r[i] == '"') {
        break;
      } else {
        s += r[i];
      }
    }
    out.push_back(s);
  }
  return out;
}

// A text of control characters, a character above 127 and a quote, in
// each encoding, read back by that encoding's rules: every character by
// its low 7 bits where the encoding can carry it. The binary string counts
// its characters and carries them all; the character encoding's string
// cannot hold ESC, which would end it (ESC \) or begin an escape sequence;
// clear text is printable text, with a quote doubled.
TEST_F(CgmTest, TextCharactersInEachEncoding) {
  const std::vector<int> codes{'N', 7, 27, 0xC1, 127, '"', 10, 'x'};
  auto text = [&] {
    sendWords({pcWord(4, 7, 2), realWord(0.7f), realWord(0.5f)});
    sendPoint(1, 0.1f, 0.6f);
    sendPoint(5, 0.4f, 0.6f);
    sendPoint(9, 0.1f, 0.8f);
    sendText(codes);
  };
  // Binary, read by the walker.
  const std::vector<std::string> binary = only(picture(text), {"TEXT"});
  EXPECT_EQ(binary, std::vector<std::string>{"TEXT (0.1, 0.6) 1 'N\\x07\\x1bA\\x7f\"\\nx'"});
  // Character.
  open({0, 2}, "out.cgmc");
  BGNPIC(1);
  text();
  ENDPIC();
  RLSDEV(35);
  ASSERT_FALSE(vorpStopped());
  SYSCLOSE(fd_);
  const std::vector<CharText> chars = charTexts(slurp("out.cgmc"));
  ASSERT_EQ(chars.size(), 1u) << hex(slurp("out.cgmc"));
  EXPECT_NEAR(chars[0].x, 0.1, 1.0 / 65536);
  EXPECT_NEAR(chars[0].y, 0.6, 1.0 / 65536);
  EXPECT_EQ(chars[0].flag, 1);
  EXPECT_EQ(chars[0].chars, std::string("N\x07" "A\x7F\"\nx"));
  // Clear text.
  constexpr int kUnit = 43;
  openClearText(kUnit, "out.cgmt");
  BGNPIC(1);
  text();
  ENDPIC();
  const std::vector<std::string> records = finishClearText(kUnit, "out.cgmt");
  EXPECT_EQ(clearTexts(records), std::vector<std::string>{"NA\"x"}) << slurp("out.cgmt");
  // Every record of the file is printable text.
  for (const std::string& r : records)
    for (const char c : r) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << r;
}

TEST_F(CgmTest, WriteFailuresRefuseTheCommand) {
  // A descriptor on a full device, and a clear-text unit that is not open.
  struct Case {
    const char* what;
    int encoding;
  };
  for (const Case c : {Case{"binary", 3}, Case{"clear text", 4}}) {
    SCOPED_TRACE(c.what);
    int out = 57;
    if (c.encoding == 3) out = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(out, 0);
    const int opts[] = {out, 0, c.encoding};
    NITOPT(opts, 3);
    NITDEV(35);
    ASSERT_FALSE(vorpStopped());
    // The descriptor could not be written: the first drawing command is
    // refused with driver error 23, once.
    BGNPIC(1);
    EXPECT_TRUE(vorpStopped());
    EXPECT_EQ(vorpcom().err[0], 23);
    const std::string report = printed();
    std::size_t reports = 0;
    for (std::size_t at = report.find("VORP ERROR"); at != std::string::npos; at = report.find("VORP ERROR", at + 1))
      ++reports;
    EXPECT_EQ(reports, 1u) << report;
    if (c.encoding == 3) ::close(out);
    vorpReset();
    registerCgmDriver();
  }
}

}  // namespace
}  // namespace liskavor
