// Text: settings, parsing, device text, software text and measuring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "graphics/tests/recording_driver.h"
#include "graphics/vorp_fonts.h"

namespace liskavor {
namespace {

// One picture-code command: its word and operands.
struct Command {
  std::int32_t word;
  std::vector<std::int32_t> operands;
  int cls() const { return pcClass(word); }
  int sub() const { return pcSub(word); }
  float real(std::size_t k) const { return wordReal(operands.at(k)); }
};

std::vector<Command> commands(const std::vector<std::int32_t>& words) {
  std::vector<Command> out;
  for (std::size_t i = 0; i < words.size();) {
    Command c{words[i++], {}};
    const int cls = c.cls();
    std::size_t n = 0;
    if (cls == 5) n = 3;
    else if (cls == 7) n = (pcValue(c.word) + 1) / 2;
    else if (cls == 4 || cls == 11) n = pcValue(c.word);
    for (std::size_t k = 0; k < n && i < words.size(); ++k) c.operands.push_back(words[i++]);
    out.push_back(c);
  }
  return out;
}

std::string textOf(const Command& c) {
  std::string t;
  const std::size_t n = pcValue(c.word);
  for (std::size_t i = 0; i < n; ++i) {
    const auto w = static_cast<std::uint32_t>(c.operands[i / 2]);
    t += static_cast<char>(i % 2 == 0 ? (w >> 8) & 0xFF : w & 0xFF);
  }
  return t;
}

// A device text as the driver sees it: the up point, the baseline end and
// the characters.
struct DeviceText {
  float ux, uy, ex, ey;
  std::string text;
};

std::vector<DeviceText> deviceTexts(const std::vector<Command>& cmds) {
  std::vector<DeviceText> out;
  std::array<float, 2> up{}, end{};
  for (const Command& c : cmds) {
    if (c.cls() == 5 && c.sub() == 9) up = {c.real(0), c.real(1)};
    if (c.cls() == 5 && c.sub() == 5) end = {c.real(0), c.real(1)};
    if (c.cls() == 7 && c.sub() == 1) out.push_back({up[0], up[1], end[0], end[1], textOf(c)});
  }
  return out;
}

// The pen's path: (pen, x, y) per position word (move 0, draw 1).
std::vector<std::tuple<int, float, float>> penPath(const std::vector<Command>& cmds) {
  std::vector<std::tuple<int, float, float>> out;
  for (const Command& c : cmds)
    if (c.cls() == 5 && c.sub() <= 3) out.emplace_back(c.sub() == 3 ? 1 : 0, c.real(0), c.real(1));
  return out;
}

void expectPath(const std::vector<std::tuple<int, float, float>>& got,
                const std::vector<std::tuple<int, float, float>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(std::get<0>(got[i]), std::get<0>(want[i])) << "point " << i;
    EXPECT_NEAR(std::get<1>(got[i]), std::get<1>(want[i]), 1e-4) << "point " << i;
    EXPECT_NEAR(std::get<2>(got[i]), std::get<2>(want[i]), 1e-4) << "point " << i;
  }
}

class TextTest : public VorpTest {
 protected:
  void open(std::array<int, 3> caps = {0, 0, 1}, float size = 10) {
    rec.install(90, caps);
    NITDEV(90);
    CLICTL(1);
    const float w[] = {0, size, 0, size};
    WINDW(w);
    BGNPIC(1);
    ASSERT_FALSE(vorpStopped());
    rec.clear();
  }
  std::vector<Command> drawn() { return commands(rec.outputWords()); }
  std::array<float, 3> at() {
    std::array<float, 3> p{};
    DATUSR(p[0], p[1], p[2]);
    return p;
  }
};

TEST_F(TextTest, EscapesNewLineAndPieces) {
  open();
  CSIZES(1, 2);
  LINE(1, 5, 0);
  CHARC("ab*Ncd");
  const auto texts = deviceTexts(drawn());
  ASSERT_EQ(texts.size(), 2u);
  // Up vector H = 2 upwards, baseline 2 W long; the second line starts one
  // character height below the first.
  EXPECT_EQ(texts[0].text, "ab");
  EXPECT_FLOAT_EQ(texts[0].ux, 1);
  EXPECT_FLOAT_EQ(texts[0].uy, 7);
  EXPECT_FLOAT_EQ(texts[0].ex, 3);
  EXPECT_FLOAT_EQ(texts[0].ey, 5);
  EXPECT_EQ(texts[1].text, "cd");
  EXPECT_FLOAT_EQ(texts[1].uy, 5);
  EXPECT_FLOAT_EQ(texts[1].ex, 3);
  EXPECT_FLOAT_EQ(texts[1].ey, 3);
  float width = 0;
  int lines = 0;
  DATCXC("ab*Ncdef", width, lines);
  EXPECT_EQ(lines, 2);
  EXPECT_FLOAT_EQ(width, 4 - 0.3f);  // the wider line, without the gap after its last body

  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a**b", {"a*b"}},
      {"ab*.cd", {"ab"}},
      {"ab*Ccd", {"ab", "cd"}},
      {"*LABC*Uxy", {"abcxy"}},
      {"a*SA", {std::string("a") + static_cast<char>(193)}},
      {"a\x01\x82", {"a  "}},
      {"*P", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LINE(1, 5, 0);
    rec.clear();
    CHARC(c.text);
    std::vector<std::string> got;
    for (const DeviceText& t : deviceTexts(drawn())) got.push_back(t.text);
    EXPECT_EQ(got, c.pieces);
  }
  EXPECT_EQ(printed(), "");

  // A hundred characters go as pieces of 80 and 20.
  CSIZES(0.05f, 0.1f);
  LINE(0.1f, 1, 0);
  rec.clear();
  CHARC(std::string(100, 'x'));
  const auto hundred = deviceTexts(drawn());
  ASSERT_EQ(hundred.size(), 2u);
  EXPECT_EQ(hundred[0].text.size(), 80u);
  EXPECT_EQ(hundred[1].text.size(), 20u);
  EXPECT_NEAR(hundred[1].ex, 0.1f + 100 * 0.05f, 1e-4);
}

TEST_F(TextTest, BadEscapeStopsTheText) {
  open();
  CSIZES(1, 2);
  LINE(1, 5, 0);
  CHARC("ab*Xcd");
  EXPECT_FALSE(vorpStopped());
  EXPECT_EQ(printed(), shortReport(17, 2, 7, 145, 0, 0));
  auto texts = deviceTexts(drawn());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "ab");

