/*
 * Implements the two list kinds: their creation, copying and attributes, the exchange of values
 * with the application, and line input, listing, help and journal. A ListBox loads alternatives
 * from named define lists or from the application's vector, matches a token against them and keeps
 * the one text chosen. A PFListBox takes its row names from the application and collects a value
 * for each row through a single input field, with currentRow telling which row is being answered.
 * Both hold a ZbListPart, whose filled flag guards work that is done once. The last routine stands
 * apart and turns a numeric range with a step into values.
 */
#include "ui/zblistbox.h"
#include "ui/wiviews.h"

#include <algorithm>
#include <cmath>

#include "ui/zbactivate.h"
#include "ui/zbcbk.h"
#include "ui/zbdeflist.h"
#include "ui/zbhelpout.h"
#include "ui/zbinput.h"
#include "ui/zbjournal.h"
#include "ui/zbmain.h"
#include "ui/zboutput.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// Null and items of other kinds give null, so the routines below can return early instead of
// reading the wrong structure.
ZbListBoxItem* asListBox(ZbMenuItem* item) {
  return item != nullptr && item->kind == kZbListBox ? zbKindPart<ZbListBoxItem>(item) : nullptr;
}
ZbPFListBoxItem* asPFListBox(ZbMenuItem* item) {
  return item != nullptr && item->kind == kZbPFListBox ? zbKindPart<ZbPFListBoxItem>(item) : nullptr;
}

// Gate for most warnings about a failed exchange with the application: nothing is said at print
// level 0 or below.
bool xsWarn() { return zbvaluecom().ZbXsPrintLevel > 0; }

void warn(ZbMenuItem* item, const char* text) {
  ZbOutAppend(text);
  ZbOutNewlines(1);
  ZbOutFlush(kZbChannelWarning, item->controlWindow);
}

// The alternative a word names: in a list of numbers a number names the
// first alternative of equal value (equal values hand the application the
// same number), else the one alternative equal to it at the fewer decimals;
// words, and any word in a list of names, by unique abbreviation. SEVERAL
// receives the alternatives of an ambiguous number.
int listMatch(const ZbListPart& part, NullableText word, std::vector<int>* several = nullptr) {
  double number = 0.0;
  // Text that does not read as a number falls through to the abbreviation match, even in a list of
  // numbers.
  if (zbListOfNumbers(part) && LxTextToDouble(word, number)) {
    ZbNumberNamed named = zbListNumberMatches(part, word);
    if (named.found.empty()) return kLxNoneMatched;
    if (named.ambiguous()) {
      if (several != nullptr) *several = std::move(named.found);
      return kLxAmbiguous;
    }
    return named.found.front();
  }
  return part.alternatives.abbrevMatch(word);
}

std::string typedOr(const ZbLineToken& token, const MaybeText& fallback) {
  return zbShownWord(token.typed.value_or(fallback.value_or("")));
}

// ---- ListBox kind -----------------------------------------------------------------

ZbMenuItem* newListBox(ZbMenuItem* parent, int /*valueType*/) {
  auto* item = zbItemAlloc<ZbListBoxItem>();
  if (parent != nullptr) ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, kZbListBox);
  // The exchange routines are reached through ops, so code that moves values need not know the
  // kind.
  item->ops.itemToAi = ListBoxItemToAi;
  item->ops.aiToItem = ListBoxAiToItem;
  item->ops.vecAiToItem = ListBoxVecAiToItem;
  WiListBoxView(item);
  return item;
}

// Makes a new box and then takes over the common attributes, the list part and the current value.
// The filled mark comes along with the alternatives, so the copy of a filled box does not fill
// itself again.
ZbMenuItem* copyListBox(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbListBoxItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = zbKindPart<ZbListBoxItem>(newListBox(newParent, 0));
  ZbMenuItemCopyCommon(model, item);
  // The cast only satisfies the signature: ZbListPartCopy does not use its first argument.
  ZbListPartCopy(const_cast<ZbMenuItem*>(model), m->part, item, item->part);
  item->value = m->value;
  item->ret = m->ret;
  return item;
}

