/*
 * Keeps a table of text cells, stored by column, and edits it token by token. ZbMatrixSetup builds
 * an input field per column; ZbMatrixInput sends a token through ordered stages until a row is
 * complete, and ZbMatrixApply carries that row out under the current action. Between calls the
 * item holds the state: current, position, positionWanted, nextColumn, group, outside and begun
 * decide what the next token means. MatrixAiToItem and MatrixItemToAi move whole columns from and
 * to named vectors. The help, listing and default functions read the same state, so they must
 * follow changes to it.
 */
#include "ui/zbmatrix.h"
#include "ui/wiviews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/zbactivate.h"
#include "ui/zbcbk.h"
#include "ui/zbhelpout.h"
#include "ui/zbinput.h"
#include "ui/zbjournal.h"
#include "ui/zboutput.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// The action words as line mode matches them, in the order of the actions
// 1 to 6; "INSERT-BEFORE" also answers to INSERT and its abbreviations.
const LxTextArray kActionWords = {std::string("EXCLUDE"), std::string("INCLUDE"), std::string("INSERT-BEFORE"),
                                  std::string("ONLY"),    std::string("OVERWRITE"), std::string("LIST")};

// An item of another kind, or null, gives null, and the public functions return early on that.
ZbMatrixItem* asMatrix(ZbMenuItem* item) {
  return item != nullptr && item->kind == kZbMatrix ? zbKindPart<ZbMatrixItem>(item) : nullptr;
}

std::string fmtG(const char* format, double value) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The buffer takes 64 characters and snprintf cuts off the rest, so texts of unknown length go in
// through text, which is appended outside the buffer.
std::string fmtD(const char* format, int value, NullableText text) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  std::string out = buffer;
  if (!text.null()) out += text.view();
  return out;
}

std::string textOf(NullableText text) { return text.null() ? std::string() : std::string(text.view()); }

MaybeText fieldValue(ZbMenuItem* field) {
  const auto* f = zbKindPart<ZbInputFieldItem>(field);
  return f != nullptr ? f->value : std::nullopt;
}

void setFieldValue(ZbMenuItem* field, MaybeText value) {
  if (auto* f = zbKindPart<ZbInputFieldItem>(field)) f->value = std::move(value);
}

bool isNumberToken(const ZbLineToken& t) { return t.type == kZbTokInteger || t.type == kZbTokReal; }
double numberOf(const ZbLineToken& t) { return t.type == kZbTokInteger ? t.intValue : t.realValue; }

// valueType is unused: a matrix has a type per column, set later through kZbAttrType. A null
// parent leaves the item unattached.
ZbMenuItem* newMatrix(ZbMenuItem* parent, int /*valueType*/) {
  auto* item = zbItemAlloc<ZbMatrixItem>();
  if (parent != nullptr) ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, kZbMatrix);
  item->ops.itemToAi = MatrixItemToAi;
  item->ops.aiToItem = MatrixAiToItem;
  WiMatrixView(item);
  return item;
}

// Attributes and cells are copied by value, but the fields are items of their own and must be
// duplicated, or both matrices would edit the same field values.
ZbMenuItem* copyMatrix(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbMatrixItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = zbKindPart<ZbMatrixItem>(newMatrix(newParent, 0));
  ZbMenuItemCopyCommon(model, item);
  ZbListPartCopy(const_cast<ZbMenuItem*>(model), m->part, item, item->part);
  item->columns = m->columns;
  item->flags = m->flags;
  item->types = m->types;
  item->cells = m->cells;
  item->rows = m->rows;
  item->capacity = m->capacity;
  for (int k = 0; k < m->columns; ++k) {
    if (m->fields[static_cast<std::size_t>(k)] == nullptr) continue;
    ZbMenuItem* field = ZbMenuItemCopy(m->fields[static_cast<std::size_t>(k)], item);
    // The copy is made with the matrix as parent and then unlinked, because the column fields are
    // reached through the fields array and not as children.
    ZbMenuItemUnlink(field);
    item->fields[static_cast<std::size_t>(k)] = field;
  }
  item->bounds = m->bounds;
  item->length = m->length;
  item->width = m->width;
  item->current = m->current;
  item->defaultAction = m->defaultAction;
  item->required = m->required;
  return item;
}

// The tests run in a fixed order, so an abbreviation that fits two words takes the first: IN is
// read as INCLUDE, not INSERT. An unknown word returns 0, but the words before it have already
// taken effect.
int setAction(ZbMatrixItem* mx, const LxTextNode* words) {
  for (const LxTextNode* n = words; n != nullptr; n = n->next) {
    if (LxAbbrevMatch("ONLY", n->text) != kLxNoMatch) mx->defaultAction = kZbMxOnly;
    else if (LxAbbrevMatch("INCLUDE", n->text) != kLxNoMatch) mx->defaultAction = kZbMxInclude;
    else if (LxAbbrevMatch("EXCLUDE", n->text) != kLxNoMatch) mx->defaultAction = kZbMxExclude;
    else if (LxAbbrevMatch("INSERT", n->text) != kLxNoMatch) mx->defaultAction = kZbMxInsert;
    else if (LxAbbrevMatch("OVERWRITE", n->text) != kLxNoMatch) mx->defaultAction = kZbMxOverwrite;
    else if (LxAbbrevMatch("REQUIRED", n->text) != kLxNoMatch) mx->required = 1;
    else if (LxAbbrevMatch("NONE", n->text) != kLxNoMatch) {
      // With NONE the user has to name an action, and ZbMatrixDefault offers none.
      mx->defaultAction = kZbMxInitial;
      mx->required = 1;
    } else {
      return 0;
    }
  }
  return 1;
}

