// The FLTK backend on a real (virtual) display: fonts, the text shown for
// stored CR LF texts, lists and geometry read back from the toolkit, and
// the pixels of a Graphics control read back from the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/wsys/wsys.h"
// Xlib last: its macros (None, Bool, Status) would clash with the names
// above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace liskavor {
namespace {

std::vector<WsMessage> gHeard;

long recordingProc(const WsMessage& m) {
  gHeard.push_back(m);
  return wsDefaultProc(m);
}

class WsysFltkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wsOpenDisplay()) << "no X display";
    ASSERT_EQ(wsBackendName(), "fltk");
    gHeard.clear();
    win = wsCreateWindow("test", {20, 30, 400, 300}, recordingProc);
    wsShow(win, true);
    wsWait(0.1);
  }
  void TearDown() override { wsUseFake(); }
  WsHandle win = kWsNone;
};

TEST_F(WsysFltkTest, ScreenAndFonts) {
  EXPECT_EQ(wsScreenRect(), (WsRect{0, 0, 1280, 1024}));
  int dx = 0;
  int dy = 0;
  wsScreenDpi(dx, dy);
  EXPECT_EQ(dx, 96);
  EXPECT_EQ(dy, 96);
  // Liberation Mono advances 1229/2048 of an em per character: 16
  // characters at 20 pixels are 192 pixels. Liberation Sans is
  // proportional: "iiii" and "MMMM" differ.
  const WsFont mono{WsFace::Mono, 20};
  const WsFont sans{WsFace::Sans, 20};
  int w = 0;
  int h = 0;
  wsTextSize(mono, "abcdefghIJKLMNOP", w, h);
  EXPECT_NEAR(w, 16 * 20 * 1229.0 / 2048.0, 2.0);
  EXPECT_GE(h, 20);
  int wi = 0;
  int wm = 0;
  wsTextSize(mono, "iiii", wi, h);
  wsTextSize(mono, "MMMM", wm, h);
  EXPECT_EQ(wi, wm);
  wsTextSize(sans, "iiii", wi, h);
  wsTextSize(sans, "MMMM", wm, h);
  EXPECT_LT(wi * 2, wm);
  EXPECT_GE(wsLineHeight(sans), 20);
}

TEST_F(WsysFltkTest, TextAreaShowsStoredTextWithoutTheCrOfCrLf) {
  const WsHandle t = wsCreateControl(win, WsKind::TextArea, 900, "", {0, 0, 400, 250});
  struct Step {
    const char* what;
    std::size_t from, to;
    std::string insert;
    std::string stored;
  };
  const std::vector<Step> steps = {
      {"first", 0, 0, "a\r\nb\r\n", "a\r\nb\r\n"},
      {"append", 6, 6, "cc\r\n", "a\r\nb\r\ncc\r\n"},
      {"drop the first lines", 0, 6, "", "cc\r\n"},
      {"append a lone CR", 4, 4, "d\r", "cc\r\nd\r"},
      {"its LF follows", 6, 6, "\ne", "cc\r\nd\r\ne"},
      {"drop through a CR only", 0, 3, "", "\nd\r\ne"},
      {"replace in the middle", 1, 2, "XY", "\nXY\r\ne"},
  };
  for (const Step& s : steps) {
    wsTextReplace(t, s.from, s.to, s.insert);
    EXPECT_EQ(wsText(t), s.stored) << s.what;
    std::string shown;
    for (std::size_t i = 0; i < s.stored.size(); ++i)
      if (!(s.stored[i] == '\r' && i + 1 < s.stored.size() && s.stored[i + 1] == '\n')) shown += s.stored[i];
    EXPECT_EQ(wsShownText(t), shown) << s.what;
  }
  // A selection made in stored positions comes back the same from the toolkit.
  wsSetText(t, "one\r\ntwo\r\nthree\r\n");
  wsTextSetSelection(t, 5, 10);
  std::size_t from = 0;
  std::size_t to = 0;
  wsTextSelection(t, from, to);
  EXPECT_EQ(from, 5u);
  EXPECT_EQ(to, 10u);
  EXPECT_EQ(wsText(t).substr(from, to - from), "two\r\n");
}

