// The dialog kinds: DialogBox (a dialog with its own window), AttDialogBox
// (a group inside another dialog's window that acts as a dialog root of its
// own) and FinalButtons (the row of standard buttons, made from a fixed
// table of seven names); the registry of dialogs by name; pick arming.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

struct ZbDialogBoxItem : ZbMenuItem {
  MaybeText accel;
  MaybeText topLabel;
  std::optional<ZbPos> posGlob = ZbPos{100.0F, 100.0F};
  int transient = 0;
  std::array<void*, 2> windowSlots{};
  ZbMenuItem* chosen = nullptr;
  ZbMenuItem* armed = nullptr;
  void* windowReserved = nullptr;
};

struct ZbAttDialogBoxItem : ZbMenuItem {
  void* windowSlot = nullptr;
};

struct ZbFinalButtonsItem : ZbMenuItem {
  std::optional<ZbPos> posInp;
  // The names read back from the Action attribute (kept for the reader).
  LxTextList actionNames;
};

struct ZbDialogCom {
  // (name, DialogBox) in the order registered.
  std::vector<std::pair<std::string, ZbMenuItem*>> registry;
};

ZbDialogCom& zbdialogcom();
void zbdialogReset();

void zbDialogKindsRegister();

void ZbDialogNameSet(NullableText name, ZbMenuItem* item);
ZbMenuItem* ZbDialogByName(NullableText name);

// Pick arming works in windowed mode only; in line mode these do nothing.
void ZbPickArmItem(ZbMenuItem* item);
void ZbPickDisarm(ZbMenuItem* item);
void ZbDialogArmPick(ZbMenuItem* item);

}  // namespace liskavor
