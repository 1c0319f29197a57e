/*
 * Keeps one shared list of references read from a menu description and applies parsed attribute
 * values to menu items. A value is either parked on the newest reference or checked for form and
 * argument and then set on an item. When a block's item or copy takes a reference's place, the
 * parked values go through the same check with that item's own kind. A RefCopy holds its place
 * among its siblings with a placeholder item, which is swapped out on placement. Placed references
 * stay in the list, marked resolved, and later searches and duplications pass over them.
 */
#include "ui/zbmenuref.h"

#include <cstdio>

#include "ui/wioutput.h"
#include "ui/zbdialog.h"
#include "ui/zbinput.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbMenuRefCom gRefs;

// Indexed by attribute code, so the order must follow the kZbAttr constants. With fewer entries
// than kZbAttributeCount the rest would be empty names, and a missing entry in the middle would
// shift the names after it.
constexpr std::array<std::string_view, kZbAttributeCount> kAttrNames = {
    "Accel",      "Action",     "ActTxt",    "AppDef",     "Bitmap",    "Bounds",     "CbkAcc",    "CbkEch",
    "CbkFil",     "CbkHlp",     "CbkPck",    "CbkUpd",     "Default",   "Delete",     "Exit",      "Filter",
    "Graphics",   "Height",     "??????",    "Ident",      "IfAppState", "IfFlag",    "IfState",   "Init",
    "??????",     "JnlNewline", "JnlReplace", "??????",    "LastAsDef", "Length",     "List",      "Line",
    "Loop",       "NoLabel",    "NoLog",     "NotFromList", "Obsolete", "PosGlob",    "PosInp",    "PosLab",
    "Prompt",     "Return",     "Select",    "SetState",   "??????",    "Tip",        "TopLabel",  "Transient",
    "Transparent", "Type",      "UpdateList", "??????",    "Validate",  "??????",     "??????",    "Width"};

// The default branch covers each attribute not listed. A new attribute that takes text, a list or
// a number therefore needs a case here, or ZbAttrSet reports its values as argument errors.
int expectedForm(int attribute) {
  switch (attribute) {
    case kZbAttrAccel:
    case kZbAttrActTxt:
    case kZbAttrInterrupt:
    case kZbAttrLoop:
    case kZbAttrSetState:
    case kZbAttrTip:
    case kZbAttrTopLabel: return kZbFormText;
    case kZbAttrAction:
    case kZbAttrBitmap:
    case kZbAttrDefault:
    case kZbAttrHelpKey:
    case kZbAttrIdent:
    case kZbAttrIfAppState:
    case kZbAttrIfFlag:
    case kZbAttrIfState:
    case kZbAttrJnlReplace:
    case kZbAttrPrompt:
    case kZbAttrList:
    case kZbAttrNotFromList:
    case kZbAttrUpdateList:
    case kZbAttrType: return kZbFormList;
    case kZbAttrBounds: return kZbFormBounds;
    case kZbAttrHeight:
    case kZbAttrLength:
    case kZbAttrWidth: return kZbFormNumber;
    case kZbAttrPosGlob:
    case kZbAttrPosInp:
    case kZbAttrPosLab: return kZbFormPos;
    default: return kZbFormRoutine;  // routines and switches
  }
}

// A range test, so the Cbk codes from CbkAcc to CbkUpd must stay consecutive. A foreign code
// placed between them would make ZbAttrSet demand a routine name for it.
bool isRoutine(int attribute) { return attribute >= kZbAttrCbkAcc && attribute <= kZbAttrCbkUpd; }

// For input fields the messages name the value type instead of the item kind. An item without an
// input field part falls back to the declared kind's name.
std::string kindWord(int declaredKind, const ZbMenuItem* item) {
  if (declaredKind == kZbInputField) {
    if (const auto* f = zbKindPart<ZbInputFieldItem>(item)) return *ZbValueTypeName(f->valueType);
  }
  return *ZbItemKindName(declaredKind);
}

