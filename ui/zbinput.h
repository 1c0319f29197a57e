// The InputField item: one typed value of one of the seven value types,
// kept as text, checked against its type, Bounds, Length and the names of
// the DefineLists it must not repeat (NotFromList), and exchanged with the
// application through the named-value buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"
#include "ui/zbtoken.h"

namespace liskavor {

// ZbFieldCheck results besides the value checks' 1, 0, -1 and -2.
inline constexpr int kZbFieldTooLong = -3;
// A text with characters outside 7-bit ASCII, which the model file cannot
// keep undamaged.
inline constexpr int kZbFieldNotAscii = -5;
// A file or folder name longer than its field: cut, it would name another
// file, so it is refused instead.
inline constexpr int kZbFieldPathTooLong = -6;
inline constexpr int kZbFieldNoValue = -9;
// -101 - i: the value repeats a name of the i-th NotFromList list.
inline constexpr int kZbFieldClashBase = -101;

struct ZbInputFieldItem : ZbMenuItem {
  int valueType = 7;
  std::optional<ZbPos> posInp;
  int length = 80;
  std::int16_t width = 20;
  MaybeText value;
  int upperCase = 0;
  // At most one interval; only Integer, Real and Double fields have bounds.
  ZbBounds bounds;
  int listsFilled = 0;
  LxTextList notFromList;
  MaybeText windowText;
  void* windowItem = nullptr;
  LxTextList type;
  std::array<void*, 2> windowSlots{};
  MaybeText topLabel;
};

void zbInputFieldRegister();

int ZbFieldCheck(ZbMenuItem* item, NullableText text);
// Appends the explanation of a refusal to the output queue; a result of
// -3 cuts TEXT to the field's Length in place.
void ZbFieldCheckMessage(ZbMenuItem* item, MaybeText& text, int result);
// The one-line help ("<WHOLE NUMBER> ...").
std::string zbFieldHelpLine(ZbMenuItem* item);
void ZbFieldHelp(ZbMenuItem* item, bool withTitle, bool withClosing);

void FieldItemtoAi(ZbMenuItem* item);
void FieldAiToItem(ZbMenuItem* item);

// Line mode: kZbInputRefused (message queued), kZbInputMore or
// kZbInputDone; the token's journal form may be rewritten.
int zbFieldInput(ZbMenuItem* item, ZbLineToken& token);
// A value delivered by a graphics pick for the armed field.
void zbFieldSetFromPick(ZbMenuItem* item, NullableText text);

// The bounds in words (" >= 0.0 and < 10.0"), empty without bounds.
std::string zbFieldBoundsText(const ZbInputFieldItem* field);

}  // namespace liskavor
