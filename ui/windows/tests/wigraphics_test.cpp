// Device windows of the graphics window layer as windows of the fake
// window system: the main window takes the first child made in it as its
// square graphics pane, keeps it square at every resize with the picture in
// its top-left corner, and a click in the pane reaches the graphics window's
// own procedure before it becomes a pick, and the screen driver's locator
// reads the pointer in the pane. Sizes follow the main window's
// layout with the default units (character 7, line 21, text factor 0.6),
// margins of 7, 24-pixel tool-bar buttons and the 25-pixel menu bar.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/invokr.h"
#include "graphics/drivers/screen/drvwin.h"
#include "platform/gwin/gwin.h"
#include "ui/tests/zbtree_fixture.h"
#include "ui/windows/tests/pick_recorder.h"
#include "ui/windows/wicontrols.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wievent.h"
#include "ui/windows/wigraphics.h"
#include "ui/windows/wihelpers.h"
#include "ui/windows/wimain.h"
#include "ui/windows/wipick.h"
#include "ui/wiviews.h"
#include "ui/zbdialog.h"
#include "ui/zbline.h"
#include "ui/zbpick.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

std::intptr_t at(int x, int y) { return (static_cast<std::intptr_t>(y) << 16) | x; }

class WiGraphicsTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    wsUseFake();
    wsFakeSetScreen({0, 0, 1280, 1024}, 96, 96);
    wiLayerReset();
    wiEventReset();
    wiDialogReset();
    wiControlsReset();
    wiMainReset();
    wiPickReset();
    gwReset();
    wiInstallControlViews();
    ASSERT_TRUE(wiMainWindowCreate("TEST"));
    wiSetLayoutUnits(WiLayoutUnits{});
    ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
    make(bar, kZbPushButton, "EXIT");
    zbappstate().menuBar = bar;
    ZbDialogReset(bar);
    WiMainWindowBuild(root_);
    wiGraphicsInstall();
    main_ = wimaincom().window;
    // The device as the screen driver opens it: the main window's handle.
    GwSetParent(main_, 0);
    std::array<int, 5> screen{};
    int status = 0;
    GwInitScreen(0, 0, screen, status);
  }
  void TearDown() override {
    gwReset();
    wiClearViewTable();
    ItemTest::TearDown();
  }
  // Device window N of KIND in PARENT, 300 x 200 with a backing bitmap on
  // a black background.
  static void open(int n, int kind, int parent) {
    GwWindowParams p;
    p.left = 20;
    p.top = 30;
    p.width = 300;
    p.height = 200;
    const std::vector<int> title = {'G'};
    GwOpenWindow(n, kind, parent, p, title, 1, {}, 0);
  }
  static std::array<int, 4> clientSize(int n) {
    std::array<int, 4> r{};
    GwClientSize(1, n, false, r);
    return r;
  }
  // A white square of window pixels (10, 10) to (50, 50) in window N.
  static void whiteSquare(int n) {
    // The driver keeps the size it reads for its mapping.
    std::array<int, 4> size{};
    GwClientSize(1, n, true, size);
    GwMakeCurrent(n);
    const int top = size[1];
    const std::vector<int> x = {10, 50, 50, 10};
    const std::vector<int> y = {top - 10, top - 10, top - 50, top - 50};
    GwPolygon(x, y, 4, 1, 1);
  }

  // The device as the plot library opens it: window 1 a child of the main
  // window, which takes it as its pane. The pane's handle.
  WsHandle openDevice() const {
    drvwinReset();
    VorpDeviceState& d = vorpdev();
    d.intOpt.fill(0);
    d.intOpt[13] = main_;
    d.intOpt[15] = 1;
    d.ctl.fill(0);
    d.ctl[0] = 64;
    d.ctl[3] = kWinDeviceType * 256 + 2;
    DRVWIN(kDrvControl);
    return GwWindowHandle(1);
  }

  WsHandle main_ = kWsNone;
};