// Zero means no match, so none of the codes in the table may be 0. Whole words are compared
// without regard to case: "integer" gives kZbInteger, while "INT" gives 0.
int valueTypeCode(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, int>, 7> kCodes = {{{"NAME", kZbName},
                                                                              {"DIRNAME", kZbDirname},
                                                                              {"FILENAME", kZbFilename},
                                                                              {"INTEGER", kZbInteger},
                                                                              {"REAL", kZbReal},
                                                                              {"DOUBLE", kZbDouble},
                                                                              {"TEXT", kZbText}}};
  for (const auto& [name, code] : kCodes)
    if (LxStrEqualNoCase(name, text)) return code;
  return 0;
}

// Puts ITEM where PLACEHOLDER stands among its siblings and frees the
// placeholder's place.
void replacePlaceholder(ZbMenuItem* placeholder, ZbMenuItem* item) {
  // With no placeholder the item simply stays where it already hangs.
  if (placeholder == nullptr || item == nullptr) return;
  ZbMenuItem* parent = placeholder->parent;
  // Unlinking comes before the placeholder's links are read, because the item may be a sibling of
  // the placeholder. If it were the next sibling, a nextSibling read earlier would link the item
  // to itself.
  ZbMenuItemUnlink(item);
  item->parent = parent;
  item->nextSibling = placeholder->nextSibling;
  if (parent != nullptr) {
    // Walks the links themselves rather than the items, so a placeholder that is the first child
    // needs no case of its own.
    ZbMenuItem** link = &parent->firstChild;
    while (*link != nullptr && *link != placeholder) link = &(*link)->nextSibling;
    if (*link == placeholder) *link = item;
  }
  placeholder->nextSibling = nullptr;
  placeholder->parent = nullptr;
}

ZbMenuItem* newPlaceholder(ZbMenuItem* parent) {
  ZbMenuItem* p = zbItemAlloc<ZbMenuItem>();
  ZbMenuItemAddChild(parent, p);
  p->kind = kZbPlaceholder;
  return p;
}

// The opening button a copied dialog needs under RECEIVER, or none when
// RECEIVER is itself one.
ZbMenuItem* openingButton(ZbMenuItem* receiver) {
  // A null result tells ZbMenuRefCopy that the dialog copy goes directly under the receiver and
  // takes the placeholder's place itself.
  if (receiver == nullptr) return nullptr;
  switch (receiver->kind) {
    case kZbMenuBar: return ZbMenuItemNew(receiver, kZbMenuButton, 0);
    case kZbMenuButton:
    case kZbOptionButton:
    case kZbPushButton:
    case kZbRadioButton: return nullptr;
    case kZbOptionMenu: return ZbMenuItemNew(receiver, kZbOptionButton, 0);
    default: return ZbMenuItemNew(receiver, kZbPushButton, 0);
  }
}

}  // namespace

// Written by hand because the list owns its nodes and has to be duplicated. A field added to the
// struct must be added here and in operator= as well, or copied references lose it silently.
ZbAttrValue::ZbAttrValue(const ZbAttrValue& other)
    : attribute(other.attribute),
      form(other.form),
      text(other.text),
      list(LxListDup(other.list.head())),
      number(other.number),
      pos(other.pos),
      dvalue(other.dvalue),
      bounds(other.bounds) {}

ZbAttrValue& ZbAttrValue::operator=(const ZbAttrValue& other) {
  if (this == &other) return *this;
  attribute = other.attribute;
  form = other.form;
  text = other.text;
  list.reset(LxListDup(other.list.head()));
  number = other.number;
  pos = other.pos;
  dvalue = other.dvalue;
  bounds = other.bounds;
  return *this;
}

ZbMenuRefCom& zbmenurefcom() { return gRefs; }

// Destroys the references, so pointers handed out by ZbMenuRefFind are dead afterwards. The menu
// items they point to are left alone.
void zbmenurefReset() { gRefs = ZbMenuRefCom(); }

