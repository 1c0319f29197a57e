// Control views of the list kinds: ListBox (one name chosen), MListBox
// (several), PFListBox (a column of prompts with values edited through a
// row field below the box), Matrix (rows of columns edited through one
// field per column and six buttons) and Selection (a row of action buttons
// with a Help button after them).
//
// The four list kinds share the list part: a label, an optional mask field
// ("Mask:") and a list box in the fixed font, filled from the alternatives
// that pass the mask. Rows of a PFListBox and of a Matrix are their fields
// padded to the column widths with a gap of three blanks; the rows live in
// the list box between transfers to and from the item.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "platform/wsys/wsys.h"
#include "ui/zbitem.h"
#include "ui/zblistbox.h"

namespace liskavor {

// The Matrix's add and Return actions.
inline constexpr int kWiMatrixInclude = 0;
inline constexpr int kWiMatrixInsert = 1;
inline constexpr int kWiMatrixOverwrite = 2;

// The Matrix buttons in their order of creation.
enum WiMatrixButton { kWiMxInclude, kWiMxExclude, kWiMxOverwrite, kWiMxInsert, kWiMxClear, kWiMxHelp, kWiMxButtons };

struct WiMatrixState {
  bool editing = false;
  int lastAdd = kWiMatrixInclude;
  int returnAction = kWiMatrixInclude;
  std::array<ZbMenuItem*, kWiMxButtons> buttons{};
  std::vector<int> widths;  // of the columns, in characters
};

struct WiListsCom {
  std::map<const ZbMenuItem*, WiMatrixState> matrices;
  // A PFListBox's prompt and value column widths.
  std::map<const ZbMenuItem*, std::array<int, 2>> pfWidths;
  // A Selection's Help button.
  std::map<const ZbMenuItem*, ZbMenuItem*> selectionHelp;
  // On while the layer itself moves the focus between column fields.
  bool movingFocus = false;
};

WiListsCom& wilistscom();
void wiListsReset();

// Installers.
void wiListBoxInstall(ZbMenuItem* item);
void wiMListBoxInstall(ZbMenuItem* item);
void wiPFListBoxInstall(ZbMenuItem* item);
void wiMatrixInstall(ZbMenuItem* item);
void wiSelectionInstall(ZbMenuItem* item);

// The shared list part.
void WiListPartCreate(ZbMenuItem* item, ZbListPart& part);
void WiListPartFill(ZbMenuItem* item, ZbListPart& part);
void WiListPartRead(ZbMenuItem* item, ZbListPart& part);
void WiListPartShow(ZbMenuItem* item, ZbListPart& part);
void WiListPartHide(ZbMenuItem* item, ZbListPart& part);
void WiMaskShow(ZbMenuItem* maskField);

// The Matrix's actions (its buttons' clicks and the Return of its last
// column field).
void wiMatrixAddRow(ZbMenuItem* matrix, int action);
void wiMatrixOverwrite(ZbMenuItem* matrix);
void wiMatrixExclude(ZbMenuItem* matrix);
void wiMatrixClear(ZbMenuItem* matrix);

// The list part of any of the four list kinds; nullptr for other kinds.
ZbListPart* wiListPartOf(ZbMenuItem* item);
// The list box of a list item.
WsHandle wiListBoxOf(const ZbMenuItem* item);

}  // namespace liskavor
