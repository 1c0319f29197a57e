#include "ui/windows/wimain.h"

#include <algorithm>
#include <cctype>

#include "foundation/cmdline.h"
#include "foundation/utxlib.h"
#include "ui/wioutput.h"
#include "ui/windows/wibitmaps.h"
#include "ui/windows/wicontrols.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wievent.h"
#include "ui/windows/wigraphics.h"
#include "ui/windows/wihelpkey.h"
#include "ui/windows/wipick.h"
#include "ui/windows/wiinterrupt.h"
#include "ui/windows/witextw.h"
#include "ui/zbactivate.h"
#include "ui/zbcbk.h"
#include "ui/zbdeflist.h"
#include "ui/zbhelp.h"
#include "ui/zbinterrupt.h"
#include "ui/zbjournal.h"
#include "ui/zbkinds.h"
#include "ui/zbline.h"
#include "ui/zblinein.h"
#include "ui/zbmain.h"
#include "ui/zboutput.h"
#include "ui/zbrun.h"
#include "ui/zbstartup.h"
#include "ui/zbstate.h"

namespace liskavor {

namespace {

WiMainCom gMain;

constexpr const char* kSeparatorEntry = "- - - - - -";

struct CommandButton {
  const char* caption;
  const char* tip;
  const char* line;
  bool refresh;
};
constexpr CommandButton kCommandButtons[] = {
    {"..", "Abort current command", "..", true},     {"#", "Insert new command", "#", true},
    {"//", "Select current default", ":", true},      {";", "Select default repeatedly", ";", true},
    {"?", "Simple help", "?", false},                 {"??", "Extended help", "??", false},
    {"@", "Read current command input file", "@", true}, {"@1", "Read one line from file", "@ 1", true},
};

const WiLayoutUnits& units() { return wilayercom().units; }

bool appStateSet(const char* name) { return LxListFind(zbappstate().appStates.head(), name, 1) != nullptr; }

// The menu bar stands above the client area and takes as many rows as its
// titles need at the window's width.
int menuBarHeight(int width) { return gMain.menuBar != kWsNone ? wsMenuBarHeight(gMain.menuBar, width) : 0; }

WsRect clientRect() {
  const WsRect r = wsRect(gMain.window);
  const int top = menuBarHeight(r.w);
  return WsRect{0, top, r.w, r.h - top};
}

// A fixed tool-bar button with its pictures STEM + "U" (normal) and STEM +
// "D" (pressed); a picture that cannot be loaded leaves the button blank.
WsHandle toolButton(int id, const std::string& stem, const std::string& tip) {
  const WsHandle h = wsCreateControl(gMain.window, WsKind::Button, id, "", {0, 0, 0, 0});
  WiToolTipMain(h, tip);
  gMain.toolButtons[id] = h;
  const int normal = wiBitmapLoad(stem + "U");
  const int pressed = wiBitmapLoad(stem + "D");
  for (int bitmap : {normal, pressed}) {
    if (gMain.toolButtonWidth > 0) break;
    WiBitmapSize(bitmap, gMain.toolButtonWidth, gMain.toolButtonHeight);
  }
  int w = 0;
  int hh = 0;
  WiBitmapSize(normal, w, hh);
  if (normal != 0) wsDrawBitmap(h, 0, 0, w, hh, normal);
  return h;
}

// The ToolBar children of the MainWindow item, in order.
std::vector<ZbMenuItem*> toolBars() {
  std::vector<ZbMenuItem*> bars;
  if (gMain.mainItem == nullptr) return bars;
  for (ZbMenuItem* c = gMain.mainItem->firstChild; c != nullptr; c = c->nextSibling)
    if (c->kind == kZbToolBar) bars.push_back(c);
  return bars;
}

int promptHeight() { return static_cast<int>(units().lineHeight * units().textFactor + 1); }
int fieldHeight() { return static_cast<int>(units().lineHeight * units().textFactor + 2 * 3 + 3); }

void echo(const std::string& line) { WiMessageAreaAppend(line); }

// Feeds a line typed or chosen in the main window, echoed first.
void feedEchoed(const std::string& line, bool refresh) {
  echo(line + "\r\n");
  WiLineInput(refresh, line);
}

void commandFieldLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  feedEchoed(text, true);
}

void createCommandArea() {
  if (gMain.commandField != kWsNone) return;
  gMain.prompt = wsCreateControl(gMain.window, WsKind::Label, kWiIdPrompt, "#", {0, 0, 0, 0});
  WiSetFixedFont(gMain.prompt, 'C');
  gMain.commandField = wsCreateControl(gMain.window, WsKind::Input, kWiIdCommandField, "", {0, 0, 0, 0});
  WiSetFixedFont(gMain.commandField, 'C');
  gMain.alternatives = wsCreateControl(gMain.window, WsKind::List, 0, "Zorbel ListBox", {0, 0, 0, 0});
  WiSetFixedFont(gMain.alternatives, 'C');
  int id = kWiIdFirstCommandButton;
  for (const CommandButton& b : kCommandButtons) {
    const WsHandle h = wsCreateControl(gMain.window, WsKind::Button, id++, b.caption, {0, 0, 0, 0});
    WiSetDialogFont(h, 'V');
    WiToolTipMain(h, b.tip);
    gMain.commandButtons.push_back(h);
  }
}

void graphicsArrives(WsHandle area) {
  if (gMain.graphicsArea != kWsNone || area == kWsNone) return;
  gMain.graphicsArea = area;
  WiPickSubclassAdd(nullptr, area);
  const WiLayoutUnits& u = units();
  const int mx = kWiMainMargin;
  const int my = kWiMainMargin;
  int extraW = 2 * mx;
  int extraH = static_cast<int>(4.2 * u.lineHeight + 3 * my);
  if (gMain.commandMode) {
    extraW += mx + gMain.listWidth + 2 * gMain.commandButtonWidth;
    extraH += fieldHeight() + promptHeight() + my;
  }
  const WiRect desk = WiDesktopRect();
  const int dw = desk.right - desk.left;
  const int dh = desk.bottom - desk.top;
  int side = std::min(dw - extraW, dh - extraH) - 20;
  side = std::min({side, static_cast<int>(0.7 * dw), static_cast<int>(0.7 * dh)});
  // The window stays where the user put it, and as large, when it holds
  // the pane already; otherwise it grows to hold it, from where it stands,
  // and moves only as far as it must to stay on the desktop. The
  // rectangles are outer ones: under a window manager its frame is inside
  // them, so the title bar stays on the desktop.
  const WsRect now = wsOuterRect(gMain.window);
  if (now.w < extraW + side || now.h < extraH + side) {
    const int width = std::max(extraW + side, now.w);
    const int height = std::max(extraH + side, now.h);
    const int x = std::max(desk.left, std::min(now.x, desk.right - width - 10));
    const int y = std::max(desk.top, std::min(now.y, desk.bottom - height - 10));
    wsSetOuterRect(gMain.window, WsRect{x, y, width, height});
  }
  wiMainToolBarLayout();
}

void readCommandFile() {
  if (!gMain.rememberedDir && ZbJnlDbsExists()) {
    ZbMenuItem* root = gMain.mainItem != nullptr ? gMain.mainItem->parent : nullptr;
    if (const MaybeText file = ZbJnlDbsFilename(root)) gMain.rememberedDir = UxPathDir(*file);
  }
  int sep = 0;
  int ext = 0;
  const MaybeString path =
      WiFileOpenDialog(gMain.window, std::string("Command Input File"),
                       std::string("Journal file (*.JNL)|*.jnl|All files (*.*)|*.*"), gMain.rememberedDir,
                       std::nullopt, std::string("jnl"), true, true, sep, ext);
  if (!path) return;
  WiLineInput(true, "@" + zbQuotedPath(*path));
  const std::size_t slash = path->find_last_of('/');
  if (slash != std::string::npos) gMain.rememberedDir = path->substr(0, slash);
}

void onCommand(const WsMessage& m) {
  const int id = wsLowWord(m.wParam);
  const int code = wsHighWord(m.wParam);
  const auto control = static_cast<WsHandle>(m.lParam);
  if (control == gMain.commandField && gMain.commandField != kWsNone) {
    if (code != kWsNotifyChange || !gMain.commandMode) return;
    const std::string text = wsText(gMain.commandField);
    if (!text.empty() && text.back() == '\n') commandFieldLine(text);
    return;
  }
  if (control == gMain.alternatives && gMain.alternatives != kWsNone) {
    if (code != kWsNotifySelChange || !gMain.commandMode) return;
    const int sel = wsListCurrent(gMain.alternatives);
    if (sel < 0) return;
    const std::string entry = wsListText(gMain.alternatives, sel);
    if (entry == kSeparatorEntry) {
      wsListSetCurrent(gMain.alternatives, -1);
      wsFocus(gMain.commandField);
      return;
    }
    feedEchoed(entry, true);
    return;
  }
  if (code != kWsNotifyClicked) return;
  switch (id) {
    case kWiIdToggle: wiCommandModeToggle(); return;
    case kWiIdStatus: {
      std::string action = "+Sta+Run+Acc";
      int status = 0;
      ZbHelpStatusCbk(&action, status);
      return;
    }
    case kWiIdReadFile: readCommandFile(); return;
    case kWiIdCloseFile: feedEchoed("@..", true); return;
    case kWiIdCut: WiClipboardAction(kWiClipboardCut); return;
    case kWiIdCopy: WiClipboardAction(kWiClipboardCopy); return;
    case kWiIdPaste: WiClipboardAction(kWiClipboardPaste); return;
    default: break;
  }
  if (id >= kWiIdFirstCommandButton && id < kWiIdFirstCommandButton + 8 && gMain.commandMode &&
      gMain.alternatives != kWsNone) {
    const CommandButton& b = kCommandButtons[id - kWiIdFirstCommandButton];
    feedEchoed(b.line, b.refresh);
  }
}

// ---- The start-up dialog -----------------------------------------------------------

void startupButton(ZbMenuItem* item) {
  ZbStartupCom& st = zbstartupcom();
  if (item == st.cancelButton) {
    gMain.startupResult = 2;
    return;
  }
  wiStartWatch(true);
  WiPushButtonPressed(item);
  if ((item->cbkAcc || item->cbkUpd) && zbactivatecom().status != 0) {
    // Refused, the dialog stays for another try (without it, the start
    // ends here).
    if (st.prompting) wiStartWatch(false);
    return;
  }
  ZbMenuItem* root = gMain.mainItem != nullptr ? gMain.mainItem->parent : nullptr;
  if (ZbJnlOpen(root) == 0) {
    zblinecom().failed = true;
    ZbExit();
  }
  gMain.startupResult = 1;
}

[[noreturn]] void startupFailed() {
  zblinecom().failed = true;
  ZbOutAppend("Program aborted\n");
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  ZbExit();
}

// The session ends when a signal asks it to (logout, shutdown, Ctrl-C in
// the terminal that started us), as line mode ends it: the model and the
// journal closed, exit 1.
void endIfTerminated() {
  if (ZbTerminationPending() != 0) ZbLineTerminate();
}

// The dialog runs modal: the main window takes no input until it ends.
void runStartupDialog(ZbMenuItem* dialog, const std::string& title) {
  ZbStartupCom& st = zbstartupcom();
  wiStartWatch(false);
  WiDialogCreate(dialog);
  const auto window = static_cast<WsHandle>(dialog->controlWindow);
  wsSetLabel(window, title);
  WiEventRegister(dialog, st.okButton, kWiEventClick, startupButton);
  WiEventRegister(dialog, st.cancelButton, kWiEventClick, startupButton);
  WiDialogShow(dialog);
  const WsRect d = wsRect(window);
  const WsRect mr = wsRect(gMain.window);
  WiRect r{d.x, d.y, d.x + d.w, d.y + d.h};
  WiRectCentre(r, WiRect{mr.x, mr.y, mr.x + mr.w, mr.y + mr.h});
  wsSetRect(window, WsRect{r.left, r.top, d.w, d.h});
  wsShow(window, true);
  wsEnable(gMain.window, false);
  gMain.startupResult = 0;
  while (gMain.startupResult == 0 && wsExists(window)) {
    wsWait(0.2);
    endIfTerminated();
    if (!wsVisible(window) && gMain.startupResult == 0) gMain.startupResult = 2;  // closed by its frame
  }
  wsEnable(gMain.window, true);
  WiDialogClose(dialog);
  wsFocus(gMain.window);
  if (gMain.startupResult != 1) {
    wsDestroy(gMain.window);
    ZbExit();
  }
}

}  // namespace