void zbMenuErrorBox(std::string_view text) { AIMSGB(kZbChannelError, text); }

// An unknown code still gives a text, so ZbAttrSet can dereference the result before it has tested
// the range.
MaybeText ZbAttrName(int attribute) {
  if (attribute < 0 || attribute >= kZbAttributeCount) return std::string("??????");
  return std::string(kAttrNames[static_cast<std::size_t>(attribute)]);
}

// Builds a ZbAttrArg from the value in three stages: check the form, check the contents, hand it
// to the item. Problems in the contents are gathered in one text, so a single report names them
// together.
bool ZbAttrSet(const ZbAttrValue& value, int declaredKind, ZbMenuItem* item) {
  const int attribute = value.attribute;
  // Nothing is checked at this point because the final item is not yet known; ZbMenuRefApply does
  // it later. The value goes to the last reference added, so the reference must be added before
  // its attributes are read.
  if (declaredKind == kZbDeclaredRef) {
    if (gRefs.refs.empty()) return false;
    ZbMenuRef& ref = *gRefs.refs.back();
    if (static_cast<int>(ref.values.size()) >= kZbRefAttributeLimit) {
      zbOutWriteChannel(kZbChannelError, "Too many attributes on Ref: " + ref.name + "\n");
      zbOutWriteChannel(kZbChannelError, "Only " + std::to_string(kZbRefAttributeLimit) + " attributes allowed.\n");
      return false;
    }
    ref.values.push_back(value);
    return true;
  }
  const std::string name = *ZbAttrName(attribute);
  const std::string kind = kindWord(declaredKind, item);
  if (attribute == kZbAttrJumpTarget || attribute == kZbAttrChosen || attribute == kZbAttrValidState ||
      attribute == kZbAttrCurValue || attribute < 0 || attribute >= kZbAttributeCount) {
    zbMenuErrorBox("The attribute: " + name + ", number: " + std::to_string(attribute) +
                   " has not been implemented in ZbAttrSet\n");
    return false;
  }

  std::string collected;
  bool argumentError = value.form != expectedForm(attribute);
  // Callbacks and switches share the routine form. A switch has no text, but a callback without a
  // routine name is an error.
  if (!argumentError && value.form == kZbFormRoutine && isRoutine(attribute) && !value.text) argumentError = true;
  ZbAttrArg arg;
  if (!argumentError) {
    switch (value.form) {
      case kZbFormText:
      case kZbFormRoutine: arg.text = value.text; arg.number = 1; break;
      // List and bounds are passed as pointers into VALUE, so the argument may be used only while
      // VALUE lives.
      case kZbFormList: arg.list = value.list.head(); break;
      case kZbFormNumber: arg.number = value.number; break;
      case kZbFormPos: arg.pos = value.pos; break;
      case kZbFormBounds: arg.bounds = &value.bounds; break;
      default: break;
    }
    if (attribute == kZbAttrList || attribute == kZbAttrNotFromList || attribute == kZbAttrUpdateList) {
      for (const LxTextNode* n = value.list.head(); n != nullptr; n = n->next) {
        if (zbFindDefineList(item, n->text) != nullptr) continue;
        collected += "There is no List with Ident: " + std::string(NullableText(n->text).view()) + "\n";
        argumentError = true;
      }
    }
    const auto* field = zbKindPart<ZbInputFieldItem>(item);
    // The words become type codes, except for a filename field, which gets them as a plain list.
    // With (REAL, INTEGER) types[0] is real, types[1] is integer, the remaining slots stay text,
    // and number is real.
    if (attribute == kZbAttrType && !(field != nullptr && field->valueType == kZbFilename)) {
      arg.list = nullptr;
      arg.hasTypes = true;
      arg.types.fill(kZbText);
      int i = 0;
      for (const LxTextNode* n = value.list.head(); n != nullptr; n = n->next, ++i) {
        const std::string_view t = NullableText(n->text).view();
        // The index moves on even when a word is refused, so an illegal word keeps its slot and
        // the later ones are not shifted.
        if (i >= 10) {
          collected += "Too many arguments to Type attribute. Max allowed: 10\n";
          argumentError = true;
          continue;
        }
        const int code = valueTypeCode(t);
        if (code == 0) {
          collected += "Illegal type specification: " + std::string(t) + "\n";
          argumentError = true;
          continue;
        }
        arg.types[static_cast<std::size_t>(i)] = code;
      }
      arg.number = arg.types[0];
    }
  }

  // The start-up declaration's attributes go to the start-up dialog.
  bool accepted = false;
  // A Type list is tried even with bad words in it, so that a kind which does not take Type is
  // reported as such. If the kind does take it, the argument error below still gives false.
  if (!argumentError || (attribute == kZbAttrType && value.form == kZbFormList)) {
    if (declaredKind == kZbUlvarDbs || declaredKind == kZbUlvarJnl) {
      accepted = zbKindAccepts(declaredKind, attribute) && zbitemcom().hooks.startupAttrib != nullptr &&
                 zbitemcom().hooks.startupAttrib(attribute, arg) != 0;
    } else if (attribute == kZbAttrValidate) {
      // An item that accepts Validate gets ValidState set to -1 straight away; the result of that
      // second call is not looked at.
      arg.number = 1;
      accepted = ZbMenuItemSetAttrib(item, kZbAttrValidate, arg) != 0;
      if (accepted) {
        ZbAttrArg valid;
        valid.number = -1;
        ZbMenuItemSetAttrib(item, kZbAttrValidState, valid);
      }
    } else {
      if (value.form == kZbFormRoutine && !isRoutine(attribute)) arg.number = 1;
      accepted = ZbMenuItemSetAttrib(item, attribute, arg) != 0;
    }
    if (!accepted) {
      zbMenuErrorBox("The " + name + " attribute cannot be used with " + kind + "\n");
      return false;
    }
  }
  if (argumentError) {
    zbMenuErrorBox(collected + "Error in the argument for the " + name + " attribute in " + kind + " declaration\n");
    return false;
  }
  return true;
}