// Length, width, bounds and types are used when ZbMatrixSetup makes the fields. Setting them later
// changes the stored values but not the fields that already exist.
int setMatrix(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return 0;
  switch (attribute) {
    case kZbAttrAction: return setAction(mx, value.list);
    case kZbAttrBounds: mx->bounds = value.bounds != nullptr ? *value.bounds : ZbBounds{}; return 1;
    case kZbAttrLength: mx->length = value.number; return 1;
    case kZbAttrType:
      // A plain number sets the type of the first column; the others keep theirs.
      if (value.hasTypes) std::copy(value.types.begin(), value.types.end(), mx->types.begin());
      else mx->types[0] = value.number;
      return 1;
    case kZbAttrWidth: mx->width = static_cast<std::int16_t>(value.number); return 1;
    case kZbAttrHeight:
    case kZbAttrNoLabel:
    case kZbAttrPosInp: return ZbListSetAttrib(item, mx->part, attribute, value);
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}

// The action cannot be read back. value is cleared only after the first test, so a call refused
// there leaves it as it was.
int getMatrix(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* mx = asMatrix(item);
  if (mx == nullptr || !zbKindAccepts(item->kind, attribute) || attribute == kZbAttrAction) return 0;
  value = ZbAttrArg();
  switch (attribute) {
    // Points into the item, so it must not be used after the matrix is gone.
    case kZbAttrBounds: value.bounds = &mx->bounds; return 1;
    case kZbAttrLength: value.number = mx->length; return 1;
    case kZbAttrType:
      value.hasTypes = true;
      std::copy(mx->types.begin(), mx->types.end(), value.types.begin());
      value.number = mx->types[0];
      return 1;
    case kZbAttrWidth: value.number = mx->width; return 1;
    case kZbAttrHeight:
    case kZbAttrNoLabel:
    case kZbAttrPosInp: return ZbListGetAttrib(item, mx->part, attribute, value);
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}

NullableText columnIdent(const ZbMatrixItem* mx, int k) { return LxListNth(mx->ident.head(), k); }
// Label 0 names the box itself, hence the shift: column 0 has Ident 0 but Label 1.
NullableText columnLabel(const ZbMatrixItem* mx, int k) { return LxListNth(mx->label.head(), k + 1); }

void clearCells(ZbMatrixItem* mx) {
  for (LxTextArray& column : mx->cells) column.clear();
  mx->rows = 0;
  mx->capacity = 0;
}

// Returns to the state before a first token: no action, no half-typed row, no open parenthesis.
// The cells stay, so rows already applied survive an abort.
void resetInput(ZbMatrixItem* mx) {
  mx->current = kZbMxInitial;
  mx->position = 0;
  mx->group = 0;
  mx->nextColumn = 0;
  mx->positionWanted = 0;
  mx->outside = 1;
  mx->begun = 0;
}

// The mark is written late, when the token after a completed row arrives. It is set only where
// more input is expected, so a single specification ends without one.
void logMarkIfDue(ZbMatrixItem* mx) {
  if (mx->logMark == 0) return;
  mx->logMark = 0;
  ZbJnlLog(kZbJnlNewlineMark, nullptr, mx);
}

// Actions outside 1 to 5 are skipped: LIST changes nothing, and the initial state has no word.
void logAction(ZbMatrixItem* mx, int action) {
  const int index = action - 1;
  if (index >= 0 && index < 5) ZbJnlLog(kZbTokWord, kActionWords[static_cast<std::size_t>(index)], mx);
}

// Columns beyond the given patterns are not tested, so an empty pattern list matches each row.
// Wildcards are tried before the types, which means a pattern works on numeric columns too.
bool rowMatches(ZbMatrixItem* mx, int row, const LxTextArray& patterns) {
  for (int k = 0; k < mx->columns && k < static_cast<int>(patterns.size()); ++k) {
    const MaybeText& pattern = patterns[static_cast<std::size_t>(k)];
    const MaybeText& cell = mx->cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(row)];
    bool match = false;
    if (LxHasWildcard(pattern)) {
      match = LxWildMatch(pattern, cell, 0);
    } else if (mx->types[static_cast<std::size_t>(k)] == kZbReal) {
      // Real cells are compared as numbers and not as text, so that spellings such as 1.0 and 1.00
      // can match.
      const LxTextArray one{cell};
      std::vector<int> f(1, 0);
      match = LxArrayFloatEqual(pattern, one, 1, f) > 0;
    } else if (mx->types[static_cast<std::size_t>(k)] == kZbDouble) {
      const LxTextArray one{cell};
      std::vector<int> f(1, 0);
      match = LxArrayDoubleEqual(pattern, one, 1, f) > 0;
    } else {
      match = LxStrEqualNoCase(pattern, cell);
    }
    if (!match) return false;
  }
  return true;
}

// row counts from 0 and must be below rows. Removing it from each column in use keeps the columns
// equally long, which the indexing elsewhere relies on.
void removeRow(ZbMatrixItem* mx, int row) {
  for (int k = 0; k < mx->columns; ++k) {
    LxTextArray& column = mx->cells[static_cast<std::size_t>(k)];
    column.erase(column.begin() + row);
  }
  --mx->rows;
}

LxTextArray pendingRow(ZbMatrixItem* mx) {
  LxTextArray row;
  for (int k = 0; k < mx->columns; ++k) row.push_back(fieldValue(mx->fields[static_cast<std::size_t>(k)]));
  return row;
}

// A pattern or value that names a cell of column K, for a position.
bool namesCell(ZbMatrixItem* mx, int k, const ZbLineToken& token, NullableText text) {
  // Tests one column alone. An abbreviation passes, even an ambiguous one, and values from
  // different rows can pass in turn; ZbMatrixApply decides whether the row as a whole exists
  // exactly once.
  const LxTextArray& column = mx->cells[static_cast<std::size_t>(k)];
  if (LxHasWildcard(text)) {
    for (const MaybeText& cell : column)
      if (LxWildMatch(text, cell, 0)) return true;
    return false;
  }
  // Comes after the wildcard case, because a pattern such as 1* would not be a valid integer.
  if (ZbFieldCheck(mx->fields[static_cast<std::size_t>(k)], text) != kZbCheckValid) return false;
  (void)token;
  return LxArrayAbbrevMatch(column, mx->rows, text) != kLxNoneMatched;
}

// Applies each value as a row of its own. With ONLY the first clears the matrix and turns the
// action into INCLUDE, so the rest are added; with INSERT the position moves along and keeps the
// group in order.
int applyGroup(ZbMatrixItem* mx) {
  std::vector<double> values;
  if (!zbGroupValues(mx->groupFirst, mx->groupLast, mx->groupStep, kZbMatrixMaxGroupRows, values)) {
    // Back to the STEP stage: FROM and TO are kept, and another step can be typed.
    mx->group = 3;
    ZbOutAppend(fmtG("The group STEP value: %g will ", mx->groupStep) + "give more than " +
                std::to_string(kZbMatrixMaxGroupRows) + " values\n");
    ZbOutAppend(fmtG("Group FROM: %g ", mx->groupFirst) + fmtG("   Group TO: %g", mx->groupLast) + "\n");
    return kZbInputRefused;
  }
  // Integer columns round to the nearest whole number, halves away from zero: the values 1, 1.5
  // and 2 become the rows 1, 2 and 2.
  const bool whole = mx->types[0] == kZbInteger;
  for (double v : values) {
    const LxTextArray row{whole ? LxIntToText(static_cast<int>(std::lround(v))) : LxDoubleToText(v)};
    ZbMatrixApply(mx, row);
  }
  mx->group = 0;
  // Outside a parenthesis one specification ends the input; inside, the action stays in force for
  // the next row.
  if (mx->outside != 0) {
    mx->current = kZbMxInitial;
    mx->begun = 0;
    return kZbInputDone;
  }
  mx->logMark = 1;
  return kZbInputMore;
}

// A value has been taken for every column.
int completeRow(ZbMatrixItem* mx) {
  // Saved first, because ZbMatrixApply clears positionWanted when it finds the row. A row that
  // only gave the position must not end the input: in INSERT-BEFORE 20 15, the 20 picks the place
  // and 15 is still to come.
  const bool wasPosition = mx->positionWanted != 0;
  const int applied = ZbMatrixApply(mx, pendingRow(mx));
  // Reset before a refusal is returned, so a row that could not be applied is typed again from its
  // first column.
  mx->nextColumn = 0;
  if (applied == kZbInputRefused) return kZbInputRefused;
  if (mx->outside != 0 && !wasPosition) {
    mx->current = kZbMxInitial;
    mx->begun = 0;
    mx->position = 0;
    return kZbInputDone;
  }
  mx->logMark = 1;
  return kZbInputMore;
}

// Takes one token for column nextColumn. The value waits in the column's field until the last
// column is given; then completeRow collects the row. A refused token leaves nextColumn alone, so
// the same column is asked for again.
int columnValue(ZbMatrixItem* mx, ZbLineToken& token) {
  const int k = mx->nextColumn;
  ZbMenuItem* field = mx->fields[static_cast<std::size_t>(k)];
  const MaybeText text = token.value;
  // Marks the length of the log where the row starts; going back to the loop level cuts the log
  // there.
  if (k == 0) mx->rowLog = zbjnlcom().log.size();
  // A position has to name existing contents, so a value absent from the column is refused at once
  // and not after the whole row.
  if (mx->positionWanted != 0) {
    if (!namesCell(mx, k, token, text)) {
      ZbOutAppend(zbShownWord(token.typed.value_or(textOf(text))) + " does not match anything.\n");
      return kZbInputRefused;
    }
  }
  if (mx->current == kZbMxInitial && k == 0) {
    // A value without an action word takes the default action, which is logged as a word so that
    // the journal shows what was not typed.
    mx->current = mx->defaultAction;
    logAction(mx, mx->current);
  }
  const bool pattern = LxHasWildcard(text);
  // Patterns select rows and bypass the field's own check, which judges values to be stored. Under
  // the other actions a text with wildcards goes through that check like any value.
  if (pattern && (mx->positionWanted != 0 || mx->current == kZbMxExclude)) {
    setFieldValue(field, text);
  } else {
    const int result = zbFieldInput(field, token);
    if (result != kZbInputDone) return result;
  }
  mx->begun = 1;
  ++mx->nextColumn;
  if (mx->nextColumn < mx->columns) return kZbInputMore;
  return completeRow(mx);
}

// The index counts from 0 and is thus the action minus 1. GROUP is appended last and gets index 6,
// which ZbMatrixInput tests for.
int matchActionWord(NullableText word, bool withGroup) {
  LxTextArray words = kActionWords;
  if (withGroup) words.push_back(std::string("GROUP"));
  return LxArrayAbbrevMatch(words, static_cast<int>(words.size()), word);
}

// INSERT-BEFORE and OVERWRITE need a row to point at. ZbMatrixSetAction has changed the state by
// the time this is tested, so with an empty matrix the earlier action and position are put back
// before the refusal.
int chooseAction(ZbMatrixItem* mx, ZbLineToken& token, int index) {
  const int earlier = mx->current;
  const int earlierPosition = mx->position;
  const int result = ZbMatrixSetAction(index + 1, token, mx);
  if (mx->positionWanted != 0 && mx->rows == 0) {
    mx->positionWanted = 0;
    mx->current = earlier;
    mx->position = earlierPosition;
    ZbOutAppend("Cannot select a value, there is none available.\n");
    return kZbInputRefused;
  }
  mx->begun = 1;
  return result;
}

std::string wordOf(const ZbLineToken& token) {
  if (isNumberToken(token)) return token.typed.value_or("");
  return token.value.value_or(token.typed.value_or(""));
}

bool isOpen(const ZbLineToken& t) { return t.type == kZbTokOpen || (t.type == kZbTokWord && wordOf(t) == "("); }
// "( )" closes too: it is the form ZbMatrixInput records when the default request ends input that
// has no open parenthesis.
bool isClose(const ZbLineToken& t) {
  return t.type == kZbTokClose || (t.type == kZbTokWord && (wordOf(t) == ")" || wordOf(t) == "( )"));
}

// A second ( is reported but not refused. With strict, ( must come before the first value or
// action word; the stage that requires an action calls without it.
int openParenthesis(ZbMatrixItem* mx, bool strict) {
  if (mx->outside == 0) {
    ZbOutAppend("Repeated use of selection start ignored: (\n");
    ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
    return kZbInputMore;
  }
  if (strict && mx->begun != 0) {
    ZbOutAppend("Paranthesis cannot be set after first input.\n");
    return kZbInputRefused;
  }
  mx->outside = 0;
  return kZbInputMore;
}

// Ends the input normally and leaves the contents as edited. nextColumn is not reset, because both
// callers get here only when it is 0.
int closeInput(ZbMatrixItem* mx) {
  mx->current = kZbMxInitial;
  mx->group = 0;
  mx->outside = 1;
  mx->begun = 0;
  mx->position = 0;
  mx->positionWanted = 0;
  return kZbInputDone;
}

}  // namespace