WiMainCom& wimaincom() { return gMain; }

void WiToolTipMain(WsHandle control, const std::string& text) {
  if (gMain.window == kWsNone) return;
  if (gMain.toolTip == 0) gMain.toolTip = WiToolTipCreate(nullptr, gMain.window, true, std::nullopt);
  WiToolTipAdd(gMain.toolTip, gMain.window, control, text, false);
}
void wiMainReset() { gMain = WiMainCom{}; }

bool wiMainWindowCreate(const std::string& programName) {
  const WiRect desk = WiDesktopRect();
  const int dw = desk.right - desk.left;
  WsRect r{204, 0, 600, 350};
  if (dw < 800) r = WsRect{104, 0, std::min(dw - 104, 600), 300};
  else if (dw < 1024) r = WsRect{154, 0, 600, 350};
  gMain.window = wsCreateWindow("Zorbel Application", r, WiMainWndProc);
  if (gMain.window == kWsNone) return false;
  wiSetMainWindow(gMain.window);
  // The layout units: the dialog and the fixed font measured on a one-line
  // drop-down list; a line is a closed list's height and one pixel.
  const WsHandle combo = wsCreateControl(gMain.window, WsKind::Combo, wiNextControlId(), "", {0, 0, 1, 1});
  wsShow(combo, false);
  WiSetDialogFont(combo, 'V');
  int w1 = 0;
  int h1 = 0;
  WiFontCharSize(combo, w1, h1);
  WiSetFixedFont(combo, 'C');
  int w2 = 0;
  int h2 = 0;
  WiFontCharSize(combo, w2, h2);
  // Input fields and lists show the fixed font: a line holds a closed
  // list of the taller of the two, so that one-line fields in rows one
  // line apart do not cover each other.
  WiLayoutUnits u;
  u.lineHeight = std::max(wsComboClosedHeight(wiDialogFont()), wsComboClosedHeight(wiFixedFont())) + 1;
  u.charWidth = std::max(w1, w2);
  u.textFactor = static_cast<double>(std::max(h1, h2) + 2) / u.lineHeight;
  wiSetLayoutUnits(u);
  ArgSetInt("HWND", gMain.window);
  ArgSetInt("HINST", 0);
  ZbOutputInit(programName, 1);
  gMain.boxesOn = true;
  return true;
}

