/*
 * Gives the list-like item kinds and the Selection their windows and keeps item and window in
 * step. The install functions at the end fill an item's operation table; creating makes the
 * controls and registers the event handlers, after which data moves from item to window on a fill
 * and back on a read or a user's event. The list kinds share the WiListPart functions for layout,
 * filling and visibility. State that belongs to the view is kept in gLists by item, above all the
 * column widths: rows are plain joined text, so they must be split with the same widths they were
 * joined with.
 */
#include "ui/windows/wilists.h"

#include <algorithm>
#include <span>

#include "ui/windows/wicontrols.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wievent.h"
#include "ui/windows/wihelpers.h"
#include "ui/windows/wihelpkey.h"
#include "ui/zbactivate.h"
#include "ui/zbinput.h"
#include "ui/zbkinds.h"
#include "ui/zbmatrix.h"
#include "ui/zbmlist.h"
#include "ui/zbselect.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

WiListsCom gLists;

constexpr int kGap = 3;          // blanks between the fields of a row
constexpr int kEmptyColumn = 6;  // width of a column whose texts are all empty
constexpr int kWarningChannel = 101;
constexpr int kInformationChannel = 100;
// Characters a list sized by its entries has room for when it has none, or
// only shorter ones.
constexpr int kMinListChars = 2;

const WiLayoutUnits& units() { return wilayercom().units; }

// Pixels of a list across besides its text and its scroll bar: the frame
// allowance, and more where the toolkit leaves more room around an entry,
// which it would otherwise cut.
int listMargin() { return std::max(2 * kWiBorder + 2, wsListTextMargin()); }
WsHandle handleOf(const ZbMenuItem* item) {
  return item != nullptr ? static_cast<WsHandle>(item->controlWindow) : kWsNone;
}
WsHandle labelOf(const ZbMenuItem* item) {
  return item != nullptr ? static_cast<WsHandle>(item->labelWindow) : kWsNone;
}

// This and the four helpers below accept a null item and an empty operation. Both occur here: a
// list may have no mask or row field, and setOps is given null for some operations.
void hideOp(ZbMenuItem* item) {
  if (item != nullptr && item->ops.hide != nullptr) item->ops.hide(item);
}
void updateOp(ZbMenuItem* item) {
  if (item != nullptr && item->ops.updateAndShow != nullptr) item->ops.updateAndShow(item);
}
void toItemOp(ZbMenuItem* item) {
  if (item != nullptr && item->ops.windowToItem != nullptr) item->ops.windowToItem(item);
}
void toWindowOp(ZbMenuItem* item) {
  if (item != nullptr && item->ops.itemToWindow != nullptr) item->ops.itemToWindow(item);
}
void createOp(ZbMenuItem* item) {
  if (item != nullptr && item->ops.createWindow != nullptr) item->ops.createWindow(item);
}

// An absent text, an empty one and one of blanks and tabs all count as blank.
bool blank(const MaybeText& text) {
  return !text || text->find_first_not_of(" \t") == std::string::npos;
}

// Blank text becomes "no text", which also ensures that both searches below find a character. For
// "  ab c " first is 2 and last is 5, so four characters, "ab c", are returned.
MaybeText trimmed(const MaybeText& text) {
  if (blank(text)) return std::nullopt;
  const auto first = text->find_first_not_of(" \t");
  const auto last = text->find_last_not_of(" \t");
  return text->substr(first, last - first + 1);
}

int lengthOf(const MaybeText& text) { return text ? static_cast<int>(text->size()) : 0; }

MaybeText fieldValue(ZbMenuItem* field) {
  auto* f = zbKindPart<ZbInputFieldItem>(field);
  return f != nullptr ? f->value : std::nullopt;
}

void setFieldValue(ZbMenuItem* field, const MaybeText& value) {
  if (auto* f = zbKindPart<ZbInputFieldItem>(field)) f->value = value;
}

// The field's value read from its window: blank counts as none.
MaybeText readField(ZbMenuItem* field) {
  // The value is first moved from the window to the item, so what is read is what the user typed,
  // not the last stored value.
  toItemOp(field);
  return trimmed(fieldValue(field));
}

void emptyField(ZbMenuItem* field) {
  setFieldValue(field, std::nullopt);
  toWindowOp(field);
}

std::vector<std::string> rowsOf(WsHandle box) {
  std::vector<std::string> rows;
  for (int i = 0; i < wsListCount(box); ++i) rows.push_back(wsListText(box, i));
  return rows;
}

int selectedCount(WsHandle box) {
  int n = 0;
  for (int i = 0; i < wsListCount(box); ++i) n += wsListSelected(box, i) ? 1 : 0;
  return n;
}

void deselectAll(WsHandle box) {
  for (int i = 0; i < wsListCount(box); ++i)
    if (wsListSelected(box, i)) WiListSetSel(box, i, false);
}

// Scrolls so that the row before ROW is the top row (ROW itself when it is
// the first row or when only one row is shown).
void scrollTo(WsHandle box, int row, int height) {
  // A row of -1, meaning no current row, leaves the scroll position alone. Row 5 in a list of
  // height 4 makes row 4 the top one, so the user sees one row of context above it; with height 1
  // row 5 itself is on top.
  if (row < 0) return;
  WiListShowRange(box, std::max(height, 1), row == 0 || height == 1 ? row : row - 1);
}

// The texts "ab" and "abcd" give 4. A column with no characters at all gives kEmptyColumn, so no
// column gets the width 0.
int widthOf(const LxTextArray& texts) {
  int w = 0;
  for (const MaybeText& t : texts) w = std::max(w, lengthOf(t));
  return w == 0 ? kEmptyColumn : w;
}

ZbListPart* partOf(ZbMenuItem* item) { return wiListPartOf(item); }

// ---- Mask field ----------------------------------------------------------------

void maskEvent(ZbMenuItem* mask) {
  ZbMenuItem* list = mask->parent;
  if (list == nullptr || (list->kind != kZbListBox && list->kind != kZbMListBox)) return;
  ZbListPart* part = partOf(list);
  if (part == nullptr) return;
  switch (WiEventCurrent().type) {
    case kWiEventReturnKey:
      toItemOp(mask);
      // A blank mask is stored as no mask. The mask must be in the list part before the list is
      // filled again, because the filling tests each entry against it.
      part->mask = trimmed(fieldValue(mask));
      toWindowOp(list);
      // A width of 0 means that the box is sized by its entries, so the new mask may just have
      // changed its width.
      if (part->width == 0) wsRedraw(handleOf(list));
      break;
    case kWiEventFocusGained: WiDefaultButtonApply(list, false); break;
    case kWiEventFocusLost: WiDefaultButtonApply(list, true); break;
    default: break;
  }
}

// Focus in a field of a list kind withdraws the dialog's default button, so
// that Return in it does not press the button; leaving gives it back.
void withdrawDefault(ZbMenuItem* field) {
  // Gaining the focus also makes the field the clipboard target. Losing it does not clear the
  // target, so the clipboard actions still reach this field once the focus is elsewhere.
  ZbMenuItem* list = field->parent;
  if (WiEventCurrent().type == kWiEventFocusGained) {
    WiDefaultButtonApply(list, false);
    WiClipboardTarget(handleOf(field), field);
  } else if (WiEventCurrent().type == kWiEventFocusLost) {
    WiDefaultButtonApply(list, true);
  }
}