void zbMatrixRegister() { zbRegisterKind(kZbMatrix, {newMatrix, copyMatrix, setMatrix, getMatrix}); }

// INSERT is the short name here, while kActionWords has INSERT-BEFORE, so the two are not
// interchangeable.
MaybeText ZbMatrixActionName(int action) {
  switch (action) {
    case kZbMxInitial: return std::string("INITIAL");
    case kZbMxExclude: return std::string("EXCLUDE");
    case kZbMxInclude: return std::string("INCLUDE");
    case kZbMxInsert: return std::string("INSERT");
    case kZbMxOnly: return std::string("ONLY");
    case kZbMxOverwrite: return std::string("OVERWRITE");
    default: return std::string("???????");
  }
}

// Builds the column fields on first use. part.filled makes later calls return at once, so the
// entry points can call it freely. It also empties the cells, so clearing part.filled on a matrix
// with contents would lose them at the next call.
void ZbMatrixSetup(ZbMenuItem* item) {
  auto* mx = asMatrix(item);
  if (mx == nullptr || mx->part.filled != 0) return;
  if (!item->posLab) item->posLab = ZbPos{1.0F, 1.0F};
  const int i = LxListCount(item->ident.head());
  const int l = LxListCount(item->label.head());
  const int p = LxListCount(item->prompt.head());
  bool report = false;
  // One Label more than Idents is expected, the first being for the box. A mismatch is reported,
  // but setup goes on with the columns that have both.
  if (l != i + 1) {
    ZbOutAppend("The number of Idents and Labels do not match in Matrix\n");
    ZbOutAppend("The first Label identifies is assigned to the box itself\n");
    ZbOutAppend("The remaining Labels must match Idents one for one\n");
    report = true;
  }
  if (i > kZbMatrixMaxColumns || l - 1 > kZbMatrixMaxColumns) {
    ZbOutAppend("Too many columns in Matrix.\n");
    ZbOutAppend(fmtD("The maximal number of columns in a Matrix is: %d\n", kZbMatrixMaxColumns, nullptr));
    report = true;
  }
  // Having no Prompts is accepted. A wrong number drops them altogether, since they are matched to
  // columns by order alone.
  if (p > 0 && p != i) {
    ZbOutAppend("Illegal number of Prompts in Matrix. ");
    ZbOutAppend("The number of Prompts and Idents must be equal.\n");
    ZbOutAppend("The Prompts are ignored.\n");
    for (int k = 0; k < p; ++k) ZbOutAppend(fmtD("Prompt %2d :   ", k, LxListNth(item->prompt.head(), k)) + "\n");
    item->prompt.reset();
    report = true;
  }
  // Three Idents with three Labels give min(3, 2) = 2 columns. The lower limit covers a missing
  // Label list, where l - 1 is -1.
  mx->columns = std::max(0, std::min({i, l - 1, kZbMatrixMaxColumns}));
  if (report) {
    for (int k = 0; k < i; ++k) ZbOutAppend(fmtD("Ident  %2d :   ", k, LxListNth(item->ident.head(), k)) + "\n");
    for (int k = 0; k < l && k <= mx->columns; ++k)
      ZbOutAppend(fmtD("Label  %2d :   ", k, LxListNth(item->label.head(), k)) + "\n");
    ZbMenuItem* dialog = ZbMenuItemAnyDialog(item);
    ZbOutFlush(kZbChannelError, dialog != nullptr ? dialog->controlWindow : kZbOwnerNoWindow);
  }
  const float h = kZbListRowHeight;
  // The fields start below the list: its height in rows times the row height, plus the label
  // position and a margin, and one row more if the box shows its label.
  float row = static_cast<float>(mx->part.height) * h + item->posLab->y + 0.15F + 0.3F;
  if (mx->part.noLabel == 0) row += h;
  int longest = 0;
  // The longest label decides where the input parts start, so that they line up: with a longest
  // label of 8 they begin 3 + 8 = 11 units right of the label position.
  for (int k = 0; k < mx->columns; ++k) longest = std::max(longest, LxStrLen(columnLabel(mx, k)));
  for (int k = 0; k < mx->columns; ++k) {
    const std::size_t c = static_cast<std::size_t>(k);
    mx->flags[c] = 0;
    mx->cells[c].clear();
    ZbMenuItem* field = ZbMenuItemNewLike(item, kZbInputField, mx->types[c]);
    mx->fields[c] = field;
    if (field == nullptr) continue;
    field->label.reset(LxListNodeNewText(columnLabel(mx, k)));
    if (!LxListNth(item->prompt.head(), k).null())
      field->prompt.reset(LxListNodeNewText(LxListNth(item->prompt.head(), k)));
    const float y = row + static_cast<float>(k);
    field->posLab = ZbPos{item->posLab->x, y};
    ZbMenuItemSetPos(field, kZbAttrPosInp, item->posLab->x + 3.0F + static_cast<float>(longest), y);
    if (mx->length > 0) ZbMenuItemSetLength(field, mx->length);
    if (mx->width > 0) ZbMenuItemSetWidth(field, mx->width);
    // A column beyond the end of the given bounds gets none here.
    if (c < mx->bounds.size()) ZbMenuItemSetBounds(field, ZbBounds{mx->bounds[c]});
  }
  mx->rows = 0;
  mx->capacity = 0;
  mx->part.filled = 1;
}