void WiMainWindowBuild(ZbMenuItem* root) {
  gMain.mainItem = root != nullptr ? root->firstChild : nullptr;
  gMain.menuBarItem = zbappstate().menuBar;
  if (gMain.menuBarItem != nullptr) {
    const WsRect r = wsRect(gMain.window);
    gMain.menuBar = wsCreateControl(gMain.window, WsKind::MenuBar, 0, "", {0, 0, r.w, kWiMenuBarHeight});
    if (gMain.menuBarItem->ops.createWindow != nullptr) gMain.menuBarItem->ops.createWindow(gMain.menuBarItem);
    if (gMain.menuBarItem->ops.updateAndShow != nullptr) gMain.menuBarItem->ops.updateAndShow(gMain.menuBarItem);
    wiMenuBarAttach(gMain.menuBarItem, gMain.menuBar);
  }
  toolButton(kWiIdToggle, "TTYINP", "Toggle command input mode");
  const std::string& name = zbmaincom().programName;
  toolButton(kWiIdStatus, "STATUS", name.empty() ? std::string("ULVAR Status Lists") : "Status List for " + name);
  toolButton(kWiIdReadFile, "JNLO", "Read command input file");
  toolButton(kWiIdCloseFile, "JNLC", "Close command input file");
  toolButton(kWiIdCut, "CUT", "Cut selected text to clipboard");
  toolButton(kWiIdCopy, "COPY", "Copy selected text to clipboard");
  toolButton(kWiIdPaste, "PASTE", "Paste text from clipboard");
  // A ToolBar's push buttons are children of the main window: the ToolBar
  // names the main window while they are made.
  for (ZbMenuItem* bar : toolBars()) {
    bar->controlWindow = gMain.window;
    if (bar->ops.createWindow != nullptr) bar->ops.createWindow(bar);
    bar->controlWindow = 0;
  }
  gMain.messageArea = wsCreateControl(gMain.window, WsKind::TextArea, wiNextControlId(), "", {0, 0, 0, 0});
  wsTextSetReadOnly(gMain.messageArea, true);
  WiSetFixedFont(gMain.messageArea, 'C');
  wiMainToolBarLayout();
}

