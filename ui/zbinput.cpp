/*
 * Implements the input field of a menu: creating, copying and configuring it, checking what is
 * entered, wording refusals and help, and moving its value to and from named variables. Behaviour
 * branches on the field's valueType. Typed tokens pass through zbFieldInput and picked texts
 * through zbFieldSetFromPick; both run ZbFieldCheck first and hand a failing result code to
 * ZbFieldCheckMessage. That code is the link between the two, since it also encodes which
 * NotFromList entry was matched. Check and help share the lists filled on first use.
 */
#include "ui/zbinput.h"

#include <algorithm>

#include <cstdio>

#include "platform/ftext.h"
#include "ui/wiviews.h"
#include "ui/zbhelpout.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// Bounds and range limits apply to these types alone; setField and getField refuse the bounds
// attribute for the others.
bool isNumeric(int type) { return type == kZbInteger || type == kZbReal || type == kZbDouble; }

// The DefineLists named by the field's NotFromList, in order (a name that
// names no list keeps its place with none, so the index i stays right).
std::vector<ZbMenuItem*> notFromLists(ZbInputFieldItem* field) {
  std::vector<ZbMenuItem*> lists;
  // A null entry is pushed when the lookup finds nothing. Dropping it would shift later lists:
  // with names A, B, C and B unknown, C must stay at index 2.
  for (const LxTextNode* n = field->notFromList.head(); n != nullptr; n = n->next)
    lists.push_back(zbFindDefineList(field, n->text));
  return lists;
}

// Asks the application to fill the field's lists on the first check or help request, and not again
// for this field. The flag is set before the hook is tested, so the hook has to be installed
// before that first request.
void fillListsOnce(ZbInputFieldItem* field) {
  if (field->listsFilled != 0) return;
  field->listsFilled = 1;
  if (zbitemcom().hooks.defineListFill == nullptr) return;
  for (ZbMenuItem* list : notFromLists(field))
    if (list != nullptr) zbitemcom().hooks.defineListFill(list);
}

// An unresolved list or an absent hook gives an empty array, which clashes() treats as no conflict
// and the help skips.
LxTextArray namesOf(const ZbMenuItem* list) {
  if (list == nullptr || zbitemcom().hooks.defineListNames == nullptr) return {};
  return zbitemcom().hooks.defineListNames(list);
}

// Tells whether text repeats one of the names, with equality defined by the field type. Whole
// numbers and names go through the wildcard matcher as text, floating types are compared by value,
// and the rest as text without regard to case. Names without a text are passed over.
bool clashes(int type, std::string_view text, const LxTextArray& names) {
  for (const MaybeText& name : names) {
    if (!name) continue;
    switch (type) {
      case kZbInteger:
      case kZbName:
        if (LxWildMatch(text, *name, 0)) return true;
        break;
      case kZbReal: {
        float a = 0.0F;
        float b = 0.0F;
        // Both sides must convert before they are compared, so a list entry that is no number
        // cannot clash. Comparing as float means two spellings that round to the same single
        // precision value are equal, such as 0.1 and 0.10000000001; the double case below keeps
        // those apart.
        if (LxTextToFloat(text, a) && LxTextToFloat(*name, b) && a == b) return true;
        break;
      }
      case kZbDouble: {
        double a = 0.0;
        double b = 0.0;
        if (LxTextToDouble(text, a) && LxTextToDouble(*name, b) && a == b) return true;
        break;
      }
      default:
        if (LxStrEqualNoCase(text, *name)) return true;
        break;
    }
  }
  return false;
}

// Each phrase ends the sentence "... is not a " and brings its own full stop and newline, so
// callers must not add them.
std::string_view typeWord(int type) {
  switch (type) {
    case kZbInteger: return "whole number.\n";
    case kZbReal:
    case kZbDouble: return "numerical value.\n";
    case kZbName: return "name.\n";
    case kZbFilename: return "file name.\n";
    case kZbDirname: return "directory name.\n";
    case kZbText: return "text.\n";
    default: return "";
  }
}

// A field without a label is described by its help line instead, so that the user can still tell
// what was expected.
void appendNoInput(ZbInputFieldItem* field) {
  const NullableText label = zbLabelText(field);
  if (!label.null()) ZbOutAppend("No input to: " + std::string(label.view()) + ".\n");
  else ZbOutAppend("No input. " + zbFieldHelpLine(field) + "\n");
}

