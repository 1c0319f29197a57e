// The main window on the fake window system: its place by the desktop, the
// layout of its areas, the graphics area's arrival and the alternatives
// list. Figures are worked out by hand from the default layout units
// (character 7, line 21, text factor 0.6), margins of 7 pixels, tool-bar
// buttons of their pictures' 36 x 24 pixels and a one-row menu bar of 25
// pixels above the client area.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ui/tests/zbtree_fixture.h"
#include "ui/windows/wibitmaps.h"
#include "ui/windows/wicontrols.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wievent.h"
#include "ui/windows/wihelpers.h"
#include "ui/windows/wimain.h"
#include "ui/wiviews.h"
#include "ui/zbline.h"
#include "ui/zbmain.h"
#include "ui/zbstate.h"

namespace liskavor {
namespace {

class WiMainTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    start(1280, 1024);
  }
  void TearDown() override {
    wiClearViewTable();
    ItemTest::TearDown();
  }
  void start(int width, int height) {
    wsUseFake();
    wsFakeSetScreen({0, 0, width, height}, 96, 96);
    wiLayerReset();
    wiEventReset();
    wiDialogReset();
    wiControlsReset();
    wiMainReset();
    wiInstallControlViews();
    ASSERT_TRUE(wiMainWindowCreate("TEST"));
    wiSetLayoutUnits(WiLayoutUnits{});
  }
  WsHandle tool(int id) { return wimaincom().toolButtons.at(id); }
  // The main window over a menu bar of three commands.
  void build() {
    ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
    make(bar, kZbPushButton, "CREATE");
    make(bar, kZbPushButton, "EXIT");
    make(bar, kZbPushButton, "PRINT");
    zbappstate().menuBar = bar;
    ZbDialogReset(bar);
    WiMainWindowBuild(root_);
  }
};

TEST_F(WiMainTest, WindowPlacedByTheDesktopWidth) {
  struct Case {
    int desktop;
    WsRect want;
  };
  for (const Case& c : {Case{1280, {204, 0, 600, 350}}, Case{1024, {204, 0, 600, 350}},
                        Case{900, {154, 0, 600, 350}}, Case{800, {154, 0, 600, 350}},
                        Case{640, {104, 0, 536, 300}}, Case{799, {104, 0, 600, 300}}}) {
    start(c.desktop, 768);
    EXPECT_EQ(wsRect(wimaincom().window), c.want) << c.desktop;
  }
}

TEST_F(WiMainTest, AreasOfTheClientRectangle) {
  zbmaincom().programName = "liskavor";
  build();
  // Client area (0, 25) to (600, 350). Tool bar: status, gap, toggle and
  // read file (close file hidden: no command file), gap, cut, copy, paste.
  EXPECT_EQ(wsRect(tool(kWiIdStatus)), (WsRect{7, 32, 36, 24}));
  EXPECT_EQ(wsRect(tool(kWiIdToggle)), (WsRect{50, 32, 36, 24}));
  EXPECT_EQ(wsRect(tool(kWiIdReadFile)), (WsRect{86, 32, 36, 24}));
  EXPECT_FALSE(wsVisible(tool(kWiIdCloseFile)));
  EXPECT_EQ(wsRect(tool(kWiIdCut)), (WsRect{129, 32, 36, 24}));
  EXPECT_EQ(wsRect(tool(kWiIdPaste)), (WsRect{201, 32, 36, 24}));
  // Message area below the tool bar: 325 - 14 - 31 = 280 high.
  EXPECT_EQ(wsRect(wimaincom().messageArea), (WsRect{7, 63, 586, 280}));
  EXPECT_EQ(wsTooltip(tool(kWiIdToggle)), "Toggle command input mode");
  EXPECT_EQ(wsTooltip(tool(kWiIdStatus)), "Status List for liskavor");

  // A button whose right edge passes the message width (176) is hidden,
  // and every one after it.
  wsFakeUserRect(wimaincom().window, {204, 0, 190, 350});
  EXPECT_TRUE(wsVisible(tool(kWiIdCut)));    // 129 + 36 = 165
  EXPECT_FALSE(wsVisible(tool(kWiIdCopy)));  // 165 + 36 = 201
  EXPECT_FALSE(wsVisible(tool(kWiIdPaste)));

  // An application state hides the line-mode group; its gap goes too.
  const MaybeText state = std::string("NoLinemodeToolbar");
  ZbSetAppStates(1, std::span<const MaybeText>(&state, 1), nullptr);
  wsFakeUserRect(wimaincom().window, {204, 0, 600, 350});
  EXPECT_FALSE(wsVisible(tool(kWiIdToggle)));
  EXPECT_EQ(wsRect(tool(kWiIdCut)), (WsRect{50, 32, 36, 24}));
}