void wiMainToolBarLayout() {
  if (gMain.window == kWsNone) return;
  const WsRect c = clientRect();
  const int L = c.x;
  const int T = c.y;
  const int R = c.x + c.w;
  const int B = c.y + c.h;
  const int mx = kWiMainMargin;
  const int my = kWiMainMargin;
  const int bw = gMain.toolButtonWidth > 0 ? gMain.toolButtonWidth : kWiToolButtonSize;
  const int bh = gMain.toolButtonHeight > 0 ? gMain.toolButtonHeight : kWiToolButtonSize;
  const WiLayoutUnits& u = units();
  gMain.commandFile = ZbCmdFileActive();

  // The tool-bar list: buttons and gaps (kWsNone).
  std::vector<WsHandle> list;
  std::vector<WsHandle> hidden;
  auto group = [&](std::initializer_list<int> ids, bool shown) {
    bool any = false;
    for (int id : ids) {
      auto it = gMain.toolButtons.find(id);
      if (it == gMain.toolButtons.end()) continue;
      const bool on = shown && (id != kWiIdCloseFile || gMain.commandFile);
      (on ? list : hidden).push_back(it->second);
      any = any || on;
    }
    if (any) list.push_back(kWsNone);
  };
  group({kWiIdStatus}, true);
  group({kWiIdToggle, kWiIdReadFile, kWiIdCloseFile}, !appStateSet("NoLinemodeToolbar"));
  group({kWiIdCut, kWiIdCopy, kWiIdPaste}, !appStateSet("NoClipboardToolbar"));
  for (ZbMenuItem* bar : toolBars()) {
    bool any = false;
    for (ZbMenuItem* b = bar->firstChild; b != nullptr; b = b->nextSibling) {
      if (b->kind != kZbPushButton || b->controlWindow == 0) continue;
      const bool on = ZbMenuItemIsAvailable(b) && ZbMenuItemIsSensitive(b);
      (on ? list : hidden).push_back(static_cast<WsHandle>(b->controlWindow));
      any = any || on;
    }
    if (any) list.push_back(kWsNone);
  }
  for (WsHandle h : hidden) wsShow(h, false);

  const bool listShown = gMain.commandMode && gMain.alternatives != kWsNone;
  const int promptH = promptHeight();
  const int fieldH = fieldHeight();
  if (gMain.commandMode) {
    gMain.listWidth = 12 * u.charWidth + 3;
    gMain.commandButtonWidth = 10 + 2 * u.charWidth;
  }
  const int listW = gMain.listWidth;
  const int buttonW = gMain.commandButtonWidth;
  const int buttonH = u.lineHeight;
  int listH = B - my - T;
  int msgW = 0;
  int msgH = 0;
  int gw = 0;
  int gh = 0;
  int spareListW = 0;
  if (gMain.graphicsArea != kWsNone) {
    msgH = 3 * u.lineHeight;
    const int full = R - L - 2 * mx;
    gw = full - (listShown ? 2 * buttonW + 3 * mx + listW : 0);
    gh = B - T - 4 * my - msgH - (list.empty() ? 0 : bh + my) - (gMain.commandMode ? promptH + fieldH : 0);
    if (gh < gw) {
      if (listShown) spareListW = gw - gh;
      gw = gh;
    } else if (gh > gw) {
      msgH += gh - gw;
      gh = gw;
    }
    msgW = full;
    listH = gh;
  } else {
    msgH = B - T - 2 * my - (list.empty() ? 0 : bh + my) - (gMain.commandMode ? promptH + fieldH : 0);
    msgW = R - L - 2 * mx - (listShown ? 2 * buttonW + 3 * mx + listW : 0);
  }

  const int x0 = L + mx;
  int y = T + my;
  int x = x0;
  for (WsHandle h : list) {
    if (h == kWsNone) {
      x += mx;
      continue;
    }
    wsSetRect(h, WsRect{x, y, bw, bh});
    wsShow(h, x + bw <= msgW);
    x += bw;
  }
  if (!list.empty()) y += bh + my;
  if (gMain.graphicsArea != kWsNone) {
    wsSetRect(gMain.graphicsArea, WsRect{x0, y, gw, gh});
    y += gh + my;
  }
  if (gMain.messageArea != kWsNone) {
    const WsRect before = wsRect(gMain.messageArea);
    wsSetRect(gMain.messageArea, WsRect{x0, y, msgW, msgH});
    // A message area that changed its size (the graphics area arrived,
    // the window was resized) still shows the newest messages.
    if (before.h != msgH || before.w != msgW) wiEditShowLast(gMain.messageArea);
  }
  if (gMain.commandField != kWsNone) {
    const bool on = gMain.commandMode;
    if (on) {
      wsSetRect(gMain.prompt, WsRect{x0, y + msgH + my, msgW, promptH});
      wsSetRect(gMain.commandField, WsRect{x0, y + msgH + my + promptH, msgW, fieldH});
    }
    wsShow(gMain.prompt, on);
    wsShow(gMain.commandField, on);
  }
  if (gMain.alternatives != kWsNone) {
    const int x1 = (gMain.graphicsArea != kWsNone ? gw : msgW) + 2 * mx;
    const int x2 = x1 + buttonW + mx;
    for (std::size_t i = 0; i < gMain.commandButtons.size(); ++i) {
      const int row = static_cast<int>(i / 2);
      const bool on = listShown && (row < 3 || gMain.commandFile);
      const WsHandle h = gMain.commandButtons[i];
      if (on) wsSetRect(h, WsRect{i % 2 == 0 ? x1 : x2, T + my + row * (buttonH + mx), buttonW, buttonH});
      wsShow(h, on);
    }
    if (listShown) wsSetRect(gMain.alternatives, WsRect{x2 + buttonW + mx, T + my, listW + spareListW, listH});
    wsShow(gMain.alternatives, listShown);
  }
  if (gMain.menuBar != kWsNone) wsSetRect(gMain.menuBar, WsRect{0, 0, c.w, c.y});
}