TEST_F(WiGraphicsTest, TheFirstChildOfTheMainWindowBecomesItsSquarePane) {
  open(1, 3, main_);
  const WsHandle pane = GwWindowHandle(1);
  ASSERT_TRUE(wsExists(pane));
  EXPECT_EQ(wsKindOf(pane), WsKind::Graphics);
  EXPECT_EQ(wsWindowOf(pane), main_);
  EXPECT_EQ(wimaincom().graphicsArea, pane);
  // Extra width 14, extra height trunc(4.2 x 21 + 21) = 109; the side is
  // min(1266, 915) - 20 = 895, at most 0.7 x 1024 = 716. The client area
  // below the menu bar is 730 x 800; the pane would be 716 x (800 - 28 -
  // 63 - 31) = 716 x 678 and is made square. The window grows to hold it
  // where it stands.
  EXPECT_EQ(wsRect(main_), (WsRect{204, 0, 730, 825}));
  EXPECT_EQ(wsRect(pane), (WsRect{7, 63, 678, 678}));
  EXPECT_EQ(clientSize(1), (std::array<int, 4>{677, 677, 0, 0}));
  // A second child is an ordinary window of the main window: no new pane,
  // no new size.
  open(2, 3, main_);
  const WsHandle second = GwWindowHandle(2);
  ASSERT_TRUE(wsExists(second));
  EXPECT_EQ(wimaincom().graphicsArea, pane);
  EXPECT_EQ(wsRect(main_), (WsRect{204, 0, 730, 825}));
  EXPECT_EQ(wsRect(second), (WsRect{20, 30, 300, 200}));
  // A child of device window 1 lies in the same window, placed from the
  // pane's corner.
  open(4, 2, 1);
  const WsHandle child = GwWindowHandle(4);
  ASSERT_TRUE(wsExists(child));
  EXPECT_EQ(wsWindowOf(child), main_);
  EXPECT_EQ(wsRect(child), (WsRect{27, 93, 300, 200}));
  EXPECT_EQ(wimaincom().graphicsArea, pane);
  // A top-level device window has a window of its own, which its picture
  // fills; it is announced to the main window too, which keeps its pane.
  open(3, 1, 0);
  const WsHandle own = GwWindowHandle(3);
  ASSERT_TRUE(wsExists(own));
  EXPECT_NE(wsWindowOf(own), main_);
  EXPECT_EQ(wsRect(wsWindowOf(own)), (WsRect{20, 30, 300, 200}));
  EXPECT_EQ(wsRect(own), (WsRect{0, 0, 300, 200}));
  EXPECT_EQ(wimaincom().graphicsArea, pane);
  // Closing a device window destroys its window; the layer hears of it.
  GwWindowOp(1, 3, 1, 0);
  EXPECT_FALSE(wsExists(own));
  GwWindowOp(1, 2, 1, 0);
  EXPECT_FALSE(wsExists(second));
  EXPECT_EQ(GwWindowHandle(2), 0);
}

TEST_F(WiGraphicsTest, APaneResizedStaysSquareAndShowsItsPictureAtItsNewSize) {
  open(1, 3, main_);
  const WsHandle pane = GwWindowHandle(1);
  whiteSquare(1);  // pixels 10 to 50 of the 678-pixel pane, across and down
  const long white = 0xFFFFFF;
  const long black = 0x000000;
  EXPECT_EQ(wsGraphicsPixel(pane, 30, 30), white);
  EXPECT_EQ(wsGraphicsPixel(pane, 600, 600), black);
  struct Case {
    WsRect window;
    int side;  // of the pane
  };
  // Client w x (h - 25): the pane is min(w - 14, h - 25 - 122) square.
  for (const Case& c : {Case{{10, 10, 900, 1000}, 853}, Case{{10, 10, 400, 900}, 386},
                        Case{{10, 10, 1000, 700}, 553}, Case{{10, 10, 900, 1000}, 853}}) {
    wsFakeUserRect(main_, c.window);
    EXPECT_EQ(wsRect(pane), (WsRect{7, 63, c.side, c.side})) << c.window.w << "x" << c.window.h;
    EXPECT_EQ(clientSize(1)[0], c.side - 1);
    EXPECT_EQ(clientSize(1)[1], c.side - 1);
    // The picture is drawn for the new size, as the driver draws it from
    // the bottom-left corner by the shorter side: a pixel (p, p) of the
    // 678 pane is at (k p, k p) with k = (side - 1) / 677. The square's
    // middle stays white, beyond it the background.
    const double k = (c.side - 1) / 677.0;
    EXPECT_EQ(wsGraphicsPixel(pane, static_cast<int>(30 * k), static_cast<int>(30 * k)), white) << c.side;
    EXPECT_EQ(wsGraphicsPixel(pane, static_cast<int>(60 * k), static_cast<int>(30 * k)), black) << c.side;
    EXPECT_EQ(wsGraphicsPixel(pane, c.side - 5, c.side - 5), black) << c.side;
    // A bitmap of exactly the new size.
    EXPECT_EQ(gwcom().windows[1].bitmapWidth, c.side);
    EXPECT_EQ(gwcom().windows[1].bitmapHeight, c.side);
  }
}