// Writes column by column and stops at the first failure; columns written before it stay written.
// An empty matrix makes the variables undefined instead of storing vectors of length 0.
void MatrixItemToAi(ZbMenuItem* item) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return;
  ZbMatrixSetup(item);
  for (int k = 0; k < mx->columns; ++k) {
    const NullableText ident = columnIdent(mx, k);
    int status = kXsOk;
    if (mx->rows == 0) status = ZbAiSetUndefined(ident);
    else status = ZbAiPutVecFromText(ident, mx->types[static_cast<std::size_t>(k)], mx->rows,
                                     &mx->cells[static_cast<std::size_t>(k)]);
    if (status == kXsOk) continue;
    if (zbvaluecom().ZbXsPrintLevel > 0) {
      ZbOutAppend(fmtD("Error from MatrixItemToAi, column %d", k + 1, nullptr));
      ZbOutNewlines(1);
      ZbOutFlush(kZbChannelWarning, item->controlWindow);
    }
    return;
  }
}

// The old cells are cleared before anything is read, so an item with appDef 0, or one without
// columns, ends up empty.
void MatrixAiToItem(ZbMenuItem* item) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return;
  ZbMatrixSetup(item);
  clearCells(mx);
  if (item->appDef == 0 || mx->columns < 1) return;
  for (int k = 0; k < mx->columns; ++k) {
    const std::size_t c = static_cast<std::size_t>(k);
    int count = 0;
    int status = kXsOk;
    LxTextArray column = ZbAiGetVecAsText(columnIdent(mx, k), mx->types[c], &count, &status);
    // Held between 0 and the size of the array, because count becomes the length of the column
    // and, for the first one, the number of rows.
    count = std::clamp(count, 0, static_cast<int>(column.size()));
    bool stop = status != kXsOk;
    // The first column sets rows and the later ones must agree with it.
    if (status == kXsOk && k > 0 && count != mx->rows) {
      ZbOutAppend("Error in Matrix: " + textOf(columnLabel(mx, k)) + ".     Ident: " + textOf(columnIdent(mx, k)) +
                  "\n");
      ZbOutAppend("All columns in a matrix must have same length");
      ZbOutFlush(kZbChannelError, item->controlWindow);
      stop = true;
    } else if (status != kXsOk && status != kXsNoEntry && zbvaluecom().ZbXsPrintLevel >= 1) {
      // kXsNoEntry is not reported: a variable that does not exist just leaves the matrix empty.
      ZbOutAppend(fmtD("Error from MatrixAiToItem, column %d", k + 1, nullptr));
      ZbOutFlush(kZbChannelError, item->controlWindow);
    }
    if (stop) {
      // All columns or none: a half-read table would misalign the rows.
      clearCells(mx);
      return;
    }
    column.resize(static_cast<std::size_t>(count));
    mx->cells[c] = std::move(column);
    if (k == 0) mx->rows = count;
  }
  mx->capacity = mx->rows;
}