long WiMainWndProc(const WsMessage& m) {
  if (m.code == kWsMsgSetFocus) {
    const auto control = static_cast<WsHandle>(m.lParam);
    if (control != kWsNone && (control == gMain.messageArea || control == gMain.commandField))
      WiClipboardTarget(control, nullptr);
  }
  if (wiDispatchMessage(m) != 0) return 1;
  if (wiMenuMessage(m) != 0) return 1;
  switch (m.code) {
    case kWsMsgDestroy:
      gMain.window = kWsNone;
      return 0;
    case kWsMsgSize:
      wiMainToolBarLayout();
      // The toolkit stretches the controls with the window before they are
      // laid out again, which may scroll the message area back by itself.
      if (gMain.messageArea != kWsNone) wiEditShowLast(gMain.messageArea);
      return 0;
    case kWsMsgClose: ZbExitViaItem();
    case kWsMsgKeyDown:
      if (static_cast<WsHandle>(m.lParam) == gMain.commandField && m.wParam == kWsKeyReturn && gMain.commandMode) {
        commandFieldLine(wsText(gMain.commandField));
        return 1;
      }
      break;
    case kWsMsgCommand: onCommand(m); return 0;
    case kWsMsgUser: graphicsArrives(static_cast<WsHandle>(m.wParam)); return 0;
    default: break;
  }
  return wsDefaultProc(m);
}