// Titles of the fake's menu font are 7 x length + 16 pixels wide from x = 3.
// At 300 pixels "File" to "Print" end at 272; "Display" (65) would end at
// 337 > 297 and opens a second row: the bar is 50 high and everything
// below it moves down by one row.
TEST_F(WiMainTest, MenuBarWrapsOntoRowsAndEveryTitleStaysInTheWindow) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  for (const char* title : {"File", "Create", "Define", "Select", "Print", "Display", "Delete", "Run", "Set", "Help"})
    make(bar, kZbPushButton, title);
  zbappstate().menuBar = bar;
  ZbDialogReset(bar);
  WiMainWindowBuild(root_);
  const WsHandle menu = wimaincom().menuBar;
  EXPECT_EQ(wsRect(menu), (WsRect{0, 0, 600, 25}));
  EXPECT_EQ(wsRect(tool(kWiIdStatus)).y, 32);
  wsFakeUserRect(wimaincom().window, {204, 0, 300, 350});
  EXPECT_EQ(wsRect(menu), (WsRect{0, 0, 300, 50}));
  EXPECT_EQ(wsRect(tool(kWiIdStatus)), (WsRect{7, 57, 36, 24}));
  EXPECT_EQ(wsRect(wimaincom().messageArea), (WsRect{7, 88, 286, 255}));
  const std::vector<WsRect> titles = wsMenuBarTitleRects(menu, 300);
  ASSERT_EQ(titles.size(), 10U);
  EXPECT_EQ(titles[5], (WsRect{3, 25, 65, 25}));  // Display
  for (const WsRect& t : titles) EXPECT_LE(t.x + t.w, 297);
}

// The message area shows its newest lines after an append and after its
// height changes. 40 messages make 41 lines; the fake's system font of 16
// pixels has lines of 24: at 280 pixels 11 lines show (first 30), at 130
// pixels 5 (first 36), and back at 280 again 11.
TEST_F(WiMainTest, MessageAreaKeepsShowingTheNewestMessages) {
  build();
  const WsHandle area = wimaincom().messageArea;
  for (int i = 1; i <= 40; ++i) WiMessageAreaAppend("message " + std::to_string(i));
  struct Case {
    int windowHeight;
    int areaHeight;
    int firstLine;
  };
  for (const Case& c : {Case{350, 280, 30}, Case{200, 130, 36}, Case{350, 280, 30}}) {
    wsFakeUserRect(wimaincom().window, {204, 0, 600, c.windowHeight});
    EXPECT_EQ(wsRect(area).h, c.areaHeight);
    EXPECT_EQ(wsTextFirstLine(area), c.firstLine) << c.windowHeight;
  }
  // A toolkit that stretches the area with the window may scroll it back
  // to its first line by itself; the resize still ends on the newest
  // messages, also when only the width changed.
  for (const int width : {500, 700, 701}) {
    wsTextScrollTo(area, 0);
    wsFakeUserRect(wimaincom().window, {204, 0, width, 350});
    EXPECT_EQ(wsRect(area).h, 280);
    EXPECT_EQ(wsTextFirstLine(area), 30) << width;
  }
}

// Every fixed tool-bar button shows its own picture, 36 x 24, and the
// pictures say different things.
TEST_F(WiMainTest, ToolBarButtonsShowTheirPictures) {
  build();
  std::set<std::string> texts;
  const std::pair<int, const char*> buttons[] = {{kWiIdToggle, "TTYINPU"}, {kWiIdStatus, "STATUSU"},
                                                 {kWiIdReadFile, "JNLOU"},  {kWiIdCloseFile, "JNLCU"},
                                                 {kWiIdCut, "CUTU"},        {kWiIdCopy, "COPYU"},
                                                 {kWiIdPaste, "PASTEU"}};
  for (const auto& [id, name] : buttons) {
    WsRect where;
    const int bitmap = wsShownBitmap(tool(id), where);
    EXPECT_NE(bitmap, 0) << name;
    EXPECT_EQ(where, (WsRect{0, 0, 36, 24})) << name;
    texts.insert(std::string(wiBitmapText(name)));
    EXPECT_EQ(wiBitmapText(name), wiBitmapText(std::string(name).replace(std::string(name).size() - 1, 1, "d")));
  }
  EXPECT_EQ(texts.size(), 7U);
  EXPECT_EQ(wiBitmapLoad("NOSUCHU"), 0);
  EXPECT_EQ(wiBitmapLoad("TTYINP"), 0);  // neither normal, pressed nor insensitive
}

