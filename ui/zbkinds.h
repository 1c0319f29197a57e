// The simple item kinds: MenuBar, ToolBar, PullDown, MenuButton,
// PushButton, ToggleButton, TextEdit, Separator, Label, RadioBox with its
// RadioButtons and OptionMenu with its OptionButtons.
//
// Each kind is ZbMenuItem plus the fields below; its construct, copy, set
// and get attribute are entered in the kind table of zbitem. Kinds with a
// value exchange it with the named-value buffer under their Ident; the
// ToggleButton and the TextEdit also take line-mode tokens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"
#include "ui/zbtoken.h"

namespace liskavor {

struct ZbLabelItem : ZbMenuItem {
  int lineFlag = 0;  // the Label keeps attribute Line in its own part
  ZbMenuItem* chosen = nullptr;
};

struct ZbMenuButtonItem : ZbMenuItem {
  MaybeText accel;
  int exit = 0;
};

struct ZbOptionButtonItem : ZbMenuItem {
  int del = 0;
  ZbMenuItem* chosen = nullptr;
  ZbMenuItem* jumpTarget = nullptr;
  int transparent = 0;
};

struct ZbOptionMenuItem : ZbMenuItem {
  ZbMenuItem* chosen = nullptr;
  std::optional<ZbPos> posInp;
  // The window layer's labels and their count.
  void* windowLabels = nullptr;
  int windowLabelCount = 0;
};

struct ZbPullDownItem : ZbMenuItem {
  ZbMenuItem* chosen = nullptr;
};

struct ZbPushButtonItem : ZbMenuItem {
  MaybeText accel;
  int del = 0;
  int exit = 0;
  int ret = 0;
  ZbMenuItem* jumpTarget = nullptr;
  // Five slots of the window layer, emptied by WiPushButtonView.
  std::array<void*, 5> windowSlots{};
};

struct ZbRadioBoxItem : ZbMenuItem {
  std::optional<ZbPos> posInp;
  ZbMenuItem* chosen = nullptr;
};

struct ZbRadioButtonItem : ZbMenuItem {
  ZbMenuItem* chosen = nullptr;
  ZbMenuItem* jumpTarget = nullptr;
  int transparent = 0;
  int childrenShown = 0;
};

struct ZbTextEditItem : ZbMenuItem {
  std::optional<ZbPos> posInp;
  int height = 5;
  int length = 132;
  std::int16_t width = 40;
  int upperCase = 0;
  int openingExpected = 1;
  int cursor = 0;
  std::vector<std::string> lines;
};

struct ZbToggleButtonItem : ZbMenuItem {
  int state = 0;  // 0 off, 1 on
};

// Registers the construct, copy, set and get of the thirteen kinds.
void zbSimpleKindsRegister();

// ---- Read-back ---------------------------------------------------------------------

bool ZbToggleIsOn(const ZbMenuItem* item);
bool ZbRadioButtonIsSet(const ZbMenuItem* item);

// The child of a RadioBox or OptionMenu whose label gives TEXT in the
// normal form of command words; only children line mode can offer count,
// Transparent RadioButtons included.
ZbMenuItem* zbChoiceMatch(ZbMenuItem* box, NullableText text);

// ---- Value exchange ----------------------------------------------------------------

void ToggleBtnItemtoAi(ZbMenuItem* item);
void ToggleBtnAiToItem(ZbMenuItem* item);
void TextEditItemtoAi(ZbMenuItem* item);
void TextEditAiToItem(ZbMenuItem* item);
void RadioBoxItemtoAi(ZbMenuItem* item);
void RadioBoxAiToItem(ZbMenuItem* item);
void OptionMenuItemtoAi(ZbMenuItem* item);
void OptionMenuAiToItem(ZbMenuItem* item);
void LabelItemtoAi(ZbMenuItem* item);
void LabelAiToItem(ZbMenuItem* item);

// ---- Line mode ---------------------------------------------------------------------
//
// The inputs answer kZbInputRefused (message queued), kZbInputMore or
// kZbInputDone, and rewrite the token's journal form (its typed text).

int zbToggleInput(ZbMenuItem* item, ZbLineToken& token);
std::string zbToggleHelpLine();
LxTextArray zbToggleAlternatives();
MaybeText zbToggleDefault(const ZbMenuItem* item);

int zbTextEditInput(ZbMenuItem* item, ZbLineToken& token);
std::string zbTextEditHelpLine(const ZbMenuItem* item);
void zbTextEditHelpFull();
LxTextArray zbTextEditAlternatives(const ZbMenuItem* item);
MaybeText zbTextEditDefault(const ZbMenuItem* item);

}  // namespace liskavor