bool ZbMenuRefAdd(int kind, NullableText name, ZbMenuItem* item, int line) {
  if (kind == kZbRefJump) {
    // A null item counts as kind -1 and is refused like any kind that is not one of the three
    // buttons.
    const int k = item ? item->kind : -1;
    if (k != kZbOptionButton && k != kZbPushButton && k != kZbRadioButton) {
      zbOutWriteChannel(kZbChannelInformation, "Cannot set a RefJump on a menuitem of type: " + *ZbItemKindName(k) + "\n");
      return false;
    }
  }
  auto ref = std::make_unique<ZbMenuRef>();
  ref->kind = kind;
  ref->name = std::string(name.view());
  ref->item = item;
  ref->line = line;
  ref->file = zbMenuSourceName();
  // The placeholder enters the tree as soon as the reference is read, which fixes its position
  // before the block is known.
  if (kind == kZbRefCopy) ref->placeholder = newPlaceholder(item);
  gRefs.refs.push_back(std::move(ref));
  return true;
}

// The pointers stay valid while more references are added, since the vector holds unique_ptrs and
// growth moves just those. A null name finds nothing.
std::vector<ZbMenuRef*> ZbMenuRefFind(int kind, NullableText name) {
  std::vector<ZbMenuRef*> found;
  for (const auto& ref : gRefs.refs)
    if (ref->kind == kind && !ref->resolved && !name.null() && ref->name == name.view()) found.push_back(ref.get());
  return found;
}

