// One door to the list kinds (DefineList, ListBox, PFListBox, MListBox,
// Matrix, Selection) for the line-mode road: registration of their kind
// operations, and the per-kind line-mode input, default, alternatives,
// listing, help and journal form. Items of other kinds go on to the
// general line-mode routines.
#pragma once

#include <array>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"
#include "ui/zbmatrix.h"
#include "ui/zbtoken.h"

namespace liskavor {

// Enters the six kinds and the DefineList hooks (after zbitemReset).
void zbListKindsRegister();

bool zbIsListKind(const ZbMenuItem* item);
// The kind's line-mode input; STATUS as ZbTtyMenuItemInput gives it. A
// refusal's message is issued on the error channel, any other queued
// text is dropped.
ZbMenuItem* zbListKindInput(ZbMenuItem* item, ZbLineToken& token, int& status);
MaybeText zbListKindDefault(ZbMenuItem* item);
LxTextArray zbListKindAlternatives(ZbMenuItem* item);
// "?" and "??" texts, queued (the caller issues them).
void zbListKindListing(ZbMenuItem* item, NullableText word);
void zbListKindHelp(ZbMenuItem* item, NullableText word);
// The item's value in the journal's command log, for a command composed
// in a dialog.
void zbListKindJournal(ZbMenuItem* item);

// What a list holds that a selection typed at it builds on: the selected
// names of a multiple-selection list, the rows of a matrix (column by
// column). The other kinds take a value typed whole.
struct ZbListValue {
  ZbMenuItem* item = nullptr;
  LxTextArray names;
  std::array<LxTextArray, kZbMatrixMaxColumns> cells;
  int rows = 0;
};
// The values of the lists of DIALOG (not of dialogs opened from it).
std::vector<ZbListValue> zbListValuesSave(ZbMenuItem* dialog);
// Each list back at its saved value, with nothing kept of a selection or
// table being typed.
void zbListValuesRestore(const std::vector<ZbListValue>& values);

}  // namespace liskavor
