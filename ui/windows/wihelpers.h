// Small operations on standard controls and common dialogs, shared by the
// main window, the dialogs, the item views and the text windows: the two
// fonts of the windowed layer and their measure, tool tips, the file and
// folder choosers, the printer set-up, dialog default buttons, rectangles,
// edit-control texts, list, combo and button wrappers, and AIMSGB, the
// message box by channel code.
//
// Texts handed back are copies; "no text" is std::nullopt where the caller
// must tell it from an empty one.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wsys/wsys.h"

namespace liskavor {

using MaybeString = std::optional<std::string>;

// Layout units: the character width and line height in pixels of the
// dialog font and the factor of text height to line height; every item
// position is given in these units.
struct WiLayoutUnits {
  int charWidth = 7;
  int lineHeight = 21;
  double textFactor = 0.6;
};

// Lists the print destinations offered by the printer set-up.
using WiDestinationLister = std::vector<std::string> (*)();

// The windowed layer's state.
struct WiLayerCom {
  WiLayoutUnits units;
  int lastControlId = 10000;  // the next control or menu entry gets 10001 first
  std::optional<WsFont> dialogFont;
  std::optional<WsFont> fixedFont;
  std::map<int, WsFont> fonts;          // font handles given out by wiFontHandle
  std::map<WsHandle, int> dialogDefault;  // a dialog's default push button id
  std::set<WsHandle> defaultStyle;      // buttons drawn as the default one
  std::map<int, WsHandle> toolTips;     // tool-tip number -> owner window
  WiDestinationLister destinations = nullptr;  // nullptr: `lpstat -e`
};

WiLayerCom& wilayercom();
void wiLayerReset();

// The next control identifier (10001 for the first).
int wiNextControlId();
// Keeps the layout units once the main window has measured them (they
// also head the widget dump).
void wiSetLayoutUnits(const WiLayoutUnits& units);

// ---- Fonts and measures ----------------------------------------------------

// Font codes: 'V' dialog font, 'C' fixed font, 'S' system font, 'A' ANSI
// font; other non-zero values are handles from wiFontHandle; 0 sets nothing.
void WiSetDialogFont(WsHandle control, int code);
void WiSetFixedFont(WsHandle control, int code);
// A handle for FONT, usable as a font code (never one of the letters).
int wiFontHandle(const WsFont& font);
WsFont wiDialogFont();
WsFont wiFixedFont();
// Character width (of "abcdefghIJKLMNOP" / 16) and line height of the
// control's font.
void WiFontCharSize(WsHandle control, int& charWidth, int& lineHeight);
int WiTextExtent(WsHandle window, const MaybeString& text);
bool WiIsLargeFonts(WsHandle window);

// ---- Common dialogs --------------------------------------------------------

// FILTER: "description|pattern|description|pattern...". The chosen path or
// nullopt; on success separatorPos is the position of the last '/', and
// extensionPos the position of the extension's dot (the last character's
// when there is none); both 0 on cancel.
MaybeString WiFileOpenDialog(WsHandle owner, const MaybeString& title, const MaybeString& filter,
                             const MaybeString& initialDir, const MaybeString& initialFile,
                             const MaybeString& defaultExt, bool mustExist, bool pathMustExist, int& separatorPos,
                             int& extensionPos);
// The chosen folder ending in '/', or "" when cancelled.
std::string WiBrowseFolder(WsHandle owner, const MaybeString& title, const MaybeString& initialDir);
// Offers the print destinations and a folder; the choice becomes the
// default printer (`device` of [windows] in printer.ini).
void WiPrinterSetup(WsHandle owner);
// The default printer entry: "device,driver,port" (",,," when none).
std::string wiDefaultPrinterEntry();
// Writes KEY = VALUE into [SECTION] of the ini file FILE in the user's ini
// directory ($ULVAR_INI_DIR, else $HOME/.config/ulvar), keeping the rest of
// the file. False when it cannot be written.
bool wiIniPut(std::string_view section, std::string_view key, std::string_view value, std::string_view file);

// ---- Dialog default button -------------------------------------------------

int WiDialogDefaultId(WsHandle dialog);
void WiDialogSetDefault(WsHandle dialog, WsHandle button);
bool wiButtonHasDefaultStyle(WsHandle button);
void wiButtonSetDefaultStyle(WsHandle button, bool on);

// ---- Rectangles ------------------------------------------------------------

struct WiRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const WiRect&) const = default;
};