// Stops at the first value refused; the values before it stay set on the item.
bool ZbMenuRefApply(const ZbMenuRef* ref, ZbMenuItem* item) {
  if (ref == nullptr || item == nullptr) return false;
  for (const ZbAttrValue& value : ref->values) {
    if (ZbAttrSet(value, item->kind, item)) continue;
    zbOutWriteChannel(kZbChannelError, "Cannot set attribute from Ref: " + ref->name);
    zbOutWriteChannel(kZbChannelError, " at approx. line number " + std::to_string(ref->line) + "\n");
    return false;
  }
  return true;
}

void ZbMenuRefPlace(ZbMenuRef* ref, ZbMenuItem* item) {
  if (ref == nullptr || item == nullptr) return;
  replacePlaceholder(ref->placeholder, item);
  ref->placeholder = nullptr;
  ref->resolved = true;
  if (item->kind == kZbDialogBox) ZbDialogNameSet(ref->name, item);
}

bool ZbMenuRefCopy(ZbMenuItem* blockItem, ZbMenuRef* ref) {
  if (blockItem == nullptr || ref == nullptr) return false;
  ZbMenuItem* holder = ref->item;
  ZbMenuItem* button = nullptr;
  // A dialog needs a button to open it. In a menu bar, for example, a new menu button is made
  // under the bar and the dialog copy goes below that button.
  if (blockItem->kind == kZbDialogBox) {
    button = openingButton(holder);
    if (button != nullptr) holder = button;
  }
  ZbMenuItem* copy = ZbMenuItemCopy(blockItem, holder);
  if (copy == nullptr) return false;
  ZbMenuItemCopyTree(blockItem, copy);
  // Applied after the block has been copied, so the reference's attributes override the block's
  // own.
  if (!ZbMenuRefApply(ref, copy)) return false;
  // The button takes the placeholder's place and the dialog stays beneath it. ZbMenuRefPlace would
  // pull the dialog out from under the button, so the naming and marking are done here.
  if (button != nullptr) {
    replacePlaceholder(ref->placeholder, button);
    ref->placeholder = nullptr;
    ref->resolved = true;
    ZbDialogNameSet(ref->name, copy);
  } else {
    ZbMenuRefPlace(ref, copy);
  }
  // Read after placement, because swapping out the placeholder gives the copy its parent anew.
  ZbMenuItem* opener = copy->parent;
  if (copy->kind == kZbDialogBox && opener != nullptr &&
      (opener->kind == kZbMenuButton || (opener->kind == kZbPushButton && ZbMenuItemAnyDialog(opener) == nullptr)))
    ZbMenuItemCopyStates(copy, opener);
  return true;
}

void ZbMenuRefDuplicate(const ZbMenuItem* button, ZbMenuItem* copy) {
  if (button == nullptr || copy == nullptr) return;
  // The count is taken first so that duplicates added in the loop are not visited. Access is by
  // index because push_back may move the vector's storage.
  const std::size_t n = gRefs.refs.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ZbMenuRef& ref = *gRefs.refs[i];
    if (ref.kind != kZbRefJump || ref.resolved || ref.item != button) continue;
    auto dup = std::make_unique<ZbMenuRef>(ref);
    dup->item = copy;
    gRefs.refs.push_back(std::move(dup));
  }
}

ZbMenuItem* zbMenuRefCopyPlaceholder(const ZbMenuItem* placeholder, ZbMenuItem* newParent) {
  const std::size_t n = gRefs.refs.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ZbMenuRef& ref = *gRefs.refs[i];
    if (ref.kind != kZbRefCopy || ref.resolved || ref.placeholder != placeholder) continue;
    auto dup = std::make_unique<ZbMenuRef>(ref);
    dup->item = newParent;
    // The duplicate needs its own placeholder; sharing one would let the first placement take away
    // the other's position. Attributes, line and file are carried over, so messages still point to
    // the original reference.
    dup->placeholder = newPlaceholder(newParent);
    // Kept aside because dup is empty once it has been moved into the list.
    ZbMenuItem* made = dup->placeholder;
    gRefs.refs.push_back(std::move(dup));
    return made;
  }
  return nullptr;
}

}  // namespace liskavor