// ---- ListBox ---------------------------------------------------------------------

ZbListBoxItem* listBox(ZbMenuItem* item) { return zbKindPart<ZbListBoxItem>(item); }

// The sizes are compared first because std::equal is given no end for b. The casts are needed as
// std::toupper is undefined for negative char values.
bool equalNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// Gives the row in the box, not the index among the alternatives; the two differ when a mask hides
// entries. The first match wins, and -1 means that the text is absent or not shown.
int shownIndex(WsHandle box, const MaybeText& text) {
  if (!text) return -1;
  for (int i = 0; i < wsListCount(box); ++i)
    if (equalNoCase(wsListText(box, i), *text)) return i;
  return -1;
}

void listBoxRefresh(ZbMenuItem* item) {
  ZbListBoxItem* lb = listBox(item);
  const WsHandle box = handleOf(item);
  if (lb == nullptr || !wsExists(box)) return;
  // The box is filled before the value is judged, because shownIndex looks at the rows really
  // shown.
  WiListPartFill(item, lb->part);
  // A chosen name that is no longer shown (gone from the alternatives or
  // masked out) is dropped; with LastAsDef the first one shown takes over.
  // A list whose names have not come yet (a dialog is made before its lists
  // are filled) cannot judge a value: its default stays.
  if (!lb->part.alternatives.empty() && shownIndex(box, lb->value) < 0) {
    lb->value.reset();
    if (item->lastAsDef != 0 && wsListCount(box) > 0) lb->value = wsListText(box, 0);
  }
  WiListSelectText(box, lb->value);
  // The current row is asked for after the selection above, so the list scrolls to the chosen
  // entry.
  scrollTo(box, wsListCurrent(box), lb->part.height);
}

void listBoxToWindow(ZbMenuItem* item) {
  ZbListBoxItem* lb = listBox(item);
  if (lb == nullptr || !wsExists(handleOf(item))) return;
  listBoxRefresh(item);
  WiMaskShow(lb->part.filterField);
}

// With no current row the stored value is kept, so a default that the list cannot show yet
// survives a read. Clearing a choice is left to listBoxSelChange and listBoxRefresh.
void listBoxToItem(ZbMenuItem* item) {
  ZbListBoxItem* lb = listBox(item);
  const WsHandle box = handleOf(item);
  if (lb == nullptr || !wsExists(box)) return;
  const int sel = wsListCurrent(box);
  if (sel >= 0) lb->value = wsListText(box, sel);
}

void listBoxSelChange(ZbMenuItem* item) {
  if (wsListCurrent(handleOf(item)) < 0) {
    // The user's act left nothing chosen on the screen: nothing is chosen
    // for the program either, so that OK does not act on a choice that
    // the dialog no longer shows.
    if (ZbListBoxItem* lb = listBox(item)) lb->value.reset();
    return;
  }
  wicontrolscom().fieldError = false;
  ZbListBoxItem* lb = listBox(item);
  // Saved now because listBoxToItem overwrites the value, and a refused choice has to be put back
  // in both item and box.
  const MaybeText before = lb != nullptr ? lb->value : std::nullopt;
  listBoxToItem(item);
  // A choice whose update the program refuses (an entry of the list that
  // the dialog cannot change) is not taken: the list shows the entry
  // chosen before, whose values the dialog still shows.
  if (ZbMenuItemActivate(false, item) != 0 && item->init != 0 && lb != nullptr) {
    // Only an item with init set comes here; for others the new choice stays whatever the
    // activation returned.
    lb->value = before;
    WiListSelectText(handleOf(item), before);
    return;
  }
  WiRadioAutoSelect(item);
}

// Serves ListBox and MListBox. With init set, a ListBox passes the double click on only when its
// ret is not 0, and an MListBox does not pass it on at all. With init 0 both press the dialog's
// default button, provided the list has alternatives.
void listDoubleClick(ZbMenuItem* item) {
  ZbListPart* part = partOf(item);
  if (part == nullptr || part->alternatives.empty()) return;
  if (item->kind == kZbListBox) {
    if (item->init != 0 && listBox(item)->ret == 0) return;
  } else if (item->init != 0) {
    return;
  }
  WiDialogPressDefault(item);
}

void listBoxCreate(ZbMenuItem* item) {
  ZbListBoxItem* lb = listBox(item);
  // A control window that is already set means the box exists, so calling this again does not make
  // a second one or register the handlers twice.
  if (lb == nullptr || item->controlWindow != 0) return;
  WiListPartCreate(item, lb->part);
  if (item->controlWindow == 0) return;
  // The first fill comes before the registrations below, so it cannot run the selection handler
  // and activate the item.
  listBoxToWindow(item);
  wiRegisterEvent(item, kWiEventSelChange, listBoxSelChange);
  wiRegisterEvent(item, kWiEventDoubleClick, listDoubleClick);
}

void listUpdate(ZbMenuItem* item) {
  ZbListPart* part = partOf(item);
  if (part == nullptr) return;
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  WiListPartShow(item, *part);
}

void listHide(ZbMenuItem* item) {
  if (ZbListPart* part = partOf(item)) WiListPartHide(item, *part);
}

// ---- MListBox --------------------------------------------------------------------

ZbMListBoxItem* mlist(ZbMenuItem* item) { return zbKindPart<ZbMListBoxItem>(item); }

// marks runs parallel to all alternatives, including those a mask hides. It is sized and set to 0
// anew each time, because the alternatives may have changed since.
void recomputeMarks(ZbMListBoxItem* ml) {
  ml->marks.assign(ml->part.alternatives.size(), 0);
  ZbMListBoxMarkSelected(ml);
}

// Shows the marks of the chosen names. Where it changed a mark, or the
// list was FILLED anew, the list is scrolled to its first marked row (to
// its first row when none is marked), where the keyboard's row now is.
// Marks that the user set are shown already: the list stays where the
// user left it, with the keyboard's row in view.
void mlistShowMarks(ZbMenuItem* item, bool filled = false) {
  ZbMListBoxItem* ml = mlist(item);
  const WsHandle box = handleOf(item);
  if (ml == nullptr || !wsExists(box)) return;
  recomputeMarks(ml);
  int row = 0;
  int first = -1;
  bool changed = filled;
  // Two counters are needed: i runs over the alternatives and row over the entries shown. With A,
  // B, C and a mask that hides B, C has index 2 in marks but row 1 in the box.
  for (std::size_t i = 0; i < ml->part.alternatives.size(); ++i) {
    if (!ZbListMatchesMask(&ml->part, ml->part.alternatives[i])) continue;
    const bool on = i < ml->marks.size() && ml->marks[i] != 0;
    if (wsListSelected(box, row) != on) {
      WiListSetSel(box, row, on);
      changed = true;
    }
    if (on && first < 0) first = row;
    ++row;
  }
  if (changed) scrollTo(box, std::max(first, 0), ml->part.height);
}