TEST_F(WiGraphicsTest, AClickInThePaneReachesTheGraphicsWindowFirstThenPicks) {
  IvRegister(ivRoutine(&pickRoutine), "PCK", kIvConventionC);
  ZbMenuItem* dialog = make(mainWindow_, kZbDialogBox, "Dlg");
  ZbMenuItem* field = make(dialog, kZbInputField, "Point", 7);
  field->cbkPck = std::string("PCK");
  WiDialogCreate(dialog);
  open(1, 3, main_);
  const WsHandle pane = GwWindowHandle(1);
  ASSERT_EQ(wipickcom().subclasses.size(), 1U);
  EXPECT_EQ(wipickcom().subclasses[0].window, pane);
  struct Case {
    int pressKeys, releaseX, releaseY, releaseKeys;
    const char* picked;  // "" for none
  };
  const int both = kWsKeyFlagShift | kWsKeyFlagControl;
  // The pane is 678 high: y counts up from its bottom.
  for (const Case& c : {Case{0, 102, 48, 0, "102,630,None"}, Case{0, 103, 50, 0, ""},
                        Case{kWsKeyFlagShift, 100, 50, 0, ""}, Case{both, 100, 50, both, "100,628,Shift"}}) {
    ZbPickArmItem(field);
    gPicked.clear();
    wsSendMessage(WsMessage{kWsMsgLButtonDown, pane, c.pressKeys | kWsKeyFlagLButton, at(100, 50)});
    EXPECT_TRUE(gwcom().input.leftDown);
    wsSendMessage(WsMessage{kWsMsgLButtonUp, pane, c.releaseKeys, at(c.releaseX, c.releaseY)});
    // The graphics window recorded the release, in window pixels.
    EXPECT_FALSE(gwcom().input.leftDown);
    EXPECT_EQ(gwcom().input.mouseWindow, 1);
    EXPECT_EQ(gwcom().input.mouseX, c.releaseX);
    EXPECT_EQ(gwcom().input.mouseY, c.releaseY);
    if (*c.picked == '\0') {
      EXPECT_TRUE(gPicked.empty()) << c.releaseX;
    } else {
      EXPECT_EQ(gPicked, std::vector<std::string>{c.picked});
    }
  }
  // The graphics window answers no tool-tip text.
  std::string tip;
  wsSendMessage(WsMessage{kWsMsgTipText, pane, 0, reinterpret_cast<std::intptr_t>(&tip)});
  EXPECT_EQ(tip, "");
  // A close request of the window is the graphics window's to answer: it
  // stays, the request is posted for graphic input.
  wsSendMessage(WsMessage{kWsMsgClose, pane, 0, 0});
  EXPECT_TRUE(wsExists(pane));
  EXPECT_EQ(gwcom().windows[1].state, 10);
}