  // Justified, the error comes while measuring: nothing is drawn.
  CJUST(0.5f, 0);
  rec.clear();
  CHARC("ab*Xcd");
  EXPECT_NE(printed(), "");
  EXPECT_TRUE(deviceTexts(drawn()).empty());
  EXPECT_TRUE(penPath(drawn()).empty());

  // Three NUL characters in a row are an error too.
  CJUST(0, 0);
  rec.clear();
  CHARC(std::string_view("ab\0\0\0cd", 7));
  EXPECT_NE(printed(), "");
  texts = deviceTexts(drawn());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "ab  ");
}

TEST_F(TextTest, JustifiedTextIsCentredAndLeavesThePoint) {
  open();
  CSIZES(1, 2);
  CJUST(0.5f, 0.5f);
  LINE(5, 5, 0);
  CHARC("abc");
  const auto texts = deviceTexts(drawn());
  ASSERT_EQ(texts.size(), 1u);
  // Width 3 - 0.3; back by half of it, down by half the height 2.
  EXPECT_FLOAT_EQ(texts[0].ex - 3, 5 - 1.35f);
  EXPECT_FLOAT_EQ(texts[0].ey, 4);
  EXPECT_FLOAT_EQ(texts[0].uy, 6);
  EXPECT_EQ(at(), (std::array<float, 3>{5, 5, 0}));
  // A line drawn next starts from the restored point, not from the text's end.
  rec.clear();
  LINE(6, 6, 1);
  expectPath(penPath(drawn()), {{0, 5, 5}, {1, 6, 6}});
  // The justification reached the device with the first text only.
  int justWords = 0;
  rec.clear();
  CHARC("x");
  for (const Command& c : drawn()) justWords += c.cls() == 4 && c.sub() == 4;
  EXPECT_EQ(justWords, 0);
}

TEST_F(TextTest, MeasuringDeviceText) {
  open();
  CSIZES(1, 2);
  float width = 0;
  int lines = 0;
  DATCXC("abc", width, lines);
  EXPECT_FLOAT_EQ(width, 2.7f);
  EXPECT_EQ(lines, 1);
  // Software characters in font 1: the glyph pitches, no gap.
  SOFCHA(1);
  CFONT(1);
  DATCXC("AA", width, lines);
  EXPECT_FLOAT_EQ(width, 2 * 18.0f / 21.0f);
  // A three-line text with a return: the widest line counts.
  SOFCHA(0);
  DATCXC("a*Nabcde*Cx*Nab", width, lines);
  EXPECT_EQ(lines, 3);
  EXPECT_FLOAT_EQ(width, 4.7f);
}

