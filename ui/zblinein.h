// Line-mode value input and listings: the current item takes each ordinary
// token (a menu chooses an alternative, a field or button takes a value),
// and line mode shows an item's default, prompt text, alternatives and the
// help listings for "?" and "??".
#pragma once

#include "foundation/lexlib.h"
#include "ui/zbitem.h"
#include "ui/zbtoken.h"

namespace liskavor {

// Input statuses besides the kinds' own (2 child, 3 refused, 4 more, 5 done).
inline constexpr int kZbInputNotTaken = 0;
inline constexpr int kZbInputAccepted = 1;
inline constexpr int kZbInputFirstChild = 6;

struct ZbLineInCom {
  // The nesting depth while Transparent buttons of a RadioBox or OptionMenu
  // are searched on the box's behalf; messages are flushed only at depth 0.
  int depth = 0;
};

ZbLineInCom& zblineincom();
void zblineinReset();

bool zbLineMenuLike(const ZbMenuItem* item);
ZbMenuItem* ZbTtyMenuItemInput(ZbMenuItem* item, ZbLineToken& token, int& status);
MaybeText ZbLineDefault(ZbMenuItem* item);
MaybeText ZbLinePromptText(ZbMenuItem* item);
LxTextArray ZbLineItemAlternatives(ZbMenuItem* item);
void ZbLineHelpList(ZbMenuItem* item, NullableText word);
void ZbLineHelpFull(ZbMenuItem* item, NullableText word);

}  // namespace liskavor
