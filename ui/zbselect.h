// The Selection item: changes a set of selected objects by operations such
// as Include, Exclude, Only or Clear, in line mode as well as in a dialog.
// Each operation named by the Action attribute is one PushButton child
// whose accept callback receives the objects (from the Selection's objects
// child, as a rule a list item) and an action text ending in the
// operation's name. In line mode several operations may be grouped in
// parentheses; the Selection keeps the state of such a group between
// tokens.
#pragma once

#include <optional>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"
#include "ui/zbtoken.h"

namespace liskavor {

// Action codes.
inline constexpr int kZbSelClear = 1;
inline constexpr int kZbSelComplement = 2;
inline constexpr int kZbSelExclude = 3;
inline constexpr int kZbSelInclude = 4;
inline constexpr int kZbSelIntersect = 5;
inline constexpr int kZbSelList = 6;
inline constexpr int kZbSelOnly = 7;
inline constexpr int kZbSelUndo = 8;

struct ZbSelectionItem : ZbMenuItem {
  std::optional<ZbPos> posInp;
  int lineFlag = 0;
  // Labels of the action PushButtons available now.
  LxTextList actionLabels;
  int current = 0;
  int defaultAction = 0;
  int activated = 0;
  int restartPending = 0;
  int inParentheses = 0;
  int modified = 0;
};

void zbSelectionRegister();

int ZbSelectionActionCode(NullableText name);
void ZbSelectionActions(ZbMenuItem* item);
// Appends the help lines of one action (upper-case form when UPPER).
void ZbSelectionActionHelp(bool upper, int code, int defaultCode, LxTextArray& lines);
// Line-mode input of one token: the item current afterwards, RESULT 2 (a
// child took the token), 3, 4 or 5; 0 when the token is left to the
// interpreter (an abort).
ZbMenuItem* ZbSelectionInput(ZbMenuItem* item, ZbLineToken& token, int& result);
int ZbSelectionPerform(ZbMenuItem* item);
bool ZbSelectionFirst(const ZbMenuItem* item);
bool ZbSelectionInParentheses(const ZbMenuItem* item);
void ZbSelectionActionActivated(ZbMenuItem* button);
void ZbSelectionJournal(ZbMenuItem* item);
void ZbSelectionListing(ZbMenuItem* item, NullableText word);
void ZbSelectionHelp(ZbMenuItem* item, NullableText word);
LxTextArray ZbSelectionAlternatives(ZbMenuItem* item);
MaybeText ZbSelectionDefault(ZbMenuItem* item);
// The child that takes the objects: the first child that line mode can
// choose now and that is not an action PushButton.
ZbMenuItem* zbSelectionObjects(ZbMenuItem* item);

}  // namespace liskavor
