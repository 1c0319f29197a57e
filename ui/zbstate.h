// ZbAppState: the program state, the application states and flags that
// decide which items exist and which are greyed, the tree walks that find
// items, the value checks by value type, position pairs and the number
// formats of the value buffer's text conversions.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

// Check results of the value checks.
inline constexpr int kZbCheckValid = 1;
inline constexpr int kZbCheckWrongForm = 0;
inline constexpr int kZbCheckBelow = -1;
inline constexpr int kZbCheckAbove = -2;

struct ZbAppState {
  // None, or "None" in any case, means no state is in force.
  MaybeText state;
  LxTextList appStates;
  LxTextList appFlags;
  // Names watched by the menus and by the tool bar.
  LxTextList menuStates;
  LxTextList menuAppStates;
  LxTextList menuFlags;
  LxTextList toolStates;
  LxTextList toolAppStates;
  LxTextList toolFlags;
  // Set by the line-mode interpreter while a command input file is read:
  // Obsolete items then count as available, so old journals replay.
  bool cmdFileActive = false;
  // The menu bar, whose update-and-show runs after a state change.
  ZbMenuItem* menuBar = nullptr;
};

ZbAppState& zbappstate();
void zbstateReset();

// ---- States and flags --------------------------------------------------------

int ZbSetState(NullableText name, ZbMenuItem* item);
void ZbSetAppStates(int count, std::span<const MaybeText> names, ZbMenuItem* item);
void ZbClrAppStates(int count, std::span<const MaybeText> names, ZbMenuItem* item);
void ZbSetAppFlags(int count, std::span<const MaybeText> names, ZbMenuItem* item);
void ZbClrAppFlags(int count, std::span<const MaybeText> names, ZbMenuItem* item);
bool ZbMenuItemIfStateOk(const ZbMenuItem* item);
bool ZbMenuItemIfAppStateOk(const ZbMenuItem* item);
bool ZbMenuItemIfFlagOk(const ZbMenuItem* item);
bool ZbMenuItemIsAvailable(const ZbMenuItem* item);
void ZbStateNamesCollect(const ZbMenuItem* item);
void ZbToolBarStateNamesCollect(const ZbMenuItem* item);
void ZbMenuBarUpdate(ZbMenuItem* item);

// ---- Tree walks ------------------------------------------------------------------

ZbMenuItem* ZbMenuItemTop(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemDialog(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemAnyDialog(ZbMenuItem* item);
bool ZbMenuItemIsBelow(const ZbMenuItem* item, const ZbMenuItem* other);
ZbMenuItem* ZbMenuItemRadioOwner(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemSelection(ZbMenuItem* item);
bool ZbMenuItemInSelection(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemFindLabel(ZbMenuItem* parent, NullableText word, bool withTransparent);
MaybeText ZbMenuItemLabel(const ZbMenuItem* item);
ZbMenuItem* ZbMenuItemFirstAvailable(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemNextAvailableSibling(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemNextAvailable(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemNextInDialog(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemNextChoiceSibling(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemNextSelectable(ZbMenuItem* item);
ZbMenuItem* ZbMenuWalkNext(ZbMenuItem* item);
using ZbItemTest = bool (*)(ZbMenuItem* item);
using ZbItemStep = ZbMenuItem* (*)(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemSearch(ZbMenuItem* start, ZbItemTest test, ZbItemStep step);
bool ZbMenuItemIsReachable(ZbMenuItem* item);

// Line mode's view of an item, used by the label matches here: whether
// line mode can offer the item, and the command word of a label (trimmed,
// inner blanks turned into "-", upper-cased when asked).
bool ZbLineSelectable(const ZbMenuItem* item);
MaybeText ZbLineWord(bool upper, NullableText label);

// ---- Value checks ----------------------------------------------------------------

int ZbCheckInteger(NullableText text, const ZbBounds* bounds);
int ZbCheckReal(NullableText text, const ZbBounds* bounds);
int ZbCheckDouble(NullableText text, const ZbBounds* bounds);
int ZbCheckName(NullableText text);
int ZbCheckText(NullableText text);
// The bounds test of a number (first interval only): 1, -1 or -2.
int zbCheckBounds(double value, const ZbBounds* bounds);

// ---- Positions and bounds --------------------------------------------------------

ZbPos ZbPosNew(double x, double y);
std::optional<ZbPos> ZbPosCopy(const std::optional<ZbPos>& pos);
int ZbPosToPixelsX(const ZbPos& pos);
int ZbPosToPixelsY(const ZbPos& pos);
ZbBounds ZbBoundsCopy(const ZbBounds& bounds);
void ZbBoundsFree(ZbBounds& bounds);

void ZbNumberFormats();

}  // namespace liskavor