void mlistRefresh(ZbMenuItem* item) {
  ZbMListBoxItem* ml = mlist(item);
  const WsHandle box = handleOf(item);
  if (ml == nullptr || !wsExists(box)) return;
  // WiListPartFill may keep the rows it finds, so comparing the rows before and after tells
  // whether the list really changed. Only then is it scrolled although no mark differs.
  const std::vector<std::string> before = rowsOf(box);
  WiListPartFill(item, ml->part);
  mlistShowMarks(item, rowsOf(box) != before);
}

void mlistToWindow(ZbMenuItem* item) {
  ZbMListBoxItem* ml = mlist(item);
  if (ml == nullptr || !wsExists(handleOf(item))) return;
  mlistRefresh(item);
  WiMaskShow(ml->part.filterField);
}

void mlistSelChange(ZbMenuItem* item) {
  ZbMListBoxItem* ml = mlist(item);
  if (ml == nullptr) return;
  int count = 0;
  const std::vector<std::string> texts = WiListSelectedTexts(handleOf(item), count);
  LxTextArray chosen(texts.begin(), texts.end());
  // An event that leaves the same names selected ends here, so the item is not activated again for
  // it.
  if (chosen == ml->selected) return;
  // The names selected in the box replace the whole stored selection. Chosen names that a mask
  // hides are kept until this point and drop out with the user's new choice.
  ml->selected = std::move(chosen);
  recomputeMarks(ml);
  ZbMenuItemActivate(false, item);
  WiRadioAutoSelect(item);
}

void mlistCreate(ZbMenuItem* item) {
  ZbMListBoxItem* ml = mlist(item);
  if (ml == nullptr || item->controlWindow != 0) return;
  WiListPartCreate(item, ml->part);
  if (item->controlWindow == 0) return;
  // Defaults replace the selection only when appDef is 0. This must come before mlistToWindow,
  // which turns the selected names into marks.
  if (item->defaults.head() != nullptr && item->appDef == 0) {
    ml->selected.clear();
    for (const LxTextNode* n = item->defaults.head(); n != nullptr; n = n->next) ml->selected.push_back(n->text);
  }
  mlistToWindow(item);
  wiRegisterEvent(item, kWiEventSelChange, mlistSelChange);
  wiRegisterEvent(item, kWiEventDoubleClick, listDoubleClick);
}

void mlistUpdate(ZbMenuItem* item) {
  if (ZbMenuItemIsActive(item)) mlistShowMarks(item);
  listUpdate(item);
}

// ---- PFListBox -------------------------------------------------------------------

ZbPFListBoxItem* pflist(ZbMenuItem* item) { return zbKindPart<ZbPFListBoxItem>(item); }

// An item seen for the first time gets the width 6 for both columns, until pfBuildRows measures
// the real texts.
std::array<int, 2>& pfWidths(const ZbMenuItem* item) {
  auto [it, added] = gLists.pfWidths.try_emplace(item, std::array<int, 2>{kEmptyColumn, kEmptyColumn});
  return it->second;
}

MaybeText joinRow(std::span<const MaybeText> fields, const std::vector<int>& widths) {
  return LxJoinFields(fields, static_cast<int>(fields.size()), widths, kGap);
}

// The inverse of joinRow. It gives the right fields only with the widths the row was joined with,
// so a change of widths calls for rebuilding all rows.
LxTextArray splitRow(const std::string& row, const std::vector<int>& widths) {
  return LxSplitFields(row, static_cast<int>(widths.size()), widths, kGap);
}

void pfBuildRows(ZbMenuItem* item) {
  ZbPFListBoxItem* pf = pflist(item);
  // Names and values belong together by position, so with unequal counts nothing is rebuilt and
  // the box keeps its rows.
  if (pf == nullptr || pf->values.size() != pf->rowNames.size()) return;
  std::array<int, 2>& w = pfWidths(item);
  // Names "A" and "Long" with values "1" and "22" give the widths 4 and 2. They are stored for the
  // item, since later splits of the shown rows need them.
  w = {widthOf(pf->rowNames), widthOf(pf->values)};
  const std::vector<int> widths(w.begin(), w.end());
  pf->part.alternatives.clear();
  for (std::size_t i = 0; i < pf->rowNames.size(); ++i) {
    const std::array<MaybeText, 2> fields{pf->rowNames[i], pf->values[i]};
    pf->part.alternatives.push_back(joinRow(fields, widths));
  }
  WiListPartFill(item, pf->part);
}

void pfToItem(ZbMenuItem* item) {
  ZbPFListBoxItem* pf = pflist(item);
  if (pf == nullptr || !wsExists(handleOf(item))) return;
  WiListPartRead(item, pf->part);
  // If the box does not have one row for each name, rows and names cannot be matched, and the old
  // values are kept.
  if (pf->part.alternatives.size() != pf->rowNames.size()) return;
  const std::array<int, 2>& w = pfWidths(item);
  const std::vector<int> widths(w.begin(), w.end());
  pf->values.clear();
  for (const MaybeText& row : pf->part.alternatives) {
    const LxTextArray f = row ? splitRow(*row, widths) : LxTextArray{};
    // A missing or blank value becomes a single blank instead of no text. One value is added for
    // each row, which keeps the count equal to that of the names.
    pf->values.push_back(f.size() >= 2 ? trimmed(f[1]).value_or(" ") : MaybeText(" "));
  }
}

void pfToWindow(ZbMenuItem* item) {
  ZbPFListBoxItem* pf = pflist(item);
  if (pf == nullptr || !wsExists(handleOf(item))) return;
  if (!pf->values.empty() && pf->values.size() == pf->rowNames.size()) pfBuildRows(item);
}

void pfDoubleClick(ZbMenuItem* item) {
  ZbPFListBoxItem* pf = pflist(item);
  const WsHandle box = handleOf(item);
  if (pf == nullptr || pf->rowField == nullptr) return;
  // The double click only copies the row's value into the input field. The row itself changes when
  // Return is typed there, in pfRowReturn.
  const int sel = wsListCurrent(box);
  if (sel < 0) return;
  const std::array<int, 2>& w = pfWidths(item);
  const LxTextArray f = splitRow(wsListText(box, sel), std::vector<int>(w.begin(), w.end()));
  setFieldValue(pf->rowField, f.size() >= 2 ? trimmed(f[1]) : std::nullopt);
  toWindowOp(pf->rowField);
}