// cells and rows must fit together: each column in use needs rows entries. Half-typed input and a
// pending log mark are dropped with the old contents.
void zbMatrixRestart(ZbMenuItem* item, const std::array<LxTextArray, kZbMatrixMaxColumns>& cells, int rows) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return;
  mx->cells = cells;
  mx->rows = rows;
  mx->capacity = rows;
  resetInput(mx);
  mx->logMark = 0;
}

// position counts from 1 and names the row to insert before; 0 or a number beyond rows appends.
// With 3 rows, position 2 gives at = 1 and position 4 gives at = 3, the end. Columns without a
// value get an empty cell, so the lengths stay equal.
void ZbMatrixInsertRows(ZbMenuItem* item, int position, const LxTextArray& values) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return;
  // capacity is only a count here; the column vectors grow by themselves on insert.
  if (mx->rows >= mx->capacity) mx->capacity += 100;
  const int at = position >= 1 && position <= mx->rows ? position - 1 : mx->rows;
  for (int k = 0; k < mx->columns; ++k) {
    LxTextArray& column = mx->cells[static_cast<std::size_t>(k)];
    const MaybeText value = static_cast<std::size_t>(k) < values.size() ? values[static_cast<std::size_t>(k)]
                                                                         : std::nullopt;
    column.insert(column.begin() + at, value);
  }
  ++mx->rows;
}

// flags gets one entry per row, so its indexes fit the rows only until a row is inserted or
// removed.
int ZbMatrixFindRows(ZbMenuItem* item, const LxTextArray& patterns, std::vector<int>& flags) {
  auto* mx = asMatrix(item);
  flags.clear();
  if (mx == nullptr) return 0;
  int count = 0;
  for (int r = 0; r < mx->rows; ++r) {
    const bool match = rowMatches(mx, r, patterns);
    flags.push_back(match ? 1 : 0);
    if (match) ++count;
  }
  return count;
}

// If a position is wanted, the values only select a row; otherwise they are used under the current
// action, or the default one if none is chosen. Success gives kZbInputMore, and the caller decides
// whether the input has ended.
int ZbMatrixApply(ZbMenuItem* item, const LxTextArray& values) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return kZbInputRefused;
  const int action = mx->current != kZbMxInitial ? mx->current : mx->defaultAction;
  if (mx->positionWanted != 0) {
    std::vector<int> flags;
    const int found = ZbMatrixFindRows(item, values, flags);
    // A position must be one row, so no match and several matches are both refused. positionWanted
    // stays set and another row can be tried.
    if (found != 1) {
      ZbOutAppend(found == 0 ? "Cannot match:" : "Ambiguous match:");
      for (const MaybeText& v : values) ZbOutAppend("   " + v.value_or(""));
      ZbOutNewlines(1);
      ZbOutFlush(kZbChannelWarning, item->controlWindow);
      return kZbInputRefused;
    }
    // Turns the index into a row number from 1: flags 0, 1, 0 give position 2. Zero is kept for no
    // position.
    mx->position = static_cast<int>(std::find(flags.begin(), flags.end(), 1) - flags.begin()) + 1;
    mx->positionWanted = 0;
    return kZbInputMore;
  }
  switch (action) {
    case kZbMxExclude: {
      std::vector<int> flags;
      ZbMatrixFindRows(item, values, flags);
      // Runs from the last row up, so that a removal does not shift the rows whose flags are still
      // to be read.
      for (int r = mx->rows - 1; r >= 0; --r) {
        if (flags[static_cast<std::size_t>(r)] == 0) continue;
        removeRow(mx, r);
        // Keeps position on the same row: with position 3 and rows 1 and 2 excluded, it drops to 2
        // and then to 1, where the old third row now stands.
        if (r + 1 <= mx->position) --mx->position;
      }
      break;
    }
    case kZbMxInclude: ZbMatrixInsertRows(item, mx->position, values); break;
    case kZbMxInsert:
      ZbMatrixInsertRows(item, mx->position, values);
      // The row pointed at has moved down by one. Without this step, inserting 1 and then 2 before
      // 20 would give 2, 1, 20.
      if (mx->position > 0) ++mx->position;
      break;
    case kZbMxOnly:
      clearCells(mx);
      mx->position = 0;
      ZbMatrixInsertRows(item, 0, values);
      // Clearing belongs to the first row alone; as INCLUDE, the following rows are added behind
      // it.
      mx->current = kZbMxInclude;
      break;
    case kZbMxOverwrite:
      // With no row picked there is nothing to overwrite, so the values are added and the action
      // becomes INCLUDE.
      if (mx->position == 0) {
        ZbMatrixInsertRows(item, 0, values);
        mx->current = kZbMxInclude;
        break;
      }
      for (int k = 0; k < mx->columns; ++k)
        mx->cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(mx->position - 1)] =
            static_cast<std::size_t>(k) < values.size() ? values[static_cast<std::size_t>(k)] : std::nullopt;
      // Moves on to the next row. With 3 rows, position 3 becomes 4, which is past the end, so it
      // is set to 0 and later rows are appended.
      if (++mx->position > mx->rows) {
        mx->position = 0;
        mx->current = kZbMxInclude;
      }
      break;
    default: break;
  }
  return kZbInputMore;
}

// The typed form is replaced by the full word, so an abbreviation such as EXCL is recorded as
// EXCLUDE. EXCLUDE leaves position alone, while INSERT-BEFORE and OVERWRITE first need a row to be
// picked.
int ZbMatrixSetAction(int action, ZbLineToken& token, ZbMenuItem* item) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return kZbInputRefused;
  if (action == kZbMxList) {
    ZbMatrixList(item);
    // A listing changes nothing: it has no place in the journal (an empty
    // journal form writes nothing).
    token.typed = std::string();
    return kZbInputMore;
  }
  mx->current = action;
  token.typed = kActionWords[static_cast<std::size_t>(action - 1)];
  switch (action) {
    case kZbMxInclude: mx->position = 0; break;
    case kZbMxOnly: mx->position = 1; break;
    case kZbMxInsert:
    case kZbMxOverwrite: mx->positionWanted = 1; break;
    default: break;
  }
  return kZbInputMore;
}

