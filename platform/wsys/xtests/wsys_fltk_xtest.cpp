// The FLTK backend on a real (virtual) display: fonts, the text shown for
// stored CR LF texts, lists and geometry read back from the toolkit, the
// pixels of a Graphics control read back from the screen, the pointer
// shapes over it, the bell, the window manager's hint of a window that
// belongs to another, Ctrl+V over a Graphics control typing another
// program's text from the clipboard, keys pressed over a Graphics
// control reaching the window that has the keyboard, and the keys that
// choose an entry of a one-choice list, the program's and the toolkit's
// printer list, a click below a one-choice list's entries, the keyboard's
// row of a multi-choice list, the mark of every list that has the
// keyboard, the file chooser's too, and a window that opens taking the
// keyboard without a window manager.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/wsys/wsys.h"
// Xlib last: its macros (None, Bool, Status) would clash with the names
// above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#ifdef LISKAVOR_XFIXES
#include <X11/extensions/Xfixes.h>
#endif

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

// The top-level X window titled TITLE, 0 when there is none.
Window windowTitled(Display* d, const std::string& title) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n) == 0) return 0;
  for (unsigned int i = 0; i < n && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) != 0 && name != nullptr) {
      if (title == name) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Waits up to 10 s, serving the toolkit, for DONE.
template <class Done>
bool waitFor(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < end) wsWait(0.05);
  return done();
}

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
  // The size the program set leaves the user free to resize the window: a
  // window manager reads no maximum at that size.
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(waitFor([&] { return windowTitled(d, "test") != 0; }));
  ASSERT_NE(XGetWMNormalHints(d, windowTitled(d, "test"), &hints, &supplied), 0);
  EXPECT_TRUE((hints.flags & PMaxSize) == 0 || (hints.max_width > 500 && hints.max_height > 320))
      << hints.max_width << "x" << hints.max_height;
  XCloseDisplay(d);
  const std::string dump = wsDumpText();
  EXPECT_NE(dump.find("\tbutton\t OK \t"), std::string::npos) << dump;
}

// A window of fixed size (a dialog) tells a window manager its one size,
// the size the program gives it included, and a size forced on it from
// outside (here without a manager) moves none of its controls: made
// small and given its size back, it shows them as before.
TEST_F(WsysFltkTest, AWindowOfFixedSizeKeepsItsControlsWhateverSizeItIsGiven) {
  const WsHandle b = wsCreateControl(win, WsKind::Button, 1000, " OK ", {10, 260, 60, 24});
  const WsHandle f = wsCreateControl(win, WsKind::Input, 1001, "", {200, 20, 150, 24});
  wsSetFixedSize(win, true);
  wsSetRect(win, {20, 30, 380, 300});
  wsWait(0.1);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(waitFor([&] { return windowTitled(d, "test") != 0; }));
  const Window x = windowTitled(d, "test");
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_NE(XGetWMNormalHints(d, x, &hints, &supplied), 0);
  EXPECT_TRUE((hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0);
  EXPECT_EQ(std::vector<int>({hints.min_width, hints.min_height, hints.max_width, hints.max_height}),
            std::vector<int>({380, 300, 380, 300}));
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{60, 40}, {380, 300}}) {
    XResizeWindow(d, x, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(d, False);
    EXPECT_TRUE(waitFor([&, w = w, h = h] { return wsRect(win).w == w && wsRect(win).h == h; }))
        << w << "x" << h << ": " << wsRect(win).w << "x" << wsRect(win).h;
  }
  EXPECT_EQ(wsShownRect(b), (WsRect{10, 260, 60, 24}));
  EXPECT_EQ(wsShownRect(f), (WsRect{200, 20, 150, 24}));
  // Free again, the user may resize it.
  wsSetFixedSize(win, false);
  wsWait(0.1);
  hints = XSizeHints{};
  ASSERT_NE(XGetWMNormalHints(d, x, &hints, &supplied), 0);
  EXPECT_TRUE((hints.flags & PMaxSize) == 0 || (hints.max_width > 380 && hints.max_height > 300))
      << hints.max_width << "x" << hints.max_height;
  XCloseDisplay(d);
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

// A window that belongs to another is marked transient for it, as window
// managers read it; one that belongs to none is not.
TEST_F(WsysFltkTest, AWindowThatBelongsToAnotherIsTransientForIt) {
  const WsHandle owned = wsCreateWindow("owned", {60, 60, 200, 100}, recordingProc);
  const WsHandle alone = wsCreateWindow("alone", {300, 60, 200, 100}, recordingProc);
  wsSetOwner(owned, win);
  EXPECT_EQ(wsOwnerOf(owned), win);
  wsShow(owned, true);
  wsShow(alone, true);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(waitFor([&] { return windowTitled(d, "owned") != 0 && windowTitled(d, "alone") != 0; }));
  Window to = 0;
  ASSERT_NE(XGetTransientForHint(d, windowTitled(d, "owned"), &to), 0);
  EXPECT_EQ(to, windowTitled(d, "test"));
  EXPECT_EQ(XGetTransientForHint(d, windowTitled(d, "alone"), &to), 0);
  XCloseDisplay(d);
  // A window gone takes its windows' owner with it.
  wsDestroy(win);
  EXPECT_EQ(wsOwnerOf(owned), kWsNone);
  win = kWsNone;
}

// The plain bell rings the display's bell (XKB reports it).
TEST_F(WsysFltkTest, ThePlainBellRingsTheDisplaysBell) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  int opcode = 0;
  int event = 0;
  int error = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  ASSERT_TRUE(XkbQueryExtension(d, &opcode, &event, &error, &major, &minor));
  XkbSelectEvents(d, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  XSync(d, False);
  wsBeep();
  int bells = 0;
  ASSERT_TRUE(waitFor([&] {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == event && reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify) ++bells;
    }
    return bells > 0;
  }));
  EXPECT_EQ(bells, 1);
  XCloseDisplay(d);
}

#ifdef LISKAVOR_XFIXES
// The image of the pointer where it stands now.
std::vector<unsigned long> pointerImage(Display* d) {
  XFixesCursorImage* image = XFixesGetCursorImage(d);
  if (image == nullptr) return {};
  std::vector<unsigned long> pixels(image->pixels, image->pixels + image->width * image->height);
  pixels.push_back(image->width);
  pixels.push_back(image->height);
  XFree(image);
  return pixels;
}