// Return in the row field stores its value in the selected row and moves
// on to the next row.
void pfRowReturn(ZbMenuItem* field) {
  if (WiEventCurrent().type != kWiEventReturnKey) {
    withdrawDefault(field);
    return;
  }
  ZbMenuItem* item = field->parent;
  ZbPFListBoxItem* pf = pflist(item);
  const WsHandle box = handleOf(item);
  if (pf == nullptr || !wsExists(box)) return;
  // With no current row the value goes to the first row.
  const int index = std::max(wsListCurrent(box), 0);
  const MaybeText value = readField(field);
  // Return in a blank field changes nothing and does not move on to the next row.
  if (!value) return;
  const std::array<int, 2> w = pfWidths(item);
  // A value wider than its column needs new widths, so all rows are read into the item, the one
  // value is changed and the list is rebuilt. With a value column of 3, "abcd" takes this way and
  // widens it to 4, while "ab" only replaces its own row in the box.
  if (lengthOf(value) > w[1]) {
    pfToItem(item);
    if (static_cast<std::size_t>(index) < pf->values.size()) {
      pf->values[static_cast<std::size_t>(index)] = value;
      pfBuildRows(item);
    }
  } else if (index < wsListCount(box)) {
    const std::vector<int> widths(w.begin(), w.end());
    const LxTextArray f = splitRow(wsListText(box, index), widths);
    const std::array<MaybeText, 2> fields{f.empty() ? MaybeText() : f[0], value};
    WiListReplace(box, index, joinRow(fields, widths));
  }
  const int count = wsListCount(box);
  if (count > 0) {
    // The remainder wraps from the last row to the first: in a list of 3 rows, index 2 is followed
    // by 0.
    const int next = (index + 1) % count;
    WiListSetCurSel(box, next);
    scrollTo(box, next, pf->part.height);
  }
  // The field is emptied so that it is ready for the value of the row just selected.
  emptyField(field);
  updateOp(field);
}

void pfCreate(ZbMenuItem* item) {
  ZbPFListBoxItem* pf = pflist(item);
  if (pf == nullptr || item->controlWindow != 0) return;
  ZbMenuItem* field = ZbPFListBoxRowField(item);
  WiListPartCreate(item, pf->part);
  if (item->controlWindow == 0) return;
  pfToWindow(item);
  wiRegisterEvent(item, kWiEventSelChange, WiRadioAutoSelect);
  wiRegisterEvent(item, kWiEventDoubleClick, pfDoubleClick);
  if (field == nullptr) return;
  createOp(field);
  // One handler takes all three events; pfRowReturn tells them apart by type and hands the focus
  // events to withdrawDefault.
  for (int type : {kWiEventFocusGained, kWiEventFocusLost, kWiEventReturnKey}) wiRegisterEvent(field, type, pfRowReturn);
}

void pfUpdate(ZbMenuItem* item) {
  ZbPFListBoxItem* pf = pflist(item);
  if (pf == nullptr) return;
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  if (pf->rowField != nullptr) {
    // The row field takes over the list's validity before it is updated, so that it follows the
    // list's state and not one of its own.
    ZbMenuItemCopyValidity(pf->rowField, item);
    updateOp(pf->rowField);
  }
  WiListPartShow(item, pf->part);
}

void pfHide(ZbMenuItem* item) {
  ZbPFListBoxItem* pf = pflist(item);
  if (pf == nullptr) return;
  hideOp(pf->rowField);
  WiListPartHide(item, pf->part);
}

// ---- Matrix ----------------------------------------------------------------------

ZbMatrixItem* matrix(ZbMenuItem* item) { return zbKindPart<ZbMatrixItem>(item); }
WiMatrixState& viewOf(const ZbMenuItem* item) { return gLists.matrices[item]; }

// Reads the rows of the box back into the columns.
void matrixRowsToItem(ZbMenuItem* item) {
  ZbMatrixItem* mx = matrix(item);
  const WsHandle box = handleOf(item);
  if (mx == nullptr || !wsExists(box)) return;
  const WiMatrixState& v = viewOf(item);
  // The box is the source here: all columns are emptied and built again from its rows, so cells
  // not shown in the box do not survive.
  for (auto& column : mx->cells) column.clear();
  int kept = 0;
  for (const std::string& row : rowsOf(box)) {
    // Blank rows are left out and not counted, so the matrix may end with fewer rows than the box
    // shows.
    if (blank(row)) continue;
    const LxTextArray f = splitRow(row, v.widths);
    for (int k = 0; k < mx->columns; ++k) {
      const std::size_t c = static_cast<std::size_t>(k);
      // A row that splits into too few fields still adds an entry to each column, which keeps all
      // columns as long as the row count.
      mx->cells[c].push_back(c < f.size() ? trimmed(f[c]) : std::nullopt);
    }
    ++kept;
  }
  mx->rows = kept;
}

void matrixToItem(ZbMenuItem* item) {
  // While editing is set the cells are left as they are. The event handlers clear it, so a read
  // after one of them takes the rows from the box.
  if (!viewOf(item).editing) matrixRowsToItem(item);
}

void matrixToWindow(ZbMenuItem* item) {
  ZbMatrixItem* mx = matrix(item);
  if (mx == nullptr || !wsExists(handleOf(item))) return;
  WiMatrixState& v = viewOf(item);
  // The widths are measured anew from the cells before any row is joined, and kept because
  // matrixRowsToItem and a double click split the rows with them.
  v.widths.clear();
  for (int k = 0; k < mx->columns; ++k) v.widths.push_back(widthOf(mx->cells[static_cast<std::size_t>(k)]));
  mx->part.alternatives.clear();
  for (int r = 0; r < mx->rows; ++r) {
    LxTextArray fields;
    for (int k = 0; k < mx->columns; ++k) {
      const LxTextArray& column = mx->cells[static_cast<std::size_t>(k)];
      // A column shorter than the row count gives an empty field, so each row still has one field
      // for each column.
      fields.push_back(static_cast<std::size_t>(r) < column.size() ? column[static_cast<std::size_t>(r)] : std::nullopt);
    }
    mx->part.alternatives.push_back(joinRow(fields, v.widths));
  }
  WiListPartFill(item, mx->part);
}

// The values of the column fields; empty when any column has none.
LxTextArray columnValues(ZbMatrixItem* mx) {
  LxTextArray values;
  for (int k = 0; k < mx->columns; ++k) {
    MaybeText v = readField(mx->fields[static_cast<std::size_t>(k)]);
    // One blank field is enough to give an empty result, which the callers take as a sign to do
    // nothing; a row is not added with gaps.
    if (!v) return {};
    values.push_back(std::move(v));
  }
  return values;
}

// Tells whether a row can be joined with the present widths. For widths 6 and 4, the values "ab"
// and "cde" fit but "ab" and "abcde" do not, since 5 is more than 4. More values than widths also
// gives false, which leads the callers to rebuild.
bool fitsColumns(const LxTextArray& values, const std::vector<int>& widths) {
  for (std::size_t k = 0; k < values.size(); ++k)
    if (k >= widths.size() || lengthOf(values[k]) > widths[k]) return false;
  return true;
}

void emptyColumnFields(ZbMatrixItem* mx) {
  for (int k = 0; k < mx->columns; ++k) {
    ZbMenuItem* f = mx->fields[static_cast<std::size_t>(k)];
    emptyField(f);
    updateOp(f);
  }
}

void matrixSelChange(ZbMenuItem* item) {
  viewOf(item).editing = false;
  WiRadioAutoSelect(item);
}