int setListBox(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* box = asListBox(item);
  if (box == nullptr) return 0;
  // The shared part is asked first and the common attributes come last. An attribute handled by
  // ZbListSetAttrib therefore never reaches the cases below.
  if (ZbListSetAttrib(item, box->part, attribute, value) != 0) return 1;
  switch (attribute) {
    case kZbAttrDefault: {
      // The common setter has to run first, because the box then takes its current value from
      // item->defaults.
      const int result = ZbMenuItemSetCommon(item, attribute, value);
      box->value = zbFirstText(item->defaults).copy();
      return result;
    }
    case kZbAttrCurValue: box->value = value.text; return 1;
    case kZbAttrReturn: box->ret = value.number; return 1;
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}

// Returns 0 when the item or the attribute does not fit this kind. A current value that no longer
// matches gives 1 with an empty text, so callers must look at the text as well as the result.
int getListBox(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* box = asListBox(item);
  if (box == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  if (ZbListGetAttrib(item, box->part, attribute, value) != 0) return 1;
  value = ZbAttrArg();
  switch (attribute) {
    case kZbAttrCurValue:
      // Only a value that is still one of the alternatives counts.
      if (box->value && listMatch(box->part, box->value) >= 0) value.text = box->value;
      return 1;
    case kZbAttrReturn: value.number = box->ret; return 1;
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}

// ---- PFListBox kind -------------------------------------------------------------------

ZbMenuItem* newPFListBox(ZbMenuItem* parent, int /*valueType*/) {
  auto* item = zbItemAlloc<ZbPFListBoxItem>();
  if (parent != nullptr) ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, kZbPFListBox);
  item->ops.itemToAi = PFListBoxItemToAi;
  item->ops.aiToItem = PFListBoxAiToItem;
  item->ops.vecAiToItem = PFListBoxVecAiToItem;
  WiPFListBoxView(item);
  return item;
}

ZbMenuItem* copyPFListBox(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbPFListBoxItem>(model);
  if (m == nullptr) return nullptr;
  // The values and row names are copied, but rowField and currentRow are not: the field belongs to
  // the model, and the copy begins its own round of rows.
  auto* item = zbKindPart<ZbPFListBoxItem>(newPFListBox(newParent, 0));
  ZbMenuItemCopyCommon(model, item);
  ZbListPartCopy(const_cast<ZbMenuItem*>(model), m->part, item, item->part);
  // The row field is made again for the copy when first needed.
  item->part.filled = 0;
  item->valueType = m->valueType;
  item->length = m->length;
  item->width = m->width;
  item->bounds = m->bounds;
  item->rowNames = m->rowNames;
  item->values = m->values;
  return item;
}

// Type, length, width and bounds describe the value of a row, so the box keeps them itself and
// ZbPFListBoxRowField applies them when it makes the input field. Only height, label and position
// go to the shared part.
int setPFListBox(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* box = asPFListBox(item);
  if (box == nullptr) return 0;
  switch (attribute) {
    case kZbAttrBounds: box->bounds = value.bounds != nullptr ? *value.bounds : ZbBounds{}; return 1;
    case kZbAttrLength: box->length = value.number; return 1;
    case kZbAttrType: box->valueType = value.hasTypes ? value.types[0] : value.number; return 1;
    case kZbAttrWidth: box->width = static_cast<std::int16_t>(value.number); return 1;
    case kZbAttrHeight:
    case kZbAttrNoLabel:
    case kZbAttrPosInp: return ZbListSetAttrib(item, box->part, attribute, value);
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}

int getPFListBox(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* box = asPFListBox(item);
  if (box == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  switch (attribute) {
    case kZbAttrBounds: value.bounds = &box->bounds; return 1;
    case kZbAttrLength: value.number = box->length; return 1;
    case kZbAttrType: value.number = box->valueType; return 1;
    case kZbAttrWidth: value.number = box->width; return 1;
    case kZbAttrCurValue: {
      // Rows count from 1 and the values from 0, so row 3 reads values[2]. Outside a row, or where
      // the value is blank, the result is 1 with an empty text.
      const int k = box->currentRow;
      if (k >= 1 && k <= static_cast<int>(box->values.size())) {
        const MaybeText& v = box->values[static_cast<std::size_t>(k - 1)];
        if (v && !LxIsBlank(*v) && !v->empty()) value.text = v;
      }
      return 1;
    }
    case kZbAttrHeight:
    case kZbAttrNoLabel:
    case kZbAttrPosInp: return ZbListGetAttrib(item, box->part, attribute, value);
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}

MaybeText fieldValue(ZbMenuItem* field) {
  const auto* f = zbKindPart<ZbInputFieldItem>(field);
  return f != nullptr ? f->value : std::nullopt;
}

// Puts the kept value of a row into the shared field. A row without one clears the field, so that
// the value of the row before does not linger there.
void showRow(ZbPFListBoxItem* box, int row) {
  auto* f = zbKindPart<ZbInputFieldItem>(box->rowField);
  if (f == nullptr) return;
  f->value = row >= 1 && row <= static_cast<int>(box->values.size()) ? box->values[static_cast<std::size_t>(row - 1)]
                                                                       : std::nullopt;
}

}  // namespace

void zbListBoxRegister() {
  zbRegisterKind(kZbListBox, {newListBox, copyListBox, setListBox, getListBox});
  zbRegisterKind(kZbPFListBox, {newPFListBox, copyPFListBox, setPFListBox, getPFListBox});
}

// ---- Shared list part -------------------------------------------------------------------

void ZbListPartCopy(ZbMenuItem* /*item*/, const ZbListPart& part, ZbMenuItem* newItem, ZbListPart& copy) {
  copy.filled = part.filled;
  copy.noLabel = part.noLabel;
  copy.posInp = part.posInp;
  copy.type = part.type;
  copy.height = part.height;
  copy.width = part.width;
  // The copy gets list nodes of its own, so changing or freeing one part leaves the other intact.
  copy.list.reset(LxListDup(part.list.head()));
  copy.alternatives = part.alternatives;
  copy.seconds = part.seconds;
  copy.mask = part.mask;
  // Filling a define list reloads the items registered as its dependants; without this call a
  // later fill would not reach the copy.
  if (copy.list.head() != nullptr) ZbDefineListAddDependant(newItem, copy.list.head());
  copy.filterField = nullptr;
  if (part.filterField != nullptr) {
    // Copying hangs the new field under newItem as a child. It is unlinked again because a filter
    // field is reached only through filterField and must not turn up among the item's children.
    copy.filterField = ZbMenuItemCopy(part.filterField, newItem);
    ZbMenuItemUnlink(copy.filterField);
  }
}

// Returns 1 for an attribute handled here and 0 to let the caller go on with its own.
int ZbListSetAttrib(ZbMenuItem* item, ZbListPart& part, int attribute, const ZbAttrArg& value) {
  switch (attribute) {
    case kZbAttrFilter:
      // The filter field is made once, and setting the attribute again leaves it as it is.
      if (part.filterField == nullptr) {
        part.filterField = ZbMenuItemNewLike(item, kZbInputField, kZbText);
        if (part.filterField != nullptr) {
          part.filterField->label.reset(LxListNodeNewText("Mask:"));
          ZbMenuItemSetWidth(part.filterField, 8);
        }
      }
      return 1;
    case kZbAttrHeight: part.height = value.number; return 1;
    case kZbAttrList: {
      part.list.reset(LxListDup(value.list));
      ZbDefineListAddDependant(item, part.list.head());
      // The part takes the type its lists have in common: two integer lists give integer, an
      // integer list followed by a real one gives kZbText. Names without a define list are passed
      // over, and when none is found the type stays as it was.
      int common = 0;
      for (const LxTextNode* n = part.list.head(); n != nullptr; n = n->next) {
        const auto* list = zbKindPart<ZbDefineListItem>(ZbDefineListFind(n->text));
        if (list == nullptr) continue;
        common = common == 0 || common == list->type ? list->type : kZbText;
      }
      if (common != 0) part.type = common;
      return 1;
    }
    case kZbAttrNoLabel: part.noLabel = value.number; return 1;
    case kZbAttrPosInp:
      if (value.pos) part.posInp = *value.pos;
      return 1;
    case kZbAttrType: part.type = value.hasTypes ? value.types[0] : value.number; return 1;
    case kZbAttrWidth: part.width = value.number; return 1;
    default: return 0;
  }
}

// The argument is cleared only in the cases handled here, so after a 0 the caller still has it
// unchanged.
int ZbListGetAttrib(ZbMenuItem* /*item*/, ZbListPart& part, int attribute, ZbAttrArg& value) {
  switch (attribute) {
    case kZbAttrFilter: value = ZbAttrArg(); value.item = part.filterField; return 1;
    case kZbAttrHeight: value = ZbAttrArg(); value.number = part.height; return 1;
    case kZbAttrList: value = ZbAttrArg(); value.list = part.list.head(); return 1;
    case kZbAttrNoLabel: value = ZbAttrArg(); value.number = part.noLabel; return 1;
    case kZbAttrPosInp: value = ZbAttrArg(); value.pos = part.posInp; return 1;
    case kZbAttrType: value = ZbAttrArg(); value.number = part.type; return 1;
    case kZbAttrWidth: value = ZbAttrArg(); value.number = part.width; return 1;
    default: return 0;
  }
}

// Loads the alternatives anew. Named define lists take precedence: when there are some, the
// application's vector is not read and the status is kXsOk even if they hold nothing. Otherwise
// the vector is read by the item's ident and its status is handed back for the caller to judge.
int ZbListLoad(ZbMenuItem* item, ZbListPart& part) {
  if (part.list.head() != nullptr) {
    LxTextArray seconds;
    part.alternatives = ZbDefineListCollect(part.list.head(), &seconds);
    part.seconds = std::move(seconds);
    return kXsOk;
  }
  part.alternatives.clear();
  part.seconds.clear();
  int count = 0;
  int status = kXsOk;
  const NullableText ident = zbFirstText(item->ident);
  LxTextArray texts = ZbAiGetVecAsText(ident, part.type, &count, &status);
  // The reported count is held between 0 and the texts received: 5 texts with a count of 3 leave
  // 3, a count of 9 leaves 5, and a negative one leaves none.
  texts.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(texts.size()))));
  part.alternatives = std::move(texts);
  // Second texts serve only the matching of numbers, so a list of names goes without them.
  if (zbListOfNumbers(part)) part.seconds = zbSecondTexts(ident, part.alternatives.size());
  return status;
}

// Fills a part from its define lists on first use. Without named lists it only sets the mark,
// since the alternatives then come from ListBoxVecAiToItem.
void ZbListFillOnce(int mode, ZbMenuItem* item, ZbListPart& part) {
  if (part.filled != 0) return;
  // Marked before the fill, because the fill reloads this item too and must not start another one.
  part.filled = 1;
  if (part.list.head() != nullptr) {
    // Filling a list reloads its dependants, this item among them.
    LxTextList idents(LxListDup(part.list.head()));
    ZbDefineListFill(mode, item, idents.head());
    // Loads directly when the reload of the dependants has left this part empty.
    if (part.alternatives.empty()) ZbListLoad(item, part);
  }
}

// The filled mark is left alone: a part that was filled before stays empty until ZbListLoad is
// called for it.
void ZbListClear(ZbListPart& part) {
  part.alternatives.clear();
  part.seconds.clear();
}

// Without a mask every name passes; a missing part or name never does.
bool ZbListMatchesMask(const ZbListPart* part, NullableText name) {
  if (part == nullptr || name.null()) return false;
  if (!part->mask) return true;
  return LxNameMatch(name, *part->mask);
}

// Names the filter field after its item, so "Nodes" gives "NodesFilter". This happens once: a
// field that already has an ident keeps it, along with its appDef.
void ZbListFilterIdent(ZbMenuItem* item, ZbListPart& part) {
  ZbMenuItem* field = part.filterField;
  if (field == nullptr || field->ident.head() != nullptr) return;
  const NullableText ident = zbFirstText(item->ident);
  field->ident.reset(LxListNodeNewText(std::string(ident.null() ? "" : ident.view()) + "Filter"));
  field->appDef = item->appDef;
}

void ZbListFilterItemToAi(ZbMenuItem* item, ZbListPart& part) {
  if (zbmaincom().mode != kZbModeWindowed || part.filterField == nullptr) return;
  // The ident must be in place before the field's own exchange routine runs, as that is where its
  // value goes.
  ZbListFilterIdent(item, part);
  if (part.filterField->ops.itemToAi != nullptr) part.filterField->ops.itemToAi(part.filterField);
}

void ZbListFilterAiToItem(ZbMenuItem* item, ZbListPart& part) {
  if (zbmaincom().mode != kZbModeWindowed || part.filterField == nullptr) return;
  ZbListFilterIdent(item, part);
  if (part.filterField->ops.aiToItem != nullptr) part.filterField->ops.aiToItem(part.filterField);
  const MaybeText value = fieldValue(part.filterField);
  // An empty field removes the mask, after which ZbListMatchesMask lets every name through.
  part.mask = value ? LxStrTrim(*value) : std::nullopt;
}

bool zbListOfNumbers(const ZbListPart& part) {
  return part.type == kZbReal || part.type == kZbDouble || part.type == kZbInteger;
}

std::string zbSecondTextsIdent(std::string_view ident) { return std::string(ident) + "Second"; }

// Gives exactly COUNT entries, parallel to the alternatives, so that an index found here is valid
// there too. A missing ident or vector, or a failed read, gives an empty array, which means that
// there are no second texts.
LxTextArray zbSecondTexts(NullableText ident, std::size_t count) {
  if (ident.null()) return {};
  const std::string name = zbSecondTextsIdent(ident.view());
  if (!ZbAiGetType(name)) return {};
  int held = 0;
  int status = kXsOk;
  LxTextArray texts = ZbAiGetVecAsText(name, kZbText, &held, &status);
  if (status != kXsOk) return {};
  texts.resize(count);
  // Clears the entries beyond those the application holds: with COUNT 5 and 3 held, entries 3 and
  // 4 become empty. A negative held counts as 0.
  for (std::size_t k = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(held, 0)), 0, count); k < count; ++k)
    texts[k].reset();
  return texts;
}