// Over a Graphics control the pointer takes the control's shape (the
// toolkit's, from X's cursor font) and outside it the window's own again.
TEST_F(WsysFltkTest, ThePointerTakesTheShapeOfTheControlItIsOver) {
  const WsHandle g = wsCreateControl(win, WsKind::Graphics, 1002, "pane", {0, 0, 200, 150});
  wsSetWindowProc(g, paneProc);
  wsFlush();
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  // The shapes as X's cursor font draws them, on a window of our own.
  const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 600, 600, 50, 50, 0, 0, 0);
  XMapWindow(d, probe);
  auto fontShape = [&](unsigned int shape) {
    const Cursor c = XCreateFontCursor(d, shape);
    XDefineCursor(d, probe, c);
    XWarpPointer(d, 0, probe, 0, 0, 0, 0, 25, 25);
    XSync(d, False);
    std::vector<unsigned long> image;
    waitFor([&] { image = pointerImage(d); return !image.empty(); });
    XFreeCursor(d, c);
    return image;
  };
  const std::vector<unsigned long> fleur = fontShape(XC_fleur);
  const std::vector<unsigned long> tcross = fontShape(XC_tcross);
  ASSERT_NE(fleur, tcross);
  const WsRect at = wsScreenRectOf(g);
  auto over = [&](int x, int y) {
    XWarpPointer(d, 0, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
    XSync(d, False);
  };
  wsSetCursor(g, WsCursor::SizeAll);
  over(at.x + 100, at.y + 75);
  EXPECT_TRUE(waitFor([&] { return pointerImage(d) == fleur; }));
  // Changed while the pointer rests over it: shown at once.
  wsSetCursor(g, WsCursor::Cross);
  EXPECT_TRUE(waitFor([&] { return pointerImage(d) == tcross; }));
  // Outside the control, in the rest of the window: not its shape.
  over(at.x + 300, at.y + 200);
  EXPECT_TRUE(waitFor([&] { return pointerImage(d) != tcross; }));
  XDestroyWindow(d, probe);
  XCloseDisplay(d);
}
#endif

// Another program with TEXT on the clipboard: a child process owns the
// CLIPBOARD selection on a connection of its own and hands the text over
// as STRING or UTF8_STRING (and its TARGETS) until it is ended, 30 s at
// most. Its process id, -1 when it cannot start.
pid_t ownClipboard(const std::string& text) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) _exit(1);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Atom targets = XInternAtom(d, "TARGETS", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  XSetSelectionOwner(d, clipboard, w, CurrentTime);
  XSync(d, False);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != SelectionRequest) continue;
      const XSelectionRequestEvent& r = e.xselectionrequest;
      XSelectionEvent reply{};
      reply.type = SelectionNotify;
      reply.display = d;
      reply.requestor = r.requestor;
      reply.selection = r.selection;
      reply.target = r.target;
      reply.time = r.time;
      reply.property = 0;
      const Atom property = r.property != 0 ? r.property : r.target;
      if (r.target == targets) {
        const Atom list[] = {targets, utf8, XA_STRING};
        XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list), 3);
        reply.property = property;
      } else if (r.target == utf8 || r.target == XA_STRING) {
        XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        reply.property = property;
      }
      XSendEvent(d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
      XFlush(d);
    }
    usleep(5000);
  }
  _exit(0);
}

std::vector<long> gTyped;  // characters a Graphics control heard
int gTypingPaints = 0;

// A graphics window's rule for Ctrl+V (character 22): paste, so that the
// clipboard's text is typed.
long typingProc(const WsMessage& m) {
  if (m.code == kWsMsgPaint) ++gTypingPaints;
  if (m.code != kWsMsgChar) return 0;
  gTyped.push_back(static_cast<long>(m.wParam));
  if (m.wParam == 22) wsTextPaste(m.window);
  return 0;
}

// Ctrl+V typed with the pointer over a Graphics control (the window has no
// control that takes the keyboard): the control hears the key, and its
// paste types the text that another program holds on the clipboard, byte
// by byte.
TEST_F(WsysFltkTest, CtrlVOverAGraphicsControlTypesAnotherProgramsClipboardText) {
  const std::string text = "x=1.5 Hs#3";
  const pid_t owner = ownClipboard(text);
  ASSERT_GT(owner, 0);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  EXPECT_TRUE(waitFor([&] { return XGetSelectionOwner(d, clipboard) != 0; }));
  XCloseDisplay(d);
  gTyped.clear();
  gTypingPaints = 0;
  const WsHandle g = wsCreateControl(win, WsKind::Graphics, 1003, "pane", {0, 0, 200, 150});
  wsSetWindowProc(g, typingProc);
  wsRedraw(g);
  EXPECT_TRUE(waitFor([] { return gTypingPaints > 0; }));
  const WsRect at = wsScreenRectOf(g);
  const std::string press =
      "xdotool mousemove " + std::to_string(at.x + 100) + " " + std::to_string(at.y + 75) + " key ctrl+v";
  ASSERT_EQ(std::system(press.c_str()), 0) << press;
  std::vector<long> want = {22};
  for (const char c : text) want.push_back(static_cast<unsigned char>(c));
  EXPECT_TRUE(waitFor([&] { return gTyped.size() >= want.size(); }));
  EXPECT_EQ(gTyped, want);
  kill(owner, SIGTERM);
  waitpid(owner, nullptr, 0);
}

std::vector<WsMessage> gPaneKeys;    // key messages a Graphics control heard
std::vector<WsMessage> gDialogHeard;  // messages the other window's procedure heard

long keyPaneProc(const WsMessage& m) {
  if (m.code == kWsMsgKeyDown || m.code == kWsMsgChar) gPaneKeys.push_back(m);
  return 0;
}
long dialogProc(const WsMessage& m) {
  gDialogHeard.push_back(m);
  return wsDefaultProc(m);
}
bool heardKey(const std::vector<WsMessage>& heard, int code, std::intptr_t key) {
  return std::any_of(heard.begin(), heard.end(), [&](const WsMessage& m) { return m.code == code && m.wParam == key; });
}