void matrixDoubleClick(ZbMenuItem* item) {
  ZbMatrixItem* mx = matrix(item);
  const WsHandle box = handleOf(item);
  if (mx == nullptr) return;
  // When several rows are selected, the first of them is the one copied to the fields. The rows
  // are not changed.
  const int first = WiListNextSelected(box, 0);
  if (first < 0) return;
  WiMatrixState& v = viewOf(item);
  const LxTextArray f = splitRow(wsListText(box, first), v.widths);
  v.editing = false;
  for (int k = 0; k < mx->columns; ++k) {
    const std::size_t c = static_cast<std::size_t>(k);
    setFieldValue(mx->fields[c], c < f.size() ? trimmed(f[c]) : std::nullopt);
    toWindowOp(mx->fields[c]);
  }
}

ZbMenuItem* matrixOfButton(ZbMenuItem* button) { return button != nullptr ? button->parent : nullptr; }

void includePressed(ZbMenuItem* button) {
  ZbMenuItem* item = matrixOfButton(button);
  WiMatrixState& v = viewOf(item);
  v.editing = false;
  // Remembered because columnReturn repeats the last way of adding when Return is typed in the
  // last column.
  v.lastAdd = kWiMatrixInclude;
  wiMatrixAddRow(item, kWiMatrixInclude);
  WiRadioAutoSelect(item);
}

void insertPressed(ZbMenuItem* button) {
  ZbMenuItem* item = matrixOfButton(button);
  WiMatrixState& v = viewOf(item);
  v.editing = false;
  v.lastAdd = kWiMatrixInsert;
  wiMatrixAddRow(item, kWiMatrixInsert);
  WiRadioAutoSelect(item);
}

void overwritePressed(ZbMenuItem* button) { wiMatrixOverwrite(matrixOfButton(button)); }
void excludePressed(ZbMenuItem* button) { wiMatrixExclude(matrixOfButton(button)); }
void clearPressed(ZbMenuItem* button) { wiMatrixClear(matrixOfButton(button)); }

int columnOf(ZbMatrixItem* mx, const ZbMenuItem* field) {
  for (int k = 0; k < mx->columns; ++k)
    if (mx->fields[static_cast<std::size_t>(k)] == field) return k;
  return -1;
}

// wsFocus raises focus events for the field left and the field entered. While movingFocus is set
// columnFocus ignores them, so the default button is not given back and withdrawn again at each
// step between columns.
void moveFocus(ZbMenuItem* field) {
  gLists.movingFocus = true;
  wsFocus(handleOf(field));
  gLists.movingFocus = false;
}

void columnFocus(ZbMenuItem* field) {
  ZbMenuItem* item = field->parent;
  viewOf(item).editing = false;
  if (gLists.movingFocus) return;
  withdrawDefault(field);
  if (WiEventCurrent().type == kWiEventFocusGained) WiEventSetHandled(0);
}

// Checks the field's text and reports a refusal in a box owned by the
// field; false when it was refused.
bool checkColumnField(ZbMenuItem* field) {
  wicontrolscom().fieldError = false;
  // The text is taken from the window, because columnReturn runs this check before it moves the
  // text into the item.
  MaybeText text = trimmed(WiWindowText(handleOf(field)));
  if (!text) return true;
  const int result = ZbFieldCheck(field, text);
  // A text that is merely too long is accepted here, and a blank one already was above. Other
  // results are reported, and the false answer keeps columnReturn from using the row.
  if (result == kZbCheckValid || result == kZbFieldTooLong) return true;
  ZbFieldCheckMessage(field, text, result);
  // The owner is recorded before the flush that reports the message.
  wicontrolscom().lastReportOwner = handleOf(field);
  ZbOutFlush(kZbChannelError, field->controlWindow);
  wicontrolscom().fieldError = true;
  return false;
}

void columnReturn(ZbMenuItem* field) {
  ZbMenuItem* item = field->parent;
  ZbMatrixItem* mx = matrix(item);
  if (mx == nullptr) return;
  WiMatrixState& v = viewOf(item);
  v.editing = false;
  // The text is moved to the item and shown again whether or not it was good. A refusal then ends
  // the work, so no row is added and the focus is not moved on from here.
  const bool good = checkColumnField(field);
  toItemOp(field);
  toWindowOp(field);
  if (!good) return;
  const int k = columnOf(mx, field);
  if (k < 0) return;
  // Only Return in the last column acts on the rows; in the others it just moves on. returnAction
  // is set by wiMatrixOverwrite, so a run of overwrites can go on from the keyboard.
  if (k == mx->columns - 1) {
    if (v.returnAction == kWiMatrixOverwrite)
      wiMatrixOverwrite(item);
    else
      wiMatrixAddRow(item, v.lastAdd);
  }
  // With 3 columns the focus goes from 0 to 1 to 2 and back to 0. A single column has nowhere to
  // go and keeps it.
  if (mx->columns >= 2) moveFocus(mx->fields[static_cast<std::size_t>((k + 1) % mx->columns)]);
}

void columnEvent(ZbMenuItem* field) {
  if (WiEventCurrent().type == kWiEventReturnKey)
    columnReturn(field);
  else
    columnFocus(field);
}

struct ButtonLayout {
  const char* label;
  const char* tip;
  int row;
  WiEventHandler handler;
};

void matrixHelpPressed(ZbMenuItem* button) { WiHelpKey(button); }

// An entry's place in this table is also its index in WiMatrixState::buttons and is compared with
// kWiMxHelp, so the order cannot be changed alone. The third value is the line of buttons, 0 or 1.
const std::array<ButtonLayout, kWiMxButtons> kButtons = {{
    {"Include", "Include new data", 0, includePressed},
    {"Exclude", "Remove selected data", 0, excludePressed},
    {"Overwrite", "Overwrite selected data with new input", 0, overwritePressed},
    {"Insert before", "Insert new input before selected data", 1, insertPressed},
    {"Clear", "Remove all data", 1, clearPressed},
    {"Help", "Provide a help message", 1, matrixHelpPressed},
}};

void matrixButtons(ZbMenuItem* item, ZbMatrixItem* mx) {
  WiMatrixState& v = viewOf(item);
  const double factor = units().textFactor;
  const double x0 = item->posLab->x;
  // The buttons stand below the list and the column fields: the list's height in layout lines, one
  // unit for each column and 0.5 as a gap. With y 1, height 10, factor 0.6 and 2 columns this is 1
  // + 6 + 2 + 0.5 = 9.5. A label adds 0.6, giving 10.1, and the second line of buttons is then at
  // 11.2.
  double y1 = item->posLab->y + mx->part.height * factor + mx->columns + 0.5;
  if (item->labelWindow != 0) y1 += factor;
  // Each line of buttons has its own running position. From x 1, Include stands at 1, Exclude at 1
  // + 7 + 2.5 = 10.5 and Overwrite at 20, while Insert before starts again at 1.
  double x[2] = {x0, x0};
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonLayout& s = kButtons[i];
    ZbMenuItem* b = ZbMenuItemNewLike(item, kZbPushButton, 0);
    v.buttons[i] = b;
    if (b == nullptr) continue;
    b->label.reset(LxListNodeNewText(s.label));
    b->tip = std::string(s.tip);
    ZbMenuItemSetPos(b, kZbAttrPosLab, x[s.row], s.row == 0 ? y1 : y1 + 1.1);
    // Each next button stands its predecessor's label length and 2.5 further right.
    x[s.row] += static_cast<double>(std::string(s.label).size()) + 2.5;
    if (i == kWiMxHelp) {
      // The button's helpKey owns its list, so it gets a duplicate and not the matrix's own nodes.
      b->helpKey.reset(LxListDup(item->helpKey.head()));
      b->cbkHlp = item->cbkHlp;
    }
    createOp(b);
    wiRegisterEvent(b, kWiEventClick, s.handler);
  }
}