TEST_F(TextTest, MeasuringDeviceAnswersControl74) {
  open({0, 256, 1});
  rec.extentScale = 0.5f;
  CSIZES(1, 2);
  float width = 0;
  int lines = 0;
  DATCXC("abc", width, lines);
  // The device answers half the step it is given: 1.5, with no gap taken off.
  EXPECT_NEAR(width, 1.5f, 1e-5);
  const auto ctls = rec.controls();
  EXPECT_EQ(std::count(ctls.begin(), ctls.end(), 5 * 256 + kCtlTextExtent), 1);
  // The font, proportions and justification went first.
  const auto cmds = drawn();
  ASSERT_GE(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].word, pcWord(8, 12, 2));
  EXPECT_EQ(cmds[1].word, pcWord(8, 13, 0));
  EXPECT_EQ(cmds[2].word, pcWord(4, 7, 2));
  EXPECT_EQ(cmds[3].word, pcWord(4, 4, 2));
}

TEST_F(TextTest, ClippedDeviceTextLosesItsOuterCharacters) {
  open();
  CSIZES(1, 1);
  LINE(-1.5f, 5, 0);
  CHARC("abcdefghijklmn");
  const auto texts = deviceTexts(drawn());
  ASSERT_EQ(texts.size(), 1u);
  // Bodies 0.7 wide from x = -1.5 + i: the first wholly inside is c (0.5 to
  // 1.2), the last k (8.5 to 9.2).
  EXPECT_EQ(texts[0].text, "cdefghijk");
  EXPECT_FLOAT_EQ(texts[0].ux, 0.5f);
  EXPECT_FLOAT_EQ(texts[0].ex, 9.5f);
  EXPECT_EQ(at(), (std::array<float, 3>{12.5f, 5, 0}));
  // Wholly outside: nothing goes out, the point still moves on.
  rec.clear();
  LINE(1, 20, 0);
  CHARC("abc");
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(at(), (std::array<float, 3>{4, 20, 0}));
}

TEST_F(TextTest, FontTwelveDrawsFontZero) {
  open();
  SOFCHA(1);
  CFONT(12);
  std::array<int, 4> ivals{};
  std::array<float, 10> rvals{};
  DATCHR(ivals, 4, rvals, 10);
  EXPECT_EQ(ivals[0], 1);
  EXPECT_EQ(ivals[1], 0x2020202A);  // "*   "
  EXPECT_EQ(ivals[2], 2);
  EXPECT_EQ(ivals[3], 12);
  CSIZES(1, 1);
  LINE(1, 1, 0);
  CHARC("A");
  // Font 0 units 0.7 W / 4 across and 0.5 H / 6 up.
  const float ux = 0.175f;
  const float uy = 0.5f / 6;
  expectPath(penPath(drawn()), {{0, 1, 1},
                                {1, 1 + 2 * ux, 1 + 6 * uy},
                                {1, 1 + 4 * ux, 1},
                                {0, 1 + 3 * ux, 1 + 3 * uy},
                                {1, 1 + 1 * ux, 1 + 3 * uy}});
  EXPECT_EQ(at(), (std::array<float, 3>{2, 1, 0}));
}

TEST_F(TextTest, DetailedFontGlyphThroughThePipeline) {
  open({0, 0, 1}, 100);
  SOFCHA(1);
  CFONT(1);
  // W = 21 and H = 42 make a font unit 1 across and 1 up.
  CSIZES(21, 42);
  LINE(0, 0, 0);
  CHARC("A");
  expectPath(penPath(drawn()), {{0, 1, 0}, {1, 9, 21}, {1, 17, 0}, {0, 4, 7}, {1, 14, 7}});
  EXPECT_EQ(at(), (std::array<float, 3>{18, 0, 0}));
  // Turned by 90 degrees the same glyph stands on the y axis.
  CROTAD(90);
  LINE(50, 0, 0);
  rec.clear();
  CHARC("A");
  expectPath(penPath(drawn()), {{0, 50, 1}, {1, 29, 9}, {1, 50, 17}, {0, 43, 4}, {1, 43, 14}});
}