// A key pressed with the pointer over a Graphics control belongs to the
// window that has the keyboard: a dialog standing over the main window's
// pane hears its Escape (its Cancel), and a key that nothing in the dialog
// takes (F5) is nobody's, while the control hears both when the keyboard
// is in its own window. Each key is followed by an "a", whose arrival
// says that the key before it has been handled. The toolkit looks for the
// pointer in the coordinates of the window that has the keyboard: the
// dialog stands above and left of the pane's window, less than the pane's
// size away, so that the pointer over the pane is inside the pane in the
// dialog's coordinates too (as with a dialog opened near the main
// window's corner).
TEST_F(WsysFltkTest, KeysBelongToTheWindowWithTheKeyboardNotToTheGraphicsControlUnderThePointer) {
  const WsHandle paneWindow = wsCreateWindow("main", {300, 300, 400, 300}, recordingProc);
  const WsHandle g = wsCreateControl(paneWindow, WsKind::Graphics, 1004, "pane", {0, 0, 400, 300});
  wsSetWindowProc(g, keyPaneProc);
  const WsHandle dialog = wsCreateWindow("dialog", {100, 150, 150, 100}, dialogProc);
  const WsHandle field = wsCreateControl(dialog, WsKind::Input, 1005, "", {10, 10, 120, 25});
  wsShow(paneWindow, true);
  wsShow(dialog, true);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(waitFor([&] { return windowTitled(d, "main") != 0 && windowTitled(d, "dialog") != 0; }));
  // The pointer at (150, 100) of the pane: (350, 250) of the dialog.
  const WsRect at = wsScreenRectOf(g);
  struct Case {
    const char* key;
    WsHandle keyboardIn;
    bool paneHears;
    bool dialogHearsEscape;
  };
  const std::vector<Case> cases = {
      {"Escape", dialog, false, true},
      {"F5", dialog, false, false},
      {"Escape", paneWindow, true, false},
      {"F5", paneWindow, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.keyboardIn == dialog ? ", keyboard in the dialog" : ", keyboard in the pane's window"));
    wsSetText(field, "");
    XSetInputFocus(d, windowTitled(d, c.keyboardIn == dialog ? "dialog" : "main"), RevertToParent, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(waitFor([&] { return wsWindowOf(wsFocused()) == c.keyboardIn; }));
    gPaneKeys.clear();
    gDialogHeard.clear();
    const std::string press = "xdotool mousemove " + std::to_string(at.x + 150) + " " + std::to_string(at.y + 100) +
                              " key " + c.key + " key a";
    ASSERT_EQ(std::system(press.c_str()), 0) << press;
    if (c.keyboardIn == dialog)
      ASSERT_TRUE(waitFor([&] { return wsText(field) == "a"; }));
    else
      ASSERT_TRUE(waitFor([&] { return heardKey(gPaneKeys, kWsMsgChar, 'a'); }));
    const bool paneHeard = std::any_of(gPaneKeys.begin(), gPaneKeys.end(), [](const WsMessage& m) { return m.wParam != 'a'; });
    EXPECT_EQ(paneHeard, c.paneHears);
    EXPECT_EQ(heardKey(gDialogHeard, kWsMsgKeyDown, kWsKeyEscape), c.dialogHearsEscape);
  }
  XCloseDisplay(d);
}

