#include "ui/windows/widialog.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "ui/windows/wicontrols.h"
#include "ui/windows/wievent.h"
#include "ui/zbactivate.h"
#include "ui/zbdialog.h"
#include "ui/zbkinds.h"
#include "ui/zbstate.h"

namespace liskavor {

namespace {

WiDialogCom gDialogs;

// A row of final buttons stands half a line below the last row of fields,
// its buttons a fifth of a line lower still.
constexpr double kWayOutGap = 0.7;

WsHandle windowOf(const ZbMenuItem* item) { return item != nullptr ? static_cast<WsHandle>(item->controlWindow) : kWsNone; }

// A dialog unit is a quarter of the character width across and an eighth
// of a text line down; the empty frame of a new dialog stands at (50, 50)
// of them in the main window's client area and is 86 x 33 of them large.
WsRect templateRect() {
  const WiLayoutUnits& u = wilayercom().units;
  const double ux = u.charWidth / 4.0;
  const double uy = u.lineHeight * u.textFactor / 8.0;
  WsRect origin;
  if (wsExists(gDialogs.mainWindow)) origin = wsRect(gDialogs.mainWindow);
  return WsRect{origin.x + static_cast<int>(50 * ux), origin.y + static_cast<int>(50 * uy), static_cast<int>(86 * ux),
                static_cast<int>(33 * uy)};
}

// The height a control takes in its dialog: a closed drop-down list is
// one line high, whatever room its opened list is given (that list opens
// over the dialog's edge as need be).
int shownHeight(WsHandle h) {
  const int height = wsRect(h).h;
  return wsKindOf(h) == WsKind::Combo ? std::min(height, wsShownRect(h).h) : height;
}

// A control's screen rectangle as its dialog is fitted around it.
WsRect fittedScreenRect(WsHandle h) {
  WsRect r = wsScreenRectOf(h);
  r.h = shownHeight(h);
  return r;
}

WiRect toWiRect(const WsRect& r) { return WiRect{r.x, r.y, r.x + r.w, r.y + r.h}; }
WsRect toWsRect(const WiRect& r) { return WsRect{r.left, r.top, r.right - r.left, r.bottom - r.top}; }

void removeOpen(ZbMenuItem* item) {
  auto& open = gDialogs.open;
  open.erase(std::remove(open.begin(), open.end(), item), open.end());
}

void addOpen(ZbMenuItem* item) {
  if (std::find(gDialogs.open.begin(), gDialogs.open.end(), item) == gDialogs.open.end()) gDialogs.open.push_back(item);
}

void setEnabledWindows(ZbMenuItem* item, bool on) {
  if (wsExists(windowOf(item)) && wsKindOf(windowOf(item)) != WsKind::Window) wsEnable(windowOf(item), on);
  if (wsExists(static_cast<WsHandle>(item->labelWindow))) wsEnable(static_cast<WsHandle>(item->labelWindow), on);
}

void attCreate(ZbMenuItem* item) {
  ZbMenuItem* dialog = ZbMenuItemDialog(item);
  if (dialog == nullptr) return;
  item->controlWindow = dialog->controlWindow;
  ZbMenuItemCreateChildren(item);
}

// A click on button C of WINDOW, as the toolkit reports one.
void click(WsHandle window, WsHandle c) {
  WiEventDispatch(window, kWsMsgCommand, wsMakeLong(wsControlId(c), kWsNotifyClicked), c);
}

// Whether control C is a shown button labelled LABEL (the standard buttons'
// labels are padded with blanks).
bool leaves(WsHandle c, std::string_view label) {
  return wsKindOf(c) == WsKind::Button && wsVisible(c) && LxStrTrim(wsLabel(c)).value_or("") == label;
}

// Whether the items of a dialog below ITEM hold a Cancel or Close button
// (those of a dialog inside it have a window of their own).
bool holdsWayOut(const ZbMenuItem* item) {
  for (const ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind == kZbDialogBox) continue;
    if (c->kind == kZbPushButton) {
      const MaybeText label = LxStrTrim(zbLabelText(c));
      if (label == "Cancel" || label == "Close") return true;
    }
    if (holdsWayOut(c)) return true;
  }
  return false;
}

// A dialog may keep its Cancel only in branches that are hidden at the
// moment: one with OK, Apply and Cancel in the branch of each type of
// object it changes shows none while no object of a type it can change is
// chosen. Without a window manager nothing else would close it. The layer
// then shows a Close of its own: the standard Close, made as a
// FinalButtons item that is no child of the dialog, so that line mode and
// the journal never meet it, while its click and Escape leave the dialog
// as every Close does.
ZbMenuItem* wayOutButton(const ZbMenuItem* dialog) {
  auto it = gDialogs.wayOut.find(dialog);
  return it != gDialogs.wayOut.end() && it->second != nullptr ? it->second->firstChild : nullptr;
}

bool isWayOut(WsHandle h) {
  for (const auto& [dialog, buttons] : gDialogs.wayOut)
    if (ZbMenuItem* b = wayOutButton(dialog); b != nullptr && windowOf(b) == h) return true;
  return false;
}

// Shows the layer's Close in DIALOG, one row below the lowest control shown
// and where a row of final buttons begins, when its own Cancel and Close
// are all hidden; hides it otherwise. A dialog made without either (its
// OK is its way out) is left as it is.
void showWayOut(ZbMenuItem* dialog) {
  const WsHandle window = windowOf(dialog);
  int bottom = 0;
  bool shown = false;
  for (WsHandle c : wsChildren(window)) {
    if (!wsVisible(c) || isWayOut(c)) continue;
    shown = shown || leaves(c, "Cancel") || leaves(c, "Close");
    bottom = std::max(bottom, wsRect(c).y + shownHeight(c));
  }
  if (shown || !holdsWayOut(dialog)) {
    if (ZbMenuItem* b = wayOutButton(dialog)) b->ops.hide(b);
    return;
  }
  ZbMenuItem*& buttons = gDialogs.wayOut[dialog];
  if (buttons == nullptr) {
    buttons = ZbMenuItemNewLike(dialog, kZbFinalButtons, 0);
    if (buttons == nullptr) return;
    buttons->noLog = 1;
    LxTextList close(LxListNodeNewText("Close"));
    ZbAttrArg action;
    action.list = close.head();
    ZbMenuItemSetAttrib(buttons, kZbAttrAction, action);
    if (buttons->ops.createWindow != nullptr) buttons->ops.createWindow(buttons);
  }
  ZbMenuItem* b = wayOutButton(dialog);
  if (b == nullptr || !wsExists(windowOf(b)) || buttons->ops.updateAndShow == nullptr) return;
  WsRect r = wsRect(windowOf(b));
  r.x = wiPixelsX(1.0);
  r.y = bottom + wiPixelsY(kWayOutGap);
  wsSetRect(windowOf(b), r);
  buttons->ops.updateAndShow(buttons);
}

// Controls that the application hides at the top of a dialog (a list of
// bodies, when the model has one body) would leave an empty band above
// the first control shown, and those it hides at the bottom (a list of
// Froude numbers, with one number) a band above the last row shown (the
// OK, Apply and Cancel buttons). Every control of the dialog's window is
// shown higher by the top band, and the last row and whatever lies below
// its top higher by the bottom band too: the last row keeps to the
// controls shown above it the distance it had to the lowest of all
// controls there. Each is at its own place again once the controls of a
// band show again. A control that its view placed anew since has its own
// place there.
void closeBands(WsHandle window) {
  constexpr int kNone = std::numeric_limits<int>::max();
  constexpr int kLowest = std::numeric_limits<int>::min();
  const std::vector<WsHandle> controls = wsChildren(window);
  int top = kNone;
  int topShown = kNone;
  int lastRow = kLowest;
  for (WsHandle h : controls) {
    if (isWayOut(h)) continue;
    const int y = wsRect(h).y;
    auto [it, added] = gDialogs.placed.try_emplace(h, WiDialogCom::Placed{y, y});
    if (!added && it->second.shown != y) it->second = WiDialogCom::Placed{y, y};
    top = std::min(top, it->second.own);
    if (!wsVisible(h)) continue;
    topShown = std::min(topShown, it->second.own);
    lastRow = std::max(lastRow, it->second.own);
  }
  // The ends of the controls above the last row, as the dialog shows
  // them (a closed drop-down list is one line high).
  int endShown = kLowest;
  int endAll = kLowest;
  for (WsHandle h : controls) {
    if (isWayOut(h)) continue;
    const int own = gDialogs.placed[h].own;
    if (own >= lastRow) continue;
    const int end = own + shownHeight(h);
    endAll = std::max(endAll, end);
    if (wsVisible(h)) endShown = std::max(endShown, end);
  }
  const int band = topShown == kNone ? 0 : topShown - top;
  const int bottomBand = endShown == kLowest ? 0 : std::max(0, std::min(endAll, lastRow) - endShown);
  for (WsHandle h : controls) {
    if (isWayOut(h)) continue;
    WiDialogCom::Placed& p = gDialogs.placed[h];
    WsRect r = wsRect(h);
    p.shown = p.own - band - (p.own >= lastRow ? bottomBand : 0);
    if (r.y == p.shown) continue;
    r.y = p.shown;
    wsSetRect(h, r);
  }
}

// The one-choice lists below ITEM (not those of a dialog inside it) whose
// choice fills the dialog with the values of the entry chosen (Init) and
// that do no command of their own.
void valueLists(ZbMenuItem* item, std::vector<ZbMenuItem*>& found) {
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind == kZbDialogBox) continue;
    if (c->kind == kZbListBox && c->init != 0 && !c->cbkAcc) found.push_back(c);
    valueLists(c, found);
  }
}