namespace {

// Equality is tried before rounding, so a number that is in the list is not confused with its
// neighbours: 0.3 in a list of 0.3 and 0.33 finds 0.3 alone. The rounded flag tells the caller
// which of the two ways gave the result.
ZbNumberNamed numberMatches(const ZbListPart& part, const LxIndexedArray& texts, NullableText text) {
  ZbNumberNamed named;
  switch (part.type) {
    case kZbReal: named.found = texts.floatEqual(text); break;
    case kZbDouble:
    case kZbInteger: named.found = texts.doubleEqual(text); break;
    default: return named;
  }
  // Whole numbers are exact: at their precision a fraction would name the
  // whole number nearest to it, a slip of the finger taken for a choice.
  if (!named.found.empty() || part.type == kZbInteger) return named;
  named.found = texts.roundedEqual(text);
  named.rounded = true;
  return named;
}

}  // namespace

ZbNumberNamed zbListNumberMatches(const ZbListPart& part, NullableText text) {
  ZbNumberNamed named = numberMatches(part, part.alternatives, text);
  if (!named.found.empty() || part.seconds.empty()) return named;
  // Only what names no alternative is looked up among the second texts, so
  // that they never change what a number names.
  named = numberMatches(part, part.seconds, text);
  // Set even when the second text was equal, because the number typed still differs from the
  // alternative's own text.
  named.rounded = true;
  return named;
}