TEST_F(TextTest, DeviceStrokedFontZero) {
  open({0, 2, 1});
  SOFCHA(1);
  CLICTL(0);
  CSIZES(1, 2);
  LINE(1, 1, 0);
  CHARC("abc");
  const auto cmds = drawn();
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(cmds[0].word, pcWord(4, 7, 2));
  EXPECT_EQ(cmds[1].cls(), 5);
  EXPECT_EQ(cmds[1].sub(), 1);
  EXPECT_FLOAT_EQ(cmds[1].real(0), 1);
  ASSERT_EQ(cmds[2].word, pcWord(4, 12, 16));
  const float want[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (std::size_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(cmds[2].real(i), want[i]) << i;
  EXPECT_EQ(cmds[3].word, pcWord(7, 2, 3));
  EXPECT_EQ(textOf(cmds[3]), "abc");
  EXPECT_EQ(cmds[4].word, pcWord(4, 14, 0));
  EXPECT_EQ(at(), (std::array<float, 3>{4, 1, 0}));
  // Two characters are stroked by the package.
  rec.clear();
  CHARC("ab");
  EXPECT_GT(penPath(drawn()).size(), 4u);
}

TEST_F(TextTest, SettingsOutOfRangeStop) {
  struct Case {
    const char* what;
    std::function<void()> call;
    int routine, argument, value;
  };
  std::array<int, 4> iv{};
  std::array<float, 10> rv{};
  const Case cases[] = {
      {"SOFCHA(2)", [] { SOFCHA(2); }, 90, 1, 2},
      {"CFONT(128)", [] { CFONT(128); }, 196, 1, 128},
      {"CESCAP(31)", [] { CESCAP('\x1f'); }, 91, 1, 31},
      {"DATCHR ni 10001", [&] { DATCHR(iv, 10001, rv, 0); }, 313, 2, 10001},
      {"DATCHR nr -1", [&] { DATCHR(iv, 0, rv, -1); }, 313, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();
    EXPECT_TRUE(vorpStopped());
    const auto& e = vorpcom().err;
    EXPECT_EQ(e[0], 11);
    EXPECT_EQ(e[1], c.routine);
    EXPECT_EQ(e[2], c.argument);
    EXPECT_EQ(e[5], c.value);
  }
  CSIZES(0.5f, 0.75f);
  CROTAD(30);
  CJUST(0.25f, 1);
  DATCHR(iv, 4, rv, 10);
  EXPECT_FLOAT_EQ(rv[0], 0.5f);
  EXPECT_FLOAT_EQ(rv[1], 0.75f);
  EXPECT_FLOAT_EQ(rv[2], 0.7f);
  EXPECT_FLOAT_EQ(rv[3], 0.5f);
  EXPECT_NEAR(rv[4], 0.5f, 1e-6);
  EXPECT_NEAR(rv[5], std::sqrt(3.0f) / 2, 1e-6);
  EXPECT_NEAR(rv[7], M_PI / 6, 1e-6);
  EXPECT_FLOAT_EQ(rv[8], 0.25f);
  EXPECT_FLOAT_EQ(rv[9], 1);
}

// ---------------------------------------------------------------------------
// The font tables
// ---------------------------------------------------------------------------

TEST(StrokeFonts, LetterA) {
  std::vector<GlyphStroke> g;
  font0Glyph('A', g);
  const std::vector<std::array<int, 3>> want0 = {{1, 2, 6}, {1, 4, 0}, {0, 3, 3}, {1, 1, 3}};
  ASSERT_EQ(g.size(), want0.size());
  for (std::size_t i = 0; i < g.size(); ++i)
    EXPECT_EQ((std::array<int, 3>{g[i].pen, g[i].x, g[i].y}), want0[i]) << i;
  EXPECT_EQ(detailGlyph(1, 'A', g), 18);
  const std::vector<std::array<int, 3>> want1 = {{0, 11, 0}, {1, 19, 21}, {1, 27, 0}, {0, 14, 7}, {1, 24, 7}};
  ASSERT_EQ(g.size(), want1.size());
  for (std::size_t i = 0; i < g.size(); ++i)
    EXPECT_EQ((std::array<int, 3>{g[i].pen, g[i].x, g[i].y}), want1[i]) << i;
  // Every drawable code of font 0 draws something, and every glyph starts
  // inside its cell (x 0-4, y -2 to 8).
  for (int code = 33; code <= 126; ++code) {
    font0Glyph(code, g);
    EXPECT_FALSE(g.empty()) << code;
    for (const GlyphStroke& s : g) {
      EXPECT_TRUE(s.x >= 0 && s.x <= 4 && s.y >= -2 && s.y <= 8) << code;
    }
  }
  // National variant 2: the left bracket is AE, a composed A with a ring
  // draws the A's strokes first.
  font0Glyph(197, g);
  EXPECT_EQ(g.size(), 4u + 5u);
  font0Glyph(' ', g);
  EXPECT_TRUE(g.empty());
}

using Segment = std::tuple<int, int, int, int>;

Segment segment(int x0, int y0, int x1, int y1) {
  if (std::tie(x1, y1) < std::tie(x0, y0)) return {x1, y1, x0, y0};
  return {x0, y0, x1, y1};
}

// Reads a Hershey .jhf file: per glyph its width and drawn segments, mapped
// as the fonts are (x - L + 10, 9 - y, shifted up to y >= -11).
std::vector<std::pair<int, std::multiset<Segment>>> readJhf(const std::string& path) {
  std::vector<std::pair<int, std::multiset<Segment>>> glyphs;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 10) continue;
    const int count = std::stoi(line.substr(5, 3));
    const int left = line[8] - 'R';
    const int right = line[9] - 'R';
    std::vector<std::vector<std::pair<int, int>>> paths(1);
    for (int i = 1; i < count; ++i) {
      const char a = line[static_cast<std::size_t>(8 + 2 * i)];
      const char b = line[static_cast<std::size_t>(9 + 2 * i)];
      if (a == ' ' && b == 'R') {
        paths.emplace_back();
        continue;
      }
      paths.back().emplace_back(a - 'R' - left + 10, 9 - (b - 'R'));
    }
    int low = 0;
    for (const auto& p : paths)
      for (const auto& [x, y] : p) low = std::min(low, y);
    const int shift = std::max(0, -11 - low);
    std::multiset<Segment> segs;
    for (const auto& p : paths)
      for (std::size_t i = 1; i < p.size(); ++i)
        segs.insert(segment(p[i - 1].first, p[i - 1].second + shift, p[i].first, p[i].second + shift));
    glyphs.emplace_back(right - left, segs);
  }
  return glyphs;
}

TEST(StrokeFonts, DetailedFontsMatchTheHersheyFiles) {
  const char* files[] = {"rowmans", "rowmand", "timesr", "timesi", "scripts", "greeks", "gothgbt"};
  const std::set<int> national = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
  for (int font = 1; font <= 7; ++font) {
    const std::string path = std::string("/usr/share/hershey-fonts/") + files[font - 1] + ".jhf";
    if (!std::ifstream(path)) GTEST_SKIP() << "hershey-fonts-data is not installed";
    const auto glyphs = readJhf(path);
    ASSERT_EQ(glyphs.size(), 96u) << path;
    std::vector<GlyphStroke> g;
    for (int code = 33; code <= 126; ++code) {
      if (national.count(code) != 0) continue;
      SCOPED_TRACE(std::to_string(font) + " code " + std::to_string(code));
      const int width = detailGlyph(font, code, g);
      std::multiset<Segment> segs;
      for (std::size_t i = 1; i < g.size(); ++i)
        if (g[i].pen == 1) segs.insert(segment(g[i - 1].x, g[i - 1].y, g[i].x, g[i].y));
      EXPECT_EQ(width, glyphs[static_cast<std::size_t>(code - 32)].first);
      EXPECT_EQ(segs, glyphs[static_cast<std::size_t>(code - 32)].second);
    }
  }
}

TEST(StrokeFonts, GeneratedTablesAreUpToDate) {
  if (!std::ifstream("/usr/share/hershey-fonts/rowmans.jhf")) GTEST_SKIP() << "hershey-fonts-data is not installed";
  const std::string root = std::string(LISKAVOR_TEST_DATA_DIR) + "/../..";
  const std::string cmd = "python3 " + root + "/tools/strokefonts.py > fontdata_regenerated.cpp";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto slurp = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  const std::string committed = slurp(root + "/graphics/vorp_fontdata.cpp");
  EXPECT_FALSE(committed.empty());
  EXPECT_TRUE(slurp("fontdata_regenerated.cpp") == committed) << "run tools/strokefonts.py";
}

}  // namespace
}  // namespace liskavor