// The menu bar opens from the keyboard wherever the pointer rests: with
// the pointer over a Graphics control of the bar's window, F10 opens the
// first menu and Alt with a title's underlined letter that title's menu,
// and the control hears neither; a key of no menu (F5) stays the
// control's. Each key is followed by Escape (which closes a menu opened)
// and, once that is handled and the pointer moved on over the control (an
// open menu takes it), by an "a", whose arrival at the control says that
// everything before it was handled.
TEST_F(WsysFltkTest, TheMenuBarOpensFromTheKeyboardOverAGraphicsControl) {
  const WsHandle main = wsCreateWindow("main", {300, 300, 400, 330}, recordingProc);
  const WsHandle bar = wsCreateControl(main, WsKind::MenuBar, 1006, "", {0, 0, 400, 25});
  std::vector<WsMenuEntry> entries(4);
  entries[0].levels = {"File"};
  entries[0].id = 11;
  entries[0].popup = true;
  entries[1].levels = {"File", "Exit"};
  entries[1].id = 12;
  entries[2].levels = {"Create"};
  entries[2].id = 13;
  entries[2].popup = true;
  entries[3].levels = {"Create", "Wave Spectrum..."};
  entries[3].id = 14;
  wsMenuSet(bar, entries);
  const WsHandle g = wsCreateControl(main, WsKind::Graphics, 1007, "pane", {0, 30, 400, 300});
  wsSetWindowProc(g, keyPaneProc);
  wsShow(main, true);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(waitFor([&] { return windowTitled(d, "main") != 0; }));
  const WsRect at = wsScreenRectOf(g);
  struct Case {
    const char* key;
    int menu;        // the menu that opens (0: none)
    int paneHears;   // the key message the control hears (0: none)
  };
  const std::vector<Case> cases = {
      {"F10", 11, 0},
      {"alt+c", 13, 0},
      {"alt+f", 11, 0},
      {"F5", 0, 0x74},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    XSetInputFocus(d, windowTitled(d, "main"), RevertToParent, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(waitFor([&] { return wsWindowOf(wsFocused()) == main || wsFocused() == kWsNone; }));
    gHeard.clear();
    gPaneKeys.clear();
    const std::string press = "xdotool mousemove " + std::to_string(at.x + 200) + " " + std::to_string(at.y + 150) +
                              " key " + c.key + " sleep 0.5 key Escape";
    ASSERT_EQ(std::system(press.c_str()), 0) << press;
    wsWait(0.5);
    const std::string then = "xdotool mousemove " + std::to_string(at.x + 210) + " " + std::to_string(at.y + 160) +
                             " key a";
    ASSERT_EQ(std::system(then.c_str()), 0) << then;
    ASSERT_TRUE(waitFor([&] { return heardKey(gPaneKeys, kWsMsgChar, 'a'); }));
    const bool opened = std::any_of(gHeard.begin(), gHeard.end(), [&](const WsMessage& m) {
      return m.code == kWsMsgMenuPopup && m.lParam == bar && m.wParam == c.menu;
    });
    EXPECT_EQ(opened, c.menu != 0);
    std::vector<std::intptr_t> paneKeys;
    // The Escape that ends the case reaches the control as a character
    // where no menu took it.
    for (const WsMessage& m : gPaneKeys)
      if (m.code == kWsMsgKeyDown || (m.wParam != 'a' && m.wParam != kWsKeyEscape)) paneKeys.push_back(m.wParam);
    EXPECT_EQ(paneKeys, c.paneHears == 0 ? std::vector<std::intptr_t>{} : std::vector<std::intptr_t>{c.paneHears});
  }
  XCloseDisplay(d);
}

// ---- Lists and the keyboard ------------------------------------------------

// Dark pixels (every channel below 0x60) in each of the first five columns
// of the rectangle R of the screen, in its rows from 4 to 4 from the
// bottom: where a list's frame ends and its focus mark lies, before the
// entries' text begins.
std::vector<int> darkColumns(Display* d, const WsRect& r) {
  constexpr int kColumns = 5;
  const int rows = r.h - 8;
  std::vector<int> dark(kColumns, 0);
  XImage* image = XGetImage(d, DefaultRootWindow(d), r.x, r.y + 4, kColumns, static_cast<unsigned>(rows), AllPlanes,
                            ZPixmap);
  if (image == nullptr) return {};
  for (int x = 0; x < kColumns; ++x)
    for (int y = 0; y < rows; ++y) {
      const unsigned long p = XGetPixel(image, x, y);
      if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++dark[static_cast<std::size_t>(x)];
    }
  XDestroyImage(image);
  return dark;
}

// Whether the list at R of the screen shows its focus mark: a dotted
// column, dark in every other row, where the frame's columns are dark
// throughout or not at all (the toolkit's own mark around one chosen entry
// is far shorter).
bool showsMark(Display* d, const WsRect& r) {
  const int rows = r.h - 8;
  const std::vector<int> dark = darkColumns(d, r);
  return std::any_of(dark.begin(), dark.end(), [&](int n) { return n >= rows / 4 && n <= 3 * rows / 4; });
}

// A command message from control C with notification CODE was heard.
bool heardCommand(WsHandle c, int code) {
  return std::any_of(gHeard.begin(), gHeard.end(), [&](const WsMessage& m) {
    return m.code == kWsMsgCommand && m.lParam == c && wsHighWord(m.wParam) == code;
  });
}

// In a one-choice list with nothing chosen the first arrow key, Home, End
// or Space chooses an entry: Down, Home and Space the first, Up and End
// the last, one entry or several; with an entry chosen the arrows go on
// from it and Home and End go to the ends. Each choice is reported to the
// window as a selection change.
TEST_F(WsysFltkTest, TheKeysChooseAnEntryInAOneChoiceList) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(waitFor([&] { return windowTitled(d, "test") != 0; }));
  struct Case {
    int entries;
    int chosen;  // -1: none
    const char* key;
    int want;
  };
  const std::vector<Case> cases = {
      {1, -1, "Down", 0}, {1, -1, "Up", 0},    {1, -1, "Home", 0}, {1, -1, "End", 0},   {1, -1, "space", 0},
      {3, -1, "Down", 0}, {3, -1, "Up", 2},    {3, -1, "Home", 0}, {3, -1, "End", 2},   {3, -1, "space", 0},
      {3, 0, "Down", 1},  {3, 2, "Up", 1},     {3, 1, "Home", 0},  {3, 1, "End", 2},
      // A page (every entry is shown: as far as the ends), and Ctrl with
      // Home and End.
      {3, -1, "Page_Down", 0}, {3, -1, "Page_Up", 2}, {3, 0, "Page_Down", 2}, {3, 2, "Page_Up", 0},
      {3, 1, "ctrl+Home", 0},  {3, 1, "ctrl+End", 2},
  };
  int id = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries, chosen " + std::to_string(c.chosen) + ", " + c.key);
    const WsHandle l = wsCreateControl(win, WsKind::List, ++id, "", {10, 10, 200, 120});
    for (int i = 0; i < c.entries; ++i) wsListInsert(l, -1, "entry " + std::to_string(i));
    wsListSetCurrent(l, c.chosen);
    wsFocus(l);
    XSetInputFocus(d, windowTitled(d, "test"), RevertToParent, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(waitFor([&] { return wsFocused() == l; }));
    gHeard.clear();
    const std::string press = std::string("xdotool key ") + c.key;
    ASSERT_EQ(std::system(press.c_str()), 0) << press;
    EXPECT_TRUE(waitFor([&] { return wsListCurrent(l) == c.want; })) << "chosen: " << wsListCurrent(l);
    EXPECT_TRUE(heardCommand(l, kWsNotifySelChange));
    wsDestroy(l);
  }
  XCloseDisplay(d);
}

// Where the program's list of 40 rows shows its rows: its first row shown
// and how many.
struct Shown {
  int top;
  int rows;
};
Shown shownRows(WsHandle l) { return Shown{wsListTop(l), wsListRowsShown(l)}; }
bool caretShown(WsHandle l) {
  const Shown s = shownRows(l);
  const int caret = wsListCaret(l);
  return caret >= s.top && caret < s.top + s.rows;
}
std::vector<int> markedRows(WsHandle l) {
  std::vector<int> rows;
  for (int i = 0; i < wsListCount(l); ++i)
    if (wsListSelected(l, i)) rows.push_back(i);
  return rows;
}