void ZbMatrixList(ZbMenuItem* item) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return;
  ZbMatrixSetup(item);
  if (mx->rows == 0) {
    ZbOutAppend("No values have been entered.");
    ZbOutFlush(kZbChannelInformation, item->controlWindow);
    return;
  }
  const int n = mx->columns;
  std::vector<int> widths(static_cast<std::size_t>(n), 0);
  // The texts are kept by row until all columns are measured, since no line can be joined before
  // the widths are known.
  std::vector<LxTextArray> shown(static_cast<std::size_t>(mx->rows), LxTextArray(static_cast<std::size_t>(n)));
  for (int k = 0; k < n; ++k) {
    const std::size_t c = static_cast<std::size_t>(k);
    int widest = 0;
    for (int r = 0; r < mx->rows; ++r) {
      const MaybeText& cell = mx->cells[c][static_cast<std::size_t>(r)];
      MaybeText text = !cell || cell->empty() ? MaybeText(" ") : LxQuoteIfBlank(*cell, '\'');
      // Measured before text is moved away below. An empty cell counts as 0 although a blank is
      // shown for it.
      widest = std::max(widest, cell && !cell->empty() ? LxStrLen(text) : 0);
      shown[static_cast<std::size_t>(r)][c] = std::move(text);
    }
    // A column of empty cells gets width 6, text columns get 2 more, and the label sets the
    // minimum: a text column with widest 5 under a label of 10 gets max(7, 10) = 10.
    if (widest == 0) widest = 6;
    if (mx->types[c] == kZbText) widest += 2;
    widths[c] = std::max(widest, LxStrLen(columnLabel(mx, k)));
  }
  LxTextArray labels;
  for (int k = 0; k < n; ++k) labels.push_back(columnLabel(mx, k).copy());
  ZbOutAppend(LxJoinFields(labels, n, widths, 3).value_or("") + "\n");
  for (const LxTextArray& row : shown) ZbOutAppend(LxJoinFields(row, n, widths, 3).value_or("") + "\n");
  ZbOutFlush(kZbChannelInformation, item->controlWindow);
}

// The order of the stages is their precedence: the default request and the abort must be seen
// before a group or a column could take the token as a value, and action words before cell values.
int ZbMatrixInput(ZbMenuItem* item, ZbLineToken& token) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return kZbInputRefused;
  ZbMatrixSetup(item);
  if (mx->columns < 1) {
    ZbOutAppend("There is nothing to select.\n");
    return kZbInputRefused;
  }
  // The mark of the last completed row has to come before anything this token logs.
  logMarkIfDue(mx);
  const bool actionRequired = mx->current == kZbMxInitial && mx->required != 0;
  // 1. The default request.
  if (zbIsDefaultToken(token) && mx->nextColumn == 0 && mx->group == 0 && mx->positionWanted == 0) {
    if (actionRequired && mx->defaultAction != kZbMxInitial) {
      // Makes the same settings as ZbMatrixSetAction for these actions, so a change there has to
      // be repeated here.
      mx->current = mx->defaultAction;
      token.typed = kActionWords[static_cast<std::size_t>(mx->current - 1)];
      if (mx->current == kZbMxInclude) mx->position = 0;
      if (mx->current == kZbMxOnly) mx->position = 1;
      if (mx->current == kZbMxInsert || mx->current == kZbMxOverwrite) mx->positionWanted = 1;
      mx->begun = 1;
      return kZbInputMore;
    }
    // The default request stands for closing: ) if a parenthesis is open, otherwise the pair.
    token.typed = std::string(mx->outside != 0 ? "( )" : ")");
    return closeInput(mx);
  }
  // 2. Abort and back to the loop level.
  if (token.type == kZbTokAbort ||
      (token.type == kZbTokLoopLevel &&
       !(mx->outside == 0 && (mx->positionWanted != 0 || mx->nextColumn > 0 || mx->group != 0)))) {
    // Rows already applied stay applied. The loop level comes here too, unless a row, a group or a
    // position is half given inside a parenthesis.
    resetInput(mx);
    return kZbInputDone;
  }
  if (token.type == kZbTokLoopLevel) {
    // Only the half-given row is abandoned: its log entries are cut off, while the parenthesis and
    // the action stay in force.
    auto& log = zbjnlcom().log;
    // Without the test, resize would lengthen a log that has become shorter than the mark.
    if (mx->rowLog < log.size()) log.resize(mx->rowLog);
    mx->positionWanted = 0;
    mx->nextColumn = 0;
    mx->group = 0;
    token.type = kZbTokEnd;
    return kZbInputMore;
  }
  // 3. An action word first.
  if (actionRequired) {
    if (isOpen(token)) return openParenthesis(mx, false);
    const std::string word = wordOf(token);
    const int k = matchActionWord(word, false);
    if (k == kLxAmbiguous) {
      ZbOutAppend("Ambiguous input: " + word + "\n");
      return kZbInputRefused;
    }
    if (k < 0) {
      ZbOutAppend("Cannot understand: " + zbShownWord(token.typed.value_or(word)) + ".\n");
      return kZbInputRefused;
    }
    // LIST leaves current at its initial value, so after a listing the next token comes to this
    // stage again.
    return chooseAction(mx, token, k);
  }
  // 4. The values of a group.
  if (mx->group >= 1 && mx->group <= 3) {
    // Words, parentheses and the default request are refused until FROM, TO and STEP are given.
    if (!isNumberToken(token)) {
      ZbOutAppend("Cannot understand: " + zbShownWord(token.typed.value_or(wordOf(token))) + ".");
      ZbOutAppend(" Please finish the group specification.\n");
      return kZbInputRefused;
    }
    const double v = numberOf(token);
    if (mx->group == 1) {
      mx->groupFirst = v;
      mx->group = 2;
      return kZbInputMore;
    }
    if (mx->group == 2) {
      // Equal ends would leave no direction for the sign of the step to agree with.
      if (v == mx->groupFirst) {
        ZbOutAppend(fmtG("The group TO value: %g ", v) + "must be different from the group " +
                    fmtG(" FROM value: %g", mx->groupFirst) + "\n");
        return kZbInputRefused;
      }
      mx->groupLast = v;
      mx->group = 3;
      return kZbInputMore;
    }
    // The step must lead from FROM towards TO. From 10 to 4, step -2 gives -2 * -6 = 12 and
    // passes; step 2 gives -12 and step 0 gives 0, and both are refused.
    if (v * (mx->groupLast - mx->groupFirst) <= 0.0) {
      ZbOutAppend(fmtG("The group STEP value: %g will ", v) + "create an infinite number of values\n");
      ZbOutAppend(fmtG("Group FROM: %g ", mx->groupFirst) + fmtG("   Group TO: %g", mx->groupLast) + "\n");
      return kZbInputRefused;
    }
    mx->groupStep = v;
    // 4 lies outside the range tested above, so no further number is asked for; applyGroup sets it
    // back to 3 for a new step or to 0 when finished.
    mx->group = 4;
    return applyGroup(mx);
  }
  // 5. Parentheses and action words where a row may begin.
  const bool quoted = token.type == kZbTokText;
  const std::string word = wordOf(token);
  // After the first column these words lose their meaning: in a matrix with two columns, ONLY as
  // the second value of a row is just a value.
  if (mx->nextColumn == 0 && !quoted && !LxHasWildcard(word)) {
    if (isOpen(token)) return openParenthesis(mx, true);
    if (isClose(token)) return closeInput(mx);
    if (!isNumberToken(token) && (token.type == kZbTokName || token.type == kZbTokWord)) {
      // While a row is being picked, a cell of the first column with this text, ignoring case,
      // wins over the action word, so a row called ONLY can be picked without quotes.
      const bool cellFirst =
          mx->positionWanted != 0 && LxArrayIndexNoCase(word, mx->cells[0], mx->rows) >= 0;
      // GROUP makes rows of one value, hence the single column, and it cannot pick a position.
      const int k = cellFirst ? kLxNoneMatched : matchActionWord(word, mx->columns == 1 && mx->positionWanted == 0);
      if (k == kLxAmbiguous) {
        ZbOutAppend("Ambiguous input: " + word + "\n");
        return kZbInputRefused;
      }
      if (k == 6) {
        mx->group = 1;
        mx->begun = 1;
        // Like a first value, GROUP starts the default action if none was named.
        if (mx->current == kZbMxInitial) {
          mx->current = mx->defaultAction;
          logAction(mx, mx->current);
        }
        mx->rowLog = zbjnlcom().log.size();
        token.typed = std::string("GROUP");
        return kZbInputMore;
      }
      if (k >= 0) return chooseAction(mx, token, k);
    }
  }
  // 6. A column value.
  if (!zbIsValueToken(token) && token.type != kZbTokWord && !zbIsDefaultToken(token)) {
    ZbOutAppend("Cannot understand: " + zbShownWord(token.typed.value_or(word)) + ".\n");
    return kZbInputRefused;
  }
  return columnValue(mx, token);
}