// A dialog that opens puts its own values into its fields, while its
// lists keep the entry chosen the last time: each such list that shows an
// entry chosen is taken as chosen again, as a click on it would, so that
// the dialog shows the values of the entry it shows chosen.
void showChosenValues(ZbMenuItem* dialog) {
  std::vector<ZbMenuItem*> lists;
  valueLists(dialog, lists);
  for (ZbMenuItem* list : lists) {
    const WsHandle h = windowOf(list);
    if (!wsExists(h) || !wsVisible(h) || wsListCurrent(h) < 0 || !ZbMenuItemIsActive(list)) continue;
    wicontrolscom().fieldError = false;
    ZbMenuItemActivate(false, list);
  }
}

void attUpdate(ZbMenuItem* item) { ZbMenuItemUpdateChildren(item); }
void attHide(ZbMenuItem* item) { ZbMenuItemHideChildren(item); }

}  // namespace

WiDialogCom& widialogcom() { return gDialogs; }
void wiDialogReset() { gDialogs = WiDialogCom{}; }
void wiSetMainWindow(WsHandle window) { gDialogs.mainWindow = window; }

ZbMenuItem* wiNearestDialog(ZbMenuItem* item) { return ZbMenuItemAnyDialog(item); }

ZbMenuItem* wiDialogOfWindow(WsHandle window) {
  for (ZbMenuItem* d : gDialogs.open)
    if (windowOf(d) == window) return d;
  return nullptr;
}