// The keyboard's row of a multi-choice list starts at the first marked row
// (the first row when none is marked), is always among the rows shown and
// moves with the arrows, the page keys, Home and End; the space bar marks
// it or clears it, and a key acts on a row shown even after the list was
// scrolled away from its row. Each step: what is done (keys pressed, or
// the program's marks or scrolling), then the keyboard's row and the
// marked rows.
TEST_F(WsysFltkTest, TheKeyboardsRowOfAMultiChoiceListIsAlwaysShown) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(waitFor([&] { return windowTitled(d, "test") != 0; }));
  const WsHandle l = wsCreateControl(win, WsKind::MultiList, 4001, "", {10, 10, 200, 130});
  for (int i = 0; i < 40; ++i) wsListInsert(l, -1, "entry " + std::to_string(i));
  wsFocus(l);
  XSetInputFocus(d, windowTitled(d, "test"), RevertToParent, CurrentTime);
  XSync(d, False);
  ASSERT_TRUE(waitFor([&] { return wsFocused() == l; }));
  const int rows = wsListRowsShown(l);
  ASSERT_GE(rows, 3);
  ASSERT_LT(rows, 20);
  const int page = rows - 1;
  struct Step {
    std::string what;        // keys for xdotool, or "marks" / "scroll" for the program's acts
    std::vector<int> marks;  // the program's marks for "marks"
    int scrollTo;            // the program's top row for "scroll"
    int caret;
    std::vector<int> marked;
  };
  const std::vector<Step> steps = {
      {"", {}, 0, 0, {}},
      {"space", {}, 0, 0, {0}},
      {"End", {}, 0, 39, {0}},
      {"space", {}, 0, 39, {0, 39}},
      {"Home", {}, 0, 0, {0, 39}},
      {"Page_Down", {}, 0, page, {0, 39}},
      {"Page_Down Page_Up", {}, 0, page, {0, 39}},
      {"Down Down space", {}, 0, page + 2, {0, page + 2, 39}},
      {"ctrl+End", {}, 0, 39, {0, page + 2, 39}},
      {"ctrl+Home Up", {}, 0, 0, {0, page + 2, 39}},
      {"marks", {12, 20}, 0, 12, {12, 20}},
      {"marks", {}, 0, 0, {}},
      // Scrolled away from the row (as by the scroll bar): the space bar
      // marks the nearest row shown.
      {"scroll", {}, 25, 25, {}},
      {"space", {}, 0, 25, {25}},
      {"scroll", {}, 0, 25 - 25 + rows - 1, {25}},
      {"space", {}, 0, rows - 1, {rows - 1, 25}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("after '" + s.what + "'");
    gHeard.clear();
    if (s.what == "marks") {
      // As the program's lists do: the row before the first marked on top.
      for (int i = 0; i < wsListCount(l); ++i) wsListSetSelected(l, i, false);
      for (int r : s.marks) wsListSetSelected(l, r, true);
      wsListSetTop(l, s.marks.empty() ? 0 : std::max(s.marks.front() - 1, 0));
    } else if (s.what == "scroll") {
      wsListSetTop(l, s.scrollTo);
    } else if (!s.what.empty()) {
      const std::string press = "xdotool key --delay 50 " + s.what;
      ASSERT_EQ(std::system(press.c_str()), 0) << press;
    }
    EXPECT_TRUE(waitFor([&] { return wsListCaret(l) == s.caret && markedRows(l) == s.marked && caretShown(l); }))
        << "the keyboard's row " << wsListCaret(l) << ", first row shown " << wsListTop(l) << " of " << rows;
    EXPECT_EQ(markedRows(l), s.marked);
    if (s.what.find("space") != std::string::npos) {
      EXPECT_TRUE(heardCommand(l, kWsNotifySelChange));
    }
  }
  XCloseDisplay(d);
}

// A press in a one-choice list chooses the entry under it; one below the
// last entry gives the list the keyboard and leaves the choice as it was,
// on the screen as for the program, and so does a drag from an entry to
// below the last.
TEST_F(WsysFltkTest, AClickBelowTheEntriesOfAOneChoiceListLeavesTheChoice) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(waitFor([&] { return windowTitled(d, "test") != 0; }));
  const WsHandle field = wsCreateControl(win, WsKind::Input, 4101, "", {10, 200, 150, 25});
  struct Case {
    const char* what;
    int chosen;
    int fromRow;  // -1: below the entries
    int toRow;
    int want;
  };
  const std::vector<Case> cases = {
      {"a click on the second entry", -1, 1, 1, 1},
      {"a click below the entries, nothing chosen", -1, -1, -1, -1},
      {"a click below the entries, the second chosen", 1, -1, -1, 1},
      {"a drag from the first entry to below the entries", 2, 0, -1, 0},
  };
  int id = 4110;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WsHandle l = wsCreateControl(win, WsKind::List, ++id, "", {10, 10, 200, 150});
    for (int i = 0; i < 3; ++i) wsListInsert(l, -1, "entry " + std::to_string(i));
    wsListSetCurrent(l, c.chosen);
    wsFocus(field);
    ASSERT_TRUE(waitFor([&] { return wsFocused() == field; }));
    const WsRect r = wsScreenRectOf(l);
    const int rowHeight = (r.h - 4) / std::max(1, wsListRowsShown(l));
    auto yOf = [&](int row) { return row < 0 ? r.y + r.h - 10 : r.y + 2 + rowHeight * row + rowHeight / 2; };
    const std::string x = std::to_string(r.x + 40);
    const std::string press = "xdotool mousemove " + x + " " + std::to_string(yOf(c.fromRow)) + " mousedown 1 mousemove " +
                              x + " " + std::to_string(yOf(c.toRow)) + " mouseup 1";
    ASSERT_EQ(std::system(press.c_str()), 0) << press;
    EXPECT_TRUE(waitFor([&] { return wsFocused() == l; }));
    wsWait(0.2);
    EXPECT_EQ(wsListCurrent(l), c.want);
    wsDestroy(l);
  }
  XCloseDisplay(d);
}