void matrixCreate(ZbMenuItem* item) {
  ZbMatrixItem* mx = matrix(item);
  if (mx == nullptr || item->controlWindow != 0) return;
  // The set-up comes first because the code below needs the column count and the column fields.
  ZbMatrixSetup(item);
  viewOf(item).editing = false;
  WiListPartCreate(item, mx->part);
  if (item->controlWindow == 0) return;
  // matrixButtons reads posLab without testing it, so a position must be there by now.
  if (!item->posLab) item->posLab = ZbPos{1.0F, 1.0F};
  matrixToWindow(item);
  wiRegisterEvent(item, kWiEventSelChange, matrixSelChange);
  wiRegisterEvent(item, kWiEventDoubleClick, matrixDoubleClick);
  matrixButtons(item, mx);
  for (int k = 0; k < mx->columns; ++k) {
    ZbMenuItem* f = mx->fields[static_cast<std::size_t>(k)];
    if (f == nullptr) continue;
    createOp(f);
    for (int type : {kWiEventFocusGained, kWiEventFocusLost, kWiEventReturnKey}) wiRegisterEvent(f, type, columnEvent);
  }
}

void matrixUpdate(ZbMenuItem* item) {
  ZbMatrixItem* mx = matrix(item);
  if (mx == nullptr) return;
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  WiMatrixState& v = viewOf(item);
  v.editing = false;
  for (ZbMenuItem* b : v.buttons) {
    if (b == nullptr) continue;
    // Buttons and column fields take over the matrix's validity before each is updated, so the
    // whole group appears, greys out and disappears together.
    ZbMenuItemCopyValidity(b, item);
    updateOp(b);
  }
  for (int k = 0; k < mx->columns; ++k) {
    ZbMenuItem* f = mx->fields[static_cast<std::size_t>(k)];
    if (f == nullptr) continue;
    ZbMenuItemCopyValidity(f, item);
    updateOp(f);
  }
  WiListPartShow(item, mx->part);
}

void matrixHide(ZbMenuItem* item) {
  ZbMatrixItem* mx = matrix(item);
  if (mx == nullptr) return;
  for (ZbMenuItem* b : viewOf(item).buttons) hideOp(b);
  for (int k = 0; k < mx->columns; ++k) hideOp(mx->fields[static_cast<std::size_t>(k)]);
  WiListPartHide(item, mx->part);
}

// ---- Selection -------------------------------------------------------------------

ZbSelectionItem* selection(ZbMenuItem* item) { return zbKindPart<ZbSelectionItem>(item); }

void selectionActionPressed(ZbMenuItem* button) {
  ZbMenuItem* item = button->parent;
  ZbSelectionItem* sel = selection(item);
  if (sel == nullptr) return;
  // The button's own action runs first; the lists read below are fetched after it.
  const int status = wiPushButtonPress(button);
  if (ZbSelectionActionCode(zbLabelText(button)) != kZbSelList) {
    // Only an action that ended with status 0 marks the selection as modified, and the listing
    // action does not mark it at all.
    if (status == 0) sel->modified = 1;
    return;
  }
  LxTextArray these;
  int count = 0;
  if (ZbAiGetTvc("ShowThese", these, count) != kXsOk || count <= 0) return;
  std::vector<int> marks;
  int marked = 0;
  // The marks belong to the texts by position, so nothing is shown unless both have the same
  // count.
  if (ZbAiGetIvc("ShowSelect", marks, marked) != kXsOk || marked != count) return;
  count = std::min(count, static_cast<int>(std::min(these.size(), marks.size())));
  LxTextList shown;
  LxTextNode* last = nullptr;
  for (int k = 0; k < count; ++k) {
    const std::string text = these[static_cast<std::size_t>(k)].value_or("");
    // With texts a and b and marks 1 and 0 the entries are "(a)" and "b".
    const std::string entry = marks[static_cast<std::size_t>(k)] != 0 ? "(" + text + ")" : text;
    // The first entry becomes the head and each later one goes after the last, which keeps the
    // order without walking the list again.
    last = last == nullptr ? (shown.reset(LxListNodeNewText(entry)), shown.head()) : LxListInsertAfter(last, entry);
  }
  ZbOutAppend("Available values (selected values are shown ");
  ZbOutAppend("in parentheses):\n");
  ZbOutColumns(shown.head());
  ZbOutFlush(kInformationChannel, item->controlWindow);
}

void selectionCreate(ZbMenuItem* item) {
  ZbSelectionItem* sel = selection(item);
  if (sel == nullptr || sel->lineFlag != 0 || item->controlWindow != 0) return;
  sel->modified = 0;
  item->labelWindow = WiLabelCreate(item);
  // Without a label the item has no window of its own. The -1 still marks it as created, because
  // this function and selectionUpdate test the control window against 0.
  item->controlWindow = item->labelWindow != 0 ? item->labelWindow : -1;
  const ZbPos lab = item->posLab.value_or(ZbPos{1.0F, 1.0F});
  if (!sel->posInp) sel->posInp = ZbPos{lab.x, lab.y + 1.0F};
  double x = sel->posInp->x;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    // Buttons that already have a position keep it and do not move x. The others follow one
    // another: a label of 7 characters at x 1 puts the next button at 11.
    if (c->kind != kZbPushButton || c->posLab) continue;
    c->posLab = ZbPos{static_cast<float>(x), sel->posInp->y};
    x += static_cast<double>(lengthOf(zbLabelText(c).copy()) + 3);
  }
  ZbMenuItemCreateChildren(item);
  ZbMenuItem* help = ZbMenuItemNewLike(item, kZbPushButton, 0);
  if (help != nullptr) {
    help->label.reset(LxListNodeNewText("Help"));
    help->noLog = 1;
    help->helpKey.reset(LxListDup(item->helpKey.head()));
    help->cbkHlp = item->cbkHlp;
    help->posLab = ZbPos{static_cast<float>(x), sel->posInp->y};
    // Kept by item so that hiding and updating the Selection can reach this button, which they
    // handle separately from the children.
    gLists.selectionHelp[item] = help;
    createOp(help);
    wiRegisterEvent(help, kWiEventClick, wiHelpKeyEvent);
  }
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind != kZbPushButton) continue;
    const int code = ZbSelectionActionCode(zbLabelText(c));
    // A button whose label is not one of the selection actions does not get the action handler.
    if (code == 0) continue;
    wiRegisterEvent(c, kWiEventClick, selectionActionPressed);
    if (code == kZbSelInclude) WiDefaultButtonMake(c);
  }
}