void wiDialogBoxInstall(ZbMenuItem* item) {
  item->ops.createWindow = WiDialogCreate;
  item->ops.updateAndShow = WiDialogShow;
  item->ops.hide = WiDialogClose;
  gDialogs.toolTip.erase(item);
}

void wiAttDialogBoxInstall(ZbMenuItem* item) {
  item->ops.createWindow = attCreate;
  item->ops.updateAndShow = attUpdate;
  item->ops.hide = attHide;
  gDialogs.defaultButton.erase(item);
}

void WiDialogCreate(ZbMenuItem* item) {
  if (item == nullptr || item->kind != kZbDialogBox || item->controlWindow != 0) return;
  auto* box = zbKindPart<ZbDialogBoxItem>(item);
  const WsHandle w = wsCreateWindow("General", templateRect(), WiDialogProc);
  item->controlWindow = w;
  // The main window is the dialog's parent: the dialog stays above it.
  wsSetOwner(w, gDialogs.mainWindow);
  // A dialog is as large as its controls need (WiDialogShow fits it): the
  // user does not resize it, and a size forced on it leaves its controls
  // where they are.
  wsSetFixedSize(w, true);
  if (box != nullptr && box->posGlob) {
    WiRect r = toWiRect(wsRect(w));
    WiRectMoveTo(r, static_cast<int>(box->posGlob->x), static_cast<int>(box->posGlob->y));
    WiRectKeepOnScreen(r);
    wsSetRect(w, toWsRect(r));
  }
  addOpen(item);
  NullableText title = box != nullptr && box->topLabel ? NullableText(box->topLabel) : zbLabelText(item);
  if (!title.null()) wsSetLabel(w, title.view());
  ZbMenuItemCreateChildren(item);
  if (gDialogs.defaultButton.count(item) != 0) WiDefaultButtonApply(item, true);
}