TEST_F(WsysFltkTest, ListsKeepEntriesSelectionAndTop) {
  const WsHandle l = wsCreateControl(win, WsKind::List, 10001, "", {0, 0, 200, 100});
  for (int i = 0; i < 50; ++i) wsListInsert(l, -1, "entry " + std::to_string(i));
  wsListInsert(l, 0, "first");
  wsListSetCurrent(l, 3);
  wsListSetTop(l, 20);
  wsWait(0.05);
  EXPECT_EQ(wsListCount(l), 51);
  EXPECT_EQ(wsListText(l, 0), "first");
  EXPECT_EQ(wsListText(l, 50), "entry 49");
  EXPECT_EQ(wsListCurrent(l), 3);
  EXPECT_EQ(wsListTop(l), 20);

  const WsHandle m = wsCreateControl(win, WsKind::MultiList, 10002, "", {200, 0, 200, 100});
  for (const char* e : {"a", "b", "c"}) wsListInsert(m, -1, e);
  wsListSetSelected(m, 0, true);
  wsListSetSelected(m, 2, true);
  EXPECT_TRUE(wsListSelected(m, 0));
  EXPECT_FALSE(wsListSelected(m, 1));
  EXPECT_TRUE(wsListSelected(m, 2));

  const WsHandle c = wsCreateControl(win, WsKind::Check, 10003, "check", {0, 120, 100, 20});
  wsSetChecked(c, true);
  EXPECT_TRUE(wsChecked(c));
}

TEST_F(WsysFltkTest, GeometryIsTheToolkitsAndSizeChangesReachTheProcedure) {
  const WsHandle b = wsCreateControl(win, WsKind::Button, 1000, " OK ", {10, 260, 60, 24});
  EXPECT_EQ(wsRect(b), (WsRect{10, 260, 60, 24}));
  wsSetRect(win, {40, 50, 500, 320});
  wsWait(0.1);
  EXPECT_EQ(wsRect(win), (WsRect{40, 50, 500, 320}));
  int sizes = 0;
  for (const WsMessage& m : gHeard) sizes += m.code == kWsMsgSize ? 1 : 0;
  EXPECT_EQ(sizes, 1);
  EXPECT_TRUE(wsVisible(win));
  EXPECT_FALSE(wsButtonPressPending(b));
  const std::string dump = wsDumpText();
  EXPECT_NE(dump.find("\tbutton\t OK \t"), std::string::npos) << dump;
}

// A 40 x 30 picture in which every pixel has its own colour: red from x,
// green from y, blue fixed; rows 160 bytes apart plus 16 unused.
constexpr int kPicW = 40;
constexpr int kPicH = 30;
constexpr int kPicStride = 4 * kPicW + 16;
std::vector<unsigned char> gPicture;  // NOLINT: plain callback target
int gPaints = 0;                      // NOLINT
std::uint32_t pictureColour(int x, int y) {
  return (static_cast<std::uint32_t>(6 * x) << 16) | (static_cast<std::uint32_t>(8 * y) << 8) | 0x40;
}
bool pictureSource(WsHandle, const unsigned char*& data, int& width, int& height, int& stride) {
  data = gPicture.data();
  width = kPicW;
  height = kPicH;
  stride = kPicStride;
  return true;
}
long paneProc(const WsMessage& m) {
  if (m.code == kWsMsgPaint) ++gPaints;
  return 0;
}

// Pixel (x, y) of the screen as 0xRRGGBB.
long screenPixel(Display* d, int x, int y) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  const unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return static_cast<long>(p & 0xFFFFFF);
}

TEST_F(WsysFltkTest, AGraphicsControlShowsItsOwnersPixelsOneToOne) {
  gPicture.assign(static_cast<std::size_t>(kPicStride * kPicH), 0);
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) {
      const std::uint32_t v = pictureColour(x, y);
      std::memcpy(&gPicture[static_cast<std::size_t>(y * kPicStride + 4 * x)], &v, 4);
    }
  gPaints = 0;
  const WsHandle g = wsCreateControl(win, WsKind::Graphics, 1001, "pane", {10, 20, kPicW, kPicH});
  wsSetWindowProc(g, paneProc);
  wsSetPixelSource(g, pictureSource);
  wsRedraw(g);
  wsFlush();
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const WsRect at = wsScreenRectOf(g);
  struct Case {
    int x, y;
  };
  const std::vector<Case> cases = {{0, 0}, {39, 0}, {0, 29}, {39, 29}, {17, 11}};
  // The window may take a moment to be mapped and exposed.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto shown = [&] {
    for (const Case& c : cases)
      if (screenPixel(d, at.x + c.x, at.y + c.y) != static_cast<long>(pictureColour(c.x, c.y))) return false;
    return true;
  };
  while (!shown() && std::chrono::steady_clock::now() < end) wsWait(0.05);
  for (const Case& c : cases)
    EXPECT_EQ(screenPixel(d, at.x + c.x, at.y + c.y), static_cast<long>(pictureColour(c.x, c.y))) << c.x << "," << c.y;
  XCloseDisplay(d);
  // Every drawing asked the owner to bring the picture up to date first.
  EXPECT_GE(gPaints, 1);
}

}  // namespace
}  // namespace liskavor