void appendLabelPrefix(const ZbMenuItem* item) {
  const NullableText label = zbLabelText(item);
  if (!label.null()) ZbOutAppend(std::string(label.view()) + ": ");
}

// A word that a text field does not take is most often a text typed
// without its quotes, or between double quotes as other programs write
// texts: the refusal says how this one writes them.
void appendTextHint(std::string_view typed) {
  if (typed.find('"') != std::string_view::npos)
    ZbOutAppend("A text goes between single quotes ('), not double quotes (\").\n");
  else
    ZbOutAppend("A text must be enclosed in '' if it contains blank(s) or special characters.\n");
}

// The bounds text starts with a blank, hence no blank after "must be". A value of 12 against 1 to
// 10, both closed, reads "12 is too large. It must be >= 1 and <= 10."
void appendBoundsRefusal(const ZbInputFieldItem* f, const std::string& text, int result) {
  ZbOutAppend(text + (result == kZbCheckBelow ? " is too small." : " is too large."));
  if (!f->bounds.empty()) ZbOutAppend(" It must be" + zbFieldBoundsText(f));
  ZbOutAppend(".\n");
}

// A number that the field's type cannot hold is no wrong form: it is said
// to be out of range, with the largest (or smallest) magnitude the type
// takes, or, where it lies beyond a bound of the field, too large or too
// small for that bound. False when TEXT is no such number.
bool appendOutOfRange(const ZbInputFieldItem* f, const std::string& text) {
  if (!isNumeric(f->valueType)) return false;
  double value = 0.0;
  // The call also delivers the number in value, which the bounds test below needs.
  const int range = zbNumberRange(f->valueType, text, value);
  if (range == kZbNumberFits) return false;
  // (A number read as 0 has lost the side of a bound it lies on.)
  const int side = value != 0.0 ? zbCheckBounds(value, &f->bounds) : kZbCheckValid;
  // A broken bound is reported in preference to the type's limit, because the bound is the tighter
  // rule and the user has to meet it anyway.
  if (side != kZbCheckValid) {
    appendBoundsRefusal(f, text, side);
  } else if (range == kZbNumberTooLarge) {
    ZbOutAppend(text + " is out of range: the largest accepted magnitude is " +
                std::string(zbNumberLargest(f->valueType)) + ".\n");
  } else {
    ZbOutAppend(text + " is out of range: the smallest accepted magnitude other than 0 is " +
                std::string(zbNumberSmallest(f->valueType)) + ".\n");
  }
  // True means that a complete message has been written; callers then skip their "is not a"
  // wording.
  return true;
}

// ---- Kind operations ----------------------------------------------------------------

ZbMenuItem* newField(ZbMenuItem* parent, int valueType) {
  auto* item = zbItemAlloc<ZbInputFieldItem>();
  ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, kZbInputField);
  WiInputFieldView(item);
  item->valueType = valueType;
  item->ops.itemToAi = FieldItemtoAi;
  item->ops.aiToItem = FieldAiToItem;
  return item;
}

// Makes a field of the same type under newParent, or returns null when the model is not an input
// field. The text lists are duplicated, so each field owns its own nodes. The listsFilled flag is
// carried over, so a copy of a field whose lists were filled does not call the fill hook again.
ZbMenuItem* copyField(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbInputFieldItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = zbItemAlloc<ZbInputFieldItem>();
  ZbMenuItemAddChild(newParent, item);
  ZbMenuItemCopyCommon(model, item);
  item->valueType = m->valueType;
  item->posInp = m->posInp;
  item->width = m->width;
  item->length = m->length;
  item->value = m->value;
  item->upperCase = m->upperCase;
  item->bounds = m->bounds;
  item->listsFilled = m->listsFilled;
  item->notFromList.reset(LxListDup(m->notFromList.head()));
  item->windowText = m->windowText;
  item->type.reset(LxListDup(m->type.head()));
  return item;
}