// Spells out the choices: 0.7 with 0.68 and 0.72 found gives "Ambiguous input: 0.7 (0.68, 0.72)".
// The indexes in FOUND must be valid for the part's alternatives.
std::string zbAmbiguousNumber(std::string_view typed, const ZbListPart& part, const std::vector<int>& found) {
  std::string text = "Ambiguous input: " + std::string(typed) + " (";
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (k > 0) text += ", ";
    text += part.alternatives[static_cast<std::size_t>(found[k])].value_or("");
  }
  return text + ")\n";
}

ZbListPart* zbListPartOf(ZbMenuItem* item) {
  if (auto* box = asListBox(item)) return &box->part;
  if (auto* box = asPFListBox(item)) return &box->part;
  return nullptr;
}

// Gives null for a PFListBox, where zbListPartOf would return its part.
ZbListPart* ZbListBoxList(ZbMenuItem* item) {
  auto* box = asListBox(item);
  return box != nullptr ? &box->part : nullptr;
}

// ---- ListBox ------------------------------------------------------------------------------

void ListBoxItemToAi(ZbMenuItem* item) {
  auto* box = asListBox(item);
  if (box == nullptr) return;
  const NullableText ident = zbFirstText(item->ident);
  // Without a chosen value the application's entry is made undefined, so that an earlier choice
  // does not stay there as if it were current.
  if (box->value) {
    if (ZbAiPutValFromText(ident, box->part.type, box->value) != kXsOk && xsWarn())
      warn(item, "Error from ListBoxItemToAi");
  } else {
    ZbAiSetUndefined(ident);
  }
  ZbListFilterItemToAi(item, box->part);
}