// Quick clicks on a list's scroll arrow are no double click on its rows:
// a key pressed after two to four of them marks or chooses as a key does
// and is reported as a selection change, never as the double click that
// does a dialog's command. In a multi-choice list the space bar marks the
// row the keyboard has among the rows shown.
TEST_F(WsysFltkTest, KeysAfterClicksOnAListsScrollArrowAreNoDoubleClick) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(waitFor([&] { return windowTitled(d, "test") != 0; }));
  struct Case {
    WsKind kind;
    int clicks;
    const char* key;
    int chosen;  // one-choice lists: the entry the key chooses
  };
  const std::vector<Case> cases = {
      {WsKind::MultiList, 2, "space", -1},
      {WsKind::MultiList, 4, "space", -1},
      {WsKind::List, 3, "Down", 1},
      {WsKind::List, 2, "End", 39},
  };
  int id = 4200;
  for (const Case& c : cases) {
    const bool multi = c.kind == WsKind::MultiList;
    SCOPED_TRACE(std::string(multi ? "multi-choice" : "one-choice") + ", " + std::to_string(c.clicks) +
                 " clicks, then " + c.key);
    const WsHandle l = wsCreateControl(win, c.kind, ++id, "", {10, 10, 200, 130});
    for (int i = 0; i < 40; ++i) wsListInsert(l, -1, "entry " + std::to_string(i));
    XSetInputFocus(d, windowTitled(d, "test"), RevertToParent, CurrentTime);
    XSync(d, False);
    const WsRect r = wsScreenRectOf(l);
    const int bar = wsScrollbarSize();
    // A click on the first row gives the list the keyboard and chooses or
    // marks that row; the arrow at the scroll bar's foot scrolls it away.
    const std::string row = "xdotool mousemove " + std::to_string(r.x + 40) + " " + std::to_string(r.y + 8) + " click 1";
    ASSERT_EQ(std::system(row.c_str()), 0) << row;
    ASSERT_TRUE(waitFor([&] { return wsFocused() == l && (multi ? wsListSelected(l, 0) : wsListCurrent(l) == 0); }))
        << "focused " << wsFocused() << " (list " << l << "), first row marked " << wsListSelected(l, 0)
        << ", current " << wsListCurrent(l) << ", selection changes heard " << heardCommand(l, kWsNotifySelChange)
        << ", double clicks heard " << heardCommand(l, kWsNotifyDblClk) << ", top " << wsListTop(l);
    wsWait(0.6);
    const std::string arrow = "xdotool mousemove " + std::to_string(r.x + r.w - 2 - bar / 2) + " " +
                              std::to_string(r.y + r.h - 2 - bar / 2) + " click --repeat " +
                              std::to_string(c.clicks) + " --delay 60 1";
    ASSERT_EQ(std::system(arrow.c_str()), 0) << arrow;
    ASSERT_TRUE(waitFor([&] { return wsListTop(l) >= c.clicks - 1 && wsListTop(l) > 0; })) << "top " << wsListTop(l);
    wsWait(0.2);
    const int top = wsListTop(l);
    gHeard.clear();
    const std::string press = std::string("xdotool key ") + c.key;
    ASSERT_EQ(std::system(press.c_str()), 0) << press;
    if (multi) {
      EXPECT_TRUE(waitFor([&] { return markedRows(l) == std::vector<int>{0, top}; }))
          << "marked: " << ::testing::PrintToString(markedRows(l)) << ", first row shown " << top;
    } else {
      EXPECT_TRUE(waitFor([&] { return wsListCurrent(l) == c.chosen; })) << "chosen: " << wsListCurrent(l);
    }
    wsWait(0.2);
    EXPECT_TRUE(heardCommand(l, kWsNotifySelChange));
    EXPECT_FALSE(heardCommand(l, kWsNotifyDblClk));
    wsDestroy(l);
  }
  XCloseDisplay(d);
}

// A list that has the keyboard shows it, chosen entries or not, one-choice
// or multi-choice; the mark goes with the keyboard.
TEST_F(WsysFltkTest, AListThatHasTheKeyboardShowsIt) {
  const WsHandle one = wsCreateControl(win, WsKind::List, 3001, "", {10, 10, 120, 150});
  const WsHandle chosen = wsCreateControl(win, WsKind::List, 3002, "", {140, 10, 120, 150});
  const WsHandle multi = wsCreateControl(win, WsKind::MultiList, 3003, "", {270, 10, 120, 150});
  const WsHandle field = wsCreateControl(win, WsKind::Input, 3004, "", {10, 200, 150, 25});
  for (const WsHandle l : {one, chosen, multi})
    for (const char* e : {"COMMON", "HULL", "TOWER"}) wsListInsert(l, -1, e);
  wsListSetCurrent(chosen, 1);
  wsListSetSelected(multi, 0, true);
  wsListSetSelected(multi, 2, true);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const std::vector<WsHandle> lists = {one, chosen, multi};
  // Which lists show the mark, once WANT alone shows it (10 s at most).
  auto marks = [&](WsHandle want) {
    std::vector<bool> shown;
    waitFor([&] {
      wsFlush();
      shown.clear();
      for (const WsHandle l : lists) shown.push_back(showsMark(d, wsScreenRectOf(l)));
      for (std::size_t i = 0; i < lists.size(); ++i)
        if (shown[i] != (lists[i] == want)) return false;
      return true;
    });
    return shown;
  };
  for (const WsHandle focus : {field, one, chosen, multi, field}) {
    SCOPED_TRACE("the keyboard in control " + std::to_string(wsControlId(focus)));
    wsFocus(focus);
    std::vector<bool> want;
    for (const WsHandle l : lists) want.push_back(l == focus);
    EXPECT_EQ(marks(focus), want);
  }
  XCloseDisplay(d);
}

// ---- The toolkit's own windows -------------------------------------------------

// A row of the widget dump: its tab-separated fields.
std::vector<std::string> dumpFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', begin);
    fields.push_back(line.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin));
    if (tab == std::string::npos) return fields;
    begin = tab + 1;
  }
}

// The rows of kind KIND of the chooser titled TITLE in the dump at PATH:
// their labels, screen rectangles and last fields.
struct DumpRow {
  std::string label;
  WsRect rect;
  std::string last;
};
std::vector<DumpRow> dumpRows(const std::string& path, const std::string& title, const std::string& kind) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return {};
  std::string text;
  char buf[4096];
  for (std::size_t n = 0; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  std::vector<DumpRow> rows;
  bool inChooser = false;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::vector<std::string> v = dumpFields(text.substr(begin, end - begin));
    begin = end + 1;
    if (v.size() < 10 || v[1] != "0") continue;
    if (v[2] == "chooser") inChooser = v[3] == title;
    if (!inChooser || v[2] != kind) continue;
    std::string label = v[3];
    label.erase(0, label.find_first_not_of(' '));
    label.erase(label.find_last_not_of(' ') + 1);
    rows.push_back(DumpRow{label,
                           WsRect{std::atoi(v[4].c_str()), std::atoi(v[5].c_str()), std::atoi(v[6].c_str()),
                                  std::atoi(v[7].c_str())},
                           v.back()});
  }
  return rows;
}