TEST_F(WiMainTest, ToolBarButtonsJoinTheToolBarOfTheMainWindow) {
  ZbMenuItem* tools = make(mainWindow_, kZbToolBar, "Tools");
  ZbMenuItem* open = make(tools, kZbPushButton, "Open");
  open->tip = "Open the settings";
  ZbMenuItem* settings = make(open, kZbDialogBox, "Settings");
  ZbMenuItem* save = make(tools, kZbPushButton, "Save");
  save->disabled = 1;
  ZbMenuItem* quit = make(tools, kZbPushButton, "Quit");
  build();
  const WsHandle w = wimaincom().window;
  ASSERT_NE(open->controlWindow, 0);
  ASSERT_NE(save->controlWindow, 0);
  const auto h = [](const ZbMenuItem* item) { return static_cast<WsHandle>(item->controlWindow); };
  EXPECT_EQ(wsWindowOf(h(open)), w);
  EXPECT_EQ(wsLabel(h(open)), "Open...");  // it opens a dialog
  EXPECT_EQ(wsTooltip(h(open)), "Open the settings");
  EXPECT_EQ(tools->controlWindow, 0);  // it names the main window only while they are made
  // After the clipboard group (paste at 201) and a gap: 244; the
  // insensitive Save is hidden and Quit takes its place.
  EXPECT_EQ(wsRect(h(open)), (WsRect{244, 32, 36, 24}));
  EXPECT_TRUE(wsVisible(h(open)));
  EXPECT_FALSE(wsVisible(h(save)));
  EXPECT_EQ(wsRect(h(quit)), (WsRect{280, 32, 36, 24}));
  // Sensitive again: shown at the next layout, Quit behind it.
  save->disabled = 0;
  wiMainToolBarLayout();
  EXPECT_TRUE(wsVisible(h(save)));
  EXPECT_EQ(wsRect(h(save)), (WsRect{280, 32, 36, 24}));
  EXPECT_EQ(wsRect(h(quit)), (WsRect{316, 32, 36, 24}));
  // An update of the button leaves it to the layout.
  save->disabled = 1;
  save->ops.updateAndShow(save);
  EXPECT_TRUE(wsVisible(h(save)));
  // A click presses the button: its dialog opens.
  wsFakePress(h(open));
  wsCheck();
  ASSERT_NE(settings->controlWindow, 0);
  EXPECT_TRUE(wsVisible(static_cast<WsHandle>(settings->controlWindow)));
}

TEST_F(WiMainTest, GraphicsAreaArrivesOnce) {
  build();
  const WsHandle g1 = wsCreateControl(wimaincom().window, WsKind::Label, 1, "g1", {0, 0, 10, 10});
  const WsHandle g2 = wsCreateControl(wimaincom().window, WsKind::Label, 2, "g2", {0, 0, 10, 10});
  wsSendMessage(WsMessage{kWsMsgUser, wimaincom().window, g1, 0});
  // Extra width 14, extra height trunc(4.2 x 21 + 21) = 109; side
  // min(1266, 915) - 20 = 895, at most 0.7 x 1024 = 716. The window of
  // 600 x 350 cannot hold that: it grows to 730 x 825 where it stands.
  EXPECT_EQ(wsRect(wimaincom().window), (WsRect{204, 0, 730, 825}));
  // Client 730 x 800 below the menu bar: the pane would be 716 wide and
  // 800 - 28 - 63 - 31 = 678 high; it is made square, 678.
  EXPECT_EQ(wsRect(g1), (WsRect{7, 63, 678, 678}));
  EXPECT_EQ(wsRect(wimaincom().messageArea), (WsRect{7, 748, 716, 63}));
  wsSendMessage(WsMessage{kWsMsgUser, wimaincom().window, g2, 0});
  EXPECT_EQ(wimaincom().graphicsArea, g1);
  EXPECT_EQ(wsRect(wimaincom().window), (WsRect{204, 0, 730, 825}));
  // A pane higher than wide gives its spare height to the message area:
  // 386 wide, 875 - 28 - 63 - 31 = 753 high, so the message area is
  // 63 + 367 = 430 high.
  wsFakeUserRect(wimaincom().window, {10, 10, 400, 900});
  EXPECT_EQ(wsRect(g1), (WsRect{7, 63, 386, 386}));
  EXPECT_EQ(wsRect(wimaincom().messageArea), (WsRect{7, 456, 386, 430}));
}