// Only a box with appDef takes over what the application holds; for others the value is read and
// left aside. The filter field is brought up to date in either case.
void ListBoxAiToItem(ZbMenuItem* item) {
  auto* box = asListBox(item);
  if (box == nullptr) return;
  int status = kXsOk;
  // The value comes back as the text of what the application left there: a
  // number that it put back as a number (as ListBoxItemToAi gives it) would
  // be refused as a text, with a message although the value is right.
  const NullableText ident = zbFirstText(item->ident);
  const MaybeText held = ZbAiGetType(ident);
  const int type = held == "INT" ? kZbInteger : held == "REA" ? kZbReal : held == "DBL" ? kZbDouble : kZbText;
  MaybeText text = ZbAiGetValAsText(ident, type, status);
  if (status == kXsOk) {
    if (item->appDef != 0) {
      box->value = text;
      // The default follows the value, so a change made by the application shows in both.
      item->defaults.reset(text ? LxListNodeNewText(*text) : nullptr);
    }
  } else if (status == kXsNoEntry) {
    // A missing entry is no error: it means that the application has made no choice yet.
    if (item->appDef != 0) box->value.reset();
  } else if (xsWarn()) {
    warn(item, "Error from ListBoxAiToItem");
  }
  ZbListFilterAiToItem(item, box->part);
}

// Loads the alternatives and then fits the current value to them. After a failed read the value
// stays as it was, and with appDef it is left to the application.
void ListBoxVecAiToItem(ZbMenuItem* item) {
  auto* box = asListBox(item);
  if (box == nullptr) return;
  const int status = ZbListLoad(item, box->part);
  if (status != kXsOk && status != kXsNoEntry) {
    if (xsWarn()) warn(item, "Error from ListBoxVecAiToItem");
    return;
  }
  if (item->appDef != 0) return;
  const LxIndexedArray& alts = box->part.alternatives;
  const NullableText def = zbFirstText(item->defaults);
  // The Default is used only if it names an alternative of the list just loaded.
  const bool defaultFits = !def.null() && listMatch(box->part, def) >= 0;
  if (item->lastAsDef != 0) {
    // The last choice is kept while it still matches; after that the Default is tried, then the
    // first alternative. With RED, GREEN and BLUE loaded and WHITE chosen before, a Default of
    // GREEN gives GREEN, and no Default gives RED.
    if (box->value && listMatch(box->part, box->value) != kLxNoneMatched) return;
    if (defaultFits) box->value = def.copy();
    else if (!alts.empty()) box->value = alts.front();
  } else if (defaultFits) {
    // Without lastAsDef each load sets the value back to the Default; if the Default does not fit,
    // the value stays.
    box->value = def.copy();
  }
}

// Stores the text as given, without matching it against the alternatives, so the caller must pass
// one of them in full. With appDef it becomes the default as well.
void ZbListBoxPicked(ZbMenuItem* item, NullableText text) {
  auto* box = asListBox(item);
  if (box == nullptr) return;
  box->value = text.copy();
  if (item->appDef != 0) item->defaults.reset(LxListNodeNewText(text));
  if (item->ops.itemToWindow != nullptr) item->ops.itemToWindow(item);
}