void WiDialogShow(ZbMenuItem* item) {
  if (item == nullptr || item->controlWindow == 0) return;
  if (!ZbMenuItemIsActive(item)) {
    WiDialogClose(item);
    return;
  }
  gDialogs.extentSet = false;
  gDialogs.extentRight = gDialogs.extentBottom = 0;
  ZbMenuItemUpdateChildren(item);
  const WsHandle w = windowOf(item);
  const WiLayoutUnits& u = wilayercom().units;
  closeBands(w);
  showWayOut(item);
  if (gDialogs.extentSet) {
    // The controls shown end where the bands have left them.
    gDialogs.extentBottom = std::numeric_limits<int>::min();
    for (WsHandle h : wsChildren(w)) {
      if (!wsVisible(h)) continue;
      const WsRect c = fittedScreenRect(h);
      gDialogs.extentBottom = std::max(gDialogs.extentBottom, c.y + c.h);
    }
  }
  WiRect r = toWiRect(wsRect(w));
  if (gDialogs.extentSet) {
    r.right = gDialogs.extentRight + 2 * kWiBorder + u.charWidth;
    r.bottom = gDialogs.extentBottom + u.lineHeight + 2 * kWiBorder;
  }
  // Wide enough for the window manager to show the whole title.
  r.right = std::max(r.right, r.left + wsTitleBarWidth(wsLabel(w)));
  WiRectKeepOnScreen(r);
  wsSetRect(w, toWsRect(r));
  const bool opening = !wsVisible(w);
  wsShow(w, true);
  wsEnable(w, true);
  wsRedraw(w);
  // A dialog that opens takes the keyboard, with or without a window
  // manager: one chosen from the menus by the keyboard is worked by it.
  if (opening) wsActivate(w);
  ZbDialogArmPick(item);
}

void WiDialogClose(ZbMenuItem* item) {
  ZbMenuItem* d = ZbMenuItemDialog(item);
  ZbMenuItem* a = ZbMenuItemAnyDialog(item);
  if (d == nullptr || d->controlWindow == 0) return;
  ZbMenuItemHideChildren(d);
  if (a == d) {
    wsShow(windowOf(d), false);
    removeOpen(d);
    return;
  }
  WiSubtreeEnable(d);
  for (ZbMenuItem* p = a; p != nullptr && p->parent != nullptr && p->kind != kZbDialogBox;
       p = ZbMenuItemAnyDialog(p->parent)) {
    if (p->kind == kZbAttDialogBox && p->ops.hide != nullptr) p->ops.hide(p);
  }
  if (d->ops.updateAndShow != nullptr) d->ops.updateAndShow(d);
  WiDefaultButtonApply(d, true);
}

