// List items: the list part that ListBox, MListBox, PFListBox and Matrix
// share, and the two kinds ListBox (choose one alternative) and PFListBox
// (rows of fixed names, each with a value the user edits).
//
// A list part takes its alternatives either from DefineLists (the List
// attribute: then they are copies of the lists' names, refreshed whenever
// a list is filled again) or from a text vector that the application
// leaves under the item's Ident.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"
#include "ui/zbtoken.h"

namespace liskavor {

struct ZbListPart {
  int filled = 0;
  int noLabel = 0;
  std::optional<ZbPos> posInp;
  int type = 7;
  int height = 6;
  int width = 0;
  LxTextList list;
  // Indexed: a line may match hundreds of typed words against hundreds of
  // alternatives.
  LxIndexedArray alternatives;
  // A list of numbers: the second texts of its alternatives, aligned with
  // them (none where an alternative has none), or empty
  // (zbListNumberMatches).
  LxIndexedArray seconds;
  ZbMenuItem* filterField = nullptr;
  MaybeText mask;

  int count() const { return static_cast<int>(alternatives.size()); }
};

struct ZbListBoxItem : ZbMenuItem {
  ZbListPart part;
  MaybeText value;
  int ret = 0;
};

struct ZbPFListBoxItem : ZbMenuItem {
  ZbListPart part;
  int valueType = 7;
  int length = 0;
  std::int16_t width = 0;
  ZbBounds bounds;
  LxTextArray rowNames;
  LxTextArray values;
  ZbMenuItem* rowField = nullptr;
  // -1 none, 0 choosing a row, k editing row k.
  int currentRow = -1;
};

// Height of one list row in dialog rows until the window layer measures it.
inline constexpr float kZbListRowHeight = 0.6F;

void zbListBoxRegister();

// ---- Shared list part ----------------------------------------------------------

void ZbListPartCopy(ZbMenuItem* item, const ZbListPart& part, ZbMenuItem* newItem, ZbListPart& copy);
int ZbListSetAttrib(ZbMenuItem* item, ZbListPart& part, int attribute, const ZbAttrArg& value);
int ZbListGetAttrib(ZbMenuItem* item, ZbListPart& part, int attribute, ZbAttrArg& value);
int ZbListLoad(ZbMenuItem* item, ZbListPart& part);
void ZbListFillOnce(int mode, ZbMenuItem* item, ZbListPart& part);
void ZbListClear(ZbListPart& part);
bool ZbListMatchesMask(const ZbListPart* part, NullableText name);
// Lists of numbers (Type Real, Double or Integer) take a typed number by
// value, never as an abbreviation: 10 names the alternative 10.0, and 5
// names nothing among 0, 10, ..., 50. zbListOfNumbers tells such a list;
// zbListNumberMatches gives, in increasing order, the alternatives that
// TEXT names in it: those of equal value, in single precision (Real) or
// double precision (Double, Integer: 015, +15 and 15.0 are 15); where none
// is, at a list of Real or Double, those equal to it at the fewer decimals
// of the two as written (0.41 names 0.41013, 5.983986 names 5.98399), which
// only one alternative may be (rounded tells these). A fraction names no
// whole number. Where the alternatives name none, the same rules look at
// their second texts: another number that the filler lets an alternative
// be typed as (a wave direction on a half hundredth, listed 16.88, may be
// typed 16.87, as earlier versions listed it). What is found there counts
// as found at the fewer decimals: it is journaled as the alternative's
// text. None for a text that is no number, or a list of other values.
bool zbListOfNumbers(const ZbListPart& part);
// The second texts of a list of numbers filled under IDENT: a vector of
// texts under IDENT followed by "Second", aligned with the values (an
// empty text for a value that has none). zbSecondTexts reads them, for
// COUNT alternatives: empty when none are held.
std::string zbSecondTextsIdent(std::string_view ident);
LxTextArray zbSecondTexts(NullableText ident, std::size_t count);
struct ZbNumberNamed {
  std::vector<int> found;
  bool rounded = false;
  // Several found at the fewer decimals: the number names none of them.
  bool ambiguous() const { return rounded && found.size() > 1; }
};
ZbNumberNamed zbListNumberMatches(const ZbListPart& part, NullableText text);
// The refusal of a number that names several alternatives at the fewer
// decimals (TYPED as the user sees it), naming them.
std::string zbAmbiguousNumber(std::string_view typed, const ZbListPart& part, const std::vector<int>& found);
void ZbListFilterIdent(ZbMenuItem* item, ZbListPart& part);
void ZbListFilterItemToAi(ZbMenuItem* item, ZbListPart& part);
void ZbListFilterAiToItem(ZbMenuItem* item, ZbListPart& part);
// The list part of any list kind, null for other kinds.
ZbListPart* zbListPartOf(ZbMenuItem* item);

// ---- ListBox ----------------------------------------------------------------------

void ListBoxItemToAi(ZbMenuItem* item);
void ListBoxAiToItem(ZbMenuItem* item);
void ListBoxVecAiToItem(ZbMenuItem* item);
void ZbListBoxPicked(ZbMenuItem* item, NullableText text);
int ZbListBoxInput(ZbMenuItem* item, ZbLineToken& token);
void ZbListBoxListing(ZbMenuItem* item, NullableText word);
void ZbListBoxHelp(ZbMenuItem* item, NullableText word);
LxTextArray ZbListBoxAlternatives(ZbMenuItem* item);
ZbListPart* ZbListBoxList(ZbMenuItem* item);

// ---- PFListBox ----------------------------------------------------------------------

void PFListBoxItemToAi(ZbMenuItem* item);
void PFListBoxAiToItem(ZbMenuItem* item);
void PFListBoxVecAiToItem(ZbMenuItem* item);
ZbMenuItem* ZbPFListBoxRowField(ZbMenuItem* item);
void ZbPFListBoxStart(ZbMenuItem* item);
int ZbPFListBoxInput(ZbMenuItem* item, ZbLineToken& token);
void ZbPFListBoxListing(ZbMenuItem* item, NullableText word);
void ZbPFListBoxHelp(ZbMenuItem* item, NullableText word);
int ZbPFListBoxJournal(ZbMenuItem* item, int row);

}  // namespace liskavor

namespace liskavor {

// The values of GROUP <from> <to> <step>: from the smaller to the larger
// end in steps of the step's size, the larger end included when it is
// within a millionth of a step. Each value is first + k × step, so long
// groups do not drift. False, with no values, when the group would give
// more than LIMIT values (STEP must not be 0).
bool zbGroupValues(double first, double last, double step, long limit, std::vector<double>& values);

}  // namespace liskavor