// Goes through the state in the order in which ZbMatrixInput does: required action, group,
// position, then the row. A word limits the explanations to the actions whose name it matches.
void ZbMatrixListing(ZbMenuItem* item, NullableText word) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return;
  ZbMatrixSetup(item);
  if (mx->current == kZbMxInitial && mx->required != 0) {
    ZbOutAppend(mx->outside == 0 ? "Please select between the actions:\n"
                                 : "Please type ( or select between the actions:\n");
    ZbOutAppend("     INCLUDE  EXCLUDE  ONLY  INSERT-BEFORE  OVERWRITE  LIST\n");
    return;
  }
  const int t = mx->types[0];
  const std::string kind = t == kZbInteger || t == kZbName ? "integer " : "numerical ";
  if (mx->group >= 1 && mx->group <= 3) {
    if (mx->group == 1) ZbOutAppend("Please specify the starting " + kind + "value in the group (<FROM> <to> <step>).\n");
    else if (mx->group == 2) ZbOutAppend("Please specify the last " + kind + "value in the group (<from> <TO> <step>).\n");
    else ZbOutAppend("Please specify the " + kind + "step in the group (<from> <to> <STEP>).\n");
    return;
  }
  // Held at the last column, so the index stays valid if nextColumn has reached columns. Without
  // columns field is null and next is not used as an index into fields.
  const std::size_t next = static_cast<std::size_t>(std::min(mx->nextColumn, mx->columns - 1));
  ZbMenuItem* field = mx->columns > 0 ? mx->fields[next] : nullptr;
  const std::string nextLabel = textOf(columnLabel(mx, static_cast<int>(next)));
  if (mx->positionWanted != 0) {
    ZbOutAppend("Please specify " + nextLabel + " of value to " +
                (mx->current == kZbMxInsert ? "insert before.\n" : "be overwritten.\n"));
  } else if (word.null()) {
    LxTextArray words;
    if (mx->current == kZbMxInitial && mx->outside != 0) words.push_back(std::string("("));
    for (const char* w : {"EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY", "LIST"})
      words.push_back(std::string(w));
    if (mx->outside == 0) words.push_back(std::string(")"));
    ZbOutAppend("Select between:\n");
    ZbLineNoMatch(words, nullptr);
  } else {
    const std::pair<const char*, const char*> lines[] = {
        {"EXCLUDE", "   EXCLUDE                 Exclude the next value(s)."},
        {"INCLUDE", "   INCLUDE                 Include the next value(s) after the last."},
        {"INSERT-BEFORE", "   INSERT-BEFORE <value>   Insert the next value(s) before <value>."},
        {"OVERWRITE", "   OVERWRITE     <value>   Start overwriting values from <value>."},
        {"ONLY", "   ONLY                    Clear the contents and start including."},
        {"LIST", "   LIST                    List the contents of the matrix."}};
    for (const auto& [name, line] : lines)
      if (LxNameMatch(name, word)) ZbOutAppend(std::string(line) + "\n");
  }
  const int action = mx->current != kZbMxInitial ? mx->current : mx->defaultAction;
  // Prints nothing unless position names an existing row; 0 means that none has been picked.
  auto rowAtPosition = [&] {
    if (mx->position < 1 || mx->position > mx->rows) return;
    for (int k = 0; k < mx->columns; ++k)
      ZbOutAppend("   " + mx->cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(mx->position - 1)].value_or(""));
    ZbOutAppend("\n");
  };
  switch (action) {
    case kZbMxExclude: ZbOutAppend("Specify " + nextLabel + " of value to exclude.\n"); break;
    case kZbMxInclude: ZbOutAppend("Including at the bottom.\n"); break;
    case kZbMxInsert:
      ZbOutAppend("Inserting before:\n");
      rowAtPosition();
      break;
    case kZbMxOverwrite:
      ZbOutAppend("Overwriting:\n");
      rowAtPosition();
      break;
    case kZbMxOnly: ZbOutAppend("Include only the specified row.\n"); break;
    default: ZbOutAppend("No help for this case.\n"); break;
  }
  if (field != nullptr) ZbHelpLine(zbFieldHelpLine(field));
}