// Answers done when an alternative was chosen, more when a default was asked for and there is
// none, and refused with a message that is appended but not flushed here. The value changes only
// when a choice succeeds.
int ZbListBoxInput(ZbMenuItem* item, ZbLineToken& token) {
  auto* box = asListBox(item);
  if (box == nullptr) return kZbInputRefused;
  ZbListFillOnce(1, item, box->part);
  MaybeText word;
  bool fromDefault = false;
  switch (token.type) {
    case kZbTokInteger:
    // A number is matched by its text as typed, because the decimals written decide how far the
    // alternatives are rounded in the comparison.
    case kZbTokReal: word = token.typed; break;
    case kZbTokText:
    case kZbTokName:
    case kZbTokWord: word = token.value; break;
    case kZbTokDefault:
    case kZbTokDefaults:
      fromDefault = true;
      // With appDef only the application's value can be the default, and a Default text does not
      // replace a missing one. With lastAsDef the last choice comes first and the Default text
      // second.
      if (item->appDef != 0) {
        word = box->value;
      } else if (item->lastAsDef == 1 && box->value) {
        word = box->value;
      } else {
        word = zbFirstText(item->defaults).copy();
      }
      if (!word) return kZbInputMore;
      break;
    case kZbTokAbort:
    case kZbTokLoopLevel: return kZbInputDone;
    default:
      // ( 15 ) is how a list of several values is written; this one takes
      // a single value.
      ZbOutAppend("Input: " + typedOr(token, std::nullopt) + " does not match alternative list\n");
      if (token.type == kZbTokOpen || token.type == kZbTokClose)
        ZbOutAppend(kZbOneValueOnly);
      return kZbInputRefused;
  }
  const LxIndexedArray& alts = box->part.alternatives;
  // An empty list gets a message of its own, since no word could have matched.
  if (alts.empty()) {
    ZbOutAppend("There is nothing to select.\n");
    return kZbInputRefused;
  }
  std::vector<int> several;
  const int k = listMatch(box->part, word, &several);
  if (k == kLxAmbiguous) {
    // The list of candidates is filled for numbers only; an ambiguous name is reported by the word
    // alone.
    ZbOutAppend(several.empty() ? "Ambiguous input: " + typedOr(token, word) + "\n"
                                : zbAmbiguousNumber(typedOr(token, word), box->part, several));
    return kZbInputRefused;
  }
  if (k < 0) {
    if (fromDefault) ZbOutAppend("Default value does not match alternative list\n");
    else ZbOutAppend("Input: " + typedOr(token, word) + " does not match alternative list\n");
    return kZbInputRefused;
  }
  // The full alternative replaces the abbreviation in the value and in the token: GRE typed for
  // GREEN leaves GREEN in both.
  box->value = alts[static_cast<std::size_t>(k)];
  token.typed = box->value;
  return kZbInputDone;
}

void ZbListBoxListing(ZbMenuItem* item, NullableText word) {
  ZbListPart* part = zbListPartOf(item);
  if (part == nullptr) return;
  ZbListFillOnce(1, item, *part);
  ZbLineNoMatch(ZbMatchAlternative(word, part->alternatives, part->count(), nullptr, true), word);
}

void ZbListBoxHelp(ZbMenuItem* item, NullableText word) {
  ZbListPart* part = zbListPartOf(item);
  if (part == nullptr) return;
  ZbListFillOnce(1, item, *part);
  // A word brings help on the alternatives it matches; the general text on selection is given only
  // without one.
  if (!word.null()) {
    ZbCbkHelpItems(item, word, part->alternatives, part->type);
    return;
  }
  ZbHelpHeader("Line mode selection");
  ZbHelpSubheader("Abbreviation:");
  ZbHelpLine("Alternatives can be abbreviated up to each hyphen (-). For example,");
  ZbHelpLine("COMMAND-INPUT-FILE can be abbreviated: C-I-F or COM or C-IN .");
  ZbHelpLine("An abbreviation must be unique. An exact match is always preferred.");
  ZbHelpSubheader("Help:");
  ZbHelpLine("Typing: text?   will list all alternatives matching: text .");
  ZbHelpLine("Typing: text??  may give specific info on all items matching: text .");
  zbHelpClosing();
}

LxTextArray ZbListBoxAlternatives(ZbMenuItem* item) {
  ZbListPart* part = zbListPartOf(item);
  if (part == nullptr) return {};
  // Filled here as well, because alternatives may be asked for before any token has reached the
  // item.
  ZbListFillOnce(1, item, *part);
  return part->alternatives;
}

// ---- PFListBox ------------------------------------------------------------------------------

void PFListBoxVecAiToItem(ZbMenuItem* item) {
  auto* box = asPFListBox(item);
  if (box == nullptr) return;
  box->rowNames.clear();
  // With appDef the values are those that PFListBoxAiToItem read, and they are checked against the
  // row names below. Otherwise each load starts the rows afresh.
  if (item->appDef == 0) box->values.clear();
  int count = 0;
  int status = kXsOk;
  LxTextArray names = ZbAiGetVecAsText(zbFirstText(item->ident), kZbText, &count, &status);
  if (status != kXsOk && status != kXsNoEntry) {
    ZbOutAppend("Error from PFListBoxVecAiToItem");
    ZbOutNewlines(1);
    ZbOutFlush(kZbChannelWarning, item->controlWindow);
    return;
  }
  names.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(names.size()))));
  box->rowNames = std::move(names);
  if (box->values.size() == box->rowNames.size()) return;
  // Values that do not pair with the names cannot be shown row by row. With 4 values for 3 names
  // the names are dropped after the message, and the box then offers no rows.
  if (!box->values.empty()) {
    const NullableText label = zbLabelText(item);
    const NullableText ident = zbFirstText(item->ident);
    ZbOutAppend("Error in PFListBox: " + std::string(label.null() ? "" : label.view()) + ".     Ident: " +
                std::string(ident.null() ? "" : ident.view()) + "\n");
    ZbOutAppend("All columns in a PFListBox must have same length");
    ZbOutFlush(kZbChannelError, item->controlWindow);
    box->rowNames.clear();
    return;
  }
  // Each row starts with a blank text, which getPFListBox and PFListBoxItemToAi treat as no value.
  box->values.assign(box->rowNames.size(), std::string(6, ' '));
}