WiRect WiDesktopRect();
void WiRectMoveTo(WiRect& rect, int x, int y);
void WiRectKeepOnScreen(WiRect& rect);
void WiRectCentre(WiRect& rect, const WiRect& other);

// ---- Tool tips -------------------------------------------------------------

int WiToolTipCreate(void* instance, WsHandle owner, bool alwaysTip, const MaybeString& prefix);
void WiToolTipAdd(int toolTip, WsHandle owner, WsHandle control, const MaybeString& text, bool centred);

// ---- Edit controls ---------------------------------------------------------

MaybeString WiWindowText(WsHandle window);
MaybeString WiEditSelectedText(WsHandle edit);
// Every line feed not preceded by a carriage return gets one.
MaybeString WiTextCrLf(const MaybeString& text);
int WiEditLineCount(WsHandle edit);
int WiEditVisibleLines(WsHandle edit);
void WiEditScrollTo(WsHandle edit, int line);
// Appends TEXT (line ends made CR LF); with LIMIT > 0 the older half of the
// text goes first when the sum would pass it. Shows the parent window and
// scrolls to the last line.
void WiEditAppend(WsHandle edit, const MaybeString& text, int limit);
// Scrolls so that the last lines fill the visible ones (WiEditAppend's
// last step): the first visible line becomes line count - visible lines
// when the text has more lines than show.
void wiEditShowLast(WsHandle edit);

// ---- Lists and combo boxes -------------------------------------------------

int WiListCount(WsHandle list);
MaybeString WiListText(WsHandle list, int index);
void WiListAdd(WsHandle list, const MaybeString& text);
// The index of the new entry; null text: nothing, the count.
int WiListInsert(WsHandle list, int index, const MaybeString& text);
void WiListReplace(WsHandle list, int index, const MaybeString& text);
void WiListDelete(WsHandle list, int index);
void WiListClear(WsHandle list);
void WiListShowRange(WsHandle list, int count, int first);
int WiListCurSel(WsHandle list);
void WiListSetCurSel(WsHandle list, int index);
int WiListSelCount(WsHandle list);
bool WiListIsSelected(WsHandle list, int index);
std::vector<std::string> WiListSelectedTexts(WsHandle list, int& count);
void WiListSetSel(WsHandle list, int index, bool on);
int WiListNextSelected(WsHandle list, int from);
void WiListSelectText(WsHandle list, const MaybeString& text);

int WiComboCount(WsHandle combo);
void WiComboAdd(WsHandle combo, const MaybeString& text);
void WiComboClear(WsHandle combo);
int WiComboCurSel(WsHandle combo);
void WiComboSetCurSel(WsHandle combo, int index);

// ---- Buttons ---------------------------------------------------------------

void WiButtonSetCheck(WsHandle button, int on);
bool WiButtonGetCheck(WsHandle button);
bool WiButtonPressPending(WsHandle window);

// ---- Bitmaps ----------------------------------------------------------------

// Actions and state of an owner-drawn button's draw request.
inline constexpr int kWiDrawEntire = 1;
inline constexpr int kWiDrawSelect = 2;
inline constexpr int kWiDrawFocus = 4;
struct WiDrawItem {
  int action = kWiDrawEntire;
  bool selected = false;
  WsHandle control = kWsNone;  // where to draw
  WiRect rect;                 // the item rectangle in the control
};

// Width and height of a bitmap; both 0 when it cannot be read.
void WiBitmapSize(int bitmap, int& width, int& height);
// Draws the bitmap from its origin at X, Y in WIDTH x HEIGHT into the
// control DC (the raster operation is always a copy here).
void WiBitmapBlt(WsHandle dc, int x, int y, int width, int height, int bitmap, int rasterOp);
// Draw-entire and select: the pressed bitmap when the button is selected
// and there is one, else the normal one when there is one, at the item's
// left and top; true. Focus: nothing, true. Anything else: false.
bool WiDrawBitmapButton(const WiDrawItem& item, int width, int height, int normalBitmap, int pressedBitmap);

// ---- Message box for the record-I/O modules --------------------------------

// The windowed AIMSGB: trailing white space cut, CR LF appended, a box
// with the caption and icon of the code; code 102 beeps first.
void wiMessageBoxByCode(int code, std::string_view text);

}  // namespace liskavor