void wiSetMainTitleWindowed(NullableText text) {
  if (gMain.window == kWsNone) return;
  const std::string title = gMain.programTitle.empty() ? std::string("Zorbel Application") : gMain.programTitle;
  if (text.null() || LxIsBlank(text)) wsSetLabel(gMain.window, title);
  else wsSetLabel(gMain.window, title + "  " + std::string(text.view()));
}

void WiMainWindowShow() {
  if (gMain.window == kWsNone) return;
  // Shown already: showing it again would raise it, and without a window
  // manager to keep its dialogs above it, over the dialog whose error box
  // is about to ask for it.
  if (wsVisible(gMain.window) && !wsMinimised(gMain.window)) return;
  wsRestore(gMain.window);
  wsShow(gMain.window, true);
}

void WiMessageAreaAppend(const MaybeString& text) {
  if (gMain.messageArea == kWsNone || !text) return;
  std::string t = *text;
  if (t.empty() || t.back() != '\n') t += '\n';
  WiEditAppend(gMain.messageArea, t, kWiMessageLimit);
}

namespace {

void showBox(int channel, ZbWindow owner, std::string_view text) {
  WsIcon icon = WsIcon::None;
  switch (channel) {
    case kZbChannelInformation: icon = WsIcon::Information; break;
    case kZbChannelWarning: icon = WsIcon::Exclamation; break;
    case kZbChannelError:
      WiMainWindowShow();
      icon = WsIcon::Stop;
      break;
    case kZbChannelQuestion: icon = WsIcon::Question; break;
    default: return;
  }
  // The box belongs to the window of its owner (the field or dialog whose
  // callback spoke), so that it stands above that dialog, not behind it.
  wsMessageBox("", text, icon, owner == kZbOwnerNoWindow ? kWsNone : static_cast<WsHandle>(owner));
}

// A start that ends the process with a failure: in a window, its lines
// would leave with the message area that shows them.
void showStartFailure() {
  if (!gMain.startWatched || utxcom().exitCode == 0) return;
  gMain.startWatched = false;
  gMain.heldBoxes.clear();
  if (gMain.startText.empty()) return;
  zbOutWriteChannel(kZbChannelError, gMain.startText);
  if (!gMain.boxesOn) return;
  WiMainWindowShow();
  wsMessageBox("", gMain.startText, WsIcon::Stop);
}

}  // namespace

int wiMainMessageBox(int channel, ZbWindow owner, std::string_view text) {
  if (!gMain.boxesOn) return 0;
  WiMessageAreaAppend(std::string(text));
  // A session that a signal ends shows no box: its window goes with it,
  // and what it says goes to the standard streams too, where whoever
  // started the program sees it.
  if (ZbTerminationPending() != 0) return 0;
  if (gMain.startWatched) {
    gMain.startText += text;
    if (!text.empty() && text.back() != '\n') gMain.startText += '\n';
    if (owner != kZbNoBox) gMain.heldBoxes.push_back({channel, owner, std::string(text)});
    return 1;
  }
  if (owner != kZbNoBox) showBox(channel, owner, text);
  return 1;
}

