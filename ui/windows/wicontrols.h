// Control views of the item kinds that are not lists: each kind's
// installer fills the item's window operations (create, update and show,
// hide, window to item, item to window), and its controls register their
// events in the event registry. Menu entries (PullDown, MenuButton,
// PushButton, ToggleButton and Separator in menus) are kept in a menu model
// of this layer: entries are inserted, grayed and removed by position.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/wsys/wsys.h"
#include "ui/windows/wievent.h"
#include "ui/windows/wihelpers.h"
#include "ui/zbitem.h"

namespace liskavor {

// What an input field's view keeps besides the item.
struct WiFieldState {
  ZbMenuItem* companion = nullptr;  // a file name's directory field
  ZbMenuItem* browse = nullptr;     // the "..." button
  bool changed = false;
  MaybeText lastSeen;
};

// One entry of a menu (a MenuBar or PullDown item).
struct WiMenuEntry {
  ZbMenuItem* item = nullptr;
  int id = 0;
  std::string label;
  bool separator = false;
  bool popup = false;
  bool enabled = true;
  bool checked = false;
};

struct WiControlsCom {
  std::map<const ZbMenuItem*, WiFieldState> fields;
  std::map<const ZbMenuItem*, std::vector<WiMenuEntry>> menus;
  // The core's flag of a refused field value: set by refusals, cleared on
  // focus and text changes.
  bool fieldError = false;
  // The owner of the last refusal box (the field's control).
  WsHandle lastReportOwner = kWsNone;
  int nextMenuHandle = 1;
  // Radio buttons that show the label of the item after them.
  std::map<const ZbMenuItem*, bool> labelTaken;
  // Option menus: the labels their list shows, and whether the list is
  // built again each time (its options come and go with states).
  std::map<const ZbMenuItem*, std::vector<std::string>> shownLabels;
  std::map<const ZbMenuItem*, bool> rebuild;
  // Push buttons that show pictures of their Bitmap list: the normal,
  // pressed and insensitive bitmaps (0: not loaded).
  struct ButtonBitmaps {
    int normal = 0;
    int pressed = 0;
    int insensitive = 0;
  };
  std::map<const ZbMenuItem*, ButtonBitmaps> buttonBitmaps;
  // The menu-bar widget that shows the MenuBar item's menus, if any.
  ZbMenuItem* menuBarItem = nullptr;
  WsHandle menuBarWidget = kWsNone;
  // On while the start-up dialog runs: a push button's Delete closes
  // nothing then.
  bool startupMark = false;
};

WiControlsCom& wicontrolscom();
void wiControlsReset();

// Enters every windowed installer of this layer (controls and dialogs);
// trees built afterwards get control views.
void wiInstallControlViews();

// Layout in pixels from character and line units, truncated, at least 1.
int wiPixelsX(double x);
int wiPixelsY(double y);
// A one-line control's height.
int wiOneLineHeight();
// Width of a label text: its extent in the dialog font, at least its
// length in character widths.
int wiTextWidth(ZbMenuItem* item, const MaybeString& text);

WsHandle WiLabelCreate(ZbMenuItem* item);
void WiPushButtonPressed(ZbMenuItem* item);
// Presses a push button as a click does; the activation's status (0 when
// the button's command went ahead).
int wiPushButtonPress(ZbMenuItem* item);
// A hidden control of ITEM's dialog window at RECT, in the fixed or the
// dialog font; kWsNone when the dialog has no window.
WsHandle wiMakeControl(ZbMenuItem* item, WsKind kind, std::string_view label, WsRect rect, bool fixedFont);
// ITEM's handler of event TYPE, registered at its dialog.
void wiRegisterEvent(ZbMenuItem* item, int type, WiEventHandler handler);
// F1 at ITEM's control shows its help; with WITHRETURN Return is caught too.
void wiRegisterHelp(ZbMenuItem* item, bool withReturn);
void wiControlsStartupMark(bool on);
void WiRadioSelect(ZbMenuItem* item);
// The browse button's click.
void wiBrowseClicked(ZbMenuItem* button);
// The input field's events.
void wiFieldEvent(ZbMenuItem* item);
// The position of a RadioButton (line units).
ZbPos wiRadioButtonPos(ZbMenuItem* item);
// A menu's entries (for the menu handle of a MenuBar or PullDown).
const std::vector<WiMenuEntry>& wiMenuEntries(const ZbMenuItem* menu);
// A menu command of ID: the entry's item is pressed.
void wiMenuCommand(int id);
// Before a PullDown opens: refreshes it.
void wiPullDownRefresh(ZbMenuItem* item);
// Shows the menus of BAR (a MenuBar item) in WIDGET, a menu-bar widget, and
// keeps them there as entries come, go, gray and check.
void wiMenuBarAttach(ZbMenuItem* bar, WsHandle widget);
// Brings the attached menu-bar widget up to date with the menu model.
void wiMenuBarSync();
// A message of the menu-bar widget: a pressed title refreshes its PullDown
// before it opens, a chosen entry is pressed. 1 when it was one of those.
long wiMenuMessage(const WsMessage& message);

// Installers.
void wiInputFieldInstall(ZbMenuItem* item);
void wiPushButtonInstall(ZbMenuItem* item);
void wiFinalButtonsInstall(ZbMenuItem* item);
void wiLabelInstall(ZbMenuItem* item);
void wiRadioBoxInstall(ZbMenuItem* item);
void wiRadioButtonInstall(ZbMenuItem* item);
void wiToggleButtonInstall(ZbMenuItem* item);
void wiTextEditInstall(ZbMenuItem* item);
void wiOptionMenuInstall(ZbMenuItem* item);
void wiOptionButtonInstall(ZbMenuItem* item);
void wiSeparatorInstall(ZbMenuItem* item);
void wiPullDownInstall(ZbMenuItem* item);
void wiMenuButtonInstall(ZbMenuItem* item);
void wiMenuBarInstall(ZbMenuItem* item);
void wiToolBarInstall(ZbMenuItem* item);

}  // namespace liskavor