// Runs BESIDE in a child process, on a display connection of its own,
// while the caller holds one of the toolkit's windows open (which serves
// the display until it is ended). The child's exit code: BESIDE's answer,
// 90 without a display.
pid_t runBeside(const std::function<int(Display*)>& beside) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  Display* d = XOpenDisplay(nullptr);
  const int code = d != nullptr ? beside(d) : 90;
  if (d != nullptr) XCloseDisplay(d);
  _exit(code);
}

// Waits up to 20 s, without serving any toolkit, for DONE.
template <class Done>
bool pollFor(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < end) usleep(50000);
  return done();
}

// Whether a top-level window titled TITLE is on the screen (mapped).
bool shownTitled(Display* d, const std::string& title) {
  const Window w = windowTitled(d, title);
  XWindowAttributes a{};
  return w != 0 && XGetWindowAttributes(d, w, &a) != 0 && a.map_state == IsViewable;
}

// Gives the keyboard to the toolkit's window titled TITLE once it is on the
// screen (a window is named before it is mapped, and only a mapped one can
// take the keyboard); tried up to 3 times.
bool keysTo(const std::string& title) {
  const std::string focus =
      "xdotool search --sync --onlyvisible --name '^" + title + "$' windowfocus --sync %1 >/dev/null 2>&1";
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (std::system(focus.c_str()) == 0) return true;
    usleep(200000);
  }
  return false;
}

// A child's way out when a step fails: the window titled TITLE is cancelled
// (Escape), so that the caller does not wait for it for ever.
int givenUp(const std::string& title, int code) {
  if (keysTo(title)) std::system("xdotool key Escape");
  return code;
}

// The exit code of the child PID.
int childCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class WsysFltkDumpTest : public WsysFltkTest {
 protected:
  void SetUp() override {
    dump = std::string(std::getenv("PWD") != nullptr ? std::getenv("PWD") : ".") + "/dump.txt";
    std::remove(dump.c_str());
    setenv("LISKAVOR_WIDGET_DUMP", dump.c_str(), 1);
    WsysFltkTest::SetUp();
  }
  void TearDown() override {
    WsysFltkTest::TearDown();
    unsetenv("LISKAVOR_WIDGET_DUMP");
  }
  std::string dump;
};

// The printer list (the toolkit's list of entries, OK and Cancel) by the
// keyboard alone: the list has it when the window opens; the first key
// chooses an entry as in the program's lists, and Return presses OK with
// that entry. With nothing chosen OK chooses nothing.
TEST_F(WsysFltkDumpTest, ThePrinterListTakesTheKeys) {
  struct Case {
    std::vector<std::string> items;
    const char* keys;
    int want;
    // Before the keys: a click on the first entry, or below the entries.
    const char* click = "";
  };
  const std::vector<std::string> folderOnly = {"Folder..."};
  const std::vector<std::string> three = {"laser", "ink jet", "Folder..."};
  const std::vector<Case> cases = {
      {folderOnly, "Down Return", 0}, {folderOnly, "Up Return", 0},  {folderOnly, "Home Return", 0},
      {folderOnly, "End Return", 0},  {folderOnly, "space Return", 0}, {folderOnly, "Return", -1},
      {three, "Down Return", 0},      {three, "Up Return", 2},       {three, "End Return", 2},
      {three, "Down Down Return", 1}, {three, "Escape", -1},
      {folderOnly, "Return", 0, "first"}, {three, "End Return", 2, "below"}, {three, "Return", -1, "below"},
  };
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.items.size()) + " entries, keys " + c.keys + ", click " + c.click);
    // The window of the case before is gone from the screen: the keys of
    // this one must not go to it.
    ASSERT_TRUE(waitFor([&] { return !shownTitled(d, "Pick"); }));
    const std::string keys = c.keys;
    const pid_t child = runBeside([&](Display*) {
      if (!pollFor([&] { return !dumpRows(dump, "Pick", "item").empty(); })) return givenUp("Pick", 1);
      // The keys go to the window with the keyboard, as the user's do.
      if (!keysTo("Pick")) return givenUp("Pick", 2);
      const std::string click = c.click;
      if (!click.empty()) {
        const WsRect r = dumpRows(dump, "Pick", "item").front().rect;
        const int y = click == "first" ? r.y + 10 : r.y + r.h - 10;
        const std::string at = std::to_string(r.x + 30) + " " + std::to_string(y);
        if (std::system(("xdotool mousemove " + at + " click 1").c_str()) != 0) return givenUp("Pick", 3);
      }
      return std::system(("xdotool key --delay 150 " + keys).c_str()) == 0 ? 0 : givenUp("Pick", 3);
    });
    ASSERT_GT(child, 0);
    EXPECT_EQ(wsChooseItem("Pick", "Printer:", c.items), c.want);
    EXPECT_EQ(childCode(child), 0);
  }
  XCloseDisplay(d);
}