void PFListBoxItemToAi(ZbMenuItem* item) {
  auto* box = asPFListBox(item);
  if (box == nullptr) return;
  const NullableText ident = zbFirstText(item->ident);
  const bool any = std::any_of(box->values.begin(), box->values.end(),
                               [](const MaybeText& v) { return v && !v->empty() && !LxIsBlank(*v); });
  // When all rows are blank the vector is made undefined. As soon as one is filled the whole
  // column is written, blank rows included, so that positions keep matching the row names.
  if (!any) {
    ZbAiSetUndefined(ident);
    return;
  }
  if (ZbAiPutVecFromText(ident, box->valueType, static_cast<int>(box->values.size()), &box->values) != kXsOk &&
      xsWarn())
    warn(item, "Error from PFListBoxItemToAi");
}

void PFListBoxAiToItem(ZbMenuItem* item) {
  auto* box = asPFListBox(item);
  if (box == nullptr) return;
  box->values.clear();
  // Without appDef the application is not asked and the column is left empty, to be set up by
  // PFListBoxVecAiToItem.
  if (item->appDef == 0) return;
  int count = 0;
  int status = kXsOk;
  LxTextArray values = ZbAiGetVecAsText(zbFirstText(item->ident), box->valueType, &count, &status);
  if (status != kXsOk) {
    if (status != kXsNoEntry && xsWarn()) warn(item, "Error from PFListBoxAiToItem");
    return;
  }
  values.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(values.size()))));
  box->values = std::move(values);
}

// One input field serves all rows: the first call makes it from the box's type, length, width and
// bounds, and later calls return the same one. Here filled means that this field exists. Null is
// returned when the item is no PFListBox or the field cannot be made.
ZbMenuItem* ZbPFListBoxRowField(ZbMenuItem* item) {
  auto* box = asPFListBox(item);
  if (box == nullptr) return nullptr;
  if (box->part.filled != 0 && box->rowField != nullptr) return box->rowField;
  ZbMenuItem* field = ZbMenuItemNewLike(item, kZbInputField, box->valueType);
  if (field == nullptr) return nullptr;
  field->label.reset(LxListNodeNewText(zbLabelText(item)));
  if (!zbFirstText(item->prompt).null()) field->prompt.reset(LxListNodeNewText(zbFirstText(item->prompt)));
  if (!item->posLab) item->posLab = ZbPos{1.0F, 1.0F};
  // Places the field just past the list. For a list at y 1.0 with 5 rows and a label, that is 1.0
  // plus 6 row heights plus 0.5.
  float row = item->posLab->y + static_cast<float>(box->part.height) * kZbListRowHeight;
  if (box->part.noLabel == 0) row += kZbListRowHeight;
  field->posLab = ZbPos{item->posLab->x, row + 0.5F};
  if (box->length > 0) ZbMenuItemSetLength(field, box->length);
  if (box->width > 0) ZbMenuItemSetWidth(field, box->width);
  // Makes the value that showRow puts into the field count as its default, so a row can be kept
  // without typing it again.
  field->appDef = 1;
  if (!box->bounds.empty()) ZbMenuItemSetBounds(field, box->bounds);
  box->rowField = field;
  box->part.filled = 1;
  box->currentRow = -1;
  return field;
}

// Begins a round of input. currentRow is -1 between rounds, 0 while a row is still to be named,
// and from 1 on the row whose value is awaited. Only -1 is acted on, so the call can be made
// before each token. With select set the user names a row; otherwise the round starts at row 1.
void ZbPFListBoxStart(ZbMenuItem* item) {
  auto* box = asPFListBox(item);
  if (box == nullptr) return;
  ZbPFListBoxRowField(item);
  if (box->currentRow != -1) return;
  if (item->select != 0) {
    box->currentRow = 0;
  } else {
    box->currentRow = 1;
    showRow(box, 1);
  }
}

int ZbPFListBoxInput(ZbMenuItem* item, ZbLineToken& token) {
  auto* box = asPFListBox(item);
  if (box == nullptr) return kZbInputRefused;
  ZbPFListBoxStart(item);
  // Ends the round; values already entered for earlier rows are kept.
  if (token.type == kZbTokAbort || token.type == kZbTokLoopLevel) {
    box->currentRow = -1;
    return kZbInputDone;
  }
  const int rows = static_cast<int>(box->rowNames.size());
  if (box->currentRow >= 1) {
    // Happens when there are no rows: row 1 was started, but the list of names is empty.
    if (box->currentRow > rows) {
      box->currentRow = -1;
      ZbOutAppend("There is nothing to select.\n");
      return kZbInputRefused;
    }
    const int result = zbFieldInput(box->rowField, token);
    // Until the field reports done the row stays current, so a refused value is followed by
    // another try at the same row.
    if (result != kZbInputDone) return result;
    // Makes sure that the current row has an entry to store into, whatever length the column had.
    box->values.resize(static_cast<std::size_t>(rows));
    box->values[static_cast<std::size_t>(box->currentRow - 1)] = fieldValue(box->rowField);
    // With select 0 and 3 rows, the values of rows 1 and 2 answer more and that of row 3 answers
    // done. With select 1 the round ends after the one row named; any other setting goes on from
    // the named row to the last.
    if (item->select != 1 && box->currentRow < rows) {
      ++box->currentRow;
      showRow(box, box->currentRow);
      return kZbInputMore;
    }
    box->currentRow = -1;
    return kZbInputDone;
  }
  MaybeText word = token.type == kZbTokInteger || token.type == kZbTokReal ? token.typed : token.value;
  // Only a word or a value names a row: a parenthesis matches none.
  const bool named = zbIsValueToken(token) || token.type == kZbTokWord;
  const int k =
      named ? LxArrayAbbrevMatch(box->rowNames, static_cast<int>(box->rowNames.size()), word) : kLxNoneMatched;
  if (k == kLxAmbiguous) {
    ZbOutAppend("Ambiguous input: " + typedOr(token, word) + "\n");
    return kZbInputRefused;
  }
  if (k < 0) {
    ZbOutAppend("Input: " + typedOr(token, word) + " does not match alternative list.\n");
    return kZbInputRefused;
  }
  // The match counts from 0 and the rows from 1. The row's present value is shown in the field,
  // and the next token is taken as its new value.
  box->currentRow = k + 1;
  showRow(box, box->currentRow);
  return kZbInputMore;
}

