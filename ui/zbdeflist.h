// Application-defined lists (DefineList items): names that the application
// supplies on request through a fill routine, such as the wave spectra or
// S-N curves of the model that list items offer as alternatives.
//
// A DefineList has no window and no value of its own. List items, input
// fields and matrices name DefineLists by Ident; a fill routine loads the
// names through the value buffer; after each callback the lists that the
// item's UpdateList names, or that the routine marked with the integer 1
// under their Ident, are filled again. The application flag that bears a
// list's Ident is kept set while the list has names and cleared while it
// is empty.
#pragma once

#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

struct ZbDefineListItem : ZbMenuItem {
  int type = 7;  // ZbValueType of the names (Text)
  LxTextArray names;
  // The second texts of a list of numbers (zbSecondTexts), or none.
  LxTextArray seconds;
  // Items that show this list's names, newest first.
  std::vector<ZbMenuItem*> dependants;
  int filled = 0;
};

struct ZbDefListCom {
  // The parent of the first DefineList made; lists are searched among its
  // children only.
  ZbMenuItem* root = nullptr;
  // Idents of lists just loaded with names, and with none.
  LxTextList pendingSet;
  LxTextList pendingClear;
};

ZbDefListCom& zbdeflistcom();
void zbdeflistReset();

// Enters the DefineList kind and the hooks through which other items and
// the callback sequences reach the lists.
void zbDefineListRegister();

ZbMenuItem* ListNew(ZbMenuItem* parent);
ZbMenuItem* ZbDefineListFind(NullableText ident);
void ZbDefineListAddDependant(ZbMenuItem* item, const LxTextNode* idents);
int ZbDefineListCount(const ZbMenuItem* list);
const LxTextArray* ZbDefineListNames(const ZbMenuItem* list);
int ZbDefineListTotal(const LxTextNode* idents);
// The names of the lists, list after list; sorted in natural order when
// every list named is of type Name. SECONDS, when given, receives the
// second texts of the names, aligned with them (empty when no list has
// any).
LxTextArray ZbDefineListCollect(const LxTextNode* idents, LxTextArray* seconds = nullptr);
void ListVecAiToItem(ZbMenuItem* list);
void ZbDefineListShowDependants(ZbMenuItem* list);
void ZbDefineListApplyFlags();
void ZbDefineListNoteFlags(const LxTextNode* names);
void ZbDefineListFill(int mode, ZbMenuItem* item, const LxTextNode* idents);
void ZbDefineListFillAll();
// Every list filled so far is filled again (the model went back under
// them), and the dialogs shown that use them follow.
void ZbDefineListRefillFilled();
void ZbDefineListRefresh(int mode, ZbMenuItem* item);

}  // namespace liskavor
