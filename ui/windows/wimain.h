// The main window of the windowed program: its menu bar, the tool-bar
// buttons, the message area that every message box also writes to, and in
// command mode the prompt, the command field, the eight command buttons and
// the list of alternatives, through which lines run exactly as typed in line
// mode. Also the start-up dialog that asks for the model before anything
// else, the program title, and the wait cursor around callbacks.
//
// The menu bar is a widget at the top of the window; the client rectangle
// that the layout divides is the window's below it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/wsys/wsys.h"
#include "ui/windows/wihelpers.h"
#include "ui/zbitem.h"

namespace liskavor {

// Identifiers of the main window's own controls.
inline constexpr int kWiIdToggle = 979;
inline constexpr int kWiIdStatus = 980;
inline constexpr int kWiIdReadFile = 981;
inline constexpr int kWiIdCloseFile = 982;
inline constexpr int kWiIdFirstCommandButton = 983;  // to 990
inline constexpr int kWiIdPrompt = 991;
inline constexpr int kWiIdCommandField = 992;
inline constexpr int kWiIdCut = 993;
inline constexpr int kWiIdCopy = 994;
inline constexpr int kWiIdPaste = 995;

inline constexpr int kWiMainMargin = 7;
inline constexpr int kWiMessageLimit = 10000;
inline constexpr int kWiMenuBarHeight = 25;
// The size of the tool-bar buttons while none of their pictures reports one.
inline constexpr int kWiToolButtonSize = 24;

struct WiMainCom {
  WsHandle window = kWsNone;
  WsHandle menuBar = kWsNone;  // the menu-bar widget
  ZbMenuItem* mainItem = nullptr;
  ZbMenuItem* menuBarItem = nullptr;
  WsHandle messageArea = kWsNone;
  WsHandle graphicsArea = kWsNone;  // never replaced once set
  WsHandle prompt = kWsNone;
  WsHandle commandField = kWsNone;
  WsHandle alternatives = kWsNone;
  std::vector<WsHandle> commandButtons;  // identifiers 983 .. 990 in order
  std::map<int, WsHandle> toolButtons;   // the fixed ones by identifier
  // The size of the first tool-bar picture that reports one (0: none yet);
  // every fixed tool-bar button takes it.
  int toolButtonWidth = 0;
  int toolButtonHeight = 0;
  int toolTip = 0;
  bool startupMark = false;
  bool commandMode = false;
  bool commandFile = false;  // a command input file was open at the last layout
  bool boxesOn = false;
  std::string programTitle;
  int listWidth = 0;           // kept from the last layout in command mode
  int commandButtonWidth = 0;
  std::vector<std::string> shownAlternatives;
  MaybeString rememberedDir;
  // The start-up dialog while it runs: 0 running, 1 accepted, 2 cancelled.
  int startupResult = 0;
  // While the start runs on its own (the start-up item's update, its
  // accept, the start options), not while the user fills in the start-up
  // dialog: what it says is kept, and its boxes wait for its end, so that
  // a start that fails shows why in one box (wiStartWatch).
  bool startWatched = false;
  std::string startText;
  struct HeldBox {
    int channel = 0;
    ZbWindow owner = 0;
    std::string text;
  };
  std::vector<HeldBox> heldBoxes;
  int startFailureStep = -1;  // the shutdown step that shows the box
};

WiMainCom& wimaincom();
void wiMainReset();

// Creates the main window (hidden) on the current window system, measures
// the layout units and switches message boxes on. False when there is no
// main window.
bool wiMainWindowCreate(const std::string& programName);
// Builds the contents from the item tree under ROOT and lays them out.
void WiMainWindowBuild(ZbMenuItem* root);
// Shows the window, runs the start-up, the start options and the message
// loop. Ends the process.
[[noreturn]] void WiMainLoop();
// WiMainLoop up to its message loop: the window built and shown, the
// start-up, the start options (a test program runs the loop itself).
void wiMainStart();
long WiMainWndProc(const WsMessage& message);
void wiMainToolBarLayout();
void wiSetMainTitleWindowed(NullableText text);
void WiMainWindowShow();
int wiMainMessageBox(int channel, ZbWindow owner, std::string_view text);
// ON: from here the start runs on its own; what it says is kept (anew)
// and its boxes wait. A process that ends with a failure meanwhile shows
// everything kept in one box with the stop icon, which stays until the
// user closes it, and writes it to standard error as well. OFF: the user
// has the windows again (or the start is over): the boxes that waited are
// shown now.
void wiStartWatch(bool on);
void WiMessageAreaAppend(const MaybeString& text);
// Adds a tool tip for a control of the main window (one tool-tip window
// for all of them, made on first use).
void WiToolTipMain(WsHandle control, const std::string& text);

// Command mode.
void WiLineInput(bool refresh, const MaybeString& line);
void WiAlternativesShow(const std::string& prompt);
// The list's entries for ALTERNATIVES with the default at DEFAULTINDEX: the
// first that starts with "EXIT" (any case) goes last, after a separator;
// SELECTED is the default's entry afterwards (-1: none).
std::vector<std::string> wiArrangeAlternatives(const std::vector<std::string>& alternatives, int defaultIndex,
                                               int& selected);
void wiCommandModeToggle();
// The start-up: 1 when there was a start-up item. Ends the process when it
// fails or is cancelled.
int ZbCreateJnlDbs(const std::string& programTitle);

void wiCursorWaitWindowed();
void wiCursorArrowWindowed();

// Enters the windowed program in the core: a windowed start opens the
// display, builds the main window and runs it.
void wiInstallWindowedProgram();
// The windowed start that it installs: opens the display, installs the
// views and hooks, creates the main window. False without a display.
bool wiWindowedStart(const std::string& programName);

}  // namespace liskavor