void wiStartWatch(bool on) {
  gMain.startText.clear();
  gMain.startWatched = on;
  if (on) {
    if (gMain.startFailureStep < 0) gMain.startFailureStep = addShutdownStep("start failure", showStartFailure);
    return;
  }
  std::vector<WiMainCom::HeldBox> held;
  held.swap(gMain.heldBoxes);
  for (const WiMainCom::HeldBox& b : held) showBox(b.channel, b.owner, b.text);
}

void WiLineInput(bool refresh, const MaybeString& line) {
  if (!line) return;
  std::string input = *line;
  if (ZbInterruptPending()) {
    input = "..";
    ZbInterruptClear();
  }
  std::string prompt = ZbLineInput(input);
  ZbInterruptClear();
  if (prompt.empty()) prompt = " ";
  const bool fileOpen = ZbCmdFileActive();
  const auto closeButton = gMain.toolButtons.find(kWiIdCloseFile);
  if (closeButton != gMain.toolButtons.end() && wsVisible(closeButton->second) != fileOpen) wiMainToolBarLayout();
  if (refresh) {
    if (gMain.commandMode) WiAlternativesShow(prompt);
    else if (ZbDialogCurrent() != gMain.menuBarItem) wiCommandModeToggle();
  }
  if (gMain.commandField != kWsNone) {
    wsSetText(gMain.commandField, "");
    if (!wiPrintWindowTakeReceived() && gMain.commandMode) wsFocus(gMain.commandField);
  }
}

std::vector<std::string> wiArrangeAlternatives(const std::vector<std::string>& alternatives, int defaultIndex,
                                               int& selected) {
  std::vector<std::string> out;
  int exitAt = -1;
  for (std::size_t i = 0; i < alternatives.size() && exitAt < 0; ++i) {
    const std::string& a = alternatives[i];
    std::string head = a.substr(0, 4);
    for (char& ch : head) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (head == "EXIT") exitAt = static_cast<int>(i);
  }
  std::vector<int> order;
  for (int i = 0; i < static_cast<int>(alternatives.size()); ++i)
    if (i != exitAt) order.push_back(i);
  selected = -1;
  for (int i : order) {
    if (i == defaultIndex) selected = static_cast<int>(out.size());
    out.push_back(alternatives[static_cast<std::size_t>(i)]);
  }
  if (exitAt >= 0) {
    out.emplace_back(kSeparatorEntry);
    if (exitAt == defaultIndex) selected = static_cast<int>(out.size());
    out.push_back(alternatives[static_cast<std::size_t>(exitAt)]);
  }
  if (defaultIndex < 0) selected = -1;
  return out;
}

void WiAlternativesShow(const std::string& prompt) {
  if (gMain.prompt != kWsNone) wsSetLabel(gMain.prompt, prompt);
  if (gMain.alternatives != kWsNone) {
    wsListClear(gMain.alternatives);
    int def = -1;
    const std::vector<std::string> alts = ZbLineAlternatives(def);
    int selected = -1;
    gMain.shownAlternatives = wiArrangeAlternatives(alts, def, selected);
    for (const std::string& a : gMain.shownAlternatives) wsListInsert(gMain.alternatives, -1, a);
    if (selected >= 0) wsListSetCurrent(gMain.alternatives, selected);
  }
  if (ZbCmdFileActive() != gMain.commandFile) wiMainToolBarLayout();
}

void wiCommandModeToggle() {
  if (gMain.commandMode) {
    gMain.commandMode = false;
    if (ZbDialogCurrent() != gMain.menuBarItem) feedEchoed("..", true);
  } else {
    gMain.commandMode = true;
  }
  std::string prompt = ZbLinePrompt();
  if (prompt.empty()) prompt = " ";
  createCommandArea();
  WiAlternativesShow(prompt);
  wiMainToolBarLayout();
  wsRedraw(gMain.window);
  if (gMain.commandMode) wsFocus(gMain.commandField);
}