// Under a window manager the window's outer rectangle, frame included,
// takes the size the pane's arrival gives (as above: 730 x 825) where it
// stood, moved only to keep its title bar on the desktop; the client area
// is what the frame leaves. A window the manager has not framed yet (not
// shown) is placed as if it had no frame, and again once it is shown.
TEST_F(WiMainTest, GraphicsAreaArrivalPlacesTheOuterRectangle) {
  struct Case {
    const char* name;
    WsFrame frame;
    bool shown;
    WsRect clientBefore;  // right after the arrival
    WsRect client;        // once shown
    WsRect outer;
  };
  // Framed and shown, the client area at (204, 0) has its outer corner at
  // (201, -22): the title bar comes down onto the desktop.
  for (const Case& c : {
           Case{"no manager", {}, true, {204, 0, 730, 825}, {204, 0, 730, 825}, {204, 0, 730, 825}},
           Case{"framed", {3, 5, 22, 7}, true, {204, 22, 722, 796}, {204, 22, 722, 796}, {201, 0, 730, 825}},
           Case{"framed once shown", {3, 5, 22, 7}, false, {204, 0, 730, 825}, {207, 22, 722, 796},
                {204, 0, 730, 825}},
       }) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    build();
    wsFakeSetFrame(c.frame);
    const WsHandle main = wimaincom().window;
    wsShow(main, c.shown);
    const WsHandle g = wsCreateControl(main, WsKind::Label, 1, "g", {0, 0, 10, 10});
    wsSendMessage(WsMessage{kWsMsgUser, main, g, 0});
    EXPECT_EQ(wsRect(main), c.clientBefore);
    wsShow(main, true);
    EXPECT_EQ(wsRect(main), c.client);
    EXPECT_EQ(wsOuterRect(main), c.outer);
    // The pane is square in the client area the frame leaves: below the
    // menu bar 800 - 28 - 63 - 31 less the frame's top and bottom high,
    // 730 - 14 less its sides wide.
    const int side = std::min(716 - c.frame.left - c.frame.right, 678 - c.frame.top - c.frame.bottom);
    EXPECT_EQ(wsRect(g), (WsRect{7, 63, side, side}));
  }
}

// The pane arrives in the window the user placed: a window that holds it
// (730 x 825 on this desktop, as above) stays as it is; one that cannot
// grows to hold it where it stands, and moves only as far as it must to
// stay 10 pixels inside the desktop's right and bottom edges.
TEST_F(WiMainTest, GraphicsAreaArrivalLeavesTheUsersWindowWhereItIs) {
  struct Case {
    const char* name;
    WsRect user;
    WsRect after;
  };
  for (const Case& c : {
           Case{"large enough", {300, 50, 900, 900}, {300, 50, 900, 900}},
           Case{"just large enough", {12, 34, 730, 825}, {12, 34, 730, 825}},
           Case{"too low", {100, 40, 800, 700}, {100, 40, 800, 825}},
           Case{"too narrow, at the right edge", {900, 100, 400, 900}, {540, 100, 730, 900}},
           Case{"too small, at the bottom", {20, 600, 600, 350}, {20, 189, 730, 825}},
       }) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    build();
    const WsHandle main = wimaincom().window;
    wsFakeUserRect(main, c.user);
    const WsHandle g = wsCreateControl(main, WsKind::Label, 1, "g", {0, 0, 10, 10});
    wsSendMessage(WsMessage{kWsMsgUser, main, g, 0});
    EXPECT_EQ(wsRect(main), c.after);
    // The pane is laid out in what the window is: square, in the client
    // area below the menu bar, tool bar and margins.
    EXPECT_EQ(wsRect(g).w, wsRect(g).h);
    EXPECT_GE(wsRect(g).w, 300);
  }
}

TEST_F(WiMainTest, AlternativesListOrder) {
  struct Case {
    std::vector<std::string> in;
    int def;
    std::vector<std::string> want;
    int selected;
  };
  const std::string sep = "- - - - - -";
  for (const Case& c : {
           Case{{"CREATE", "EXIT", "PRINT"}, 2, {"CREATE", "PRINT", sep, "EXIT"}, 1},
           Case{{"CREATE", "EXIT", "PRINT"}, 1, {"CREATE", "PRINT", sep, "EXIT"}, 3},
           Case{{"exit-all", "PRINT", "EXIT"}, -1, {"PRINT", "EXIT", sep, "exit-all"}, -1},
           Case{{"EXI", "PRINT"}, 0, {"EXI", "PRINT"}, 0},
       }) {
    int selected = -2;
    EXPECT_EQ(wiArrangeAlternatives(c.in, c.def, selected), c.want) << c.in[0];
    EXPECT_EQ(selected, c.selected) << c.in[0];
  }
}