int WiDialogOpen(ZbMenuItem* item) {
  if (item == nullptr || item->kind != kZbDialogBox) return 0;
  if (item->controlWindow == 0)
    WiDialogCreate(item);
  else
    addOpen(item);
  const int status = ZbMenuItemActivate(false, item);
  if (status == 0) showChosenValues(item);
  return status;
}

int WiAttDialogOpen(ZbMenuItem* item) {
  if (item == nullptr || item->kind != kZbAttDialogBox) return 0;
  if (item->controlWindow == 0 && item->ops.createWindow != nullptr) item->ops.createWindow(item);
  ZbMenuItem* p = ZbMenuItemAnyDialog(item->parent);
  const int status = ZbMenuItemActivate(false, item);
  if (status != 0) {
    WiDialogClose(item);
    return status;
  }
  WiDefaultButtonApply(item, true);
  if (p != nullptr) {
    WiSubtreeDisable(p);
    if (p->ops.updateAndShow != nullptr) p->ops.updateAndShow(p);
  }
  if (item->ops.updateAndShow != nullptr) item->ops.updateAndShow(item);
  showChosenValues(item);
  return status;
}

long WiDialogProc(const WsMessage& m) {
  ZbMenuItem* dialog = wiDialogOfWindow(m.window);
  if (m.code == kWsMsgKeyDown && m.wParam == kWsKeyReturn && dialog != nullptr) {
    // Return on a push button that has the focus presses that button, as
    // the desktop does everywhere: with the focus moved to Cancel, Return
    // must not do the command. Anywhere else it presses the default button
    // and the focused control's own Return handler follows.
    const auto focus = static_cast<WsHandle>(m.lParam);
    if (focus != m.window && wsExists(focus) && wsKindOf(focus) == WsKind::Button && wsWindowOf(focus) == m.window) {
      if (wsVisible(focus) && wsEnabled(focus)) click(m.window, focus);
      return 1;
    }
    WiDialogPressDefault(dialog);
  }
  if (wiDispatchMessage(m) != 0) return 1;
  if (m.code == kWsMsgKeyDown && m.wParam == kWsKeyEscape && dialog != nullptr) {
    wiDialogPressCancel(dialog);
    return 1;
  }
  if (m.code == kWsMsgClose) {
    if (dialog != nullptr) WiDialogClose(dialog);
    return 1;
  }
  return 0;
}

void WiControlShow(WsHandle window, bool enabled) {
  if (!wsExists(window)) return;
  const WsRect r = fittedScreenRect(window);
  if (!gDialogs.extentSet) {
    gDialogs.extentRight = r.x + r.w;
    gDialogs.extentBottom = r.y + r.h;
    gDialogs.extentSet = true;
  } else {
    gDialogs.extentRight = std::max(gDialogs.extentRight, r.x + r.w);
    gDialogs.extentBottom = std::max(gDialogs.extentBottom, r.y + r.h);
  }
  wsShow(window, true);
  wsEnable(window, enabled);
}

void WiControlHide(WsHandle window) {
  if (wsExists(window)) wsShow(window, false);
}

WiRect WiControlRect(ZbMenuItem* item) {
  ZbMenuItem* dialog = ZbMenuItemDialog(item);
  if (dialog == nullptr || !wsExists(windowOf(dialog))) return WiRect{};
  const WsRect base = wsScreenRectOf(windowOf(dialog));
  const WsHandle c = item == dialog ? windowOf(dialog) : windowOf(item);
  if (!wsExists(c)) return WiRect{};
  const WsRect r = wsScreenRectOf(c);
  return WiRect{r.x - base.x, r.y - base.y, r.x - base.x + r.w, r.y - base.y + r.h};
}