ZbMenuItem* selectionHelpButton(const ZbMenuItem* item) {
  auto it = gLists.selectionHelp.find(item);
  return it != gLists.selectionHelp.end() ? it->second : nullptr;
}

void selectionHide(ZbMenuItem* item) {
  WiControlHide(labelOf(item));
  ZbMenuItemHideChildren(item);
  hideOp(selectionHelpButton(item));
}

void selectionUpdate(ZbMenuItem* item) {
  ZbSelectionItem* sel = selection(item);
  if (sel == nullptr || sel->lineFlag != 0 || item->controlWindow == 0) return;
  const bool active = ZbMenuItemIsActive(item);
  const bool sensitive = ZbMenuItemIsSensitive(item);
  // The modified mark lasts only while the item is active but insensitive; in each other state it
  // is cleared.
  if (!active || sensitive) sel->modified = 0;
  if (!active) {
    hideOp(item);
    return;
  }
  WiControlShow(labelOf(item), sensitive);
  ZbMenuItemUpdateChildren(item);
  updateOp(selectionHelpButton(item));
}

// Replaces all six operations at once. A null leaves that operation empty, so whoever calls one
// must test it first, as the helpers at the top do.
void setOps(ZbMenuItem* item, ZbItemOp create, ZbItemOp update, ZbItemOp hide, ZbItemOp toItem, ZbItemOp toWindow,
            ZbItemOp refresh) {
  item->ops.createWindow = create;
  item->ops.updateAndShow = update;
  item->ops.hide = hide;
  item->ops.windowToItem = toItem;
  item->ops.itemToWindow = toWindow;
  item->ops.listRefresh = refresh;
}

}  // namespace

WiListsCom& wilistscom() { return gLists; }
void wiListsReset() { gLists = WiListsCom{}; }

WsHandle wiListBoxOf(const ZbMenuItem* item) { return handleOf(item); }

// MListBox and Matrix carry their list part inside their own kind part, so they are tried first;
// the rest is left to zbListPartOf. Callers test the result for null.
ZbListPart* wiListPartOf(ZbMenuItem* item) {
  if (auto* ml = zbKindPart<ZbMListBoxItem>(item)) return &ml->part;
  if (auto* m = zbKindPart<ZbMatrixItem>(item)) return &m->part;
  return zbListPartOf(item);
}

void WiListPartCreate(ZbMenuItem* item, ZbListPart& part) {
  if (part.noLabel == 0) item->labelWindow = WiLabelCreate(item);
  ZbMenuItemDefaultPos(item);  // gives a position also to an item without a label
  // An item outside a dialog gets no control. Its control window stays 0, which the creating
  // functions test before they go on.
  if (ZbMenuItemDialog(item) == nullptr) return;
  if (!item->posLab) item->posLab = ZbPos{1.0F, 1.0F};
  const WiLayoutUnits& u = units();
  double y0 = item->posLab->y;
  const double x0 = item->posLab->x;
  if (ZbMenuItem* mask = part.filterField) {
    // A mask field pushes the list down. From y 1 the mask stands at 1.92 and the list would start
    // at 2.0; a label adds 0.85, so it starts at 2.85, or at 1.85 with a label and no mask. This
    // start is used only when posInp was not given, and is stored because each later fill places
    // the box by it.
    y0 += 0.92;
    mask->posLab = ZbPos{static_cast<float>(x0), static_cast<float>(y0)};
    ZbMenuItemSetPos(mask, kZbAttrPosInp, x0 + 6.5, y0);
    createOp(mask);
    for (int type : {kWiEventFocusGained, kWiEventFocusLost, kWiEventReturnKey}) wiRegisterEvent(mask, type, maskEvent);
    y0 += 0.08;
  }
  if (!part.posInp) {
    if (item->labelWindow != 0) y0 += 0.85;
    part.posInp = ZbPos{static_cast<float>(x0), static_cast<float>(y0)};
  }
  // A width of 0 is left for WiListPartFill to work out from the entries. The height of 10 rows
  // with line height 21 and factor 0.6 is 126 pixels plus the border on both sides.
  const int width = part.width > 0 ? part.width * u.charWidth + listMargin() + wsScrollbarSize() : 0;
  const int height = static_cast<int>(part.height * u.lineHeight * u.textFactor) + 2 * kWiBorder;
  // A Matrix needs multiple selection too, since several rows can be excluded at once.
  const bool multiple = item->kind == kZbMListBox || item->kind == kZbMatrix;
  const WsRect rect{wiPixelsX(part.posInp->x), wiPixelsY(part.posInp->y), width, height};
  const WsHandle box = wiMakeControl(item, multiple ? WsKind::MultiList : WsKind::List, "", rect, true);
  item->controlWindow = box;
  if (box == kWsNone) return;
  wiRegisterHelp(item, false);
}

void WiListPartFill(ZbMenuItem* item, ZbListPart& part) {
  const WsHandle box = handleOf(item);
  if (!wsExists(box) || !part.posInp) return;
  std::vector<std::string> rows;
  for (const MaybeText& alt : part.alternatives)
    if (alt && ZbListMatchesMask(&part, alt)) rows.push_back(*alt);
  // A list of names that shows these rows already keeps them, and with
  // them the marks, the scroll position and the keyboard's row the user
  // gave it: a dialog's lists are filled again after each of its actions.
  const bool keep = (item->kind == kZbListBox || item->kind == kZbMListBox) && rows == rowsOf(box);
  if (!keep) WiListClear(box);
  const WiLayoutUnits& u = units();
  const WsFont font = wsFontOf(box);
  int added = 0;
  // A list that shows no entry yet still has room for a short one.
  int textWidth = kMinListChars * u.charWidth;
  // The loop runs even when the rows are kept, because the width is worked out from the entries
  // each time.
  for (const MaybeText& alt : part.alternatives) {
    if (!ZbListMatchesMask(&part, alt)) continue;
    if (!keep) WiListAdd(box, alt);
    ++added;
    int w = 0;
    int h = 0;
    wsTextSize(font, alt.value_or(""), w, h);
    // Takes the larger of the estimate by character width and the measured text, so an entry of
    // unusually wide letters still fits.
    textWidth = std::max({textWidth, u.charWidth * lengthOf(alt), w});
  }
  const WsRect before = wsRect(box);
  WsRect r = before;
  if (part.width == 0) {
    r.w = textWidth + listMargin();
    // Room for the scroll bar is added as soon as the entries reach the height: 5 entries in a
    // list of height 5 get it, 4 do not. A Matrix gets it with any number of rows.
    if (added >= part.height || item->kind == kZbMatrix) r.w += wsScrollbarSize();
  }
  r.x = wiPixelsX(part.posInp->x);
  r.y = wiPixelsY(part.posInp->y);
  wsSetRect(box, r);
  // A box that has changed its width may pass the dialog's edge, so the dialog is grown to hold
  // it, but only while init is 0.
  if (r.w != before.w && item->init == 0) {
    const WiRect c = WiControlRect(item);
    WiDialogGrow(ZbMenuItemDialog(item), c.right, c.bottom);
  }
}