TEST_F(WiGraphicsTest, ALocatorWithARubberBandInThePaneReadsThePointerThroughTheDriver) {
  const WsHandle pane = openDevice();
  VorpDeviceState& d = vorpdev();
  ASSERT_EQ(wimaincom().graphicsArea, pane);
  const std::array<int, 4> size = clientSize(1);
  const float side = static_cast<float>(std::min(size[0], size[1]));
  whiteSquare(1);
  // What the pane shows: its client pixels.
  auto shown = [] {
    std::vector<long> v;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 250; ++x) v.push_back(gwPixel(1, x, y));
    return v;
  };
  const std::vector<long> before = shown();
  EXPECT_EQ(wsGraphicsPixel(pane, 30, 30), 0xFFFFFF);
  // A line band (request 201, option 7 on).
  d.ctl[1] = 0x0201;
  d.ctl[2] = 2;
  d.out[2] = 7;
  d.out[3] = 1;
  d.ctl[0] = 73;
  DRVWIN(kDrvControl);
  // The user moves in, presses at (100, 50), drags across the white square
  // and releases at (200, 150).
  wsFakeMouse(pane, kWsMsgMouseMove, 0, 60, 60);
  wsFakeMouse(pane, kWsMsgLButtonDown, kWsKeyFlagLButton, 100, 50);
  wsFakeMouse(pane, kWsMsgMouseMove, kWsKeyFlagLButton, 30, 30);
  wsFakeMouse(pane, kWsMsgMouseMove, kWsKeyFlagLButton, 150, 120);
  wsFakeMouse(pane, kWsMsgLButtonUp, kWsKeyFlagControl, 200, 150);
  wsFakeClearLog();
  d.out[2] = 0x0201;
  d.ctl[0] = 70;
  DRVWIN(kDrvControl);
  EXPECT_EQ(d.ctl[3], 1);
  EXPECT_EQ(d.out[2], 1);
  EXPECT_EQ(d.out[3], 1);
  EXPECT_EQ(d.out[4], 4);  // Ctrl
  const float end[] = {200 / side, (side - 150) / side, 100 / side, (side - 50) / side};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(wordReal(d.out[static_cast<std::size_t>(82 + i)]), end[i], 1e-6) << i;
  // The band was shown in the pane while it was dragged and is gone: the
  // pane shows the picture pixel for pixel as before.
  int redraws = 0;
  for (const std::string& line : wsFakeLog()) redraws += line.rfind("bitmap " + std::to_string(pane) + " ", 0) == 0;
  EXPECT_GE(redraws, 4);
  EXPECT_EQ(shown(), before);
  // Nothing more is queued: the next request finds no input.
  d.out[2] = 0x0201;
  DRVWIN(kDrvControl);
  EXPECT_EQ(d.ctl[3], 0);
  drvwinReset();
}

// The driver's set-up requests through the window system: each cursor of
// the driver's table shows its shape over the pane, the beep request rings
// the display's bell, and a locator reports Caps Lock and Alt held with
// the click.
// Moving a device window puts its outer top-left corner at the point: for
// a window of its own, the window manager's frame's (4 pixels at the sides
// and bottom, a 20-pixel title bar), also when the window is moved before
// it is first shown; a child's own corner in its window. The sizes stay.
TEST_F(WiGraphicsTest, MovingADeviceWindowPlacesItsOuterCorner) {
  wsFakeSetFrame({4, 4, 20, 4});
  struct Case {
    const char* name;
    int kind;
    int parent;
    bool hidden;
    WsRect client;  // of its own window, or of the child in the main window
  };
  for (const Case& c : {
           Case{"own window", 1, 0, false, {104, 70, 300, 200}},
           Case{"own window moved hidden", 1, 0, true, {104, 70, 300, 200}},
           Case{"child", 3, main_, false, {100, 50, 300, 200}},
       }) {
    SCOPED_TRACE(c.name);
    GwWindowParams p;
    p.hidden = c.hidden;
    p.left = 20;
    p.top = 30;
    p.width = 300;
    p.height = 200;
    const std::vector<int> title = {'G'};
    GwOpenWindow(5, c.kind, c.parent, p, title, 1, {}, 0);
    const WsHandle control = GwWindowHandle(5);
    ASSERT_TRUE(wsExists(control));
    const WsHandle moved = c.kind == 1 ? wsWindowOf(control) : control;
    GwWindowOp(7, 5, 100, 50);
    if (c.hidden) GwWindowOp(4, 5, 1, 0);
    EXPECT_EQ(wsRect(moved), c.client);
    if (c.kind == 1) {
      EXPECT_EQ(wsOuterRect(moved), (WsRect{100, 50, 308, 224}));
    }
    GwWindowOp(1, 5, 1, 0);
    EXPECT_FALSE(wsExists(control));
  }
}