void ZbMatrixHelp(ZbMenuItem* item, NullableText /*word*/) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return;
  ZbMatrixSetup(item);
  ZbHelpHeader(mx->columns == 1 ? std::string("Matrix with 1 column")
                                : fmtD("Matrix with %d columns", mx->columns, nullptr));
  for (const char* line : {"A matrix has a fixed number of columns and any number of rows.", "",
                           "The row(s) may be entered/changed in a single specification, or in a",
                           "series of single specifications enclosed in paranthesis: ( )."})
    ZbHelpLine(line);
  if (mx->columns == 1) {
    ZbHelpLine("A single specification is a single value or an interval of numerical");
    ZbHelpLine("values specified as: GROUP <from> <to> <step>. Wildcards may be used");
    ZbHelpLine("when selecting values from the matrix.");
  } else {
    ZbHelpLine("A single specification consists of one value for each column.");
    ZbHelpLine("Wildcards may be used when selecting values from the matrix.");
  }
  for (const char* line : {"", "A single specification may be prefixed by one of the following:", "",
                           "   EXCLUDE                 Exclude the next value(s).",
                           "   INCLUDE                 Include the next value(s) after the last.",
                           "   INSERT-BEFORE <value>   Insert the next value(s) before <value>.",
                           "   OVERWRITE     <value>   Start overwriting values from <value>.",
                           "   ONLY                    Clear the contents and start including.",
                           "   LIST                    List the contents of the matrix.", "",
                           "An INCLUDE, EXCLUDE, INSERT or OVERWRITE option stays in effect until",
                           "changed by another of these options."})
    ZbHelpLine(line);
  ZbHelpSubheader("Current state");
  // The reverse of actionRequired in ZbMatrixInput: true when a value can be typed without an
  // action word first.
  if (mx->current != kZbMxInitial || mx->required == 0) {
    const int action = mx->current != kZbMxInitial ? mx->current : mx->defaultAction;
    std::string line = "You are currently specyfing a value to ";
    if (mx->positionWanted != 0) {
      line += mx->current == kZbMxInsert ? "insert before." : "be overwritten.";
    } else {
      switch (action) {
        case kZbMxExclude: line += "be excluded."; break;
        case kZbMxInclude: line += "be included at the bottom."; break;
        case kZbMxInsert: line += "be included before:"; break;
        case kZbMxOnly: line += "include as the only value."; break;
        default: line += "overwrite:"; break;
      }
    }
    ZbHelpLine(line);
    if (mx->positionWanted == 0 && (action == kZbMxInsert || action == kZbMxOverwrite) && mx->position >= 1 &&
        mx->position <= mx->rows) {
      std::string row;
      for (int k = 0; k < mx->columns; ++k)
        row += "   " + mx->cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(mx->position - 1)].value_or("");
      ZbHelpLine(row);
    }
    const std::size_t next = static_cast<std::size_t>(std::min(mx->nextColumn, mx->columns - 1));
    // columns is tested first: without columns, next comes from -1 and is no valid index.
    if (mx->columns > 0 && mx->fields[next] != nullptr) ZbFieldHelp(mx->fields[next], false, false);
  } else {
    ZbHelpLine("One of the following actions must be selected:");
    ZbHelpLine("     INCLUDE  EXCLUDE  ONLY  INSERT-BEFORE  OVERWRITE  LIST");
  }
  zbHelpClosing();
}

// Mirrors the first stage of ZbMatrixInput: the word of the default action where an action is
// required, otherwise the closing parenthesis.
MaybeText ZbMatrixDefault(ZbMenuItem* item) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return std::nullopt;
  if (mx->current == kZbMxInitial && mx->required != 0) {
    if (mx->defaultAction == kZbMxInitial) return std::nullopt;
    return kActionWords[static_cast<std::size_t>(mx->defaultAction - 1)];
  }
  // A half-given row, group or position has no default, just as ZbMatrixInput does not close the
  // input there.
  if (mx->positionWanted != 0 || mx->nextColumn > 0 || mx->group != 0) return std::nullopt;
  if (mx->rows == 0 && mx->outside != 0) return std::nullopt;
  return std::string(")");
}

LxTextArray ZbMatrixAlternatives(ZbMenuItem* item) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return {};
  ZbMatrixSetup(item);
  // The choices are the next column's cells from all rows; values already given for earlier
  // columns do not narrow them.
  if (mx->positionWanted != 0) {
    const std::size_t next = static_cast<std::size_t>(std::min(mx->nextColumn, std::max(mx->columns - 1, 0)));
    return mx->cells[next];
  }
  if (mx->nextColumn > 0 || mx->group != 0) return {};
  LxTextArray words;
  if (mx->outside == 0) words.push_back(std::string(")"));
  else if (mx->current == kZbMxInitial) words.push_back(std::string("("));
  for (const char* w : {"EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY"}) words.push_back(std::string(w));
  if (mx->columns == 1 && mx->required == 0) words.push_back(std::string("GROUP"));
  words.push_back(std::string("LIST"));
  return words;
}

// Writes the contents as one specification: (, ONLY, the rows and ). When rows are read back, the
// first clears what is there and the others are added, because ZbMatrixApply turns ONLY into
// INCLUDE.
void ZbMatrixJournal(ZbMenuItem* item) {
  auto* mx = asMatrix(item);
  if (mx == nullptr) return;
  ZbMatrixSetup(item);
  ZbJnlLog(kZbTokOpen, "(", item);
  ZbJnlLog(kZbTokWord, "ONLY", item);
  std::vector<int> widths(static_cast<std::size_t>(mx->columns), 0);
  std::vector<LxTextArray> quoted(static_cast<std::size_t>(mx->rows), LxTextArray(static_cast<std::size_t>(mx->columns)));
  for (int k = 0; k < mx->columns; ++k) {
    for (int r = 0; r < mx->rows; ++r) {
      const MaybeText& cell = mx->cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)];
      // A missing cell is written as a quoted empty text, so that each row still has a value per
      // column. The width is taken from the quoted form, since that is what gets lined up.
      MaybeText q = ZbJnlQuote(cell.value_or(""));
      widths[static_cast<std::size_t>(k)] = std::max(widths[static_cast<std::size_t>(k)], LxStrLen(q));
      quoted[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = std::move(q);
    }
  }
  for (const LxTextArray& row : quoted) {
    MaybeText line = LxJoinFields(row, mx->columns, widths, 1);
    ZbJnlLog(kZbTokWord, line ? LxStrTrim(*line) : std::nullopt, item);
  }
  ZbJnlLog(kZbTokClose, ")", item);
}

}  // namespace liskavor