void WiListPartRead(ZbMenuItem* item, ZbListPart& part) {
  const WsHandle box = handleOf(item);
  if (!wsExists(box)) return;
  // The alternatives are replaced by what the box shows, so entries hidden by a mask do not come
  // back from here.
  part.alternatives.clear();
  for (const std::string& row : rowsOf(box)) part.alternatives.emplace_back(row);
  // The second texts follow the rows only while the rows are the list's.
  if (part.seconds.size() != part.alternatives.size()) part.seconds.clear();
}

void WiListPartShow(ZbMenuItem* item, ZbListPart& part) {
  const bool sensitive = ZbMenuItemIsSensitive(item);
  WiControlShow(labelOf(item), sensitive);
  WiControlShow(handleOf(item), sensitive);
  updateOp(part.filterField);
}

void WiListPartHide(ZbMenuItem* item, ZbListPart& part) {
  WiControlHide(labelOf(item));
  WiControlHide(handleOf(item));
  hideOp(part.filterField);
}

void WiMaskShow(ZbMenuItem* maskField) { toWindowOp(maskField); }

void wiMatrixAddRow(ZbMenuItem* item, int action) {
  ZbMatrixItem* mx = matrix(item);
  const WsHandle box = handleOf(item);
  if (mx == nullptr || !wsExists(box)) return;
  const LxTextArray values = columnValues(mx);
  if (values.empty()) return;
  const int count = wsListCount(box);
  const int selected = WiListNextSelected(box, 0);
  // Insert before needs a selected row; without one the new row goes to the end, as with Include.
  const bool append = action != kWiMatrixInsert || selected < 0;
  const int place = append ? count : selected;
  WiMatrixState& v = viewOf(item);
  // When the values fit, the row goes straight into the box and the cells catch up at the next
  // read. Otherwise the rows are read back, the new one is added and all are joined again with new
  // widths. An empty box takes the second way too, since its widths were not measured from present
  // rows.
  if (fitsColumns(values, v.widths) && count > 0) {
    WiListInsert(box, place, joinRow(values, v.widths));
  } else {
    matrixRowsToItem(item);
    // Box rows count from 0 while the row number passed here is one higher: place 2 becomes 3.
    ZbMatrixInsertRows(item, place + 1, values);
    matrixToWindow(item);
  }
  deselectAll(box);
  // An appended row is itself selected. After an insert at row 2 the old row 2 has moved to 3 and
  // is selected again, so repeated inserts follow one another in the order typed.
  const int show = append ? wsListCount(box) - 1 : selected + 1;
  WiListSetSel(box, show, true);
  WiListShowRange(box, mx->part.height, show);
  emptyColumnFields(mx);
}

void wiMatrixOverwrite(ZbMenuItem* item) {
  ZbMatrixItem* mx = matrix(item);
  const WsHandle box = handleOf(item);
  if (mx == nullptr || !wsExists(box)) return;
  WiMatrixState& v = viewOf(item);
  v.editing = false;
  const int n = selectedCount(box);
  // Overwriting needs exactly one selected row; with none or several the user is told why and the
  // fields keep their values.
  if (n != 1) {
    ZbOutAppend(n == 0 ? "Cannot Overwrite: No item is selected\n" : "Cannot Overwrite: More than one item is selected\n");
    ZbOutFlush(kWarningChannel, box);
    return;
  }
  const LxTextArray values = columnValues(mx);
  if (values.empty()) return;
  const int row = WiListNextSelected(box, 0);
  if (fitsColumns(values, v.widths)) {
    // As when adding a row, values that fit replace the one row in the box, and wider ones lead to
    // a read and a rebuild of the whole list.
    WiListReplace(box, row, joinRow(values, v.widths));
  } else {
    matrixRowsToItem(item);
    for (int k = 0; k < mx->columns; ++k) {
      LxTextArray& column = mx->cells[static_cast<std::size_t>(k)];
      if (static_cast<std::size_t>(row) < column.size()) column[static_cast<std::size_t>(row)] = values[static_cast<std::size_t>(k)];
    }
    matrixToWindow(item);
  }
  deselectAll(box);
  // Selecting the next row lets Return in the last column overwrite row after row. After the last
  // row there is nothing left to overwrite, so returnAction is set back and Return adds rows
  // again.
  if (row + 1 < wsListCount(box)) {
    WiListSetSel(box, row + 1, true);
    WiListShowRange(box, mx->part.height, row + 1);
    v.returnAction = kWiMatrixOverwrite;
  } else {
    v.returnAction = kWiMatrixInclude;
  }
  emptyColumnFields(mx);
}

void wiMatrixExclude(ZbMenuItem* item) {
  const WsHandle box = handleOf(item);
  if (matrix(item) == nullptr || !wsExists(box)) return;
  WiMatrixState& v = viewOf(item);
  v.editing = false;
  v.lastAdd = kWiMatrixInclude;
  // The search goes on from the row just deleted, because the rows below have moved up. With rows
  // 1 and 2 selected, deleting 1 puts the old row 2 at 1, where it is found next.
  for (int i = WiListNextSelected(box, 0); i >= 0; i = WiListNextSelected(box, i)) WiListDelete(box, i);
  WiRadioAutoSelect(item);
}

void wiMatrixClear(ZbMenuItem* item) {
  if (matrix(item) == nullptr) return;
  // Only the box is emptied here; the cells follow when the rows are next read back. A row added
  // before that takes the rebuild in wiMatrixAddRow, which first reads the empty box.
  WiListClear(handleOf(item));
  WiMatrixState& v = viewOf(item);
  v.editing = false;
  v.lastAdd = kWiMatrixInclude;
  WiRadioAutoSelect(item);
}

void wiListBoxInstall(ZbMenuItem* item) {
  setOps(item, listBoxCreate, listUpdate, listHide, listBoxToItem, listBoxToWindow, listBoxRefresh);
}
void wiMListBoxInstall(ZbMenuItem* item) {
  // There is no operation from window to item, because mlistSelChange stores the selected names at
  // each change.
  setOps(item, mlistCreate, mlistUpdate, listHide, nullptr, mlistToWindow, mlistRefresh);
}
void wiPFListBoxInstall(ZbMenuItem* item) {
  // Refreshing the list is the same work as writing the item to the window, here and for the
  // Matrix below.
  setOps(item, pfCreate, pfUpdate, pfHide, pfToItem, pfToWindow, pfToWindow);
}
void wiMatrixInstall(ZbMenuItem* item) {
  setOps(item, matrixCreate, matrixUpdate, matrixHide, matrixToItem, matrixToWindow, matrixToWindow);
}
void wiSelectionInstall(ZbMenuItem* item) {
  // The three transfer operations stay empty: the Selection's window is only a label with buttons,
  // with no value to move.
  setOps(item, selectionCreate, selectionUpdate, selectionHide, nullptr, nullptr, nullptr);
}

}  // namespace liskavor