TEST_F(WiMainTest, CommandModeAreaAndButtons) {
  build();
  wsFakePress(tool(kWiIdToggle));
  wsCheck();
  ASSERT_TRUE(wimaincom().commandMode);
  const WiMainCom& m = wimaincom();
  // Field trunc(12.6 + 9) = 21 high, prompt trunc(12.6 + 1) = 13.
  EXPECT_EQ(wsRect(m.commandField).h, 21);
  EXPECT_EQ(wsRect(m.prompt).h, 13);
  // Buttons 24 wide, list 87: the message area is 586 - (48 + 21 + 87) =
  // 430 wide; buttons from x 444 and 475, the list from 506.
  EXPECT_EQ(wsRect(m.messageArea).w, 430);
  EXPECT_EQ(wsRect(m.commandButtons[0]), (WsRect{444, 32, 24, 21}));
  EXPECT_EQ(wsRect(m.commandButtons[3]), (WsRect{475, 60, 24, 21}));
  EXPECT_EQ(wsRect(m.alternatives), (WsRect{506, 32, 87, 318}));
  // "@" and "@1" only while a command input file is open.
  EXPECT_FALSE(wsVisible(m.commandButtons[6]));
  EXPECT_FALSE(wsVisible(m.commandButtons[7]));
  // The list: EXIT last behind the separator; "LOOP" at the menu bar.
  std::vector<std::string> shown;
  for (int i = 0; i < wsListCount(m.alternatives); ++i) shown.push_back(wsListText(m.alternatives, i));
  EXPECT_EQ(shown, (std::vector<std::string>{"CREATE", "PRINT", "LOOP", "- - - - - -", "EXIT"}));
  // Clicking the separator types nothing and hands the focus back.
  wsListSetCurrent(m.alternatives, 3);
  wsSendMessage(WsMessage{kWsMsgCommand, m.window, (kWsNotifySelChange << 16), m.alternatives});
  EXPECT_EQ(wsListCurrent(m.alternatives), -1);
  EXPECT_EQ(wsFocused(), m.commandField);
  // The "//" button types ":", echoed in the message area.
  wsFakePress(m.commandButtons[2]);
  wsCheck();
  EXPECT_NE(wsText(m.messageArea).find(":\r\n"), std::string::npos);
}

TEST_F(WiMainTest, FileButtonsShowOnlyWhileACommandFileIsOpen) {
  build();
  { std::ofstream("two.jnl") << "\n\n"; }
  wsFakePress(tool(kWiIdToggle));
  wsCheck();
  const WiMainCom& m = wimaincom();
  auto shown = [&] {
    return std::vector<bool>{wsVisible(m.commandButtons[6]), wsVisible(m.commandButtons[7]),
                             wsVisible(tool(kWiIdCloseFile))};
  };
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
  // One line of two read: the file stays open.
  WiLineInput(true, std::string("@two 1"));
  ASSERT_TRUE(ZbCmdFileActive());
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
  WiLineInput(true, std::string("@.."));
  ASSERT_FALSE(ZbCmdFileActive());
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(WiMainTest, LeavingCommandModeInsideADialogAbortsIt) {
  build();
  ZbMenuItem* bar = zbappstate().menuBar;
  ZbMenuItem* dialog = make(bar, kZbDialogBox, "WAVE");
  wsFakePress(tool(kWiIdToggle));
  wsCheck();
  // At the menu bar nothing is sent.
  wsFakePress(tool(kWiIdToggle));
  wsCheck();
  EXPECT_EQ(wsText(wimaincom().messageArea).find(".."), std::string::npos);
  wsFakePress(tool(kWiIdToggle));
  wsCheck();
  ZbDialogPush(dialog);
  ASSERT_EQ(ZbDialogCurrent(), dialog);
  wsFakePress(tool(kWiIdToggle));
  wsCheck();
  EXPECT_FALSE(wimaincom().commandMode);
  EXPECT_NE(wsText(wimaincom().messageArea).find("..\r\n"), std::string::npos);
  EXPECT_EQ(ZbDialogCurrent(), bar);
}

}  // namespace
}  // namespace liskavor
