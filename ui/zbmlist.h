// The multiple-selection list (MListBox): any number of its alternatives
// selected, by marking in a dialog or, in line mode, through a small
// selection language of actions (ONLY, INCLUDE, EXCLUDE), object
// specifications (abbreviations, wildcard patterns, numbers), numeric
// groups (GROUP from to step) and parentheses around several operations.
// The selection travels to the application as a text vector under the
// item's Ident.
#pragma once

#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"
#include "ui/zblistbox.h"
#include "ui/zbtoken.h"

namespace liskavor {

// Actions.
inline constexpr int kZbMlInitial = 0;
inline constexpr int kZbMlInclude = 1;
inline constexpr int kZbMlExclude = 2;
inline constexpr int kZbMlOnly = 3;

struct ZbMListBoxItem : ZbMenuItem {
  ZbListPart part;
  LxTextArray selected;
  // One flag per alternative while a selection is typed.
  std::vector<int> marks;
  int current = kZbMlInitial;
  int defaultAction = kZbMlInclude;
  int required = 0;
  // 0 none, 1 waiting for the first value, 2 the last, 3 the step, 4 complete.
  int group = 0;
  int begun = 0;
  int logMark = 0;
  double groupFirst = 0.0;
  double groupLast = 0.0;
  double groupStep = 0.0;
  int outside = 1;
  // Length of the journal's command log when the current operation began,
  // so that "<<<" can take back just that operation.
  std::size_t operationLog = 0;
  // The action in force before that operation, which "<<<" restores with it.
  int operationAction = kZbMlInitial;
};

void zbMListBoxRegister();

MaybeText ZbMListBoxActionName(int action);
ZbListPart* ZbMListBoxList(ZbMenuItem* item);
void ZbMListBoxMarkSelected(ZbMenuItem* item);
bool ZbMListBoxActionRequired(ZbMenuItem* item);
void ZbMListBoxCommit(ZbMenuItem* item);
// The selection set back to NAMES, and nothing kept of one being typed.
void zbMListBoxRestart(ZbMenuItem* item, const LxTextArray& names);
void ZbMListBoxSelect(ZbMenuItem* item, int index);
bool ZbMListBoxMatchWord(ZbMenuItem* item, NullableText text);
bool ZbMListBoxMatchWild(ZbMenuItem* item, NullableText pattern);
int ZbMListBoxInput(ZbMenuItem* item, ZbLineToken& token);
void ZbMListBoxListing(ZbMenuItem* item, NullableText word);
void ZbMListBoxHelp(ZbMenuItem* item, NullableText word);
MaybeText ZbMListBoxDefault(ZbMenuItem* item);
LxTextArray ZbMListBoxAlternatives(ZbMenuItem* item);
void ZbMListBoxJournal(ZbMenuItem* item);

void MListBoxItemToAi(ZbMenuItem* item);
void MListBoxAiToItem(ZbMenuItem* item);
void MListBoxVecAiToItem(ZbMenuItem* item);

}  // namespace liskavor