void ZbPFListBoxListing(ZbMenuItem* item, NullableText word) {
  auto* box = asPFListBox(item);
  if (box == nullptr) return;
  // While a row's value is awaited the question concerns that value, so the field answers;
  // otherwise the row names are listed.
  if (box->currentRow >= 1 && box->rowField != nullptr) {
    ZbHelpLine(zbFieldHelpLine(box->rowField));
    return;
  }
  ZbLineNoMatch(ZbMatchAlternative(word, box->rowNames, static_cast<int>(box->rowNames.size()), nullptr, true), word);
}

void ZbPFListBoxHelp(ZbMenuItem* item, NullableText word) {
  auto* box = asPFListBox(item);
  if (box == nullptr) return;
  if (box->currentRow >= 1 && box->rowField != nullptr) {
    ZbFieldHelp(box->rowField, true, true);
    return;
  }
  ZbPFListBoxListing(item, word);
}

// Row 0 or less writes all values in order, without names. A positive row writes its name and
// value and returns the next row, or 0 after the last, so a caller can loop: with 3 rows the calls
// for 1, 2 and 3 return 2, 3 and 0.
int ZbPFListBoxJournal(ZbMenuItem* item, int row) {
  auto* box = asPFListBox(item);
  if (box == nullptr) return 0;
  auto valueText = [&](const MaybeText& v) {
    MaybeText t = v ? LxStrTrim(*v) : std::nullopt;
    // An empty text is written as a quoted blank, so that the row still has a value in the
    // journal. Other types keep an empty text.
    if ((!t || t->empty()) && box->valueType == kZbText) t = std::string(" ");
    return ZbJnlQuote(t.value_or(""));
  };
  if (row <= 0) {
    for (const MaybeText& v : box->values) ZbJnlLog(kZbTokText, valueText(v), item);
    return 0;
  }
  const int rows = static_cast<int>(box->rowNames.size());
  if (row > rows) return 0;
  std::string name = box->rowNames[static_cast<std::size_t>(row - 1)].value_or("");
  // A name with blanks would be read back as several words, so LOAD CASE 1 is written as
  // LOAD-CASE-1.
  std::replace(name.begin(), name.end(), ' ', '-');
  ZbJnlLog(kZbTokWord, name, item);
  const std::size_t r = static_cast<std::size_t>(row - 1);
  ZbJnlLog(kZbTokText, valueText(r < box->values.size() ? box->values[r] : std::nullopt), item);
  return row < rows ? row + 1 : 0;
}

}  // namespace liskavor

namespace liskavor {

// Fills VALUES in ascending order whatever the order of the ends or the sign of the step: first
// 10, last 1 and step -3 give 1, 4, 7 and 10. Returns false with VALUES empty when the step is
// zero or more than LIMIT values would result.
bool zbGroupValues(double first, double last, double step, long limit, std::vector<double>& values) {
  values.clear();
  const double lo = std::min(first, last);
  const double hi = std::max(first, last);
  const double size = std::fabs(step);
  // Written as a negation so that a step that is not a number is refused along with zero.
  if (!(size > 0.0)) return false;
  // The small addition makes up for rounding in the division: 0.3 / 0.1 comes out just below 3,
  // and without it the end value 0.3 would be lost.
  const double span = (hi - lo) / size + 1.0e-6;
  // Compared as a double before the conversion, since a quotient too large for a long cannot be
  // converted. For 1 to 10 by 3 the span is 3.000001: a limit of 4 passes and gives 4 values, a
  // limit of 3 is refused.
  if (!(span < static_cast<double>(limit))) return false;
  const long n = static_cast<long>(std::floor(span)) + 1;
  if (n > limit) return false;
  values.reserve(static_cast<std::size_t>(n));
  // Each value is computed from the lower end, so rounding errors do not add up along a long
  // range.
  for (long k = 0; k < n; ++k) values.push_back(lo + static_cast<double>(k) * size);
  return true;
}

}  // namespace liskavor