int ZbCreateJnlDbs(const std::string& programTitle) {
  ZbStartupCom& st = zbstartupcom();
  if (st.dialog == nullptr) return 0;
  if (st.okButton == nullptr || st.cancelButton == nullptr) {
    ZbOutAppend("FATAL ERROR found in ZbCreateJnlDbs\n");
    ZbOutAppend("UlvarJnl/Dbs dialog box has not been");
    ZbOutAppend(" initialized\n");
    ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
    startupFailed();
  }
  if (ZbMenuItemActivate(true, st.dialog) != 0) startupFailed();
  int status = 0;
  const bool complete = ArgGetText("NAME", status).has_value() && status == 0 &&
                        ArgGetText("STATUS", status).has_value() && status == 0;
  if (complete) {
    startupButton(st.okButton);
    if (gMain.startupResult != 1) startupFailed();
  } else {
    st.prompting = true;
    runStartupDialog(st.dialog, programTitle);
    st.prompting = false;
  }
  return 1;
}

void wiCursorWaitWindowed() { wsSetBusyCursor(true); }
void wiCursorArrowWindowed() { wsSetBusyCursor(false); }

void wiMainStart() {
  ZbMenuItem* root = zbmaincom().root;
  gMain.programTitle = zbmaincom().title.empty() ? zbmaincom().programName : zbmaincom().title;
  WiMainWindowBuild(root);
  wiSetMainTitleWindowed(nullptr);
  ZbPageViewerInit(gMain.programTitle, gMain.window);
  // The print window was made without a size: it takes its place and size
  // at the bottom-left of the desktop before anything is printed.
  WiTextWTile();
  WiMainWindowShow();
  // The main window takes the keyboard as a dialog does when it opens, so
  // that F10 and Alt work before any click, also without a window manager
  // (a start-up dialog takes it over while it is open).
  wsActivate(gMain.window);
  wiStartWatch(true);
  wiControlsStartupMark(true);
  ZbCreateJnlDbs(gMain.programTitle);
  wiControlsStartupMark(false);
  if (ZbCbkStartApplication() != 0) {
    zblinecom().failed = true;
    ZbExit();
  }
  wiStartWatch(false);
  removeShutdownStep(gMain.startFailureStep);
  gMain.startFailureStep = -1;
  ZbDefineListFillAll();
  int status = 0;
  if (const MaybeText file = ArgGetText("COMMAND-FILE", status); file && status == 0 && !LxIsBlank(*file)) {
    zblinecom().abort = false;
    zblinecom().startFile = true;
    WiLineInput(false, "@" + zbQuotedPath(*file));
    zblinecom().startFile = false;
    // A refused line ends a forced exit with the failure's code.
    if (zblinecom().abort) zblinecom().failed = true;
  }
  if (const MaybeText forced = ArgGetText("FORCED-EXIT", status);
      forced && status == 0 && LxStrEqualNoCase(LxStrTrim(*forced), "ON"))
    ZbExitViaItem();
  zblinecom().failed = false;
}

[[noreturn]] void WiMainLoop() {
  wiMainStart();
  // A command that a signal stopped, or that completed meanwhile, has come
  // back here: the session ends between commands.
  while (gMain.window != kWsNone && wsExists(gMain.window)) {
    endIfTerminated();
    wsWait(1.0);
  }
  std::fputs("STARTUP ERROR: The event handler did not get control.\n", stdout);
  std::fflush(stdout);
  UXEXIT(1);
}

bool wiWindowedStart(const std::string& programName) {
  if (!wsOpenDisplay()) return false;
  // SIGTERM, SIGHUP and SIGINT (Ctrl-C in the terminal that started us)
  // wake the window's wait; a box or chooser open then gives up, so that
  // the command it belongs to can finish first.
  wsSetGiveUp([] { return ZbTerminationPending() != 0; });
  ZbTerminationCatchSignals(wsWakeFromSignal, true);
  wiGraphicsInstall();
  wsOnDisplayLost([] {
    gMain.boxesOn = false;
    wioutputcom().boxesOn = false;
    UXEXIT(1);
  });
  wiInstallControlViews();
  wiWindowsInstall();
  WiWindowHooks& hooks = wioutputcom().hooks;
  hooks.messageBox = wiMainMessageBox;
  hooks.setMainTitle = wiSetMainTitleWindowed;
  hooks.cursorWait = wiCursorWaitWindowed;
  hooks.cursorArrow = wiCursorArrowWindowed;
  hooks.printerSetup = [] { WiPrinterSetup(gMain.window); };
  hooks.interruptShow = wiInterruptShowWindowed;
  hooks.interruptPoll = wiInterruptPollWindowed;
  hooks.interruptClose = wiInterruptCloseWindowed;
  return wiMainWindowCreate(programName);
}

void wiInstallWindowedProgram() {
  ZbWindowedProgram p;
  p.start = wiWindowedStart;
  p.mainLoop = WiMainLoop;
  zbInstallWindowedProgram(p);
}

}  // namespace liskavor