void WiDialogGrow(ZbMenuItem* dialog, int right, int bottom) {
  if (dialog == nullptr || !wsExists(windowOf(dialog))) return;
  const WiLayoutUnits& u = wilayercom().units;
  WsRect r = wsRect(windowOf(dialog));
  const int w = right + kWiBorder + u.charWidth;
  const int h = bottom + u.lineHeight + kWiBorder;
  if (r.w >= w && r.h >= h) return;
  r.w = std::max(r.w, w);
  r.h = std::max(r.h, h);
  wsSetRect(windowOf(dialog), r);
}

void WiToolTipSet(ZbMenuItem* item, const MaybeString& text) {
  ZbMenuItem* dialog = ZbMenuItemDialog(item);
  if (item == nullptr || dialog == nullptr || !text || !wsExists(windowOf(item))) return;
  auto it = gDialogs.toolTip.find(dialog);
  if (it == gDialogs.toolTip.end())
    it = gDialogs.toolTip.emplace(dialog, WiToolTipCreate(nullptr, windowOf(dialog), false, std::nullopt)).first;
  WiToolTipAdd(it->second, windowOf(dialog), windowOf(item), text, false);
}

void WiDefaultButtonMake(ZbMenuItem* item) {
  ZbMenuItem* a = ZbMenuItemAnyDialog(item);
  if (a == nullptr || item == nullptr) return;
  if (a->kind == kZbDialogBox && a->controlWindow == 0) return;
  gDialogs.defaultButton[a] = windowOf(item);
  WiDefaultButtonApply(item, true);
}

void WiDefaultButtonApply(ZbMenuItem* item, bool on) {
  ZbMenuItem* a = ZbMenuItemAnyDialog(item);
  ZbMenuItem* d = ZbMenuItemDialog(item);
  if (a == nullptr || d == nullptr || !wsExists(windowOf(d))) return;
  auto it = gDialogs.defaultButton.find(a);
  const WsHandle button = on && it != gDialogs.defaultButton.end() ? it->second : kWsNone;
  WiDialogSetDefault(windowOf(d), button);
}

void WiDialogPressDefault(ZbMenuItem* item) {
  ZbMenuItem* d = ZbMenuItemDialog(item);
  if (d == nullptr || !wsExists(windowOf(d))) return;
  const int id = WiDialogDefaultId(windowOf(d));
  if (id == 0) return;
  for (WsHandle c : wsChildren(windowOf(d))) {
    if (wsControlId(c) != id || !wsVisible(c) || !wsEnabled(c)) continue;
    click(windowOf(d), c);
    return;
  }
}

void wiDialogPressCancel(ZbMenuItem* item) {
  ZbMenuItem* d = ZbMenuItemDialog(item);
  if (d == nullptr || !wsExists(windowOf(d))) return;
  const WsHandle window = windowOf(d);
  for (const std::string_view label : {"Cancel", "Close"}) {
    for (WsHandle c : wsChildren(window)) {
      if (!leaves(c, label) || !wsEnabled(c)) continue;
      click(window, c);
      return;
    }
  }
  // No way out is enabled (an attached dialog without a Cancel of its own
  // is open, or the buttons are insensitive): the dialog closes as its
  // frame's close button closes it.
  WiDialogClose(d);
}

void WiRadioAutoSelect(ZbMenuItem* item) {
  ZbMenuItem* radio = ZbMenuItemRadioOwner(item);
  if (radio == nullptr || radio->parent == nullptr) return;
  if (ZbMenuItemGetSelected(radio->parent) == radio) return;
  WiRadioSelect(radio);
}

void WiSubtreeDisable(ZbMenuItem* item) {
  if (item == nullptr) return;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->controlWindow == 0 || zbIsDialog(c)) return;
    WiSubtreeDisable(c);
    c->disabled = 1;
    setEnabledWindows(c, false);
  }
}

void WiSubtreeEnable(ZbMenuItem* item) {
  if (item == nullptr) return;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->controlWindow == 0) return;
    WiSubtreeEnable(c);
    if (c->kind == kZbAttDialogBox) continue;
    c->disabled = 0;
    setEnabledWindows(c, true);
  }
}

}  // namespace liskavor
