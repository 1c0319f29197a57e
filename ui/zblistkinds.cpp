/*
 * Routes line-mode work on a dialog item to the routines of its kind by switching on item->kind.
 * Input, default, alternatives, listing, help and journal each have their own switch, and a kind
 * without a case there goes to a general routine or is left alone. No state is kept here: what
 * changes lives in the item, in the output queue, or in the snapshot that zbListValuesSave hands
 * to its caller for zbListValuesRestore.
 */
#include "ui/zblistkinds.h"

#include "ui/zbactivate.h"
#include "ui/zbdeflist.h"
#include "ui/zbinput.h"
#include "ui/zbjournal.h"
#include "ui/zblinein.h"
#include "ui/zblistbox.h"
#include "ui/zbmatrix.h"
#include "ui/zbmlist.h"
#include "ui/zboutput.h"
#include "ui/zbselect.h"

namespace liskavor {

void zbListKindsRegister() {
  zbDefineListRegister();
  zbListBoxRegister();
  zbMListBoxRegister();
  zbMatrixRegister();
  zbSelectionRegister();
}

// DefineList is registered above but does not count as a list kind here, so its input takes the
// general route. Null gives false.
bool zbIsListKind(const ZbMenuItem* item) {
  if (item == nullptr) return false;
  switch (item->kind) {
    case kZbListBox:
    case kZbPFListBox:
    case kZbMListBox:
    case kZbMatrix:
    case kZbSelection: return true;
    default: return false;
  }
}

ZbMenuItem* zbListKindInput(ZbMenuItem* item, ZbLineToken& token, int& status) {
  // A null item leaves here too, so the switch below can read item->kind.
  if (!zbIsListKind(item)) return ZbTtyMenuItemInput(item, token, status);
  ZbMenuItem* result = item;
  switch (item->kind) {
    case kZbListBox: status = ZbListBoxInput(item, token); break;
    case kZbPFListBox: status = ZbPFListBoxInput(item, token); break;
    case kZbMListBox: status = ZbMListBoxInput(item, token); break;
    case kZbMatrix: status = ZbMatrixInput(item, token); break;
    // After the test above only kZbSelection can reach this default. It is the one kind that may
    // hand back a different item from the one it was given.
    default: result = ZbSelectionInput(item, token, status); break;
  }
  if (status == kZbInputRefused) ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  else ZbOutDiscard();
  return result;
}

MaybeText zbListKindDefault(ZbMenuItem* item) {
  if (item == nullptr) return std::nullopt;
  switch (item->kind) {
    case kZbListBox: {
      const MaybeText value = ZbMenuItemGetValue(item);
      // The current value is offered only when one of the two flags is set. With value B and first
      // default A, both flags 0 give A, while lastAsDef 1 gives B.
      if ((item->appDef != 0 || item->lastAsDef != 0) && value) return value;
      return zbFirstText(item->defaults).copy();
    }
    case kZbPFListBox: {
      const auto* box = zbKindPart<ZbPFListBoxItem>(item);
      // Only a row being edited (1 or more) has a default, taken from the row's field. At -1 or 0
      // there is none.
      if (box != nullptr && box->currentRow >= 1 && box->rowField != nullptr) return ZbLineDefault(box->rowField);
      return std::nullopt;
    }
    case kZbMListBox: return ZbMListBoxDefault(item);
    case kZbMatrix: return ZbMatrixDefault(item);
    case kZbSelection: return ZbSelectionDefault(item);
    default: return ZbLineDefault(item);
  }
}

LxTextArray zbListKindAlternatives(ZbMenuItem* item) {
  if (item == nullptr) return {};
  switch (item->kind) {
    case kZbListBox: return ZbListBoxAlternatives(item);
    case kZbMListBox: return ZbMListBoxAlternatives(item);
    case kZbMatrix: return ZbMatrixAlternatives(item);
    case kZbSelection: return ZbSelectionAlternatives(item);
    // PFListBox has no case above and is answered here along with the non-list kinds.
    default: return ZbLineItemAlternatives(item);
  }
}

void zbListKindListing(ZbMenuItem* item, NullableText word) {
  if (item == nullptr) return;
  switch (item->kind) {
    case kZbListBox: ZbListBoxListing(item, word); break;
    case kZbPFListBox: ZbPFListBoxListing(item, word); break;
    case kZbMListBox: ZbMListBoxListing(item, word); break;
    case kZbMatrix: ZbMatrixListing(item, word); break;
    case kZbSelection: ZbSelectionListing(item, word); break;
    // A plain input field shows its help line whatever the word is.
    case kZbInputField: ZbOutAppend("     " + zbFieldHelpLine(item) + "\n"); break;
    default: break;
  }
}

void zbListKindHelp(ZbMenuItem* item, NullableText word) {
  if (item == nullptr) return;
  switch (item->kind) {
    case kZbListBox: ZbListBoxHelp(item, word); break;
    case kZbPFListBox: ZbPFListBoxHelp(item, word); break;
    case kZbMListBox: ZbMListBoxHelp(item, word); break;
    case kZbMatrix: ZbMatrixHelp(item, word); break;
    case kZbSelection: ZbSelectionHelp(item, word); break;
    case kZbInputField: ZbFieldHelp(item, true, true); break;
    default: break;
  }
}

void zbListKindJournal(ZbMenuItem* item) {
  if (item == nullptr) return;
  switch (item->kind) {
    case kZbMListBox: ZbMListBoxJournal(item); break;
    case kZbMatrix: ZbMatrixJournal(item); break;
    case kZbSelection: ZbSelectionJournal(item); break;
    case kZbPFListBox: ZbPFListBoxJournal(item, 0); break;
    // A ListBox is logged here, as its single value.
    default: ZbJnlLogValue(ZbMenuItemGetValue(item), item); break;
  }
}

std::vector<ZbListValue> zbListValuesSave(ZbMenuItem* dialog) {
  std::vector<ZbListValue> values;
  if (dialog == nullptr) return values;
  zbEachInDialog(dialog, [&values](ZbMenuItem* x) {
    // The kind is tested before the cast, so an item adds at most one entry. A multiple-selection
    // list leaves cells empty and rows 0, and a matrix leaves names empty.
    if (const auto* box = x->kind == kZbMListBox ? zbKindPart<ZbMListBoxItem>(x) : nullptr) {
      values.push_back(ZbListValue{x, box->selected, {}, 0});
    } else if (const auto* mx = x->kind == kZbMatrix ? zbKindPart<ZbMatrixItem>(x) : nullptr) {
      values.push_back(ZbListValue{x, {}, mx->cells, mx->rows});
    }
  });
  return values;
}

// The entries point at the items themselves, so the dialog's items must still exist when this is
// called.
void zbListValuesRestore(const std::vector<ZbListValue>& values) {
  for (const ZbListValue& v : values) {
    if (v.item->kind == kZbMListBox) zbMListBoxRestart(v.item, v.names);
    else if (v.item->kind == kZbMatrix) zbMatrixRestart(v.item, v.cells, v.rows);
  }
}

}  // namespace liskavor