// The toolkit's printer list and its file chooser's list show that they
// have the keyboard, and show it no more once it has gone: in the printer
// list Tab gives the keyboard to OK and Shift+Tab back to the list; the
// file list takes it by a click on its first entry and gives it to the
// name field by a click there.
TEST_F(WsysFltkDumpTest, TheToolkitsListsShowThatTheyHaveTheKeyboard) {
  auto press = [](const std::string& what) { return std::system(("xdotool " + what).c_str()) == 0; };
  auto focusedButton = [&](const std::string& title) {
    for (const DumpRow& r : dumpRows(dump, title, "button"))
      if (r.last == "1") return r.label;
    return std::string();
  };
  // The printer list (once a window of that title that a test before
  // showed is gone).
  {
    Display* own = XOpenDisplay(nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(waitFor([&] { return !shownTitled(own, "Pick"); }));
    XCloseDisplay(own);
    const pid_t child = runBeside([&](Display* d) {
      if (!pollFor([&] { return !dumpRows(dump, "Pick", "item").empty(); })) return givenUp("Pick", 1);
      if (!keysTo("Pick")) return givenUp("Pick", 2);
      const WsRect r = dumpRows(dump, "Pick", "item").front().rect;
      const bool first = pollFor([&] { return showsMark(d, r); });
      if (!press("key Tab") || !pollFor([&] { return focusedButton("Pick") == "OK"; })) return givenUp("Pick", 3);
      const bool gone = pollFor([&] { return !showsMark(d, r); });
      if (!press("key shift+Tab") || !pollFor([&] { return focusedButton("Pick").empty(); }))
        return givenUp("Pick", 3);
      const bool back = pollFor([&] { return showsMark(d, r); });
      return givenUp("Pick", !first ? 4 : !gone ? 5 : !back ? 6 : 0);
    });
    ASSERT_GT(child, 0);
    EXPECT_EQ(wsChooseItem("Pick", "Printer:", {"laser", "Folder..."}), -1);
    EXPECT_EQ(childCode(child), 0) << "1: no list, 2: no window, 3: Tab moves no keyboard, 4: no mark at the "
                                      "start, 5: the mark stays, 6: no mark after Shift+Tab";
  }
  // The file chooser's list.
  {
    const std::string folder = std::string(std::getenv("PWD") != nullptr ? std::getenv("PWD") : ".") + "/files";
    mkdir(folder.c_str(), 0755);
    for (const char* name : {"/a.MOD", "/b.MOD"}) {
      std::FILE* f = std::fopen((folder + name).c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fclose(f);
    }
    const pid_t child = runBeside([&](Display* d) {
      if (!pollFor([&] { return dumpRows(dump, "Open", "file").size() >= 2; })) return givenUp("Open", 1);
      if (!keysTo("Open")) return givenUp("Open", 2);
      const WsRect r = dumpRows(dump, "Open", "file").front().rect;
      const std::vector<DumpRow> name = dumpRows(dump, "Open", "name");
      if (name.empty()) return givenUp("Open", 2);
      // The name field has the keyboard: no mark. (Its upper part holds
      // the buttons of the folders of the path.)
      const WsRect n = name.front().rect;
      const std::string nameAt = std::to_string(n.x + n.w - 20) + " " + std::to_string(n.y + n.h - 5);
      if (!press("mousemove " + nameAt + " click 1")) return givenUp("Open", 3);
      const bool none = pollFor([&] { return !showsMark(d, r); });
      // The first entry.
      if (!press("mousemove " + std::to_string(r.x + 20) + " " + std::to_string(r.y + 10) + " click 1"))
        return givenUp("Open", 3);
      const bool came = pollFor([&] { return showsMark(d, r); });
      if (!press("mousemove " + nameAt + " click 1")) return givenUp("Open", 3);
      const bool gone = pollFor([&] { return !showsMark(d, r); });
      return givenUp("Open", !none ? 4 : !came ? 5 : !gone ? 6 : 0);
    });
    ASSERT_GT(child, 0);
    EXPECT_EQ(wsChooseFile("Open", {{"Database files (*.MOD)", "*.MOD"}}, 1, folder, "", true), std::nullopt);
    EXPECT_EQ(childCode(child), 0) << "1: no files, 2: no window, 3: no click, 4: a mark with the keyboard in the "
                                      "name field, 5: no mark, 6: the mark stays";
  }
}

// ---- The keyboard without a window manager ---------------------------------

// The X window that has the keyboard (0: the one under the pointer).
Window keyboardWindow(Display* d) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  return focus == PointerRoot ? 0 : focus;
}

// Whether the text of the file at PATH holds TEXT.
bool fileHolds(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  std::string all;
  char buf[4096];
  for (std::size_t n = 0; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, n);
  std::fclose(f);
  return all.find(text) != std::string::npos;
}

// Without a window manager the X server gives the keyboard to the window
// under the pointer. A window that opens takes it wherever the pointer is
// (its first control that takes keys), and keeps it; a box of the toolkit
// over it takes it while it is open and gives it back; the window hidden
// gives it to the window it belongs to; a press in another window gives
// that one the keyboard.
TEST_F(WsysFltkDumpTest, AWindowThatOpensTakesTheKeyboard) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const WsHandle dialog = wsCreateWindow("dialog", {600, 400, 200, 100}, recordingProc);
  const WsHandle field = wsCreateControl(dialog, WsKind::Input, 5001, "", {10, 10, 150, 25});
  wsSetOwner(dialog, win);
  ASSERT_TRUE(waitFor([&] { return windowTitled(d, "test") != 0; }));
  ASSERT_EQ(std::system("xdotool mousemove 1200 1000"), 0);
  XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(d, False);
  // Opens, the pointer over no window.
  wsShow(dialog, true);
  wsActivate(dialog);
  EXPECT_TRUE(waitFor([&] { return keyboardWindow(d) == windowTitled(d, "dialog") && wsFocused() == field; }))
      << "the keyboard in X window " << keyboardWindow(d) << ", control " << wsFocused();
  ASSERT_EQ(std::system("xdotool type ab"), 0);
  EXPECT_TRUE(waitFor([&] { return wsText(field) == "ab"; })) << wsText(field);
  // A box over it, answered by Return where the pointer is.
  const std::string path = dump;
  const pid_t child = runBeside([&](Display*) {
    if (!pollFor([&] { return fileHolds(path, "\tmessagebox\t"); })) return 1;
    return std::system("xdotool key Return") == 0 ? 0 : 2;
  });
  ASSERT_GT(child, 0);
  wsMessageBox("Box", "A line.", WsIcon::Information, dialog);
  EXPECT_EQ(childCode(child), 0) << "1: no box, 2: no key";
  EXPECT_TRUE(waitFor([&] { return keyboardWindow(d) == windowTitled(d, "dialog"); }));
  // Hidden: the window it belongs to takes the keyboard.
  wsShow(dialog, false);
  EXPECT_TRUE(waitFor([&] { return keyboardWindow(d) == windowTitled(d, "test"); }));
  // Open again; a press in the other window.
  wsShow(dialog, true);
  wsActivate(dialog);
  EXPECT_TRUE(waitFor([&] { return keyboardWindow(d) == windowTitled(d, "dialog"); }));
  const WsRect main = wsScreenRectOf(win);
  const std::string press =
      "xdotool mousemove " + std::to_string(main.x + 50) + " " + std::to_string(main.y + 50) + " click 1";
  ASSERT_EQ(std::system(press.c_str()), 0);
  EXPECT_TRUE(waitFor([&] { return keyboardWindow(d) == windowTitled(d, "test"); }));
  XCloseDisplay(d);
}

}  // namespace
}  // namespace liskavor