// Ctrl+V in a graphics window types the clipboard's text: the window
// records each byte as a key (event 7), in order, without key flags, and
// Ctrl+V itself is no key. Nothing on the clipboard: nothing is typed.
TEST_F(WiGraphicsTest, CtrlVInAGraphicsWindowTypesTheClipboardsText) {
  const WsHandle pane = openDevice();
  ASSERT_NE(pane, kWsNone);
  open(2, 1, 0);
  const WsHandle own = GwWindowHandle(2);
  ASSERT_NE(own, kWsNone);
  GwInput& in = gwcom().input;
  in.recording = true;
  wsSendMessage(WsMessage{kWsMsgChar, pane, 22, kWsKeyFlagControl});
  EXPECT_TRUE(in.events.empty());
  // The user copies "QX-3" from a field of the main window.
  const WsHandle field = wsCreateControl(main_, WsKind::Input, 4711, "", {0, 0, 100, 20});
  wsSetText(field, "QX-3");
  wsTextSetSelection(field, 0, 4);
  wsTextCopy(field);
  struct Case {
    WsHandle control;
    int window;
  };
  for (const Case& c : {Case{pane, 1}, Case{own, 2}}) {
    SCOPED_TRACE(c.window);
    in.events.clear();
    wsSendMessage(WsMessage{kWsMsgChar, c.control, 22, kWsKeyFlagControl});
    ASSERT_EQ(in.events.size(), 4u);
    const std::string typed = "QX-3";
    for (std::size_t i = 0; i < typed.size(); ++i) {
      EXPECT_EQ(in.events[i].event, 7) << i;
      EXPECT_EQ(in.events[i].value, typed[i]) << i;
      EXPECT_EQ(in.events[i].window, c.window) << i;
      EXPECT_EQ(in.events[i].keys, 0) << i;
    }
  }
  in.recording = false;
  drvwinReset();
}

TEST_F(WiGraphicsTest, TheDriversCursorsBellAndKeyStateReachTheWindowSystem) {
  const WsHandle pane = openDevice();
  VorpDeviceState& d = vorpdev();
  ASSERT_NE(pane, kWsNone);
  auto setUp = [&](int request, std::vector<int> options) {
    d.ctl[1] = request;
    d.ctl[2] = static_cast<int>(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) d.out[2 + i] = options[i];
    d.ctl[0] = 73;
    DRVWIN(kDrvControl);
  };
  using C = WsCursor;
  const C shapes[] = {C::Arrow,    C::Cross,    C::Cross,     C::UpArrow,  C::Cross,   C::Wait,
                      C::NoEntry,  C::SizeNESW, C::IBeam,     C::Cross,    C::Help,    C::ArrowWait,
                      C::SizeNESW, C::SizeNWSE, C::SizeAll,   C::SizeNS,   C::SizeWE};
  for (int n = 16; n >= 0; --n) {
    setUp(0x0901, {1, n});
    EXPECT_EQ(wsCursorOf(pane), shapes[n]) << n;
  }
  setUp(0x0901, {1, 13});
  setUp(0x0901, {1, -1});
  EXPECT_EQ(wsCursorOf(pane), C::Arrow);
  wsFakeClearLog();
  setUp(4, {});
  EXPECT_EQ(wsFakeLog(), std::vector<std::string>{"bell"});
  // A plain locator (request 3) ended by a release with Caps Lock on and
  // Alt held: key state bits 1 and 3.
  wsFakeMouse(pane, kWsMsgLButtonUp, kWsKeyFlagCapsLock | kWsKeyFlagAlt, 20, 20);
  d.out[2] = 3;
  d.ctl[0] = 70;
  DRVWIN(kDrvControl);
  EXPECT_EQ(d.ctl[3], 1);
  EXPECT_EQ(d.out[4], 2 | 8);
  drvwinReset();
}

}  // namespace
}  // namespace liskavor