// Returns 1 when the attribute was taken and 0 when it was refused. Attributes not handled here go
// on to the common item code.
int setField(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* f = zbKindPart<ZbInputFieldItem>(item);
  if (f == nullptr) return 0;
  switch (attribute) {
    case kZbAttrBounds:
      if (!isNumeric(f->valueType)) return 0;
      f->bounds.clear();
      // A single interval is kept even if more are passed, and zbFieldBoundsText reads just that
      // one. A null or empty argument removes the bounds.
      if (value.bounds != nullptr && !value.bounds->empty()) f->bounds.push_back(value.bounds->front());
      return 1;
    case kZbAttrLength: f->length = value.number; return 1;
    // Setting this repeatedly adds to the list rather than replacing it. New names go at the end,
    // so the index of an earlier name, and with it its clash code, does not change.
    case kZbAttrNotFromList: {
      LxTextNode* copy = LxListDup(value.list);
      if (f->notFromList.head() == nullptr) {
        f->notFromList.reset(copy);
      } else if (copy != nullptr) {
        LxTextNode* last = LxListLast(f->notFromList.head());
        // The list is doubly linked, so both directions have to be joined. The field owns the
        // appended nodes from here on.
        last->next = copy;
        copy->previous = last;
      }
      return 1;
    }
    case kZbAttrPosInp:
      if (value.pos) f->posInp = *value.pos;
      return 1;
    case kZbAttrTopLabel: f->topLabel = value.text; return 1;
    case kZbAttrType:
      // The types can come as a text list or as type codes. Codes are turned into their names, so
      // the field stores one form whichever way they were given.
      if (value.list != nullptr || !value.hasTypes) {
        f->type.reset(LxListDup(value.list));
      } else {
        LxTextNode* head = LxListNodeNewText(ZbValueTypeName(value.types[0]));
        LxTextNode* last = head;
        for (std::size_t i = 1; i < value.types.size(); ++i)
          last = LxListInsertAfter(last, ZbValueTypeName(value.types[i]));
        f->type.reset(head);
      }
      return 1;
    case kZbAttrUpperCase: f->upperCase = value.number; return 1;
    case kZbAttrWidth: f->width = static_cast<std::int16_t>(value.number); return 1;
    case kZbAttrCurValue: f->value = value.text; return 1;
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}

int getField(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* f = zbKindPart<ZbInputFieldItem>(item);
  if (f == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  // Clears what an earlier query left in value. An attribute refused by the test above leaves the
  // argument untouched.
  value = ZbAttrArg();
  switch (attribute) {
    case kZbAttrBounds: {
      if (!isNumeric(f->valueType)) return 0;
      // Bounds and lists are handed out as pointers into the field, not as copies. They are valid
      // only as long as the field lives and the attribute is not set again.
      value.bounds = &f->bounds;
      return 1;
    }
    case kZbAttrLength: value.number = f->length; return 1;
    case kZbAttrNotFromList: value.list = f->notFromList.head(); return 1;
    case kZbAttrPosInp: value.pos = f->posInp; return 1;
    case kZbAttrTopLabel: value.text = f->topLabel; return 1;
    case kZbAttrType: value.list = f->type.head(); return 1;
    case kZbAttrUpperCase: value.number = f->upperCase; return 1;
    case kZbAttrWidth: value.number = f->width; return 1;
    case kZbAttrCurValue: value.text = f->value; return 1;
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}

}  // namespace

// The four operations are local to this file, so this registration is how the rest of the program
// reaches them.
void zbInputFieldRegister() { zbRegisterKind(kZbInputField, {newField, copyField, setField, getField}); }

// ---- Checks ------------------------------------------------------------------------------

namespace {

bool isSevenBitAscii(std::string_view text) {
  // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass
  // the comparison with 0x80.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// Checks in the order form and bounds, length, character set, then clashes with the lists, and
// returns the first refusal. kZbFieldTooLong is not final: the remaining checks still run, and it
// is returned only if they find nothing worse.
int ZbFieldCheck(ZbMenuItem* item, NullableText text) {
  auto* f = zbKindPart<ZbInputFieldItem>(item);
  if (f == nullptr) return kZbFieldNoValue;
  fillListsOnce(f);
  const ZbBounds& bounds = f->bounds;
  // A negative length makes every text too long. The cut further down leaves such a text whole,
  // since a negative size cannot be passed to resize.
  const auto tooLong = [&] { return static_cast<int>(text.view().size()) > f->length; };
  int result = kZbCheckValid;
  switch (f->valueType) {
    case kZbInteger: result = ZbCheckInteger(text, &bounds); break;
    case kZbReal: result = ZbCheckReal(text, &bounds); break;
    case kZbDouble: result = ZbCheckDouble(text, &bounds); break;
    case kZbName:
      result = ZbCheckName(text);
      if (result == kZbCheckValid && tooLong()) result = kZbFieldTooLong;
      break;
    case kZbFilename:
    case kZbDirname:
      if (text.null()) return kZbFieldNoValue;
      // A path that is too long is refused outright, whereas a name or text gets kZbFieldTooLong,
      // which lets it be cut: a shortened path would point to something else.
      if (tooLong()) return kZbFieldPathTooLong;
      break;
    case kZbText:
      if (text.null()) return kZbFieldNoValue;
      if (tooLong()) result = kZbFieldTooLong;
      break;
    default: return kZbFieldNoValue;
  }
  if (result != kZbCheckValid && result != kZbFieldTooLong) return result;
  // Relies on the order of the type codes: those from kZbName upwards are tested. Numbers have
  // already been through their own form check.
  if (f->valueType >= kZbName && !isSevenBitAscii(text.view())) return kZbFieldNotAscii;
  // A name that will be cut is compared as it will be stored, so that the
  // cut name cannot repeat an existing one unnoticed.
  std::string compared(text.view());
  if (result == kZbFieldTooLong && f->length >= 0) compared.resize(static_cast<std::size_t>(f->length));
  int i = 0;
  for (ZbMenuItem* list : notFromLists(f)) {
    // The list index is folded into the result: a match in the third list returns
    // kZbFieldClashBase - 2. Codes at or below the base must therefore stay free for clashes.
    // ZbFieldCheckMessage reverses the subtraction.
    if (clashes(f->valueType, compared, namesOf(list))) return kZbFieldClashBase - i;
    ++i;
  }
  return result;
}

// Starts with a blank when there is something to say and is empty otherwise, so callers can append
// it directly. A lower closed bound of 1 with an upper open bound of 10 gives " >= 1 and < 10";
// "and" appears only if both sides exist.
std::string zbFieldBoundsText(const ZbInputFieldItem* field) {
  if (field == nullptr || field->bounds.empty()) return "";
  const ZbBoundsInterval& b = field->bounds.front();
  std::string text;
  if (b.lowerKind == kZbLowerOpen || b.lowerKind == kZbLowerClosed) {
    text += b.lowerKind == kZbLowerOpen ? " > " : " >= ";
    text += LxDoubleToText(b.lower);
    if (b.upperKind == kZbUpperOpen || b.upperKind == kZbUpperClosed) text += " and";
  }
  if (b.upperKind == kZbUpperOpen || b.upperKind == kZbUpperClosed) {
    text += b.upperKind == kZbUpperOpen ? " < " : " <= ";
    text += LxDoubleToText(b.upper);
  }
  return text;
}

// Writes the message for a result of ZbFieldCheck. The text is passed by reference because a value
// that is too long is also cut here, and the caller stores what comes back.
void ZbFieldCheckMessage(ZbMenuItem* item, MaybeText& text, int result) {
  auto* f = zbKindPart<ZbInputFieldItem>(item);
  if (f == nullptr) return;
  if (f->valueType == kZbText && result != kZbFieldTooLong && result != kZbFieldNotAscii) return;
  // Handled ahead of the empty test, so an overlong path of blanks is reported for its length and
  // not as missing input. The text must be present for this result.
  if (result == kZbFieldPathTooLong) {
    appendLabelPrefix(f);
    ZbOutAppend(*text + " is longer than " + std::to_string(f->length) + " characters.\n");
    return;
  }
  if (LxIsEmpty(text) || LxIsBlank(text)) {
    appendNoInput(f);
    return;
  }
  appendLabelPrefix(f);
  // A number beyond its type is ASCII: the range message quotes it as typed.
  if ((result == kZbCheckWrongForm || result == kZbCheckBelow || result == kZbCheckAbove) && appendOutOfRange(f, *text))
    return;
  // Taken before the cut below, so the message can show the full word as well as the shortened
  // one.
  const std::string t = zbShownWord(*text);
  if (result == kZbCheckWrongForm) {
    ZbOutAppend(t + " is not a " + std::string(typeWord(f->valueType)));
  } else if (result == kZbFieldTooLong) {
    ZbOutAppend(t + " has been truncated to ");
    // With a length of 4, abcdef becomes abcd in the caller's variable. The size test keeps resize
    // from padding a shorter text.
    if (f->length >= 0 && static_cast<int>(text->size()) > f->length) text->resize(static_cast<std::size_t>(f->length));
    ZbOutAppend(*text + " (" + std::to_string(f->length) + " characters)\n");
  } else if (result == kZbFieldNotAscii) {
    ZbOutAppend(t + " contains characters other than 7-bit ASCII.\n");
  } else if (result == kZbCheckBelow || result == kZbCheckAbove) {
    appendBoundsRefusal(f, t, result);
  } else if (result <= kZbFieldClashBase) {
    // Undoes the encoding of ZbFieldCheck: kZbFieldClashBase - 2 gives index 2. The NotFromList
    // must not have changed since the check, or the index would name another list.
    const std::size_t i = static_cast<std::size_t>(kZbFieldClashBase - result);
    const std::vector<ZbMenuItem*> lists = notFromLists(f);
    const ZbMenuItem* list = i < lists.size() ? lists[i] : nullptr;
    ZbOutAppend(t + " matches ");
    if (f->valueType == kZbName) ZbOutAppend("the name of ");
    ZbOutAppend("an existing " + std::string(zbLabelText(list).view()) + ".\n");
  }
}

// ---- Help ----------------------------------------------------------------------------------

std::string zbFieldHelpLine(ZbMenuItem* item) {
  auto* f = zbKindPart<ZbInputFieldItem>(item);
  if (f == nullptr) return "";
  const std::string length = std::to_string(f->length);
  std::string text;
  switch (f->valueType) {
    case kZbInteger: text = "<WHOLE NUMBER>"; break;
    case kZbReal:
    case kZbDouble: text = "<NUMERICAL VALUE>"; break;
    case kZbName: text = "<NAME> not longer than " + length + " characters"; break;
    case kZbFilename: text = "<FILE NAME> not longer than " + length + " characters"; break;
    case kZbDirname: text = "<DIRECTORY NAME> not longer than " + length + " characters"; break;
    default: text = "<TEXT> not longer than " + length + " characters"; break;
  }
  // For a field without bounds the middle part is empty and the line just gets its full stop.
  return text + zbFieldBoundsText(f) + ".";
}

namespace {

std::string formatG(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// States the bounds, then the type's own limit for each side that has no bound. With a lower bound
// alone, the user sees that bound and the largest value of the type.
void numberLimits(const ZbInputFieldItem* f, std::string_view smallest, std::string_view largest, double low,
                  double high, bool whole) {
  if (!f->bounds.empty()) ZbHelpLine("The number must be" + zbFieldBoundsText(f) + ".");
  const bool hasLower = !f->bounds.empty() && f->bounds.front().lowerKind != kZbBoundNone;
  const bool hasUpper = !f->bounds.empty() && f->bounds.front().upperKind != kZbBoundNone;
  // The cast to int holds because the whole number limits passed in are plus and minus 2147483647.
  // Other limits are rounded to six significant digits by %g, so the single precision one shows as
  // 3.40282e+38.
  const auto show = [&](double v) { return whole ? std::to_string(static_cast<int>(v)) : formatG("%g", v); };
  if (!hasLower) ZbHelpLine(std::string(smallest) + show(low));
  if (!hasUpper) ZbHelpLine(std::string(largest) + show(high));
}

}  // namespace

void ZbFieldHelp(ZbMenuItem* item, bool withTitle, bool withClosing) {
  auto* f = zbKindPart<ZbInputFieldItem>(item);
  if (f == nullptr) return;
  // Help may be asked for before anything was checked, and the names listed at the end depend on
  // the lists being filled.
  fillListsOnce(f);
  ZbOutAppend("\n");
  switch (f->valueType) {
    case kZbInteger:
      if (withTitle) ZbHelpHeader("Input of a whole number");
      ZbHelpLine("A whole number can be entered in any format, as long as it transforms");
      ZbHelpLine("to a whole number. Programming expressions can also be used.");
      ZbHelpLine("Examples:    1000    1.0    2.1e3    $ 2.0**15 $\n");
      numberLimits(f, "The smallest acceptable whole number is: ", "The largest acceptable whole number is:   ",
                   -2147483647.0, 2147483647.0, true);
      break;
    case kZbReal:
      if (withTitle) ZbHelpHeader("Single precision numerical input");
      ZbHelpLine("A single precision numerical value can be entered in free format.");
      ZbHelpLine("Programming expressions can also be used.");
      ZbHelpLine("Examples:     1000    1.055    2.1e-3    $ exp(3.2)*4.2 $\n");
      numberLimits(f, "The smallest acceptable single precision value is: ",
                   "The largest acceptable single precision value is:   ", -3.4028234663852886e38,
                   3.4028234663852886e38, false);
      break;
    case kZbDouble:
      if (withTitle) ZbHelpHeader("Double precision numerical input");
      ZbHelpLine("A double precision numerical value can be entered in free format.");
      ZbHelpLine("Programming expressions can also be used.");
      ZbHelpLine("Examples:     1000    1.055    2.1e-3    $ exp(3.2)*4.2 $\n");
      numberLimits(f, "The smallest acceptable double precision value is: ",
                   "The largest acceptable double precision value is:   ", -1.7976931348623157e308,
                   1.7976931348623157e308, false);
      break;
    case kZbName:
      if (withTitle) ZbHelpHeader("Input of a name");
      ZbHelpLine("A name must start with a letter or digit (a-zA-Z0-9) and other");
      ZbHelpLine("characters must be letters (a-zA-Z), underscores (_), hyphens (-)");
      ZbHelpLine("or digits (0-9).");
      break;
    case kZbFilename:
    case kZbDirname:
      if (withTitle) ZbHelpHeader(f->valueType == kZbFilename ? "Input of a file name" : "Input of a directory name");
      ZbHelpLine("A file name cannot contain any embedded blank space or tab character");
      break;
    default:
      if (withTitle) ZbHelpHeader("Text input");
      ZbHelpLine("A text must be enclosed in '' if it contains blank(s) or special");
      ZbHelpLine("characters.");
      break;
  }
  bool first = true;
  for (ZbMenuItem* list : notFromLists(f)) {
    const LxTextArray names = namesOf(list);
    // Skips unresolved and empty lists, so the heading appears only when a name follows it. It
    // also makes names.front() below valid.
    if (names.empty()) continue;
    if (first) {
      ZbHelpLine(" ");
      ZbHelpLine("It cannot be any of:");
      first = false;
    }
    LxTextList nodes(LxListNodeNewText(names.front()));
    LxTextNode* last = nodes.head();
    for (std::size_t k = 1; k < names.size(); ++k) last = LxListInsertAfter(last, names[k]);
    ZbOutColumns(nodes.head());
  }
  if (withClosing) zbHelpClosing();
}

// ---- Value exchange ----------------------------------------------------------------------------

void FieldItemtoAi(ZbMenuItem* item) {
  auto* f = zbKindPart<ZbInputFieldItem>(item);
  if (f == nullptr) return;
  const NullableText ident = zbFirstText(item->ident);
  int status = kXsOk;
  if (!f->value) {
    status = ZbAiSetUndefined(ident);
  } else {
    status = ZbAiPutValFromText(ident, f->valueType, f->value);
    // A value that cannot be converted leaves the variable undefined too, but status keeps the
    // error, so the message below is still written.
    if (status == kXsNotConvertible || status == kXsMissingArgument) ZbAiSetUndefined(ident);
  }
  if (status != kXsOk) {
    ZbOutAppend("Error from FieldItemtoAi\n");
    ZbOutFlushChannel(1);
  }
}

// The opposite direction: reads the variable into the field. A missing variable clears the value,
// while other errors are reported and leave it as it was.
void FieldAiToItem(ZbMenuItem* item) {
  auto* f = zbKindPart<ZbInputFieldItem>(item);
  if (f == nullptr) return;
  int status = kXsOk;
  MaybeText text = ZbAiGetValAsText(zbFirstText(item->ident), f->valueType, status);
  if (status == kXsNoEntry) {
    f->value.reset();
    if (item->appDef != 0) item->defaults.reset();
    return;
  }
  if (status != kXsOk) {
    ZbOutAppend("Error from FieldAiToItem\n");
    ZbOutFlushChannel(1);
    return;
  }
  // Blanks around a number or name carry no meaning, but in texts and paths they may belong to the
  // value and are kept.
  if (text && (isNumeric(f->valueType) || f->valueType == kZbName)) text = LxStrTrim(*text);
  if (text && f->upperCase != 0) text = ftUpperCopy(*text);
  f->value = text;
  // With appDef set, the default follows the value, so the item offers what the application's
  // variable holds.
  if (item->appDef != 0) item->defaults.reset(text ? LxListNodeNewText(*text) : nullptr);
}

// ---- Line mode ------------------------------------------------------------------------------------

int zbFieldInput(ZbMenuItem* item, ZbLineToken& token) {
  auto* f = zbKindPart<ZbInputFieldItem>(item);
  if (f == nullptr) return kZbInputRefused;
  if (zbIsValueToken(token)) {
    const int result = ZbFieldCheck(item, token.value);
    if (result != kZbCheckValid && result != kZbFieldTooLong) {
      // The check runs on the token's value, but the message quotes the word as the user typed it.
      // A copy is passed because the message routine may change its argument.
      MaybeText typed = token.typed;
      ZbFieldCheckMessage(item, typed, result);
      return kZbInputRefused;
    }
    MaybeText text = token.value;
    if (f->upperCase != 0) {
      if (text) text = ftUpperCopy(*text);
      // The typed form is converted along with the value, so that the two agree.
      if (token.typed) token.typed = ftUpperCopy(*token.typed);
      token.value = text;
    }
    if (result == kZbFieldTooLong) {
      // This call does more than report: it shortens text to the field's length, so it has to come
      // before the value is stored.
      ZbFieldCheckMessage(item, text, result);
      ZbOutFlushChannel(1);
    }
    f->value = text;
    return kZbInputDone;
  }
  // These tokens end the input without touching the field's value.
  if (token.type == kZbTokAbort || token.type == kZbTokLoopLevel) return kZbInputDone;
  if (zbIsDefaultToken(token)) {
    // The current value serves as the default when appDef or lastAsDef is set and there is one.
    // Otherwise the first text of the item's defaults is used.
    const bool keep = (item->appDef != 0 || item->lastAsDef != 0) && f->value.has_value();
    if (!keep) {
      const NullableText def = zbFirstText(item->defaults);
      if (def.null()) return kZbInputMore;
      f->value = def.copy();
    }
    const std::string v = f->value.value_or("");
    if (f->valueType == kZbFilename || f->valueType == kZbDirname) {
      // The token is given the form a user would have typed for this value. An empty or blank path
      // is written as a quoted blank, since a bare one would be invisible as a word.
      token.typed = LxIsBlank(v) || v.empty() ? std::string("' '") : v;
    } else if (f->valueType == kZbText) {
      token.typed = LxQuoteIfBlank(v, '\'');
    } else {
      token.typed = v;
    }
    return kZbInputDone;
  }
  // What remains are tokens that are neither value, default nor abort, such as words the field's
  // type does not accept.
  if (LxIsEmpty(token.typed) || LxIsBlank(token.typed)) {
    appendNoInput(f);
    return kZbInputRefused;
  }
  appendLabelPrefix(item);
  // A number beyond its type gets the range message; everything else is told which kind of input
  // was expected.
  if (!appendOutOfRange(f, *token.typed))
    ZbOutAppend(zbShownWord(*token.typed) + " is not a " + std::string(typeWord(f->valueType)));
  if (f->valueType == kZbText) appendTextHint(*token.typed);
  return kZbInputRefused;
}

// Stores a text chosen from a list rather than typed. A refused text leaves the field as it was.
void zbFieldSetFromPick(ZbMenuItem* item, NullableText text) {
  auto* f = zbKindPart<ZbInputFieldItem>(item);
  if (f == nullptr) return;
  const int result = ZbFieldCheck(item, text);
  if (result != kZbCheckValid) {
    // The message routine needs a text it may modify, and the picked one is only a view.
    MaybeText copy = text.copy();
    ZbFieldCheckMessage(item, copy, result);
    ZbOutFlushChannel(1);
    return;
  }
  f->value = f->upperCase != 0 ? MaybeText(ftUpperCopy(text.view())) : text.copy();
  if (item->appDef != 0) item->defaults.reset(LxListNodeNewText(f->value));
  // Brings the window in line with the new value; the operation is optional, so it is tested
  // first.
  if (item->ops.itemToWindow != nullptr) item->ops.itemToWindow(item);
}

}  // namespace liskavor
